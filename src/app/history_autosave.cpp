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
    // Appending 10,000 rows costs 10,000 of these checks and one write, after the handler returns.
    if (!m_timer.isActive()) {
        m_timer.start(kDelay, [this] { m_preferences.SavePrefFile(m_list); });
    }
}

void HistoryAutosave::discardPending() {
    m_timer.stop();
}

void HistoryAutosave::saveNow() {
    m_timer.stop();
    m_preferences.SavePrefFile(m_list);
}

}  // namespace kvr
