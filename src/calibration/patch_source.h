// Shows the calibration software's patches on the unit, strictly one after another: each message is
// read, turned into the user colour commands and sent; a message arriving while one is being sent
// waits its turn, and at most kMaxWaiting wait (past that the oldest waiting go, with one log row
// per gap they leave). Says what it did in the status area and the command log.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "calibration/calibration_panel.h"
#include "calibration/patch_commands.h"
#include "history/history_list.h"
#include "link/clock.h"
#include "link/command_channel.h"
#include "link/command_log.h"
#include "panel/notifier.h"
#include "patterns/pattern_modifiers.h"
#include "state/generator_state.h"
#include "userlevels/user_levels.h"

namespace kvr {

// A patch whose commands have just been sent, as the source tells its observers.
struct ShownPatch {
    int number = 0;  // since the last connection, from 1
    const Patch& patch;
    const PatchCommands& commands;
    // The channel clock's times: when the message was in hand, and when its last line was answered.
    Clock::Duration received{};
    Clock::Duration shown{};
};

class PatchSource {
public:
    PatchSource(CalibrationPanel& panel, GeneratorState& state, CommandChannel& channel,
                PatternModifiers& modifiers, const UserLevels& levels, HistoryList& history,
                CommandLog& log, Clock& clock);

    // Patches waiting to be shown while one is; past this the oldest waiting are dropped, so a
    // burst ends with its newest patches shown and what it holds stays bounded.
    static constexpr std::size_t kMaxWaiting = 64;

    // One message body as it came off the network; shown at once unless a patch is on its way.
    void receive(std::string message);
    // Puts a message in the queue without showing it yet: the client queues everything that
    // arrived together, then shows it with showWaiting(), so the bound applies to a burst.
    void enqueue(std::string message);
    // Shows the waiting patches in order. Called while a patch is being shown, it leaves them to
    // the call already showing.
    void showWaiting();
    std::size_t waitingCount() const { return m_waiting.size(); }
    // Forgets the waiting patches: a session that has ended shows none of them.
    void dropWaiting() { m_waiting.clear(); }
    // The connection's own state for the status line ("connected to 127.0.0.1:20002"), with a
    // line in the command log when `logIt`.
    void setConnectionText(std::string text, bool logIt);
    // A line in the command log only.
    void note(std::string_view text);

    // Patches shown since "Connect" was last chosen.
    int patchCount() const { return m_count; }
    void resetCount() {
        m_count = 0;
        m_lastPatch.clear();
        sessionStarted.notify();
    }

    // A new connection begins a new session of patches.
    Notifier<> sessionStarted;
    // After each patch's commands, before the next message is taken; the patch stays shown whatever
    // an observer does.
    Notifier<const ShownPatch&> patchShown;

private:
    void show(std::string_view message, Clock::Duration received);
    void apply(const PatchCommands& commands);
    void refreshStatus();

    CalibrationPanel& m_panel;
    GeneratorState& m_state;
    CommandChannel& m_channel;
    PatternModifiers& m_modifiers;
    const UserLevels& m_levels;
    HistoryList& m_history;
    CommandLog& m_log;
    Clock& m_clock;
    struct Waiting {
        std::string message;
        Clock::Duration received;
    };
    std::deque<Waiting> m_waiting;
    // Dropped from the queue since the last patch shown: the gap the next one's log row names.
    std::size_t m_dropped = 0;
    bool m_sending = false;
    int m_count = 0;
    std::string m_connectionText;
    std::string m_lastPatch;
};

}  // namespace kvr
