// What the program relies on the unit to answer: the identity, firmware, edition and analyzer
// replies, read from the reply text alone. Pure functions; a reply that breaks the contract yields
// the fall-back values the program works with (no unit, no Summit, YCbCr input, zeros).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kvr {

inline constexpr std::string_view kModelPrefix = "KVR";
inline constexpr int kOldestSupportedFirmware = 28;
inline constexpr int kNewestSupportedFirmware = 32;

// The answer to "ver?" comes from the unit when it begins with the model prefix.
bool isUnitVersionReply(std::string_view reply);
// Characters 13 and 14 (counting from 1) read as a decimal number; 0 when they hold none.
int firmwareNumber(std::string_view reply);
// The first 14 characters, as quoted in the firmware messages.
std::string firmwareQuote(std::string_view reply);
// "Model?" names the Summit edition anywhere in its answer.
bool isSummitModel(std::string_view reply);
// An error reply: the unit refused the line or could not carry it out ("ER 01"). It ends a wait as
// "OK" does, and it carries a code, never a value.
bool isErrorReply(std::string_view reply);
// The first line of a reply, without its line end: what the unit said, as the program quotes it.
std::string firstReplyLine(std::string_view reply);
// "@InType?": RGB input when the answer contains "RGB", else YCbCr.
bool isRgbInput(std::string_view reply);
// "@BitDepth?": the number at the start of the answer.
int analyzerDepth(std::string_view reply);
// "@Cval?": the three numbers separated by single blanks, in the analyzer's order. Without a blank
// the one number is the third value; with one blank the number after it is the second and the
// third is 0. An error reply holds no values: the runs show it as the unit's own text, and this
// reader, should it meet one, gives zeros. Numbers saturate instead of overflowing.
std::array<std::int64_t, 3> measuredTriple(std::string_view reply);

}  // namespace kvr
