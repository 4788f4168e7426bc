#include "app/history_autosave.h"

namespace kvr {

HistoryAutosave::HistoryAutosave(ListBox& list, PreferencesFile& preferences, Timer& timer)
    : m_list(list), m_preferences(preferences), m_timer(timer) {
    // The selection is not part of the file, so selecting a row writes nothing.
    m_subscriptions.push_back(m_list.reset.connect([this] { changed(); }));
    m_subscriptions.push_back(m_list.rowsInserted.connect([this](int, int) { changed(); }));
    m_subscriptions.push_back(m_list.rowRemoved.connect([this](int) { changed(); }));
    m_subscriptions.push_back(m_list.rowMoved.connect([this](int, int) { changed(); }));
    m_subscriptions.push_back(m_list.cellChanged.connect([this](int, int) { changed(); }));
}

void HistoryAutosave::changed() {
    m_unwritten = true;
    // Appending 10,000 rows costs 10,000 of these checks and one write, after the handler returns.
    if (!m_timer.isActive()) {
        m_timer.start(kDelay, [this] { write(); });
    }
}

void HistoryAutosave::write() {
    m_unwritten = !m_preferences.SavePrefFile(m_list);
}

void HistoryAutosave::discardPending() {
    m_timer.stop();
    m_unwritten = false;
}

void HistoryAutosave::saveNow() {
    m_timer.stop();
    // A file that already holds the list is not written again: the write waits for the disk, and
    // the window's closing would wait with it.
    if (m_unwritten) {
        write();
    }
}

}  // namespace kvr
