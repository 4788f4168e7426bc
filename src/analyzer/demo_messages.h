// The texts of the "Analyzer Demo" tab's explanation DemoMessage, one per situation, exactly as the
// unit's documentation words them (the double blanks are part of them).
#pragma once

#include <string_view>

namespace kvr {

// A line break is the platform's end of line; the start text's blank lines are two of them.
inline constexpr std::string_view kDemoStartText =
    "Connect Generator output to Analyzer input through a Device Under Test or HDMI cable.\n\n"
    "Select a User Color Pattern and position the Analyzer cursors over the color, or click the "
    "Quick Setup button to initialize demo.";
inline constexpr std::string_view kDemo10BitText =
    "USB Values have 10-bit resolution\n\n"
    "Set DeepColor 10b or YCbCr 4:2:2 10b\n"
    "else only 8-bit values are output";
inline constexpr std::string_view kDemo8BitText = "USB Values have 8-bit resolution";
inline constexpr std::string_view kDemoVideoText =
    "USB Values are video range\n\n"
    "Black-Reference White  16-235, 64-940\n\n"
    "Set Output to RGB-video or YCbCr";
inline constexpr std::string_view kDemoRgbPcText =
    "USB Values are RGB-PC range\n\n"
    "Black-Reference White  0-255, 0-1023\n\n"
    "Set Output to RGB-PC";
inline constexpr std::string_view kDemoStandardText =
    "HDMI Valid Video Range\n\n"
    "8-bit 1-254 min-max\n"
    "10-bit  4-1019 min-max";
inline constexpr std::string_view kDemoFullText =
    "HDMI Valid RGB-PC Range\n\n"
    "8-bit  0-255 min-max\n"
    "10-bit  0-1023 min-max";

}  // namespace kvr
