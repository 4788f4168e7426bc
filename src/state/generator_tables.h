// The generator's selections as data: captions, command words and label texts of the output, deep
// colour, channel, gray-to-colour, video format and pattern-modifier menus.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace kvr {

struct OutputRow {
    std::string_view caption;
    std::string_view command;
    std::string_view sentBefore;  // the 4:2:2 outputs first tell the unit their bit depth
};
inline constexpr std::array<OutputRow, 5> kOutputTable{{
    {"YCbCr 4:2:2 8-bit", "YCbCr422", "YCC422B8"},
    {"YCbCr 4:2:2 10-bit", "YCbCr422", "YCC422B10"},
    {"YCbCr 4:4:4", "YCbCr444", ""},
    {"RGB-Video", "RGBVideo", ""},
    {"RGB-PC", "RGBPC", ""},
}};
// Output indexes up to this one are the 4:2:2 outputs, for which deep colour does not apply.
inline constexpr int kLast422Output = 1;
// Output indexes above this one are the RGB outputs.
inline constexpr int kLastYCbCrOutput = 2;
// The output after which the user-level and analyzer ranges are full range only.
inline constexpr int kRgbPcOutput = 4;
inline constexpr std::string_view kOutput420Text = "YCbCr 4:2:0";

struct DeepColorRow {
    std::string_view caption;
    std::string_view command;
    std::string_view labelText;
};
inline constexpr std::array<DeepColorRow, 3> kDeepColorTable{{
    {"Off (8-bit/24-bit)", "DeepColor8", "8-Bits/Off"},
    {"10-bit/30-bit", "DeepColor10", "10-Bits"},
    {"12-bit/36-bit", "DeepColor12", "12-Bits"},
}};
inline constexpr std::string_view kNotApplicableText = "N/A";
// The border line's text before the border level.
inline constexpr std::string_view kGrayBorderPrefix = "Gray Border ";

// The valid-range commands, indexed like both "Valid Range" groups (user values and analyzer):
// "Standard", "Full".
inline constexpr std::array<std::string_view, 2> kRangeCommands{"RangeStd", "RangeFull"};
inline constexpr int kRangeStandard = 0;
inline constexpr int kRangeFull = 1;

// The same command selects Y or G, Cb or B, Cr or R, according to the output type.
struct ChannelsRow {
    std::string_view captionYCbCr;
    std::string_view labelYCbCr;
    std::string_view captionRGB;
    std::string_view labelRGB;
    std::string_view command;
};
inline constexpr std::array<ChannelsRow, 7> kChannelsTable{{
    {"YCbCr", "YCbCr", "GBR", "GBR", "ChGBR"},
    {"Y only", "Y Only", "G only", "G Only", "ChG"},
    {"Cb only", "Cb Only", "B only", "B Only", "ChB"},
    {"Cr only", "Cr Only", "R only", "R Only", "ChR"},
    {"YCb only", "YCb Only", "GB only", "GB Only", "ChGB"},
    {"YCr only", "YCr Only", "GR only", "GR Only", "ChGR"},
    {"CbCr only", "CbCr Only", "BR only", "BR Only", "ChBR"},
}};

struct Gray2ColorRow {
    std::string_view caption;  // also the label text
    std::string_view command;
};
inline constexpr std::array<Gray2ColorRow, 7> kGray2ColorTable{{
    {"Off", "Gray2Off"},
    {"Green", "Gray2Green"},
    {"Blue", "Gray2Blue"},
    {"Red", "Gray2Red"},
    {"Cyan", "Gray2Cyan"},
    {"Yellow", "Gray2Yellow"},
    {"Magenta", "Gray2Magenta"},
}};

// Flags a 2D format sets: 2160p, 2160p at 50/59.94/60 Hz, 2160p at 24 to 30 Hz, 2160p 4:2:0.
struct FormatFlags {
    bool format4K = false;
    bool format4K6050 = false;
    bool format4K24 = false;
    bool previous420 = false;

    friend constexpr bool operator==(const FormatFlags&, const FormatFlags&) = default;
};
inline constexpr FormatFlags kNoFlags{};
inline constexpr FormatFlags k4K24{true, false, true, false};
inline constexpr FormatFlags k4K6050{true, true, false, false};
inline constexpr FormatFlags k4K420{true, true, false, true};

struct FormatRow {
    std::string_view caption;
    std::string_view command;
    FormatFlags flags;
    std::string_view frameRateCommand;  // 3D rows carry their own; empty: none
};

struct FormatArrayTable {
    std::string_view arrayName;       // "F5994"
    std::string_view submenuName;     // "Format5994"
    std::string_view submenuCaption;  // "59.94 Hz"
    bool is3D;
    std::string_view frameRateCommand;  // 2D families: sent before every format word; empty: none
    std::string_view labelSuffix;       // 3D families: appended to the caption in Format_LBL
    std::span<const FormatRow> rows;
    std::span<const int> displayOrder;  // the menus show the 2160p items first
};

namespace detail {
inline constexpr FormatRow kF5994Rows[] = {
    {"1080i59.94", "1080i60", kNoFlags, ""},
    {"1080p59.94", "1080p60", kNoFlags, ""},
    {"1080p29.97", "1080p30", kNoFlags, ""},
    {"1080p23.98", "1080p24", kNoFlags, ""},
    {"720p59.94", "720p60", kNoFlags, ""},
    {"480p", "480p", kNoFlags, ""},
    {"480i", "480i", kNoFlags, ""},
    {"2160p23.98", "2160p24", k4K24, ""},
    {"2160p29.97", "2160p30", k4K24, ""},
    {"2160p59.94", "2160p60", k4K6050, ""},
    {"2160p59.94-420", "2160p60-420", k4K420, ""},
};
inline constexpr int kF5994Order[] = {10, 9, 8, 7, 0, 1, 2, 3, 4, 5, 6};
inline constexpr FormatRow kF60Rows[] = {
    {"1080i60", "1080i60", kNoFlags, ""},       {"1080p60", "1080p60", kNoFlags, ""},
    {"1080p30", "1080p30", kNoFlags, ""},       {"1080p24", "1080p24", kNoFlags, ""},
    {"720p60", "720p60", kNoFlags, ""},         {"2160p24", "2160p24", k4K24, ""},
    {"2160p30", "2160p30", k4K24, ""},          {"2160p60", "2160p60", k4K6050, ""},
    {"2160p60-420", "2160p60-420", k4K420, ""},
};
inline constexpr int kF60Order[] = {8, 7, 6, 5, 0, 1, 2, 3, 4};
inline constexpr FormatRow kF50Rows[] = {
    {"1080i50", "1080i50", kNoFlags, ""},
    {"1080p50", "1080p50", kNoFlags, ""},
    {"1080p25", "1080p25", kNoFlags, ""},
    {"720p50", "720p50", kNoFlags, ""},
    {"576p", "576p", kNoFlags, ""},
    {"576i", "576i", kNoFlags, ""},
    {"2160p25", "2160p25", k4K24, ""},
    {"2160p50", "2160p50", k4K6050, ""},
    {"2160p50-420", "2160p50-420", k4K420, ""},
};
inline constexpr int kF50Order[] = {8, 7, 6, 0, 1, 2, 3, 4, 5};
inline constexpr FormatRow kF3DFPRows[] = {
    {"1080p29.97", "1080p30FP", kNoFlags, "HDFR59.94"},
    {"1080p23.98", "1080p24FP", kNoFlags, "HDFR59.94"},
    {"720p59.94", "720p60FP", kNoFlags, "HDFR59.94"},
    {"1080p30", "1080p30FP", kNoFlags, "HDFR60.00"},
    {"1080p24", "1080p24FP", kNoFlags, "HDFR60.00"},
    {"720p60", "720p60FP", kNoFlags, "HDFR60.00"},
    // The program's table holds the 50 Hz 2D words here, with no frame-rate command before them.
    {"1080p25", "1080p25", kNoFlags, ""},
    {"720p50", "720p50", kNoFlags, ""},
};
inline constexpr int kF3DFPOrder[] = {0, 1, 2, 3, 4, 5, 6, 7};
inline constexpr FormatRow kF3DSSHRows[] = {
    {"1080i59.94", "1080i60SSH", kNoFlags, "HDFR59.94"},
    {"1080p59.94", "1080p60SSH", kNoFlags, "HDFR59.94"},
    {"1080p29.97", "1080p30SSH", kNoFlags, "HDFR59.94"},
    {"1080p23.98", "1080p24SSH", kNoFlags, "HDFR59.94"},
    {"720p59.94", "720p60SSH", kNoFlags, "HDFR59.94"},
    {"1080i60", "1080i60SSH", kNoFlags, "HDFR60.00"},
    {"1080p60", "1080p60SSH", kNoFlags, "HDFR60.00"},
    {"1080p30", "1080p30SSH", kNoFlags, "HDFR60.00"},
    {"1080p24", "1080p24SSH", kNoFlags, "HDFR60.00"},
    {"720p60", "720p60SSH", kNoFlags, "HDFR60.00"},
    {"1080i50", "1080i50SSH", kNoFlags, ""},
    {"1080p50", "1080p50SSH", kNoFlags, ""},
    {"1080p25", "1080p25SSH", kNoFlags, ""},
    {"720p50", "720p50SSH", kNoFlags, ""},
};
inline constexpr int kF3DSSHOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
inline constexpr FormatRow kF3DTBRows[] = {
    {"1080p59.94", "1080p60TB", kNoFlags, "HDFR59.94"},
    {"1080p29.97", "1080p30TB", kNoFlags, "HDFR59.94"},
    {"1080p23.98", "1080p24TB", kNoFlags, "HDFR59.94"},
    {"720p59.94", "720p60TB", kNoFlags, "HDFR59.94"},
    {"1080p60", "1080p60TB", kNoFlags, "HDFR60.00"},
    {"1080p30", "1080p30TB", kNoFlags, "HDFR60.00"},
    {"1080p24", "1080p24TB", kNoFlags, "HDFR60.00"},
    {"720p60", "720p60TB", kNoFlags, "HDFR60.00"},
    {"1080p50", "1080p50TB", kNoFlags, ""},
    {"1080p25", "1080p25TB", kNoFlags, ""},
    {"720p50", "720p50TB", kNoFlags, ""},
};
inline constexpr int kF3DTBOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
}  // namespace detail

// In the order of the Format menu; ClearFormatCheckmarks goes over them in this order too.
inline constexpr std::array<FormatArrayTable, 6> kFormatTables{{
    {"F5994", "Format5994", "59.94 Hz", false, "HDFR59.94", "", detail::kF5994Rows,
     detail::kF5994Order},
    {"F60", "Format60", "60 Hz", false, "HDFR60.00", "", detail::kF60Rows, detail::kF60Order},
    {"F50", "Format50", "50 Hz", false, "", "", detail::kF50Rows, detail::kF50Order},
    {"F3DFP", "Format3DFP", "3D Frame Packing", true, "", " 3D FP", detail::kF3DFPRows,
     detail::kF3DFPOrder},
    {"F3DSSH", "Format3DSSH", "3D Side-by-Side (Half)", true, "", " 3D S-S(H)", detail::kF3DSSHRows,
     detail::kF3DSSHOrder},
    {"F3DTB", "Format3DTB", "3D Top-and-Bottom", true, "", " 3D T-B", detail::kF3DTBRows,
     detail::kF3DTBOrder},
}};

// The 2160p 4:2:0 items of the 2D families: "2160p59.94-420", "2160p60-420", "2160p50-420".
inline constexpr int kF5994Item420 = 10;
inline constexpr int kF60Item420 = 8;
inline constexpr int kF50Item420 = 8;
static_assert(kFormatTables[0].rows[kF5994Item420].flags.previous420 &&
              kFormatTables[1].rows[kF60Item420].flags.previous420 &&
              kFormatTables[2].rows[kF50Item420].flags.previous420);

struct ModifierRow {
    std::string_view caption;
    std::string_view command;
};
inline constexpr std::array<ModifierRow, 8> kWSizeTable{{
    {"5%", "WSize5"},
    {"7.5%", "WSize7.5"},
    {"10%", "WSize10"},
    {"10.8%", "WSize10.8"},
    {"12.5%", "WSize12.5"},
    {"15%", "WSize15"},
    {"17.5%", "WSize17.5"},
    {"20%", "WSize20"},
}};
inline constexpr std::array<ModifierRow, 8> kCBSizeTable{{
    {"2x2", "CBSize2"},
    {"3x3", "CBSize3"},
    {"4x4", "CBSize4"},
    {"5x5", "CBSize5"},
    {"6x6", "CBSize6"},
    {"7x7", "CBSize7"},
    {"8x8", "CBSize8"},
    {"9x9", "CBSize9"},
}};
inline constexpr std::array<ModifierRow, 2> kGsPlugeTable{{
    {"On", "GSPLUGEOn"},
    {"Off", "GSPLUGEOff"},
}};

}  // namespace kvr
