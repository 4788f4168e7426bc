/*
 * Builds the whole log text in memory, then hands it over in a single write. Cancelling the file
 * dialog ends the save silently.
 */
#include "app/command_log_file.h"

#include "files/atomic_write.h"

namespace kvr {

std::string commandLogText(const CommandLog& log) {
    std::string text = "Time (s)\tDirection\tText\tRound trip (ms)\n";
    for (std::size_t i = 0; i < log.size(); ++i) {
        text += logLine(log.entry(i));
        text += '\n';
    }
    return text;
}

void SaveLog(const CommandLog& log, Dialogs& dialogs) {
    const auto chosen = dialogs.chooseSaveFile(kProposedLogName);
    if (!chosen) {
        return;
    }
    // The returned string is the reason for a failure, worded to follow "because"; empty means the
    // file was written.
    if (const std::string problem = writeFileAtomically(*chosen, commandLogText(log));
        !problem.empty()) {
        dialogs.showMessage("The command log could not be saved to\n" + *chosen + "\nbecause " +
                            problem + ".");
    }
}

}  // namespace kvr
