/*
 * Turns typed field text into a level that fits the current mode and range. readLevel parses the
 * text, narrows the number to 32 bits and passes it to limitLevel, which clamps it to the bounds
 * levelSpan chooses; tenBitCode converts the result for sending. The functions keep no state.
 */
#include "userlevels/level_reading.h"

#include <algorithm>
#include <limits>

#include "panel/number_text.h"
#include "state/ten_bit_codes.h"

namespace kvr {

UserValueMode userValueModeFor(int selectedButton) {
    if (selectedButton == 0) {
        return UserValueMode::Percent;
    }
    return selectedButton == 1 ? UserValueMode::EightBit : UserValueMode::TenBit;
}

LevelSpan levelSpan(UserValueMode mode, bool fullRange) {
    switch (mode) {
        case UserValueMode::Percent:
            // Up to super-white: the span ends at 109, not 100.
            return {0, 109};
        case UserValueMode::EightBit:
            return fullRange ? LevelSpan{0, 255} : LevelSpan{1, 254};
        case UserValueMode::TenBit:
            break;
    }
    return fullRange ? LevelSpan{0, 1023} : LevelSpan{4, 1019};
}

std::int32_t limitLevel(std::int32_t value, UserValueMode mode, bool fullRange) {
    const LevelSpan span = levelSpan(mode, fullRange);
    return std::clamp(value, span.min, span.max);
}

Level readLevel(std::string_view fieldText, UserValueMode mode, bool fullRange) {
    // Saturating in 64 bits keeps the later cast from wrapping: 4294967297 would otherwise become
    // 1.
    const std::int64_t number =
        std::clamp<std::int64_t>(leadingNumber(fieldText), std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
    Level level;
    level.value = limitLevel(static_cast<std::int32_t>(number), mode, fullRange);
    // The text is rebuilt from the clamped number: 300 typed in 8-bit full range gives "255".
    level.text = unsignedNumber(level.value);
    return level;
}

std::int32_t tenBitCode(std::int32_t level, UserValueMode mode) {
    return mode == UserValueMode::EightBit ? tenBitFromEightBit(level) : level;
}

}  // namespace kvr
