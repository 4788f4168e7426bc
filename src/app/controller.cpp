#include "app/controller.h"

#include <QDate>

#include "analyzer/result_table.h"
#include "app/command_log_file.h"
#include "app/startup_trace.h"
#include "calibration/offline_connection.h"
#include "link/reply_area.h"
#include "state/menu_availability.h"

namespace kvr {

namespace {

// The user's calendar day, for the names proposed to exports.
std::chrono::year_month_day localToday() {
    const QDate today = QDate::currentDate();
    return {std::chrono::year(today.year()),
            std::chrono::month(static_cast<unsigned>(today.month())),
            std::chrono::day(static_cast<unsigned>(today.day()))};
}

}  // namespace

// Members are built in the order the header declares them, whatever the order of this list. Many
// take references to earlier ones, so moving a declaration can hand a constructor an object that
// does not exist yet. A null calibrationConnection is replaced by the offline one, so the client
// receives a connection object either way.
Controller::Controller(SerialPort& port, Clock& clock, Dialogs& dialogs,
                       std::string preferencesFolder,
                       std::unique_ptr<NetworkConnection> calibrationConnection)
    : channel(port, clock),
      commandLog(channel, clock.now()),
      connection(channel, link, dialogs),
      console(channel, link),
      history(state, dialogs),
      historyFiles(history.User_LB, dialogs),
      historyReplay(state, channel, history),
      patternSelection(state, channel, history),
      patternModifiers(state, channel),
      formatSelection(state, channel),
      outputSelection(state, channel, signalControls()),
      channelSelection(state, channel, signalControls()),
      levels(userLevels, state, channel),
      userPatterns(userLevels, levels, state, channel, history),
      windowBorder(userLevels, levels, state, channel),
      colourSpace(state, channel),
      hdrModes(state, hdr, channel),
      primariesPresets(hdr),
      preferences(dialogs, std::move(preferencesFolder)),
      historyAutosave(history.User_LB, preferences, m_saveTimer),
      analyzerSettings(analyzer, state, channel),
      quickSetup(analyzer, state, channel),
      analyzerRuns(analyzer, channel),
      resultFiles(analyzer, analyzerRuns.results(), dialogs, localToday),
      patchSource(calibrationPanel, state, channel, patternModifiers, levels, history, commandLog,
                  clock),
      patchVerifier(calibrationPanel, patchSource, channel, commandLog, dialogs, localToday),
      calibration(
          calibrationPanel, patchSource, m_calibrationRetryTimer,
          calibrationConnection ? std::move(calibrationConnection) : makeOfflineConnection()),
      m_port(port),
      m_dialogs(dialogs),
      m_replyArea(showInReplyArea(channel.replyAreaText, link.RxText)),
      m_edition(connection.editionFound.connect(
          [this](bool kestrelSummit) { state.KestrelSummit = kestrelSummit; })) {
    // The controls' own opening handlers run when the window is built, before its opening sequence.
    connection.BaudPopup_Open();
    TLB_Open(analyzer.TLB);
}

void Controller::prepareStart() {
    preferences.startClaim();
    m_port.openAhead();
}

void Controller::start() {
    connection.ScanPorts();
    markStartupPhase("scan");
    preferences.claimFile();
    preferences.OpenPrefFile(history.User_LB);
    // Changes the read made to the list have armed the autosave, which would write the same rows
    // back 500 ms later. This has to follow the read and come before the user can edit, since it
    // forgets whatever change is pending.
    historyAutosave.discardPending();
    markStartupPhase("preferences");
    // The application's open handling comes after the window's opening sequence.
    state.setDefaultMarks();
    // Works from the generator state, so the default marks have to be set first.
    EnableMenuItems();
}

void Controller::shutdown() {
    // No patch may start on a port being closed.
    calibration.disconnect();
    m_port.close();
    m_port.flush();
    // The preferences file keeps another window's list: this one's rows go with this window
    // unless the user keeps them now.
    if (!preferences.keepsHistory() && history.User_LB.rowCount() > 0 &&
        m_dialogs.ask(Dialogs::Icon::Caution, kUnkeptHistoryQuestion, kSaveUnkeptHistory,
                      kDiscardUnkeptHistory) == Dialogs::Answer::DefaultButton) {
        historyFiles.Save_History();
    }
    historyAutosave.saveNow();
    // Removing the lock's file overlaps the rest of the program's exit.
    preferences.releaseFile();
}

void Controller::EnableMenuItems() {
    applyMenuAvailability(state);
}

// Called from the constructor's list for outputSelection and channelSelection, so it may use only
// members declared before those two, as userLevels, hdr and analyzer are. The values are matched
// by position, so their order must follow SignalControls.
SignalControls Controller::signalControls() {
    return {userLevels.GroupBox4,     analyzer.GroupBox14, analyzer.USBRange_RB,
            analyzer.ManualUSBOutBox, analyzer.USBOut_RB,  analyzer.USBRes_RB,
            analyzer.WarningLabel,    hdr.Update_PB};
}

void Controller::saveCommandLog() {
    SaveLog(commandLog, m_dialogs);
}

}  // namespace kvr
