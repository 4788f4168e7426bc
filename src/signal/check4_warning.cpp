#include "signal/check4_warning.h"

#include <string>

namespace kvr {

namespace {
constexpr int kUsbTenBit = 1;
}  // namespace

void Check4Warning(const GeneratorState& state, const RadioGroup& USBRes_RB, Label& WarningLabel) {
    // 8 bits leave the generator with 4:2:2 8-bit, or with deep colour off unless the output is
    // 4:2:2 10-bit (deep colour does not apply to 4:2:2).
    const bool eightBitOutput =
        state.Output.isMarked(0) || (state.DeepColor.isMarked(0) && !state.Output.isMarked(1));
    if (USBRes_RB.isSelected(kUsbTenBit) && eightBitOutput) {
        WarningLabel.setText(std::string(kEightBitWarningText));
        WarningLabel.repaintNow();
    } else {
        WarningLabel.setText({});
    }
}

}  // namespace kvr
