// The comparison behind "Verify Patches with the Analyzer": what the analyzer should read for a
// patch's levels and what it did read, brought to the patch's own depth by the measurement runs'
// conversions ("USB Bits" display, the patch's bits as the USB depth), within a tolerance in codes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kvr {

enum class CheckStatus : std::uint8_t { Verified, Mismatch, NoReply, NotCompared };

// The status in words a spreadsheet or a script can filter on.
constexpr std::string_view checkStatusWord(CheckStatus status) {
    switch (status) {
        case CheckStatus::Mismatch:
            return "mismatch";
        case CheckStatus::NoReply:
            return "no reply";
        case CheckStatus::NotCompared:
            return "not compared";
        case CheckStatus::Verified:
            break;
    }
    return "verified";
}

// What "@InType?" and "@BitDepth?" said.
struct AnalyzerInput {
    bool rgb = true;
    int depth = 0;
};

struct PatchComparison {
    CheckStatus status = CheckStatus::NoReply;
    // At the patch's depth: red, green, blue expected; measured red, green, blue for RGB input,
    // Y, Cb, Cr for YCbCr input.
    std::array<std::int64_t, 3> expected{};
    std::array<std::int64_t, 3> measured{};
    // Which components were compared: all three of RGB input; of YCbCr input only a grey's Y, as
    // the Grayscale run does; none of a colour, whose Y, Cb and Cr match no code sent.
    std::array<bool, 3> compared{};

    std::int64_t deltaOf(int component) const;
};

// levels: the clamped levels at `bits` (8 or 10), red first; triple: the "@Cval?" values in the
// analyzer's order. A component is verified when |measured - expected| <= tolerance.
PatchComparison comparePatch(const std::array<std::int32_t, 3>& levels, int bits,
                             AnalyzerInput input, const std::array<std::int64_t, 3>& triple,
                             int tolerance);

}  // namespace kvr
