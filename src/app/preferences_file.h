// The preferences file "KVR-4100 Desktop.pref": the history list carried from one run to the next,
// in the history-file line format. Saving replaces the file atomically, so a failed save never
// costs the previous history.
#pragma once

#include <string>

#include "state/dialogs.h"
#include "state/list_box.h"

namespace kvr {

class PreferencesFile {
public:
    static constexpr const char* kFileName = "KVR-4100 Desktop.pref";

    // folder: the user's preferences folder; empty = the platform's standard one.
    PreferencesFile(Dialogs& dialogs, std::string folder = {});

    std::string path() const;
    // Replaces the rows of the list with the file's rows, if the file exists.
    void OpenPrefFile(ListBox& list);
    // Writes every row of the list.
    void SavePrefFile(const ListBox& list);

private:
    Dialogs& m_dialogs;
    std::string m_folder;
};

}  // namespace kvr
