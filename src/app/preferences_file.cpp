/*
 * Loads the history list from the preferences file at start and writes it back on each save, while
 * a few flags decide whether the file may be touched at all. claimFile must run before
 * OpenPrefFile, because the flag it sets when another window holds the lock makes both reading and
 * saving return early. What reading finds also steers saving: an unreadable file that could not be
 * renamed has to be moved aside before a later save may write.
 */
#include "app/preferences_file.h"

#include <string>
#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include "files/set_aside.h"
#include "history/history_file.h"

namespace kvr {

namespace {

std::string standardFolderUnlessGiven(std::string folder) {
    if (folder.empty()) {
        // Empty when the platform has none (no home folder); then nothing is read or written.
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            .toStdString();
    }
    return folder;
}

std::string fileIn(const std::string& folder) {
    // QDir takes an empty string as the current directory, so without this check the file and its
    // lock would land wherever the program was started.
    if (folder.empty()) {
        return {};
    }
    return QDir(QString::fromStdString(folder))
        .filePath(QString::fromLatin1(PreferencesFile::kFileName))
        .toStdString();
}

}  // namespace

// The lock's path is built from m_folder, so m_folder must stay declared before m_lock in the
// class.
PreferencesFile::PreferencesFile(Dialogs& dialogs, std::string folder)
    : m_dialogs(dialogs),
      m_folder(standardFolderUnlessGiven(std::move(folder))),
      m_lock(fileIn(m_folder)) {}

std::string PreferencesFile::path() const {
    return fileIn(m_folder);
}

void PreferencesFile::claimFile() {
    if (m_leftAlone) {
        return;
    }
    const PreferencesLock::Result lock = m_lock.take();
    // Without a lock there (no folder, no permission) the file is kept as before: a save that
    // cannot be made says so itself.
    if (lock.outcome != PreferencesLock::Outcome::HeldElsewhere) {
        return;
    }
    m_heldElsewhere = true;
    std::string holder = "Another KVR-4100 Desktop window";
    // Process 4711 on a machine named studio gives "(process 4711 on studio)"; the lock reports a
    // host only when it differs from this machine, and with no process known the plain phrase
    // stands.
    if (lock.holderProcess) {
        holder += " (process " + std::to_string(*lock.holderProcess);
        if (!lock.holderHost.empty()) {
            holder += " on " + lock.holderHost;
        }
        holder += ")";
    }
    m_dialogs.showMessage(
        holder + " is running and keeps the history list in the preferences file\n" + path() +
        ".\n\nThis window keeps its own history list for this run only: it starts empty and is "
        "not written to the preferences file, so the other window's list is not overwritten. To "
        "keep this window's rows, use File > Save (History); closing the window also offers to "
        "save them.");
}

void PreferencesFile::startClaim() {
    if (!m_leftAlone) {
        m_lock.takeInBackground();
    }
}

void PreferencesFile::releaseFile() {
    m_lock.releaseInBackground();
    // An autosave that comes after this returns true at once instead of writing a file whose lock
    // has been let go.
    m_leftAlone = true;
}

void PreferencesFile::OpenPrefFile(ListBox& list) {
    if (m_heldElsewhere || m_leftAlone) {
        return;
    }
    const std::string file = path();
    if (file.empty() || !QFileInfo::exists(QString::fromStdString(file))) {
        return;
    }
    HistoryFileRead read = readHistoryFile(file);
    // Rows reach the list only from a read without a problem, so a partly read file never replaces
    // what the list holds.
    if (read.problem.empty()) {
        list.replaceAllRows(std::move(read.rows));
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
        // Makes each later SavePrefFile try the rename again before it writes.
        m_keepUnreadableFile = true;
        message += "It could not be renamed either (" + aside.detail +
                   "), so it is left as it is and the history list will not be saved over it. The "
                   "history list starts empty.";
    }
    m_dialogs.showMessage(message);
}

bool PreferencesFile::SavePrefFile(const ListBox& list) {
    // True although nothing is written, since HistoryAutosave takes false to mean that a change is
    // still waiting to be saved.
    if (m_heldElsewhere || m_leftAlone) {
        return true;
    }
    const std::string file = path();
    // The exchange returns the flag's old value: three failed saves in a row show one message, and
    // a failure after the next success shows another.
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
        return false;
    }
    if (m_keepUnreadableFile) {
        const SetAsideResult aside = setAsideFile(file, kSetAsideSuffix);
        if (!aside.moved) {
            fail("the unreadable file there could still not be renamed (" + aside.detail + ")");
            return false;
        }
        // Cleared as soon as the rename succeeds, so a write that fails further down does not lead
        // to a second rename.
        m_keepUnreadableFile = false;
    }
    if (!QDir().mkpath(QString::fromStdString(m_folder))) {
        fail("the folder " + m_folder + " does not exist and could not be created");
        return false;
    }

    const std::string problem = writeHistoryFile(file, list);
    if (!problem.empty()) {
        fail(problem);
        return false;
    }
    m_saveFailureShown = false;
    return true;
}

}  // namespace kvr
