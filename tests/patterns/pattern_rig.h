// The pattern handlers wired as the controller wires them, on a scripted unit behind a fake port.
#pragma once

#include <QStringList>

#include "history/history_list.h"
#include "link/command_channel.h"
#include "link/reply_area.h"
#include "patterns/pattern_modifiers.h"
#include "patterns/pattern_selection.h"
#include "state/generator_state.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/fake_port.h"
#include "support/qt_text.h"
#include "support/scripted_unit.h"

namespace kvr::test {

struct PatternRig {
    FakeClock clock;
    FakePort port{clock};
    ScriptedUnit unit{port};
    TextArea rxText;
    CommandChannel channel{port, clock};
    Subscription shown = showInReplyArea(channel.replyAreaText, rxText);
    GeneratorState state;
    FakeDialogs dialogs;
    HistoryList history{state, dialogs};
    PatternSelection selection{state, channel, history};
    PatternModifiers modifiers{state, channel};

    explicit PatternRig(bool authorized = true) {
        port.bind(0);
        port.open();
        channel.setAuthorized(authorized);
        state.setDefaultMarks();
    }

    QStringList historyRow(int index) const {
        QStringList cells;
        for (const auto& cell : history.User_LB.row(index)) {
            cells.append(QString::fromStdString(cell));
        }
        return cells;
    }

    // "Grayscale100(7)" for every marked item of the nine pattern arrays.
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

    QStringList transcript() const { return qsList(unit.transcript); }
};

inline QString textOf(const Label& label) {
    return QString::fromStdString(label.text());
}

}  // namespace kvr::test
