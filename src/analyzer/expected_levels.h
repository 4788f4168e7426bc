// The arithmetic of the measurement runs: the levels each step asks the generator for, the 10-bit
// command values, and the conversions of USB and measured values to the depth the table shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kvr {

enum class UsbRange { Video, Pc };
// The "Display" choice: the USB depth itself, 10 bits or 12 bits.
enum class DisplayDepth { UsbBits, TenBits, TwelveBits };

// The grey level of step k (0 to 10, k × 10 %) at the USB depth (8 or 10). Halves round away from
// zero, so PC 8-bit 30 % is 77 and 70 % is 179.
int greyLevel(UsbRange range, int usbDepth, int step);
// The black level and the 75 % colour level of the Colors run.
int blackLevel(UsbRange range, int usbDepth);
int colourLevel75(UsbRange range, int usbDepth);

// The USB value as the 10-bit code "UColorRGB10" takes: four times an 8-bit value.
int commandValue(int usbValue, int usbDepth);
// The argument line of "UColorRGB10": the three command values, four digits each, red first.
std::string colourArgumentLine(int red, int green, int blue, int usbDepth);

// The USB value brought to the display depth.
std::int64_t shownUsbValue(std::int64_t usbValue, int usbDepth, DisplayDepth display);
// A measured value (at analyzer depth D) brought to the display depth; a division truncates, a
// product saturates instead of overflowing, and depths other than 8, 10 and 12 change nothing.
std::int64_t shownMeasuredValue(std::int64_t measured, int usbDepth, int analyzerDepth,
                                DisplayDepth display);
// measured - expected, saturated.
std::int64_t delta(std::int64_t measured, std::int64_t expected);

}  // namespace kvr
