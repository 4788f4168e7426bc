/*
 * Translates a patch into command lines without sending any, so the caller decides when they go
 * out. Each component is clamped at the patch's own depth and then converted to a 10-bit code. The
 * geometry picks the form: a field sends three separate codes, a window sends one joined line of
 * codes and may ask for a new window size first. In both forms the pattern command comes last.
 */
#include "calibration/patch_commands.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "catalogue/user_pattern_table.h"
#include "panel/number_text.h"
#include "state/generator_tables.h"
#include "state/ten_bit_codes.h"

namespace kvr {

namespace {

constexpr std::array<const char*, 3> kComponentNames{"red", "green", "blue"};

// The window sizes are shares of the screen's area, read from the menu's own captions ("10.8%").
double windowShare(std::size_t index) {
    const std::string caption(kWSizeTable.at(index).caption);
    // strtod stops at the percent sign, so "10.8%" gives 10.8 and the share is 0.108.
    return std::strtod(caption.c_str(), nullptr) / 100.0;
}

}  // namespace

int nearestWindowSize(double area) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < kWSizeTable.size(); ++i) {
        // The strict comparison keeps the earlier index on a tie, which is the smaller size only
        // while the table runs from small to large.
        if (std::abs(windowShare(i) - area) < std::abs(windowShare(best) - area)) {
            best = i;
        }
    }
    return static_cast<int>(best);
}

PatchCommands patchCommands(const Patch& patch, bool fullRange, int currentWindowSize) {
    PatchCommands result;
    result.mode = patch.color.bits == 8 ? UserValueMode::EightBit : UserValueMode::TenBit;
    result.field = patch.geometry.isFullScreen();
    const std::array<std::int32_t, 3> given{patch.color.red, patch.color.green, patch.color.blue};
    std::array<std::int32_t, 3> codes{};
    for (std::size_t c = 0; c < given.size(); ++c) {
        // Clamped in the patch's own depth, then scaled, as the User Values tab does.
        result.levels[c] = limitLevel(given[c], result.mode, fullRange);
        // An 8-bit 235 is sent as 940, while `levels` keeps 235 for the texts.
        codes[c] = tenBitCode(result.levels[c], result.mode);
        if (result.levels[c] != given[c]) {
            result.clamps.push_back(std::string(kComponentNames[c]) + " " + plainNumber(given[c]) +
                                    " to " + plainNumber(result.levels[c]));
        }
    }

    if (result.field) {
        for (std::size_t c = 0; c < codes.size(); ++c) {
            result.lines.emplace_back(kCodeColorCommands[c]);
            result.lines.push_back(unsignedNumber(codes[c]));
        }
        result.lines.emplace_back(
            kColorUserPatterns[static_cast<std::size_t>(ColorButton::Field)].patternCommand);
        return result;
    }
    const int size = nearestWindowSize(patch.geometry.area());
    // With no item marked, -1 matches no index, so a size is always chosen.
    if (size != currentWindowSize) {
        result.windowSize = size;
    }
    result.lines.emplace_back(kJoinedCodesCommand);
    result.lines.push_back(joinedCodes(codes[0], codes[1], codes[2]));
    result.lines.emplace_back(
        kColorUserPatterns[static_cast<std::size_t>(ColorButton::Window)].patternCommand);
    return result;
}

std::string levelsText(const PatchCommands& commands) {
    const std::array<std::string, 3> levels{plainNumber(commands.levels[0]),
                                            plainNumber(commands.levels[1]),
                                            plainNumber(commands.levels[2])};
    return colorLevelsText(commands.mode, {levels[0], levels[1], levels[2]});
}

}  // namespace kvr
