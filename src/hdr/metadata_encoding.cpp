/*
 * Converts typed decimals to whole steps of 0.0001 using integers only, so no binary fraction can
 * disturb the rounding. Both text functions build on tenThousandths().
 */
#include "hdr/metadata_encoding.h"

#include <limits>

#include "panel/number_text.h"

namespace kvr {

namespace {

constexpr int kScaleDigits = 4;
constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max();

}  // namespace

std::int64_t tenThousandths(std::string_view text) {
    const LeadingDigits whole = leadingDigits(text);
    std::int64_t magnitude = whole.magnitude;
    bool anyDigit = whole.digitCount > 0;
    std::size_t pos = whole.end;
    // The point moves four places right: the first four fraction digits join the whole part, the
    // fifth decides the rounding, and an absent digit counts as zero.
    int roundingDigit = 0;
    int fractionDigits = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        // Digits past the fifth are counted but change nothing: "0.123449" stays 1234.
        for (; pos < text.size() && isDecimalDigit(text[pos]); ++pos, ++fractionDigits) {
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
    // Pads short fractions: "0.68" has reached 68 after two digits, and two zeros make it 6800.
    for (int i = std::min(fractionDigits, kScaleDigits); i < kScaleDigits; ++i) {
        magnitude = appendDigit(magnitude, 0);
    }
    // Rounding acts on the magnitude, so "-0.00005" becomes -1. At the limit the increment is
    // skipped, as it would overflow.
    if (roundingDigit >= 5 && magnitude < kLimit) {
        ++magnitude;
    }
    return whole.negative ? -magnitude : magnitude;
}

// The padding keeps the halves apart: "0.1310", "0.0460" gives "13100460", where a bare 460 would
// shorten the code.
std::string chromaticityCode(std::string_view x, std::string_view y) {
    return fourDigitNumber(tenThousandths(x)) + fourDigitNumber(tenThousandths(y));
}

std::string minLuminanceText(std::string_view text) {
    return plainNumber(tenThousandths(text));
}

}  // namespace kvr
