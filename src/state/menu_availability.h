// The menu availability rules: which outputs, formats and bit depths may go together and what each
// edition can produce, as functions of the generator state (edition, format flags, marks, colour
// space), applied by the menu-enabling pass before a menu opens.
#pragma once

#include <array>
#include <string_view>

#include "state/generator_state.h"

namespace kvr {

// Enable or disable every item of their array.
void DeepColorEnabled(GeneratorState& state, bool on);
void Gray2ColorEnabled(GeneratorState& state, bool on);
void OutputEnabled(GeneratorState& state, bool on);

struct MenuRule {
    std::string_view name;
    void (*apply)(GeneratorState& state);
};

// R1 to R10, in the order the pass applies them: a later rule overrides an earlier one for the
// items both touch. Only R9 changes more than enabled flags (the output marks and Previous_420);
// none sends anything or writes a label.
const std::array<MenuRule, 10>& menuRules();

// Items created with automatic enabling are enabled, the others disabled; every pass starts here.
void applyAutomaticEnabling(GeneratorState& state);

// The whole enabling pass, run before any menu opens and before a shortcut acts: automatic
// enabling, then the rules in order.
void applyMenuAvailability(GeneratorState& state);

}  // namespace kvr
