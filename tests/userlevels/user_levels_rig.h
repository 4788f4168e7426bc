// The controller as the program wires it, on a scripted unit behind a fake port, for pressing the
// "User Values" tab's buttons and reading what reached the unit.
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

struct UserLevelsRig {
    FakeClock clock;
    FakePort port{clock};
    ScriptedUnit unit{port};
    FakeDialogs dialogs;
    QTemporaryDir preferences;
    Controller controller{port, clock, dialogs, preferences.path().toStdString()};
    UserLevelsPanel& panel = controller.userLevels;
    GeneratorState& state = controller.state;

    explicit UserLevelsRig(bool authorized = true) {
        port.bind(0);
        port.open();
        controller.channel.setAuthorized(authorized);
        // The start-up marks without a scan, so the panel keeps its initial contents.
        controller.state.setDefaultMarks();
        unit.clearTranscript();
    }

    QStringList transcript() const { return qsList(unit.transcript); }

    QStringList historyRow(int index) const {
        QStringList cells;
        for (const auto& cell : controller.history.User_LB.row(index)) {
            cells.append(QString::fromStdString(cell));
        }
        return cells;
    }

    // "Grayscale100(13)" for every marked item of the nine pattern arrays.
    QStringList markedPatterns() const {
        QStringList marked;
        for (const auto& array : state.patterns) {
            for (int i = 0; i < array.count(); ++i) {
                if (array.isMarked(i)) {
                    marked.append(
                        QString("%1(%2)").arg(QString::fromStdString(array.name())).arg(i));
                }
            }
        }
        return marked;
    }
};

inline QString textOf(const TextControl& control) {
    return QString::fromStdString(control.text());
}

}  // namespace kvr::test
