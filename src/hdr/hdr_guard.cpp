#include "hdr/hdr_guard.h"

#include "hdr/hdr_tables.h"

namespace kvr {

namespace {
constexpr int kF5994Item420 = 10;
constexpr int kF60Item420 = 8;
constexpr int kF50Item420 = 8;
}  // namespace

bool fourTwoZeroGuardHolds(const GeneratorState& state) {
    const bool format420 = state.F5994.isMarked(kF5994Item420) || state.F60.isMarked(kF60Item420) ||
                           state.F50.isMarked(kF50Item420);
    return format420 && state.HDR_BitDepth.isSelected(kStandard10Bits);
}

}  // namespace kvr
