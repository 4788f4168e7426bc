// The unit's 4:2:0 rule for HDR and Rec 2020: a 2160p 4:2:0 format carries only 8 bits, so while
// one is current and 10 bits are required, neither an HDR mode nor Rec 2020 can be turned on.
#pragma once

#include "state/generator_state.h"

namespace kvr {

// "2160p59.94-420", "2160p60-420" or "2160p50-420" is marked and "Standard 10-bits" is selected.
bool fourTwoZeroGuardHolds(const GeneratorState& state);

}  // namespace kvr
