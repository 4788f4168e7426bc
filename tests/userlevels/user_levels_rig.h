// The controller as the program wires it, on a scripted unit behind a fake port, for pressing the
// "User Values" tab's buttons and reading what reached the unit.
#pragma once

#include <QStringList>

#include "support/control_text.h"
#include "support/controller_rig.h"
#include "support/list_box_text.h"
#include "support/menu_marks.h"

namespace kvr::test {

struct UserLevelsRig : ControllerRig {
    UserLevelsPanel& panel = controller.userLevels;

    explicit UserLevelsRig(bool authorized = true) : ControllerRig(authorized) {
        unit.clearTranscript();
    }

    QStringList historyRow(int index) const { return rowOf(controller.history.User_LB, index); }
    QStringList markedPatterns() const { return test::markedPatterns(state); }
};

}  // namespace kvr::test
