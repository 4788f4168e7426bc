/*
 * Turns a typed caption into a menu array and an item index. findChoice has submenusOf list the
 * chosen menu as caption and array pairs, then searches that list in order, first for
 * "submenu/item" and then for the item alone. The result points into the caller's GeneratorState,
 * so the state must outlive it.
 */
#include "cli/choice_finder.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "catalogue/pattern_catalogue.h"
#include "state/generator_tables.h"

namespace kvr {

namespace {

struct Submenu {
    std::string_view caption;  // empty: the menu's items have no submenu
    MenuItemArray* array;
};

// Menus without submenus give one entry with an empty caption, which lets findChoice treat the
// four menus alike. The order of the entries decides which submenu wins for a bare item name.
std::vector<Submenu> submenusOf(GeneratorState& state, ChoiceMenu menu) {
    std::vector<Submenu> submenus;
    switch (menu) {
        case ChoiceMenu::Pattern:
            for (const PatternGroup& group : patternCatalogue()) {
                // The distance from the start of the table is the group's number, and the
                // catalogue keeps enum order.
                const auto array = static_cast<PatternArray>(&group - patternCatalogue().data());
                submenus.push_back({group.groupName, &state.pattern(array)});
            }
            break;
        case ChoiceMenu::Format: {
            const auto arrays = state.formatArrays();
            for (std::size_t f = 0; f < kFormatTables.size(); ++f) {
                submenus.push_back({kFormatTables[f].submenuCaption, arrays[f]});
            }
            break;
        }
        case ChoiceMenu::Output:
            submenus.push_back({{}, &state.Output});
            break;
        case ChoiceMenu::DeepColor:
            submenus.push_back({{}, &state.DeepColor});
            break;
    }
    return submenus;
}

bool sameCaption(std::string_view a, std::string_view b, bool ignoreCase) {
    if (!ignoreCase) {
        return a == b;
    }
    return std::ranges::equal(a, b, [](char x, char y) {
        // tolower is undefined for negative values, which a plain char above 127 can have, hence
        // the casts.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

int itemIndex(const MenuItemArray& array, std::string_view caption, bool ignoreCase) {
    for (int i = 0; i < array.count(); ++i) {
        if (sameCaption(array.caption(i), caption, ignoreCase)) {
            return i;
        }
    }
    return -1;
}

// Builds the name from the menu's own captions, so a choice typed in another case comes back in
// the menu's spelling.
FoundChoice found(const Submenu& submenu, int index) {
    std::string name(submenu.caption);
    if (!name.empty()) {
        name += '/';
    }
    return {submenu.array, index, name + submenu.array->caption(index), {}};
}

}  // namespace

std::string_view choiceMenuName(ChoiceMenu menu) {
    switch (menu) {
        case ChoiceMenu::Pattern:
            return "pattern";
        case ChoiceMenu::Format:
            return "format";
        case ChoiceMenu::Output:
            return "output";
        case ChoiceMenu::DeepColor:
            return "deep colour";
    }
    return {};
}

FoundChoice findChoice(GeneratorState& state, ChoiceMenu menu, std::string_view name) {
    const std::vector<Submenu> submenus = submenusOf(state, menu);
    // Exact captions first, then the same letters in any case, so "rgb-pc" still finds "RGB-PC".
    for (const bool ignoreCase : {false, true}) {
        for (const Submenu& submenu : submenus) {
            const std::size_t length = submenu.caption.size();
            // The slash is looked for where this caption ends, because item captions hold slashes
            // too. In "Grayscale 0%-100%/50% Window" the caption takes 17 characters, so name[17]
            // must be the slash and at least one character must follow.
            if (length > 0 && name.size() > length + 1 && name[length] == '/' &&
                sameCaption(name.substr(0, length), submenu.caption, ignoreCase)) {
                if (const int i = itemIndex(*submenu.array, name.substr(length + 1), ignoreCase);
                    i >= 0) {
                    return found(submenu, i);
                }
            }
        }
        // The whole name is compared here, so "75% Gray/User Color Window" still works as a bare
        // item.
        for (const Submenu& submenu : submenus) {
            if (const int i = itemIndex(*submenu.array, name, ignoreCase); i >= 0) {
                return found(submenu, i);
            }
        }
    }
    FoundChoice none;
    none.problem = "there is no " + std::string(choiceMenuName(menu)) + " \"" + std::string(name) +
                   "\" (see --help for the names)";
    return none;
}

}  // namespace kvr
