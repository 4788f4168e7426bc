/*
 * Turns a percentage step into a USB level, that level into a 10-bit command code, and expected
 * and measured values into one display depth so that they can be subtracted. The levels all come
 * from a single black-and-span table, which keeps the grey and colour steps consistent. Nothing
 * here holds state, and the 64-bit conversions clamp at the type's limits instead of overflowing.
 */
#include "analyzer/expected_levels.h"

#include <limits>

#include "state/ten_bit_codes.h"

namespace kvr {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct Scale {
    int black;
    int span;  // black to nominal white
};

// The span is white minus black: 235 - 16 = 219 and 940 - 64 = 876. Any depth other than 10 is
// treated as 8.
Scale scaleOf(UsbRange range, int usbDepth) {
    const bool ten = usbDepth == 10;
    if (range == UsbRange::Video) {
        return ten ? Scale{64, 876} : Scale{16, 219};
    }
    return ten ? Scale{0, 1023} : Scale{0, 255};
}

// numerator / denominator rounded, halves away from zero; both non-negative. Exact in integers,
// so the halves (PC 8-bit 30 % is 76.5) do not depend on how 0.3 is held in binary.
int roundedQuotient(int numerator, int denominator) {
    // Adding half the denominator before the truncating division rounds halves up: 765 / 10
    // becomes (1530 + 10) / 20 = 77.
    return (2 * numerator + denominator) / (2 * denominator);
}

// The sign of value alone picks the limit, which holds only for positive factors; the callers here
// pass 4 or 16.
std::int64_t saturatedProduct(std::int64_t value, std::int64_t factor) {
    std::int64_t result = 0;
    if (__builtin_mul_overflow(value, factor, &result)) {
        return value < 0 ? kMin : kMax;
    }
    return result;
}

}  // namespace

int greyLevel(UsbRange range, int usbDepth, int step) {
    const Scale scale = scaleOf(range, usbDepth);
    // Video 8-bit at step 5 gives 1095 / 10, rounded to 110, plus 16 = 126.
    return scale.black + roundedQuotient(step * scale.span, 10);
}

int blackLevel(UsbRange range, int usbDepth) {
    return scaleOf(range, usbDepth).black;
}

int colourLevel75(UsbRange range, int usbDepth) {
    // Only the product is rounded; the black level is added afterwards.
    const Scale scale = scaleOf(range, usbDepth);
    // Video 8-bit: 16425 / 100 rounds to 164, plus 16 = 180.
    return scale.black + roundedQuotient(75 * scale.span, 100);
}

int commandValue(int usbValue, int usbDepth) {
    return usbDepth == 10 ? usbValue : tenBitFromEightBit(usbValue);
}

std::string colourArgumentLine(int red, int green, int blue, int usbDepth) {
    return joinedCodes(commandValue(red, usbDepth), commandValue(green, usbDepth),
                       commandValue(blue, usbDepth));
}

std::int64_t shownUsbValue(std::int64_t usbValue, int usbDepth, DisplayDepth display) {
    if (usbDepth == 8 && display == DisplayDepth::TenBits) {
        return saturatedProduct(usbValue, 4);
    }
    if (usbDepth == 8 && display == DisplayDepth::TwelveBits) {
        return saturatedProduct(usbValue, 16);
    }
    if (usbDepth == 10 && display == DisplayDepth::TwelveBits) {
        return saturatedProduct(usbValue, 4);
    }
    // The USB value already has the display depth, or no conversion is defined for the pair.
    return usbValue;
}

std::int64_t shownMeasuredValue(std::int64_t measured, int usbDepth, int analyzerDepth,
                                DisplayDepth display) {
    // The first matching row of the unit's conversion table decides.
    const int d = analyzerDepth;
    switch (display) {
        // Only this choice depends on the USB depth. With 8-bit USB values, a 12-bit reading of
        // 3760 becomes 3760 / 16 = 235.
        case DisplayDepth::UsbBits:
            if (usbDepth == 8 && d == 12) {
                return measured / 16;
            }
            if (usbDepth == 10 && d == 12) {
                return measured / 4;
            }
            if (usbDepth == 8 && d == 10) {
                return measured / 4;
            }
            if (usbDepth == 10 && d == 8) {
                return saturatedProduct(measured, 4);
            }
            return measured;
        case DisplayDepth::TenBits:
            if (d == 8) {
                return saturatedProduct(measured, 4);
            }
            if (d == 12) {
                return measured / 4;
            }
            return measured;
        case DisplayDepth::TwelveBits:
            if (d == 8) {
                return saturatedProduct(measured, 16);
            }
            if (d == 10) {
                return saturatedProduct(measured, 4);
            }
            return measured;
    }
    // Reached only if display holds none of the enumerators.
    return measured;
}

std::int64_t delta(std::int64_t measured, std::int64_t expected) {
    std::int64_t result = 0;
    if (__builtin_sub_overflow(measured, expected, &result)) {
        // A subtraction overflows only when the operands differ in sign, so a negative expected
        // value means the true result lies above the maximum, and otherwise it lies below the
        // minimum.
        return expected < 0 ? kMax : kMin;
    }
    return result;
}

}  // namespace kvr
