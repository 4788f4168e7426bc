// The built-in test patterns: for each of the nine pattern submenus its group name, and per item
// the caption, the command word that selects it on the unit and the name the history records.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace kvr {

enum class PatternArray {
    Color75,
    Color100,
    Special,
    CMB,
    PLUGE,
    Grayscale10,
    Grayscale100,
    Grayscale109,
    Grayfield
};
inline constexpr std::size_t kPatternArrayCount = 9;

struct PatternGroup {
    std::string_view arrayName;    // the menu-item array, e.g. "Color75"
    std::string_view groupName;    // submenu caption and Group_LBL text
    std::string_view submenuName;  // e.g. "PatternColor75"
    // Sent before every pattern command of the grayscale submenus; empty for the others.
    std::string_view rangeCommand;
    std::span<const std::string_view> captions;
    std::span<const std::string_view> commands;
    std::span<const std::string_view> historyNames;

    int count() const { return static_cast<int>(captions.size()); }
};

struct PatternLocation {
    PatternArray array;
    int index;
    bool operator==(const PatternLocation&) const = default;
};

// In the order of the Pattern menu.
const std::array<PatternGroup, kPatternArrayCount>& patternCatalogue();
const PatternGroup& patternGroup(PatternArray array);

// Every history name belongs to exactly one array and index; user-level names belong to none.
std::optional<PatternLocation> findHistoryName(std::string_view historyName);

}  // namespace kvr
