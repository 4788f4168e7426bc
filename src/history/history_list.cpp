/*
 * Keeps the history rows and the mode that decides which patterns are recorded, and handles the
 * recording and deleting buttons. Both recording paths append at the end and select the new row,
 * so the selection follows the latest pattern. The Send buttons get their handlers from
 * HistoryReplay.
 */
#include "history/history_list.h"

namespace kvr {

namespace {
constexpr std::string_view kDeleteAllQuestion =
    "Are you sure you want to delete the entire history list?";
}  // namespace

HistoryList::HistoryList(GeneratorState& state, Dialogs& dialogs)
    : m_state(state), m_dialogs(dialogs) {
    // The handlers capture this, so the object must stay at its address while its buttons can call
    // them.
    RecordUser_PB.setHandler([this] { recordUserOnly(); });
    RecordAll_PB.setHandler([this] { recordAllPatterns(); });
    Delete_PB.setHandler([this] { deleteLine(); });
    DeleteAll_PB.setHandler([this] { deleteAll(); });
}

void HistoryList::AddPattern2List(std::string_view historyName) {
    if (RecordAll()) {
        User_LB.appendRow({std::string(historyName)});
        User_LB.select(User_LB.rowCount() - 1);
    }
    m_state.UpdateWindowsBorderStatus();
}

void HistoryList::appendUserRow(ListBox::Row row) {
    User_LB.appendRow(std::move(row));
    User_LB.select(User_LB.rowCount() - 1);
}

void HistoryList::recordUserOnly() {
    // The label's text is the mode itself: RecordAll() compares it with "All" on the next
    // AddPattern2List.
    Record.setText(std::string(kRecordUserText));
}

void HistoryList::recordAllPatterns() {
    Record.setText(std::string(kRecordAllText));
}

void HistoryList::deleteLine() {
    const int c = User_LB.selectedIndex();
    if (c < 0) {
        return;
    }
    // Of three rows, removing index 1 keeps index 1 selected, while removing index 2 selects index
    // 1.
    User_LB.removeRow(c);
    // The row that followed takes the place; after the last row, the new last row (none if empty).
    User_LB.select(c < User_LB.rowCount() ? c : User_LB.rowCount() - 1);
}

void HistoryList::deleteAll() {
    const auto answer = m_dialogs.ask(Dialogs::Icon::Caution, kDeleteAllQuestion, "Delete All",
                                      /*otherCaption=*/"");
    if (answer == Dialogs::Answer::DefaultButton) {
        User_LB.removeAllRows();
    }
}

}  // namespace kvr
