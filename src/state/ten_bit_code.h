// The unit's 10-bit level codes: how an 8-bit level travels in a command that takes 10-bit values.
#pragma once

#include <cstdint>

namespace kvr {

// Four times the 8-bit value, a two-bit shift: 255 becomes 1020, never 1023.
constexpr std::int32_t tenBitFromEightBit(std::int32_t eightBitLevel) {
    return eightBitLevel * 4;
}

}  // namespace kvr
