// The File menu's history files: Save (History) writes the history list to a text file the user
// chooses, Open (History) appends a file's rows to the list or replaces the list with them.
#pragma once

#include "panel/dialogs.h"
#include "panel/list_box.h"

namespace kvr {

class HistoryFiles {
public:
    HistoryFiles(ListBox& list, Dialogs& dialogs);

    void Save_History();
    void Load_History();

private:
    ListBox& m_list;
    Dialogs& m_dialogs;
};

}  // namespace kvr
