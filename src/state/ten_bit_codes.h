// The unit's 10-bit level codes: how an 8-bit level becomes one, and the command that carries the
// three codes of a colour on one line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvr {

// Four times the 8-bit value, a two-bit shift: 255 becomes 1020, never 1023.
constexpr std::int32_t tenBitFromEightBit(std::int32_t eightBitLevel) {
    return eightBitLevel * 4;
}

// Followed by the joined codes as the next line.
inline constexpr std::string_view kJoinedCodesCommand = "UColorRGB10";

// Red, green and blue codes, four zero-padded digits each: codes never exceed 1023, so each takes
// exactly four of the twelve.
std::string joinedCodes(std::int32_t red, std::int32_t green, std::int32_t blue);

}  // namespace kvr
