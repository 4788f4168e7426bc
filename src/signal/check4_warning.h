// The warning on the "Analyzer Demo" tab that the generator puts out 8 bits while the analyzer
// demonstration sends 10-bit values.
#pragma once

#include <string_view>

#include "panel/radio_group.h"
#include "panel/text_control.h"
#include "state/generator_state.h"

namespace kvr {

// Two blanks on each side of both hyphens, as the unit's users know it.
inline constexpr std::string_view kEightBitWarningText =
    "GENERATOR SET TO OUTPUT 8-BITS  -  USB Values set to 10-bits  -  Expect Errors";

// Writes the warning into WarningLabel when it applies, else empties the label. The window shows
// the label's text in the warning's own type (FF3366, bold, 14 points).
void Check4Warning(const GeneratorState& state, const RadioGroup& USBRes_RB, Label& WarningLabel);

}  // namespace kvr
