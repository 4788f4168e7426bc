#include "app/preferences_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <utility>

#include "files/set_aside.h"
#include "history/history_file.h"

namespace kvr {

PreferencesFile::PreferencesFile(Dialogs& dialogs, std::string folder)
    : m_dialogs(dialogs), m_folder(std::move(folder)) {
    if (m_folder.empty()) {
        // Empty when the platform has none (no home folder); then nothing is read or written.
        m_folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    }
}

std::string PreferencesFile::path() const {
    if (m_folder.empty()) {
        return {};
    }
    return QDir(QString::fromStdString(m_folder))
        .filePath(QString::fromLatin1(kFileName))
        .toStdString();
}

void PreferencesFile::OpenPrefFile(ListBox& list) {
    const std::string file = path();
    if (file.empty() || !QFileInfo::exists(QString::fromStdString(file))) {
        return;
    }
    HistoryFileRead read = readHistoryFile(file);
    if (read.problem.empty()) {
        list.removeAllRows();
        list.appendRows(std::move(read.rows));
        return;
    }

    // Saving at the end of the run would replace the file and whatever history it still holds.
    std::string message = "The history list could not be read from the preferences file\n" + file +
                          "\nbecause " + read.problem + ".\n\n";
    const SetAsideResult aside = setAsideFile(file, kSetAsideSuffix);
    if (aside.moved) {
        message += "The file was renamed to\n" + aside.detail +
                   "\nso that nothing in it is lost. The history list starts empty.";
    } else {
        m_keepUnreadableFile = true;
        message += "It could not be renamed either (" + aside.detail +
                   "), so it is left as it is and the history list will not be saved over it. The "
                   "history list starts empty.";
    }
    m_dialogs.showMessage(message);
}

void PreferencesFile::SavePrefFile(const ListBox& list) {
    const std::string file = path();
    const auto fail = [&](const std::string& reason) {
        // The list is saved after every change; one message per spell of failures is enough.
        if (std::exchange(m_saveFailureShown, true)) {
            return;
        }
        m_dialogs.showMessage("The history list could not be saved to the preferences file\n" +
                              file + "\nbecause " + reason +
                              ".\n\nAny earlier preferences file was left as it was.");
    };
    if (file.empty()) {
        fail("no preferences folder could be found");
        return;
    }
    if (m_keepUnreadableFile) {
        const SetAsideResult aside = setAsideFile(file, kSetAsideSuffix);
        if (!aside.moved) {
            fail("the unreadable file there could still not be renamed (" + aside.detail + ")");
            return;
        }
        m_keepUnreadableFile = false;
    }
    if (!QDir().mkpath(QString::fromStdString(m_folder))) {
        fail("the folder " + m_folder + " does not exist and could not be created");
        return;
    }

    const std::string problem = writeHistoryFile(file, list);
    if (!problem.empty()) {
        fail(problem);
        return;
    }
    m_saveFailureShown = false;
}

}  // namespace kvr
