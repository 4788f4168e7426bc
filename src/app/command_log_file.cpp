#include "app/command_log_file.h"

#include <QSaveFile>
#include <QString>
#include <cerrno>
#include <system_error>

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
    const auto fail = [&](const std::string& reason) {
        dialogs.showMessage("The command log could not be saved to\n" + *chosen + "\nbecause " +
                            reason + ".");
    };
    QSaveFile out(QString::fromStdString(*chosen));
    if (!out.open(QIODevice::WriteOnly)) {
        fail(out.errorString().toStdString());
        return;
    }
    const std::string text = commandLogText(log);
    const auto size = static_cast<qint64>(text.size());
    // commit() alone can miss a write that fails while its buffer is flushed and rename a
    // truncated file into place, so flush and check first.
    errno = 0;
    if (out.write(text.data(), size) != size || !out.flush()) {
        const int code = errno;
        out.cancelWriting();
        fail("writing it failed: " +
             (code != 0 ? std::generic_category().message(code) : out.errorString().toStdString()));
        return;
    }
    if (!out.commit()) {
        fail(out.errorString().toStdString());
    }
}

}  // namespace kvr
