/*
 * Takes messages from the queue to the unit and keeps the panel, history and log in step. Each
 * message waits with its arrival time until `showWaiting` hands it to `show`, which parses it,
 * works out the commands, writes the log and status, sends through `apply` and then tells the
 * observers. While that runs, `m_sending` turns a nested `showWaiting` away, and the loop already
 * running picks up whatever was queued meanwhile.
 */
#include "calibration/patch_source.h"

#include <cstddef>
#include <cstdio>

#include "calibration/patch_message.h"
#include "catalogue/user_pattern_table.h"
#include "panel/number_text.h"

namespace kvr {

namespace {

int markedWindowSize(const MenuItemArray& sizes) {
    for (int i = 0; i < sizes.count(); ++i) {
        if (sizes.isMarked(i)) {
            return i;
        }
    }
    return -1;
}

std::string percentText(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", share * 100.0);
    return text;
}

}  // namespace

PatchSource::PatchSource(CalibrationPanel& panel, GeneratorState& state, CommandChannel& channel,
                         PatternModifiers& modifiers, const UserLevels& levels,
                         HistoryList& history, CommandLog& log, Clock& clock)
    : m_panel(panel),
      m_state(state),
      m_channel(channel),
      m_modifiers(modifiers),
      m_levels(levels),
      m_history(history),
      m_log(log),
      m_clock(clock) {}

void PatchSource::receive(std::string message) {
    enqueue(std::move(message));
    showWaiting();
}

void PatchSource::enqueue(std::string message) {
    m_waiting.push_back({std::move(message), m_clock.now()});
    // The new message is added before the check, so the 65th to wait pushes out the oldest and
    // never itself.
    if (m_waiting.size() > kMaxWaiting) {
        m_waiting.pop_front();
        ++m_dropped;
    }
}

void PatchSource::showWaiting() {
    // A send that lets the event loop run could bring the next message in here; it waits.
    if (m_sending) {
        return;
    }
    m_sending = true;
    while (!m_waiting.empty()) {
        // Checked on each pass because messages can also be dropped during a send. If 70 arrive
        // together, 64 remain and one row reports 6 dropped.
        if (m_dropped > 0) {
            // One row for the whole gap, just before the patch that follows it.
            note("Calibration: " + std::to_string(m_dropped) + " waiting " +
                 (m_dropped == 1 ? "patch" : "patches") + " dropped (more than " +
                 std::to_string(kMaxWaiting) + " were waiting; the oldest go first)");
            m_dropped = 0;
        }
        // Moved out and popped before it is shown: an `enqueue` during the send may remove the
        // front of the queue, which would leave a reference to it dangling.
        const Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        show(next.message, next.received);
    }
    m_sending = false;
}

void PatchSource::show(std::string_view message, Clock::Duration received) {
    const PatchRead read = readPatch(message);
    if (!read.patch) {
        m_lastPatch = "patch refused: " + read.problem;
        note("Calibration patch refused: " + read.problem);
        refreshStatus();
        return;
    }
    const Patch& patch = *read.patch;
    const PatchCommands commands =
        patchCommands(patch, m_levels.fullRange(), markedWindowSize(m_state.WSize));
    // Counted only after a successful read, so a refused message uses up no number.
    ++m_count;

    std::string shape = commands.field
                            ? std::string("field")
                            : "window " + percentText(patch.geometry.area()) + " of the screen";
    m_lastPatch = "patch " + std::to_string(m_count) + ": " + levelsText(commands) + ", " + shape;
    std::string logLine =
        "Calibration patch " + std::to_string(m_count) + ": " + levelsText(commands) + ", " + shape;
    if (!commands.clamps.empty()) {
        std::string clamps;
        for (const auto& clamp : commands.clamps) {
            clamps += (clamps.empty() ? "" : ", ") + clamp;
        }
        const std::string range = m_levels.fullRange() ? "full range" : "standard range";
        m_lastPatch += " (clamped to the " + range + ": " + clamps + ")";
        logLine += "; clamped to the " + range + ": " + clamps;
    }
    note(logLine);
    refreshStatus();
    apply(commands);
    // The observers get references to locals of this call, so one that needs the patch or its
    // commands later must copy them. The shown time is taken after `apply` has returned.
    patchShown.notify(ShownPatch{m_count, patch, commands, received, m_clock.now()});
}

void PatchSource::apply(const PatchCommands& commands) {
    if (commands.windowSize) {
        // Through the Misc menu's own handler, so its mark follows what the unit draws.
        m_modifiers.WSize_Action(*commands.windowSize);
    }
    for (const auto& line : commands.lines) {
        m_channel.SendCommand(line);
    }

    const ColorUserPattern& p = kColorUserPatterns.at(
        static_cast<std::size_t>(commands.field ? ColorButton::Field : ColorButton::Window));
    const auto m = static_cast<std::size_t>(commands.mode);
    std::array<std::string, 3> levels;
    for (std::size_t c = 0; c < levels.size(); ++c) {
        // These are levels in the patch's own unit, not the codes sent: an 8-bit 235 appears as
        // 235 although 940 went out.
        levels[c] = unsignedNumber(commands.levels[c]);
    }
    // The setting affects the history row alone; the labels and the pattern mark below follow each
    // patch regardless.
    if (m_panel.RecordPatches.isChecked()) {
        m_history.appendUserRow(
            {std::string(p.historyNames[m]), "", levels[0], levels[1], levels[2]});
    }
    m_state.Pattern_LBL.setText(std::string(p.labelPrefix) +
                                colorLevelsText(commands.mode, {levels[0], levels[1], levels[2]}));
    m_state.Group_LBL.setText(std::string(p.group));
    // Old marks are cleared before the new one is set, so the order of these two lines matters.
    m_state.ClearPatternCheckmarks();
    m_state.pattern(p.item.array).mark(p.item.index);
    m_state.UpdateWindowsBorderStatus();
}

void PatchSource::setConnectionText(std::string text, bool logIt) {
    if (logIt) {
        // The row is written before `text` is moved from, as it can't be relied on afterwards.
        note("Calibration software: " + text);
    }
    m_connectionText = std::move(text);
    refreshStatus();
}

void PatchSource::note(std::string_view text) {
    m_log.note(m_clock.now(), text);
}

void PatchSource::refreshStatus() {
    // Built afresh from both parts, so the connection text and the patch text can change
    // independently. After `resetCount` the patch part is empty and the connection text stands
    // alone.
    std::string text = m_connectionText;
    if (!m_lastPatch.empty()) {
        text += "; " + m_lastPatch;
    }
    m_panel.Calibration_LBL.setText(std::move(text));
    m_panel.Calibration_LBL.setVisible(true);
}

}  // namespace kvr
