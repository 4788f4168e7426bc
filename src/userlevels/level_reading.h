// Levels as the user types them: the user value mode, the valid spans, the clamping rule and the
// text and code forms a level takes on its way to the unit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/user_pattern_table.h"

namespace kvr {

// Button 0 means percent, button 1 means 8-bit, anything else 10-bit.
UserValueMode userValueModeFor(int selectedButton);

struct LevelSpan {
    std::int32_t min;
    std::int32_t max;
};

// The restricted span (Standard range on a non-PC output) or the full span of a mode; percent has
// one span for both.
LevelSpan levelSpan(UserValueMode mode, bool fullRange);

// The clamping rule: below the span gives its minimum, above it its maximum.
std::int32_t limitLevel(std::int32_t value, UserValueMode mode, bool fullRange);

// A level read from a field: the clamped number and its text, plain digits only.
struct Level {
    std::int32_t value = 0;
    std::string text;
};

// The number at the start of the text (a fraction dropped, 0 when there is none), saturated to 32
// bits before it is clamped, so no text can overflow it or reach the unit as anything but digits.
Level readLevel(std::string_view fieldText, UserValueMode mode, bool fullRange);

// The 10-bit code the unit receives for a clamped level: an 8-bit value converted as the unit's
// 10-bit commands take it; percent and 10-bit levels unchanged.
std::int32_t tenBitCode(std::int32_t level, UserValueMode mode);

}  // namespace kvr
