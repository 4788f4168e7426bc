// The preferences file "KVR-4100 Desktop.pref": the history list carried from one run to the next,
// in the history-file line format. Saving replaces the file atomically, so a failed save never
// costs the previous history. Of the windows running at one time, only the first keeps its list in
// the file; the others keep theirs for their own run.
#pragma once

#include <string>

#include "app/preferences_lock.h"
#include "panel/dialogs.h"
#include "panel/list_box.h"

namespace kvr {

class PreferencesFile {
public:
    static constexpr const char* kFileName = "KVR-4100 Desktop.pref";
    // An unreadable file is renamed to this name (then "-1", "-2", ...) rather than saved over.
    static constexpr const char* kSetAsideSuffix = ".unreadable";

    // folder: the user's preferences folder; empty = the platform's standard one.
    PreferencesFile(Dialogs& dialogs, std::string folder = {});

    // Empty when no preferences folder can be located.
    std::string path() const;
    // Run once at start, before OpenPrefFile. Takes the lock beside the file; when another running
    // window holds it, says so and leaves the file to that window: for this run, OpenPrefFile and
    // SavePrefFile then do nothing, and the list lives only as long as this window.
    void claimFile();
    // Starts taking that lock on another CPU, for the claim to find taken: the window's program
    // does it as early as it can.
    void startClaim();
    // After the last save of the run: lets the lock go on another CPU, and from now on nothing is
    // locked, read or written, as after leaveAlone().
    void releaseFile();
    // Replaces the rows of the list with the file's rows, if the file exists.
    void OpenPrefFile(ListBox& list);
    // Writes every row of the list. False when the file could not be written (the user has been
    // told); true when it was, or when this window leaves the file alone.
    bool SavePrefFile(const ListBox& list);
    // False when another running window keeps the history list in the file.
    bool keepsHistory() const { return !m_heldElsewhere; }
    // For a session that keeps no history of its own (kvr4100-ctl's): from now on nothing is
    // locked, read or written, and the window's file stays the window's.
    void leaveAlone() { m_leftAlone = true; }

private:
    Dialogs& m_dialogs;
    std::string m_folder;
    PreferencesLock m_lock;
    // Another running window keeps the history list in the file; this one leaves it alone.
    bool m_heldElsewhere = false;
    bool m_leftAlone = false;
    // The file found at start could not be read, nor moved aside: it must not be saved over.
    bool m_keepUnreadableFile = false;
    // A failed save was reported and no save has succeeded since.
    bool m_saveFailureShown = false;
};

}  // namespace kvr
