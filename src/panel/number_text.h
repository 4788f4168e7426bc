// Reading and writing numbers as the unit's texts use them: the number at the start of a text, and
// the plain, zero-padded and no-leading-zero formats.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvr {

// An optional sign and the run of digits after it at the start of a text.
struct LeadingDigits {
    bool negative = false;
    std::int64_t magnitude = 0;  // saturated at the int64 maximum
    std::size_t digitCount = 0;
    std::size_t end = 0;  // the position after the digits (after the sign when there are none)
};
LeadingDigits leadingDigits(std::string_view text);

bool isDecimalDigit(char c);
// value * 10 + digit for a non-negative value, held at the int64 maximum once it gets there.
std::int64_t appendDigit(std::int64_t value, int digit);

// The decimal number at the start of text (an optional sign, then digits); 0 when the text does not
// begin with one. Saturates instead of overflowing and never reads past the text.
std::int64_t leadingNumber(std::string_view text);

// Plain decimal digits, no leading zeros, a minus sign when negative.
std::string plainNumber(std::int64_t value);

// The "###;###;0" format: plain digits with no leading zeros; its negative section holds no minus
// sign, so -20 is written "20".
std::string unsignedNumber(std::int64_t value);

// At least four digits, zero-padded ("0000" format).
std::string fourDigitNumber(std::int64_t value);

}  // namespace kvr
