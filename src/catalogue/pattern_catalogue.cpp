/*
 * Holds the text of nine pattern submenus as constant tables and finds an entry by menu number or
 * by history name. A pattern is identified by a pair, its PatternArray value and an index, and
 * that one index picks its caption, command word and history name from three tables of equal
 * length. kCatalogue joins the tables in enum order, so a cast turns an enum value into a position
 * and back. Nothing here changes at run time, so the references and views handed out stay valid
 * while the program runs.
 */
#include "pattern_catalogue.h"

namespace kvr {

namespace {
// Captions, command words and history names exactly as the unit and the history files use them.
constexpr std::string_view Color75Captions[] = {
    "75% Split Colorbars",
    "75% Colorbars",
    "75% Red Window",
    "75% Green Window",
    "75% Blue Window",
    "75% Yellow Window",
    "75% Cyan Window",
    "75% Magenta Window",
    "75% Gray/User Color Window",
    "75% Red Field",
    "75% Green Field",
    "75% Blue Field",
    "75% Yellow Field",
    "75% Cyan Field",
    "75% Magenta Field",
    "75% Gray/User Color Field",
};
// Position alone ties a command to its caption: index 8 is "75% Gray/User Color Window" and sends
// WhiteW75. The user colour window in user_pattern_table.h marks that item by its number, so
// inserting or moving a row here changes what it points at.
constexpr std::string_view Color75PatsUSB[] = {
    "SplitCB75", "CB75",       "RedW75",     "GreenW75", "BlueW75",  "YellowW75",
    "CyanW75",   "MagentaW75", "WhiteW75",   "RedF75",   "GreenF75", "BlueF75",
    "YellowF75", "CyanF75",    "MagentaF75", "WhiteF75",
};
// The names ending in "/U", at 8 and 15, belong to the items that serve both grey and a user
// colour. findHistoryName compares whole names, so the suffix has to be there for a row to be
// found.
constexpr std::string_view Color75LBPatNames[] = {
    "SplitColorBars75", "ColorBars75",    "RedWindow75",    "GreenWindow75",
    "BlueWindow75",     "YellowWindow75", "CyanWindow75",   "MagentaWindow75",
    "GrayWindow75/U",   "RedField75",     "GreenField75",   "BlueField75",
    "YellowField75",    "CyanField75",    "MagentaField75", "GrayField75/U",
};
// Keeps the order of the 75% set. The user colour field marks index 15 of this one, the gray/user
// field.
constexpr std::string_view Color100Captions[] = {
    "100% Split Colorbars",
    "100% Colorbars",
    "100% Red Window",
    "100% Green Window",
    "100% Blue Window",
    "100% Yellow Window",
    "100% Cyan Window",
    "100% Magenta Window",
    "100% Gray/User Color Window",
    "100% Red Field",
    "100% Green Field",
    "100% Blue Field",
    "100% Yellow Field",
    "100% Cyan Field",
    "100% Magenta Field",
    "100% Gray/User Color Field",
};
constexpr std::string_view Color100PatsUSB[] = {
    "SplitCB100", "CB100",       "RedW100",     "GreenW100", "BlueW100",  "YellowW100",
    "CyanW100",   "MagentaW100", "WhiteW100",   "RedF100",   "GreenF100", "BlueF100",
    "YellowF100", "CyanF100",    "MagentaF100", "WhiteF100",
};
constexpr std::string_view Color100LBPatNames[] = {
    "SplitColorBars100", "ColorBars100",    "RedWindow100",    "GreenWindow100",
    "BlueWindow100",     "YellowWindow100", "CyanWindow100",   "MagentaWindow100",
    "GrayWindow100/U",   "RedField100",     "GreenField100",   "BlueField100",
    "YellowField100",    "CyanField100",    "MagentaField100", "GrayField100/U",
};
constexpr std::string_view SpecialCaptions[] = {
    "Overscan",      "Inverse Overscan / Center", "16x9 Crosshatch",   "16x9 Inverse Crosshatch",
    "Needle Pulses", "Pixel Multiburst",          "Cross-Hair",        "Sharpness",
    "Checkerboard",  "Inverse Checkerboard",      "User Checkerboard", "User Inv Checkerboard",
    "Ramps",
};
// Items 10 and 11, the user checkerboards, are referred to by number in user_pattern_table.h,
// which also repeats the words UCheckerBd and UInvChkerBd. A change to either word or position has
// to be made in both places.
constexpr std::string_view SpecialPatsUSB[] = {
    "Overscan",   "InvOverscan", "XHatch",      "InvXHatch",  "NeedlePulse",
    "MultiBurst", "CrossHair",   "Sharpness",   "CheckerBrd", "InvChkerBrd",
    "UCheckerBd", "UInvChkerBd", "RampsMulti1",
};
// A recorded name is not a command word: item 5 is sent as MultiBurst and recorded as
// PixelMultiBurst. Going from one to the other takes the index.
constexpr std::string_view SpecialLBPatNames[] = {
    "Overscan",        "InvOverscan",      "CrossHatch", "InvCrossHatch", "NeedlePulses",
    "PixelMultiBurst", "CrossHair",        "Sharpness",  "CheckerBoard",  "InvCheckerBoard",
    "UCheckerBoard",   "UInvCheckerBoard", "Ramps",
};
constexpr std::string_view CMBCaptions[] = {
    "Red-Cyan, Blue-Yellow",        "Red-White, Red-Black",         "Red-Blue, Red-Green",
    "Red-Magenta, Red-Yellow",      "Blue-White, Blue-Black",       "Blue-Green, Blue-Red",
    "Blue-Magenta, Blue-Cyan",      "Green-White, Green-Black",     "Green-Yellow, Green-Magenta",
    "Green-Cyan,Yellow-Cyan",       "Yellow-White, Yellow-Black",   "Cyan-White, Cyan-Black",
    "Magenta-White, Magenta-Black", "Magenta-Yellow, Magenta-Cyan",
};
constexpr std::string_view CPMBPatsUSB[] = {
    "CMB_RCBY", "CMB_RWRK", "CMB_RBRG", "CMB_RMRY", "CMB_BWBK", "CMB_BGBR", "CMB_BMBC",
    "CMB_GWGK", "CMB_GYGM", "CMB_GCYC", "CMB_YWYK", "CMB_CWCK", "CMB_MWMK", "CMB_MYMC",
};
// Equal to the command words, but still needed as history names, because findHistoryName searches
// the history tables and not the commands.
constexpr std::string_view CPMBLBPatNames[] = {
    "CMB_RCBY", "CMB_RWRK", "CMB_RBRG", "CMB_RMRY", "CMB_BWBK", "CMB_BGBR", "CMB_BMBC",
    "CMB_GWGK", "CMB_GYGM", "CMB_GCYC", "CMB_YWYK", "CMB_CWCK", "CMB_MWMK", "CMB_MYMC",
};
constexpr std::string_view PLUGECaptions[] = {
    "0% Field 0% APL",
    "50%/0% Field 25% APL",
    "100%/0% Field 50% APL",
    "Split-Bars 11d-21d",
    "Split-Bars 6d-26d",
    "25% Window",
    "50% Window",
    "75% Window",
    "100% Window",
    "100% Window 98%/102% Stripe",
    "50%/100% Window 98%/102% Stripe ",
    "98%/100%/102% WRGB",
};
// The first three commands carry the field level, while the history names below carry the APL
// figure. Item 1, "50%/0% Field 25% APL", is sent as PLUGE50 and recorded as PLUGE25%APL;
// PLUGE50%APL is item 2, sent as PLUGE100.
constexpr std::string_view PlugePatsUSB[] = {
    "PLUGE0",   "PLUGE50",  "PLUGE100",  "PLUGE11-21",  "PLUGE6-26",   "PLUGEW25",
    "PLUGEW50", "PLUGEW75", "PLUGEW100", "PLUGEW10098", "PLUGEW10050", "PLUGEC98102",
};
constexpr std::string_view PlugeLBPatNames[] = {
    "PLUGE0%APL", "PLUGE25%APL", "PLUGE50%APL", "PLUGE11d-21d", "PLUGE6d-26d", "PLUGEW25",
    "PLUGEW50",   "PLUGEW75",    "PLUGEW100",   "PLUGEW10098",  "PLUGEW10050", "PLUGEC98102",
};
constexpr std::string_view Grayscale10Captions[] = {
    "0%-10% Vertical Bars",
    "0%-10% Vertical Split-Bars",
    "0%-10% Horizontal Bars",
    "1% Window",
    "2% Window",
    "3% Window",
    "4% Window",
    "5% Window",
    "6% Window",
    "7% Window",
    "8% Window",
    "9% Window",
    "10% Window",
    "User-Value Window",
};
// Shared by the three grayscale groups, so a word here does not name a level by itself; the
// group's rangeCommand has to go first. GS50, index 7, is the 5% window after LowGS, the 50%
// window after NormalGS and the 104.5% window after HighGS. The three caption tables must
// therefore keep the same order and length.
constexpr std::string_view GrayscalePatsUSB[] = {
    "GSVert", "GSSplitVert", "GSHoriz", "GS10", "GS20", "GS30",  "GS40",
    "GS50",   "GS60",        "GS70",    "GS80", "GS90", "GS100", "GSUser",
};
constexpr std::string_view Grayscale10LBPatNames[] = {
    "GSLVertBars", "GSLSplitVBars", "GSLHorizBars", "GSLWindow1",    "GSLWindow2",
    "GSLWindow3",  "GSLWindow4",    "GSLWindow5",   "GSLWindow6",    "GSLWindow7",
    "GSLWindow8",  "GSLWindow9",    "GSLWindow10",  "GSLWindowUser",
};
constexpr std::string_view Grayscale100Captions[] = {
    "0%-100% Vertical Bars",
    "0%-100% Vertical Split-Bars",
    "0%-100% Horizontal Bars",
    "10% Window",
    "20% Window",
    "30% Window",
    "40% Window",
    "50% Window",
    "60% Window",
    "70% Window",
    "80% Window",
    "90% Window",
    "100% Window",
    "User-Value Window",
};
// History names, unlike the shared commands, differ between the ranges, so a recorded name alone
// tells which range was shown. Index 13, the user-value window, is also the item marked for the
// user gray window and the window border.
constexpr std::string_view Grayscale100LBPatNames[] = {
    "GSVertBars", "GSSplitVBars", "GSHorizBars", "GSWindow10",   "GSWindow20",
    "GSWindow30", "GSWindow40",   "GSWindow50",  "GSWindow60",   "GSWindow70",
    "GSWindow80", "GSWindow90",   "GSWindow100", "GSWindowUser",
};
// The windows from index 3 to 12 rise by 0.9%: index i stands for 100 + 0.9 * (i - 2), so index 7
// is 104.5% and index 12 is 109.0%.
constexpr std::string_view Grayscale109Captions[] = {
    "100%-109% Vertical Bars",
    "100%-109% Vertical Split-Bars",
    "100%-109% Horizontal Bars",
    "100.9% Window",
    "101.8% Window",
    "102.7% Window",
    "103.6% Window",
    "104.5% Window",
    "105.4% Window",
    "106.3% Window",
    "107.2% Window",
    "108.1% Window",
    "109.0% Window",
    "User-Value Window",
};
constexpr std::string_view Grayscale109LBPatNames[] = {
    "GSHVertBars",    "GSHSplitVBars",  "GSHHorizBars",   "GSHWindow100.9", "GSHWindow101.8",
    "GSHWindow102.7", "GSHWindow103.6", "GSHWindow104.5", "GSHWindow105.4", "GSHWindow106.3",
    "GSHWindow107.2", "GSHWindow108.1", "GSHWindow109",   "GSHWindowUser",
};
// Quarter steps come first, then steps of ten, so "50% Field" occurs twice, at 2 and at 8. A
// search by caption that stops at the first match gives 2.
constexpr std::string_view GrayfieldCaptions[] = {
    "0% Field",  "25% Field", "50% Field", "75% Field",  "10% Field",
    "20% Field", "30% Field", "40% Field", "50% Field",  "60% Field",
    "70% Field", "80% Field", "90% Field", "100% Field", "User-Value Field",
};
// GF50a and GF50 keep the two 50% fields apart, as GrayField50a and GrayField50 do in the history
// names.
constexpr std::string_view GrayfieldPatsUSB[] = {
    "GF0",  "GF25", "GF50a", "GF75", "GF10", "GF20",  "GF30",   "GF40",
    "GF50", "GF60", "GF70",  "GF80", "GF90", "GF100", "GFUser",
};
constexpr std::string_view GrayfieldLBPatNames[] = {
    "GrayField0",  "GrayField25", "GrayField50a", "GrayField75",  "GrayField10",
    "GrayField20", "GrayField30", "GrayField40",  "GrayField50",  "GrayField60",
    "GrayField70", "GrayField80", "GrayField90",  "GrayField100", "GrayFieldUser",
};

// The rows must follow the order of PatternArray, since lookups cast the enum value to a position.
// A new group needs an enum value, a higher kPatternArrayCount and a row at the same place; with a
// row too few, std::array would fill the end with an empty group. The spans only point at the
// tables above, which works because those have static storage.
constexpr std::array<PatternGroup, kPatternArrayCount> kCatalogue = {{
    {"Color75", "Color 75", "PatternColor75", "", Color75Captions, Color75PatsUSB,
     Color75LBPatNames},
    {"Color100", "Color 100", "PatternColor100", "", Color100Captions, Color100PatsUSB,
     Color100LBPatNames},
    {"Special", "Special", "PatternSpecial", "", SpecialCaptions, SpecialPatsUSB,
     SpecialLBPatNames},
    {"CMB", "Color Pixel Multiburst", "PatternCMB", "", CMBCaptions, CPMBPatsUSB, CPMBLBPatNames},
    {"PLUGE", "PLUGE", "PatternPLUGE", "", PLUGECaptions, PlugePatsUSB, PlugeLBPatNames},
    {"Grayscale10", "Grayscale 0%-10%", "PatternGrayscale10", "LowGS", Grayscale10Captions,
     GrayscalePatsUSB, Grayscale10LBPatNames},
    {"Grayscale100", "Grayscale 0%-100%", "PatternGrayscale100", "NormalGS", Grayscale100Captions,
     GrayscalePatsUSB, Grayscale100LBPatNames},
    {"Grayscale109", "Grayscale 100%-109%", "PatternGrayscale109", "HighGS", Grayscale109Captions,
     GrayscalePatsUSB, Grayscale109LBPatNames},
    {"Grayfield", "Grayfield", "PatternGrayfield", "", GrayfieldCaptions, GrayfieldPatsUSB,
     GrayfieldLBPatNames},
}};

}  // namespace

// Returns the one table by reference, not a copy. submenusOf subtracts data() from the address of
// an element to get its number, which needs both calls to give the same array.
const std::array<PatternGroup, kPatternArrayCount>& patternCatalogue() {
    return kCatalogue;
}

// at() checks the range, so a value cast from a bad number throws std::out_of_range instead of
// reading past the table.
const PatternGroup& patternGroup(PatternArray array) {
    return kCatalogue.at(static_cast<std::size_t>(array));
}

// Tries the groups in menu order and compares case-sensitively. "GSWindow50" gives Grayscale100
// and 7, while "GSLWindow5" gives Grayscale10 and 7: same index and command, different range.
std::optional<PatternLocation> findHistoryName(std::string_view historyName) {
    for (std::size_t a = 0; a < kCatalogue.size(); ++a) {
        const auto& names = kCatalogue[a].historyNames;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == historyName) {
                // Both loop counters are the answer itself, as the outer one runs in enum order.
                return PatternLocation{static_cast<PatternArray>(a), static_cast<int>(i)};
            }
        }
    }
    // Reached for an empty name and for user-level names such as "GrayField%", which are in
    // kGrayUserPatterns. "GrayFieldUser" is a catalogue name and is found above.
    return std::nullopt;
}

}  // namespace kvr
