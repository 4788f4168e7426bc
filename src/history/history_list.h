// The history list: the rows of User_LB, the record mode and the list's buttons.
#pragma once

#include <string>
#include <string_view>

#include "panel/dialogs.h"
#include "panel/list_box.h"
#include "panel/push_button.h"
#include "panel/text_control.h"
#include "state/generator_state.h"

namespace kvr {

class HistoryList {
public:
    static constexpr int kColumnCount = 5;  // Pattern, Gray, Red, Green, Blue
    static constexpr std::string_view kRecordAllText = "All";
    static constexpr std::string_view kRecordUserText = "User Only";

    HistoryList(GeneratorState& state, Dialogs& dialogs);

    ListBox User_LB{kColumnCount};
    // The record mode, held by its label alone: "All" or "User Only".
    Label Record{std::string(kRecordAllText)};
    bool RecordAll() const { return Record.text() == kRecordAllText; }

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
