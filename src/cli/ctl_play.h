// "play FILE [--delay-ms N]": a history file replayed row by row, as the window replays its history
// list with Send and Send Next.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <QJsonArray>

#include "app/controller.h"
#include "cli/ctl_session.h"

namespace kvr {

// The longest pause between rows: a day, far beyond any bench's step and well inside the clock.
inline constexpr long long kMaxPlayDelayMs = 24LL * 60 * 60 * 1000;

// One play, a row at a time, so that whoever runs it decides how the pause between rows passes:
// kvr4100-ctl sleeps, the window arms a timer and keeps its event loop turning.
class CtlPlay {
public:
    explicit CtlPlay(Controller& controller);

    // Checks the arguments, reads the file and appends its rows to the history list; the refusal,
    // when there is one, comes before anything is sent.
    std::optional<CtlResult> prepare(const std::vector<std::string>& args);
    std::chrono::milliseconds delay() const { return m_delay; }
    // Sends the next row (Send for the first, Send Next after it); false when the play has ended,
    // by its last row or by a row that was refused or lost the link.
    bool sendNext();
    // The outcome, once sendNext() has returned false.
    CtlResult finish();

private:
    Controller& m_controller;
    std::chrono::milliseconds m_delay{0};
    std::string m_path;
    int m_first = 0;
    int m_count = 0;
    int m_row = 0;  // the next row to send, from 0
    CtlResult m_result;
    QJsonArray m_played;
};

// The whole play in this thread, sleeping between rows.
CtlResult ctlPlay(Controller& controller, const std::vector<std::string>& args);

}  // namespace kvr
