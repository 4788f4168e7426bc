#include "hdr/metadata_encoding.h"

#include <limits>

#include "panel/number_text.h"

namespace kvr {

namespace {

constexpr int kScaleDigits = 4;
constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max();

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// value * 10 + digit, held at the limit once it is reached.
std::int64_t appendDigit(std::int64_t value, int digit) {
    if (value > (kLimit - digit) / 10) {
        return kLimit;
    }
    return value * 10 + digit;
}

}  // namespace

std::int64_t tenThousandths(std::string_view text) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t digitsStart = pos;
    std::int64_t magnitude = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        magnitude = appendDigit(magnitude, text[pos] - '0');
    }
    bool anyDigit = pos > digitsStart;
    // The point moves four places right: the first four fraction digits join the whole part, the
    // fifth decides the rounding, and an absent digit counts as zero.
    int roundingDigit = 0;
    int fractionDigits = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        for (; pos < text.size() && isDigit(text[pos]); ++pos, ++fractionDigits) {
            anyDigit = true;
            if (fractionDigits < kScaleDigits) {
                magnitude = appendDigit(magnitude, text[pos] - '0');
            } else if (fractionDigits == kScaleDigits) {
                roundingDigit = text[pos] - '0';
            }
        }
    }
    if (!anyDigit) {
        return 0;
    }
    for (int i = std::min(fractionDigits, kScaleDigits); i < kScaleDigits; ++i) {
        magnitude = appendDigit(magnitude, 0);
    }
    if (roundingDigit >= 5 && magnitude < kLimit) {
        ++magnitude;
    }
    return negative ? -magnitude : magnitude;
}

std::string chromaticityCode(std::string_view x, std::string_view y) {
    return fourDigitNumber(tenThousandths(x)) + fourDigitNumber(tenThousandths(y));
}

std::string minLuminanceText(std::string_view text) {
    return plainNumber(tenThousandths(text));
}

std::string asTypedValue(std::string_view text) {
    std::string value;
    value.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            value.push_back(c);
        }
    }
    return value;
}

}  // namespace kvr
