/*
 * Parses a number at the start of a text and formats numbers back into text. Parsing runs through
 * leadingDigits(), which builds the magnitude with appendDigit() and keeps the sign apart;
 * leadingNumber() then joins the two.
 */
#include "panel/number_text.h"

#include <limits>

namespace kvr {

LeadingDigits leadingDigits(std::string_view text) {
    LeadingDigits digits;
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        digits.negative = text[pos] == '-';
        ++pos;
    }
    // "-12a" gives magnitude 12, digitCount 2 and end 3. Digits past the saturation point are
    // still counted and skipped.
    for (; pos < text.size() && isDecimalDigit(text[pos]); ++pos, ++digits.digitCount) {
        digits.magnitude = appendDigit(digits.magnitude, text[pos] - '0');
    }
    digits.end = pos;
    return digits;
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

std::int64_t appendDigit(std::int64_t value, int digit) {
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    // Tested by division before multiplying, since signed overflow is undefined. At
    // 922337203685477580 a 7 still fits exactly, while an 8 saturates.
    if (value > (limit - digit) / 10) {
        return limit;
    }
    return value * 10 + digit;
}

std::int64_t leadingNumber(std::string_view text) {
    const LeadingDigits digits = leadingDigits(text);
    return digits.negative ? -digits.magnitude : digits.magnitude;
}

std::string plainNumber(std::int64_t value) {
    return std::to_string(value);
}

std::string unsignedNumber(std::int64_t value) {
    // The magnitude in unsigned arithmetic: negating the lowest int64 would overflow.
    return std::to_string(value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                    : static_cast<std::uint64_t>(value));
}

std::string fourDigitNumber(std::int64_t value) {
    const auto magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 4) {
        digits.insert(0, 4 - digits.size(), '0');
    }
    // The sign comes on top of the four digits: -20 gives "-0020".
    return value < 0 ? "-" + digits : digits;
}

}  // namespace kvr
