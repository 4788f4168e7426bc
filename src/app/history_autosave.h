// Keeps the preferences file up to date while the program runs: every change to the history list
// is written within a moment, a burst of changes in one write, so a crash or a kill costs at most
// the last half second of history.
#pragma once

#include <chrono>
#include <vector>

#include "app/preferences_file.h"
#include "link/timer.h"
#include "panel/list_box.h"
#include "panel/notifier.h"

namespace kvr {

class HistoryAutosave {
public:
    // The first change of a burst arms the timer; changes until it fires ride along in its write.
    static constexpr std::chrono::milliseconds kDelay{500};

    HistoryAutosave(ListBox& list, PreferencesFile& preferences, Timer& timer);
    HistoryAutosave(const HistoryAutosave&) = delete;
    HistoryAutosave& operator=(const HistoryAutosave&) = delete;
    ~HistoryAutosave() = default;

    // The list was just read from the file: nothing to write.
    void discardPending();
    // Writes now, if the list changed since it was read or last written, and drops any pending
    // write; for the window's closing.
    void saveNow();

private:
    void changed();
    void write();

    ListBox& m_list;
    PreferencesFile& m_preferences;
    Timer& m_timer;
    std::vector<Subscription> m_subscriptions;
    // A change not yet in the file: none written since, or the last write failed.
    bool m_unwritten = false;
};

}  // namespace kvr
