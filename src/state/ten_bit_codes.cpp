/*
 * Joins three colour codes into one twelve-digit text, red first: 1020, 64, 0 gives
 * "102000640000".
 */
#include "state/ten_bit_codes.h"

#include "panel/number_text.h"

namespace kvr {

std::string joinedCodes(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return fourDigitNumber(red) + fourDigitNumber(green) + fourDigitNumber(blue);
}

}  // namespace kvr
