// The HDR tab's vocabulary as data: mode and transfer-function words, the metadata keywords, the
// primaries presets and the colour-space and bit-depth commands.
#pragma once

#include <array>
#include <string_view>

namespace kvr {

// Indexed like the buttons of HDR_RB: "Off", "HDR10_1", "HDR10_2", "HLG".
inline constexpr std::array<std::string_view, 4> kHdrModeWords{"HDROff", "HDR10_1", "HDR10_2",
                                                               "HLG"};
inline constexpr int kHdrOff = 0;
inline constexpr int kHdrHlg = 3;

// Indexed like the buttons of an EOTF group: "TG SDR", "TG HDR", "ST 2084".
inline constexpr std::array<std::string_view, 3> kEotfWords{"HDR_SDRG", "HDR_HDRG", "HDR_2084"};

// Each keyword travels as its own command line, followed by the value as the next line.
inline constexpr std::string_view kRedWord = "HDR_R";
inline constexpr std::string_view kGreenWord = "HDR_G";
inline constexpr std::string_view kBlueWord = "HDR_B";
inline constexpr std::string_view kWhiteWord = "HDR_W";
inline constexpr std::string_view kMaxLWord = "HDR_MaxL";
inline constexpr std::string_view kMinLWord = "HDR_MinL";
inline constexpr std::string_view kMaxCLLWord = "HDR_MaxCLL";
inline constexpr std::string_view kMaxFALLWord = "HDR_MaxFALL";

// The captions of the luminance fields that are sent as typed: the window shows them beside the
// fields, and a message that refuses a field's text names the field by them.
inline constexpr std::string_view kMaxLCaption = "Max L";
inline constexpr std::string_view kMaxCLLCaption = "Max CLL";
inline constexpr std::string_view kMaxFALLCaption = "Max FALL";

// Indexed like the buttons of Color_Space: "Rec 709", "Rec 2020".
inline constexpr std::array<std::string_view, 2> kColorSpaceCommands{"Rec709", "Rec2020"};
inline constexpr int kRec709 = 0;
inline constexpr int kRec2020 = 1;

// Indexed like the buttons of HDR_BitDepth: "Standard 10-bits", "Allow 8-bits".
inline constexpr std::array<std::string_view, 2> kBitDepthCommands{"R2020HDR_Std", "R2020HDR_8B"};
inline constexpr int kStandard10Bits = 0;

// The eight chromaticity texts a preset writes: red x, red y, green x, green y, blue x, blue y,
// white x, white y. All three use the D65 white point.
using PrimariesPreset = std::array<std::string_view, 8>;
inline constexpr PrimariesPreset kRec2020Primaries{"0.7080", "0.2920", "0.1700", "0.7970",
                                                   "0.1310", "0.0460", "0.3127", "0.3290"};
inline constexpr PrimariesPreset kDciP3Primaries{"0.6800", "0.3200", "0.2650", "0.6900",
                                                 "0.1500", "0.0600", "0.3127", "0.3290"};
inline constexpr PrimariesPreset kRec709Primaries{"0.6400", "0.3300", "0.3000", "0.6000",
                                                  "0.1500", "0.0600", "0.3127", "0.3290"};

}  // namespace kvr
