// The controller on a scripted unit behind a fake port, with the analyzer's controls at hand: the
// analyzer handlers wired exactly as the program wires them.
#pragma once

#include <QStringList>

#include "support/controller_rig.h"
#include "support/list_box_text.h"

namespace kvr::test {

struct AnalyzerRig : ControllerRig {
    AnalyzerPanel& panel = controller.analyzer;

    explicit AnalyzerRig(bool authorized = true) : ControllerRig(authorized) {
        controller.EnableMenuItems();
    }

    // The analyzer as the emulator's loop-back shows it: green, blue, red of the colour last set.
    void answerAnalyzer(const char* inType, const char* bitDepth, const char* cval) {
        unit.replies["@InType?"] = inType;
        unit.replies["@BitDepth?"] = bitDepth;
        unit.replies["@Cval?"] = cval;
    }

    QStringList tableRow(int row) const { return rowOf(panel.TLB, row); }
};

}  // namespace kvr::test
