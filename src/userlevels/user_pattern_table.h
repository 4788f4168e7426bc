// The six user pattern buttons and the window border as data: command words, history names, label
// texts and the menu item that stands for each pattern.
#pragma once

#include <array>
#include <string_view>

#include "catalogue/pattern_catalogue.h"

namespace kvr {

// Indexed by UserValueMode: percent, 8-bit, 10-bit.
using PerMode = std::array<std::string_view, 3>;

struct MenuItemRef {
    PatternArray array;
    int index;
};

struct GrayUserPattern {
    std::string_view firstCommand;  // empty: none
    std::string_view percentCommand;
    std::string_view codeCommand;  // 8-bit and 10-bit levels both travel as 10-bit codes
    std::string_view patternCommand;
    PerMode historyNames;
    std::string_view labelPrefix;
    std::string_view group;
    MenuItemRef item;
};

enum class GrayButton { Field, Window, Checkerboard, InvCheckerboard };

inline constexpr std::array<GrayUserPattern, 4> kGrayUserPatterns{{
    {"",
     "UvalField",
     "UField10",
     "GFUser",
     {"GrayField%", "GrayField8b", "GrayField10b"},
     "User Grayfield ",
     "Grayfield",
     {PatternArray::Grayfield, 14}},
    {"NormalGS",
     "UvalWindow",
     "UWindow10",
     "GSUser",
     {"GrayWindow%", "GrayWindow8b", "GrayWindow10b"},
     "User Gray Window ",
     "Grayscale 0%-100%",
     {PatternArray::Grayscale100, 13}},
    {"",
     "UvalChkrBd",
     "UChkrBd10",
     "UCheckerBd",
     {"Checkerboard%", "Checkerboard8b", "Checkerboard10b"},
     "User Checkerboard ",
     "Special",
     {PatternArray::Special, 10}},
    {"",
     "UvalChkrBd",
     "UChkrBd10",
     "UInvChkerBd",
     {"InvCheckerboard%", "InvCheckerboard8b", "InvCheckerboard10b"},
     "User Inv Checkerboard ",
     "Special",
     {PatternArray::Special, 11}},
}};

// What follows a grey level in the pattern label.
inline constexpr PerMode kGrayLabelMarks{"%", " 8-bit", " 10-bit"};

struct ColorUserPattern {
    std::string_view patternCommand;
    PerMode historyNames;
    std::string_view labelPrefix;
    std::string_view group;
    MenuItemRef item;
    // The window sends its three codes zero-padded on one line after kJoinedCodesCommand; the
    // field sends one command and one unpadded line per component.
    bool joinedCodes;
};

enum class ColorButton { Window, Field };

// The window's mark goes to "Color 75" and the field's to "Color 100", although both submenus hold
// an item of each kind.
inline constexpr std::array<ColorUserPattern, 2> kColorUserPatterns{{
    {"UColorWin",
     {"ColorWindow%", "ColorWindow8b", "ColorWindow10b"},
     "User Color Window ",
     "Color 75",
     {PatternArray::Color75, 8},
     true},
    {"UColorField",
     {"ColorField%", "ColorField8b", "ColorField10b"},
     "User Color Field ",
     "Color 100",
     {PatternArray::Color100, 15},
     false},
}};

inline constexpr std::array<std::string_view, 3> kPercentColorCommands{"UvalColorR", "UvalColorG",
                                                                       "UvalColorB"};
inline constexpr std::array<std::string_view, 3> kCodeColorCommands{"UColorR10", "UColorG10",
                                                                    "UColorB10"};
// Colour labels: percent marks each value ("75%,0%,0%"); code modes mark the end ("235,16,16  8b").
inline constexpr std::string_view kPercentColorSeparator = "%,";
inline constexpr std::string_view kCodeColorSeparator = ",";
inline constexpr PerMode kColorLabelMarks{"%", "  8b", "  10b"};

inline constexpr std::string_view kDefaultColorsCommand = "UvalColorF";

// The window border.
inline constexpr std::string_view kPercentBorderCommand = "UvalWBorder";
inline constexpr std::string_view kCodeBorderCommand = "UWBorder10";
inline constexpr std::string_view kBorderPatternCommand = "GSUser";
inline constexpr std::string_view kDefaultBordersCommand = "UWBorderF";
// The border level carries the grey labels' marks.
inline constexpr MenuItemRef kBorderItem{PatternArray::Grayscale100, 13};

}  // namespace kvr
