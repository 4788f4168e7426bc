// Why a menu item is disabled, in words a user who cannot see the menus can act on: the
// command-line program refuses a choice the window would disable with this reason.
#pragma once

#include <string>
#include <string_view>

#include "state/generator_state.h"

namespace kvr {

// Runs the enabling pass (as opening a menu does) and names the rule that left the item disabled;
// empty when the item is enabled.
std::string whyDisabled(GeneratorState& state, const MenuItemArray& array, int index);

// The words for one rule of the enabling pass (by its name in menuRules()); empty for none.
std::string_view availabilityRuleReason(std::string_view rule);

}  // namespace kvr
