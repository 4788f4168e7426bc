// The pattern handlers wired as the controller wires them, on a scripted unit behind a fake port.
#pragma once

#include <QStringList>

#include "history/history_list.h"
#include "patterns/pattern_modifiers.h"
#include "patterns/pattern_selection.h"
#include "state/generator_state.h"
#include "support/channel_rig.h"
#include "support/control_text.h"
#include "support/fake_dialogs.h"
#include "support/list_box_text.h"
#include "support/menu_marks.h"

namespace kvr::test {

struct PatternRig : ChannelRig {
    GeneratorState state;
    FakeDialogs dialogs;
    HistoryList history{state, dialogs};
    PatternSelection selection{state, channel, history};
    PatternModifiers modifiers{state, channel};

    explicit PatternRig(bool authorized = true) : ChannelRig(authorized) {
        state.setDefaultMarks();
    }

    QStringList historyRow(int index) const { return rowOf(history.User_LB, index); }
    QStringList markedPatterns() const { return test::markedPatterns(state); }
};

}  // namespace kvr::test
