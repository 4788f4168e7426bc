#include "state/menu_availability.h"

namespace kvr {

namespace {

void setAllEnabled(MenuItemArray& array, bool on) {
    for (int i = 0; i < array.count(); ++i) {
        array.setEnabled(i, on);
    }
}

// The 2160p 50/59.94/60 Hz items without 4:2:0 of the three 2D families.
constexpr int kF5994Full4K6050 = 9;
constexpr int kF60Full4K6050 = 7;
constexpr int kF50Full4K6050 = 7;

// The Kestrel edition cannot produce 2160p at 50/59.94/60 Hz other than in 4:2:0.
void ruleR1(GeneratorState& state) {
    if (!state.KestrelSummit) {
        state.F5994.setEnabled(kF5994Full4K6050, false);
        state.F60.setEnabled(kF60Full4K6050, false);
        state.F50.setEnabled(kF50Full4K6050, false);
    }
}

// Deep colour does not apply to the 4:2:2 outputs.
void ruleR2(GeneratorState& state) {
    DeepColorEnabled(state, !state.Output.isMarked(0) && !state.Output.isMarked(1));
}

// 4:2:0 and deep colour off are 8-bit forms.
void ruleR3(GeneratorState& state) {
    if (state.TenBitRequired()) {
        state.F5994.setEnabled(kF5994Item420, false);
        state.F60.setEnabled(kF60Item420, false);
        state.F50.setEnabled(kF50Item420, false);
        state.DeepColor.setEnabled(0, false);
    }
}

void ruleR4(GeneratorState& state) {
    if (state.Format4K()) {
        DeepColorEnabled(state, false);
    }
}

// On the Kestrel edition a 2160p 4:2:0 format fixes the output.
void ruleR5(GeneratorState& state) {
    if (!state.KestrelSummit && state.any420Marked()) {
        OutputEnabled(state, false);
    }
}

void ruleR6(GeneratorState& state) {
    if (state.Color_Space.isSelected(1)) {
        Gray2ColorEnabled(state, false);
    }
}

void ruleR7(GeneratorState& state) {
    if (state.Format4K6050()) {
        Gray2ColorEnabled(state, false);
    }
}

void ruleR8(GeneratorState& state) {
    if (state.TenBitRequired()) {
        state.Output.setEnabled(0, false);
    }
}

// At 2160p with 10 bits required the unit itself runs 4:2:2 10-bit; the program follows without a
// command and leaves the labels to the next UpdateLabels, which applies the same forcing.
void ruleR9(GeneratorState& state) {
    if (state.Format4K() && state.TenBitRequired()) {
        state.ClearOutputCheckmarks();
        state.Output.mark(1);
        FormatFlags flags = state.formatFlags();
        flags.previous420 = false;
        state.setFormatFlags(flags);
        OutputEnabled(state, false);
    }
}

// The channel items are created without automatic enabling: only this rule enables them.
void ruleR10(GeneratorState& state) {
    if (state.Gray2Color.isMarked(0)) {
        setAllEnabled(state.Channels, true);
    }
}

}  // namespace

void DeepColorEnabled(GeneratorState& state, bool on) {
    setAllEnabled(state.DeepColor, on);
}

void Gray2ColorEnabled(GeneratorState& state, bool on) {
    setAllEnabled(state.Gray2Color, on);
}

void OutputEnabled(GeneratorState& state, bool on) {
    setAllEnabled(state.Output, on);
}

const std::array<MenuRule, 10>& menuRules() {
    static const std::array<MenuRule, 10> rules{{
        {"R1", ruleR1},
        {"R2", ruleR2},
        {"R3", ruleR3},
        {"R4", ruleR4},
        {"R5", ruleR5},
        {"R6", ruleR6},
        {"R7", ruleR7},
        {"R8", ruleR8},
        {"R9", ruleR9},
        {"R10", ruleR10},
    }};
    return rules;
}

void applyAutomaticEnabling(GeneratorState& state) {
    for (MenuItemArray* array : state.menuArrays()) {
        setAllEnabled(*array, array->autoEnable());
    }
}

void applyMenuAvailability(GeneratorState& state) {
    applyAutomaticEnabling(state);
    for (const MenuRule& rule : menuRules()) {
        rule.apply(state);
    }
}

}  // namespace kvr
