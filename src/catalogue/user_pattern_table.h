// The six user pattern buttons and the window border as data: command words, history names, label
// texts and the menu item that stands for each pattern. The buttons send from this table and a
// replayed history row is read back through it, so a name, a command or a mark lives here only.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "catalogue/pattern_catalogue.h"

namespace kvr {

// The unit in which levels are typed, recorded and shown (index of UserValuesRB).
enum class UserValueMode { Percent = 0, EightBit = 1, TenBit = 2 };
inline constexpr std::array<UserValueMode, 3> kUserValueModes{
    UserValueMode::Percent, UserValueMode::EightBit, UserValueMode::TenBit};

// Indexed by UserValueMode: percent, 8-bit, 10-bit.
using PerMode = std::array<std::string_view, 3>;

constexpr std::size_t modeIndex(UserValueMode mode) {
    return static_cast<std::size_t>(mode);
}

struct GrayUserPattern {
    std::string_view firstCommand;  // empty: none
    std::string_view percentCommand;
    std::string_view codeCommand;  // 8-bit and 10-bit levels both travel as 10-bit codes
    std::string_view patternCommand;
    PerMode historyNames;
    std::string_view labelPrefix;
    std::string_view group;
    PatternLocation item;

    constexpr std::string_view levelCommand(UserValueMode mode) const {
        return mode == UserValueMode::Percent ? percentCommand : codeCommand;
    }
};

enum class GrayButton { Field, Window, Checkerboard, InvCheckerboard };

inline constexpr std::array<GrayUserPattern, 4> kGrayUserPatterns{{
    {.firstCommand = "",
     .percentCommand = "UvalField",
     .codeCommand = "UField10",
     .patternCommand = "GFUser",
     .historyNames = {"GrayField%", "GrayField8b", "GrayField10b"},
     .labelPrefix = "User Grayfield ",
     .group = "Grayfield",
     .item = {PatternArray::Grayfield, 14}},
    {.firstCommand = "NormalGS",
     .percentCommand = "UvalWindow",
     .codeCommand = "UWindow10",
     .patternCommand = "GSUser",
     .historyNames = {"GrayWindow%", "GrayWindow8b", "GrayWindow10b"},
     .labelPrefix = "User Gray Window ",
     .group = "Grayscale 0%-100%",
     .item = {PatternArray::Grayscale100, 13}},
    {.firstCommand = "",
     .percentCommand = "UvalChkrBd",
     .codeCommand = "UChkrBd10",
     .patternCommand = "UCheckerBd",
     .historyNames = {"Checkerboard%", "Checkerboard8b", "Checkerboard10b"},
     .labelPrefix = "User Checkerboard ",
     .group = "Special",
     .item = {PatternArray::Special, 10}},
    {.firstCommand = "",
     .percentCommand = "UvalChkrBd",
     .codeCommand = "UChkrBd10",
     .patternCommand = "UInvChkerBd",
     .historyNames = {"InvCheckerboard%", "InvCheckerboard8b", "InvCheckerboard10b"},
     .labelPrefix = "User Inv Checkerboard ",
     .group = "Special",
     .item = {PatternArray::Special, 11}},
}};

// What follows a grey level in the pattern label.
inline constexpr PerMode kGrayLabelMarks{"%", " 8-bit", " 10-bit"};

struct ColorUserPattern {
    std::string_view patternCommand;
    PerMode historyNames;
    std::string_view labelPrefix;
    std::string_view group;
    PatternLocation item;
    // The window sends its three codes zero-padded on one line after kJoinedCodesCommand; the
    // field sends one command and one unpadded line per component.
    bool joinedCodes;
};

enum class ColorButton { Window, Field };

// The window's mark goes to "Color 75" and the field's to "Color 100", although both submenus hold
// an item of each kind.
inline constexpr std::array<ColorUserPattern, 2> kColorUserPatterns{{
    {.patternCommand = "UColorWin",
     .historyNames = {"ColorWindow%", "ColorWindow8b", "ColorWindow10b"},
     .labelPrefix = "User Color Window ",
     .group = "Color 75",
     .item = {PatternArray::Color75, 8},
     .joinedCodes = true},
    {.patternCommand = "UColorField",
     .historyNames = {"ColorField%", "ColorField8b", "ColorField10b"},
     .labelPrefix = "User Color Field ",
     .group = "Color 100",
     .item = {PatternArray::Color100, 15},
     .joinedCodes = false},
}};

using ColorCommands = std::array<std::string_view, 3>;
inline constexpr ColorCommands kPercentColorCommands{"UvalColorR", "UvalColorG", "UvalColorB"};
inline constexpr ColorCommands kCodeColorCommands{"UColorR10", "UColorG10", "UColorB10"};

// One command per component: percent levels always travel so; codes so for the field, and for
// either pattern when a history row is replayed.
constexpr const ColorCommands& colorLevelCommands(UserValueMode mode) {
    return mode == UserValueMode::Percent ? kPercentColorCommands : kCodeColorCommands;
}

// The levels of a colour label: percent marks each value ("75%,0%,0%"); code modes mark the end
// ("235,16,16  8b").
inline std::string colorLevelsText(UserValueMode mode,
                                   const std::array<std::string_view, 3>& levels) {
    static constexpr PerMode kMarks{"%", "  8b", "  10b"};
    const std::string_view separator = mode == UserValueMode::Percent ? "%," : ",";
    std::string text;
    for (std::size_t c = 0; c < levels.size(); ++c) {
        text.append(c > 0 ? separator : "").append(levels[c]);
    }
    return text.append(kMarks[modeIndex(mode)]);
}

inline constexpr std::string_view kDefaultColorsCommand = "UvalColorF";

// The window border.
inline constexpr std::string_view kPercentBorderCommand = "UvalWBorder";
inline constexpr std::string_view kCodeBorderCommand = "UWBorder10";
inline constexpr std::string_view kBorderPatternCommand = "GSUser";
inline constexpr std::string_view kDefaultBordersCommand = "UWBorderF";
// The border level carries the grey labels' marks.
inline constexpr PatternLocation kBorderItem{PatternArray::Grayscale100, 13};

}  // namespace kvr
