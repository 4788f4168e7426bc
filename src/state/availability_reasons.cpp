/*
 * Finds the rule that left a menu item disabled by running the enabling pass again and watching
 * that one item. whyDisabled starts from automatic enabling, applies the rules of menuRules() in
 * their order and compares the item before and after each. The name of the rule that switched it
 * off leads availabilityRuleReason to the words in the table. The pass acts on the state itself,
 * so its items keep the enabling it leaves.
 */
#include "state/availability_reasons.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "state/menu_availability.h"

namespace kvr {

namespace {

struct RuleReason {
    std::string_view rule;
    std::string_view reason;
};

// One row per rule of the enabling pass; a test holds every rule to a row.
constexpr std::array<RuleReason, 10> kRuleReasons{{
    {"R1", "2160p at 50, 59.94 or 60 Hz needs a Kestrel Summit, except in 4:2:0"},
    {"R2", "deep colour does not apply to the 4:2:2 outputs"},
    {"R3",
     "Rec 2020 or HDR with \"Standard 10-bits\" needs 10 bits, and 4:2:0 and deep colour off are "
     "8-bit forms"},
    {"R4", "deep colour cannot be chosen at 2160p"},
    {"R5", "on a Kestrel a 2160p 4:2:0 format fixes the output"},
    {"R6", "Gray to Color does not apply with the Rec 2020 colour space"},
    {"R7", "Gray to Color is not available at 2160p 50, 59.94 or 60 Hz"},
    {"R8",
     "Rec 2020 or HDR with \"Standard 10-bits\" needs 10 bits, which the 4:2:2 8-bit output "
     "cannot carry"},
    {"R9", "at 2160p with 10 bits required the unit itself runs 4:2:2 10-bit"},
    {"R10", "the channels apply only with Gray to Color on"},
}};

// Items created without automatic enabling wait for a rule to enable them.
constexpr std::string_view kNotYetEnabled = "it applies only with Gray to Color on";

}  // namespace

std::string_view availabilityRuleReason(std::string_view rule) {
    const auto* row = std::ranges::find(kRuleReasons, rule, &RuleReason::rule);
    return row != kRuleReasons.end() ? row->reason : std::string_view{};
}

// The array has to belong to the state passed in: the rules change the state, and their effect is
// read back through the array.
std::string whyDisabled(GeneratorState& state, const MenuItemArray& array, int index) {
    applyAutomaticEnabling(state);
    bool enabled = array.isEnabled(index);
    std::string_view reason = enabled ? std::string_view{} : kNotYetEnabled;
    for (const MenuRule& rule : menuRules()) {
        rule.apply(state);
        const bool now = array.isEnabled(index);
        // Only a step from enabled to disabled sets the reason. If R2 disables the item and R4
        // would too, R2's words stay; if a rule in between enabled it again, R4's replace them.
        if (enabled && !now) {
            reason = availabilityRuleReason(rule.name);
        }
        enabled = now;
    }
    // A later rule may have enabled the item again, so a recorded reason counts only if it ended
    // disabled.
    return enabled ? std::string{} : std::string(reason);
}

}  // namespace kvr
