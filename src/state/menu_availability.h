// The menu availability rules: which menu items may be chosen, as functions of the generator state
// (edition, format flags, marks, colour space), applied by the menu-enabling pass.
#pragma once

#include "state/generator_state.h"

namespace kvr {

// The whole enabling pass, run before any menu opens: automatic enabling first, then the edition,
// format, output and HDR rules in their order, a later rule overriding an earlier one.
void applyMenuAvailability(GeneratorState& state);

// Items created with automatic enabling are enabled, the others disabled; every rule starts here.
void applyAutomaticEnabling(GeneratorState& state);

}  // namespace kvr
