// How the values of an HDR metadata set are written for the unit: chromaticity codes and the
// minimum luminance in steps of 0.0001. The other luminance values go as typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvr {

// The decimal number at the start of text (optional sign, digits, optional point and fraction;
// 0 when the text does not begin with one), times 10000, rounded half away from zero. Worked on
// the digits themselves, so "0.00005" is exactly halfway and becomes 1; a value beyond the 64-bit
// range saturates at its end instead of overflowing.
std::int64_t tenThousandths(std::string_view text);

// x and y times 10000, each with at least four digits, x first: "0.6800", "0.3200" -> "68003200".
std::string chromaticityCode(std::string_view x, std::string_view y);

// The minimum luminance times 10000 without leading zeros: "0.0050" -> "50". Zero is "0": the unit
// needs a number on the value line.
std::string minLuminanceText(std::string_view text);

}  // namespace kvr
