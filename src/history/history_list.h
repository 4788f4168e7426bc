// The history list: the rows of User_LB, the record mode and the list's buttons.
#pragma once

#include <string>
#include <string_view>

#include "state/dialogs.h"
#include "state/generator_state.h"
#include "state/list_box.h"
#include "state/push_button.h"
#include "state/text_control.h"

namespace kvr {

class HistoryList {
public:
    static constexpr int kColumnCount = 5;  // Pattern, Gray, Red, Green, Blue

    HistoryList(GeneratorState& state, Dialogs& dialogs);

    ListBox User_LB{kColumnCount};
    bool RecordAll = true;
    Label Record{"All"};

    PushButton RecordUser_PB{"User Patterns"};
    PushButton RecordAll_PB{"All Patterns"};
    PushButton Delete_PB{"Delete Line"};
    PushButton DeleteAll_PB{"Delete All"};
    PushButton SendPrev_PB{"Send Prev"};
    PushButton Send_PB{"Send"};
    PushButton SendNext_PB{"Send Next"};

    // Records a menu-chosen pattern when the record mode is All; always refreshes the border line.
    void AddPattern2List(std::string_view historyName);
    // A user-level row is recorded in both record modes.
    void appendUserRow(ListBox::Row row);

private:
    void recordUserOnly();
    void recordAllPatterns();
    void deleteLine();
    void deleteAll();

    GeneratorState& m_state;
    Dialogs& m_dialogs;
};

}  // namespace kvr
