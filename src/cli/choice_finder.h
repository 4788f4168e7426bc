// A menu choice named by its captions as the menus show them: "Grayscale 0%-100%/50% Window" (the
// submenu, a slash, the item) or the item alone ("1080p59.94"), which means the first submenu in
// menu order that holds it.
#pragma once

#include <string>
#include <string_view>

#include "state/generator_state.h"

namespace kvr {

enum class ChoiceMenu { Pattern, Format, Output, DeepColor };

struct FoundChoice {
    MenuItemArray* array = nullptr;  // null when not found
    int index = -1;
    std::string name;     // "submenu/item", or the item alone for a menu without submenus
    std::string problem;  // why not found
};

FoundChoice findChoice(GeneratorState& state, ChoiceMenu menu, std::string_view name);

// The menu's name in messages: "pattern", "format", "output", "deep colour".
std::string_view choiceMenuName(ChoiceMenu menu);

}  // namespace kvr
