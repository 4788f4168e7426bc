#include "panel/number_text.h"

#include <limits>

namespace kvr {

std::int64_t leadingNumber(std::string_view text) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        const int digit = text[pos] - '0';
        if (value > (limit - digit) / 10) {
            value = limit;
            continue;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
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
    return value < 0 ? "-" + digits : digits;
}

}  // namespace kvr
