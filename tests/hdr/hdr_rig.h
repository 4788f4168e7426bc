// The HDR tab's handlers wired as the controller wires them, on a scripted unit behind a fake port.
#pragma once

#include <QStringList>

#include "hdr/colour_space.h"
#include "hdr/hdr_modes.h"
#include "hdr/hdr_panel.h"
#include "hdr/primaries_presets.h"
#include "state/generator_state.h"
#include "state/generator_tables.h"
#include "support/channel_rig.h"

namespace kvr::test {

struct HdrRig : ChannelRig {
    GeneratorState state;
    HdrPanel panel;
    ColourSpace colourSpace{state, channel};
    HdrModes modes{state, panel, channel};
    PrimariesPresets presets{panel};

    HdrRig() { state.setDefaultMarks(); }

    // Arranges a starting point without telling the unit: what `arrange` selects runs its handlers
    // in demo mode, so the unit's transcript starts empty afterwards.
    template <typename Arrange>
    void arrange(Arrange&& steps) {
        channel.setAuthorized(false);
        steps();
        channel.setAuthorized(true);
        unit.clearTranscript();
    }

    // Makes a 2D format current as its menu item would: marked alone, with its flags.
    void makeFormatCurrent(MenuItemArray& array, int index, const FormatFlags& flags) {
        state.ClearFormatCheckmarks();
        array.mark(index);
        state.setFormatFlags(flags);
    }
};

// The 18 lines of a set with its default texts and "ST 2084", ending in the mode word.
inline QStringList defaultSetLines(int set) {
    const QString mode = set == 1 ? "HDR10_1" : "HDR10_2";
    const QStringList codes = set == 1
                                  ? QStringList{"68003200", "26506900", "15000600", "31273290"}
                                  : QStringList{"70802920", "17007970", "13100460", "31273290"};
    return {"HDR_2084", "HDR_R",      codes[0], "HDR_G",       codes[1], "HDR_B",
            codes[2],   "HDR_W",      codes[3], "HDR_MaxL",    "1000",   "HDR_MinL",
            "50",       "HDR_MaxCLL", "1000",   "HDR_MaxFALL", "350",    mode};
}

}  // namespace kvr::test
