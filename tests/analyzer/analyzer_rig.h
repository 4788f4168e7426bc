// The controller on a scripted unit behind a fake port, with the analyzer's controls at hand: the
// analyzer handlers wired exactly as the program wires them.
#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include "app/controller.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/fake_port.h"
#include "support/qt_text.h"
#include "support/scripted_unit.h"

namespace kvr::test {

struct AnalyzerRig {
    FakeClock clock;
    FakePort port{clock};
    ScriptedUnit unit{port};
    FakeDialogs dialogs;
    QTemporaryDir preferences;
    Controller controller{port, clock, dialogs, preferences.path().toStdString()};
    AnalyzerPanel& panel = controller.analyzer;
    GeneratorState& state = controller.state;

    explicit AnalyzerRig(bool authorized = true) {
        port.bind(0);
        port.open();
        controller.channel.setAuthorized(authorized);
        controller.state.setDefaultMarks();
        controller.EnableMenuItems();
    }

    // The analyzer as the emulator's loop-back shows it: green, blue, red of the colour last set.
    void answerAnalyzer(const char* inType, const char* bitDepth, const char* cval) {
        unit.replies["@InType?"] = inType;
        unit.replies["@BitDepth?"] = bitDepth;
        unit.replies["@Cval?"] = cval;
    }

    QStringList transcript() const { return qsList(unit.transcript); }

    QStringList tableRow(int row) const {
        QStringList cells;
        for (int c = 0; c < panel.TLB.columnCount(); ++c) {
            cells << qs(panel.TLB.cell(row, c));
        }
        return cells;
    }
};

}  // namespace kvr::test
