#include "app/preferences_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QString>
#include <cerrno>
#include <string_view>
#include <system_error>

#include "history/history_line_format.h"

// Why the limits: a history line is a pattern name and up to four short numbers, 5 to 40 bytes, so
// even a million rows (far more than anyone steps through by hand) stay well under 64 MiB. A larger
// file, or one with more lines, is not a history this program wrote (a misplaced file, a disk
// image); turning it into rows would hold the window for minutes and take gigabytes of memory,
// about 200 bytes per row however short its line.

namespace kvr {

namespace {

QString qtPath(const std::string& path) {
    return QString::fromStdString(path);
}

std::string plain(const QString& text) {
    return text.toStdString();
}

// The rows parseHistoryText would make, counted without making them.
std::size_t rowsIn(std::string_view text) {
    std::size_t rows = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            ++rows;
        }
    }
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') {
        ++rows;
    }
    return rows;
}

struct ReadResult {
    QByteArray data;
    std::string problem;  // empty when the file was read
};

ReadResult readHistory(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) {
        return {{}, "it is a folder, not a file"};
    }
    if (!info.isFile()) {
        return {{}, "it is not a regular file"};
    }
    const std::string tooLarge = "it is larger than " +
                                 std::to_string(PreferencesFile::kMaxFileBytes / (1024 * 1024)) +
                                 " MiB, far more than a history list can be";
    if (info.size() > PreferencesFile::kMaxFileBytes) {
        return {{}, tooLarge};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {{}, plain(file.errorString())};
    }
    // Bounded, in case the file grows after it was measured.
    ReadResult result{file.read(PreferencesFile::kMaxFileBytes + 1), {}};
    if (file.error() != QFileDevice::NoError) {
        result.problem = plain(file.errorString());
    } else if (result.data.size() > PreferencesFile::kMaxFileBytes) {
        result.problem = tooLarge;
    } else if (rowsIn({result.data.constData(), static_cast<std::size_t>(result.data.size())}) >
               PreferencesFile::kMaxRows) {
        result.problem = "it has more than " + std::to_string(PreferencesFile::kMaxRows) +
                         " lines, far more than a history list can have";
    }
    return result;
}

struct SetAside {
    bool moved;
    std::string detail;  // the new path, or why it could not be moved
};

// Renames the file to the first free backup name; an earlier backup is never replaced.
SetAside setAside(const QString& path) {
    constexpr int kMaxBackups = 1000;
    for (int n = 0; n < kMaxBackups; ++n) {
        QString candidate = path + QString::fromLatin1(PreferencesFile::kSetAsideSuffix);
        if (n > 0) {
            candidate += "-" + QString::number(n);
        }
        const QFileInfo taken(candidate);
        if (taken.exists() || taken.isSymLink()) {
            continue;
        }
        QFile file(path);
        if (file.rename(candidate)) {
            return {true, plain(candidate)};
        }
        return {false, plain(file.errorString())};
    }
    return {false, "every backup name up to " + std::to_string(kMaxBackups) + " is taken"};
}

}  // namespace

PreferencesFile::PreferencesFile(Dialogs& dialogs, std::string folder)
    : m_dialogs(dialogs), m_folder(std::move(folder)) {
    if (m_folder.empty()) {
        // Empty when the platform has none (no home folder); then nothing is read or written.
        m_folder = plain(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
}

std::string PreferencesFile::path() const {
    if (m_folder.empty()) {
        return {};
    }
    return plain(QDir(qtPath(m_folder)).filePath(QString::fromLatin1(kFileName)));
}

void PreferencesFile::OpenPrefFile(ListBox& list) {
    const std::string file = path();
    if (file.empty() || !QFileInfo::exists(qtPath(file))) {
        return;
    }
    const ReadResult read = readHistory(qtPath(file));
    if (read.problem.empty()) {
        list.removeAllRows();
        list.appendRows(
            parseHistoryText({read.data.constData(), static_cast<std::size_t>(read.data.size())}));
        return;
    }

    // Saving at the end of the run would replace the file and whatever history it still holds.
    std::string message = "The history list could not be read from the preferences file\n" + file +
                          "\nbecause " + read.problem + ".\n\n";
    const SetAside aside = setAside(qtPath(file));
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
        m_dialogs.showMessage("The history list could not be saved to the preferences file\n" +
                              file + "\nbecause " + reason +
                              ".\n\nAny earlier preferences file was left as it was.");
    };
    if (file.empty()) {
        fail("no preferences folder could be found");
        return;
    }
    if (m_keepUnreadableFile) {
        const SetAside aside = setAside(qtPath(file));
        if (!aside.moved) {
            fail("the unreadable file there could still not be renamed (" + aside.detail + ")");
            return;
        }
        m_keepUnreadableFile = false;
    }
    if (!QDir().mkpath(qtPath(m_folder))) {
        fail("the folder " + m_folder + " does not exist and could not be created");
        return;
    }

    // Written to a temporary file and renamed over the old one only when complete, so a full disk
    // or a crash leaves the previous history in place.
    QSaveFile out(qtPath(file));
    if (!out.open(QIODevice::WriteOnly)) {
        fail(plain(out.errorString()));
        return;
    }
    const std::string text = formatHistoryText(list);
    const auto size = static_cast<qint64>(text.size());
    // commit() alone misses a write that fails while its buffer is flushed (seen with Qt 6.4 on a
    // full disk) and would rename a truncated file over the old one, so flush and check first.
    errno = 0;
    if (out.write(text.data(), size) != size || !out.flush()) {
        // Qt reports a failed flush as an unknown error; the system's reason is clearer.
        const int code = errno;
        out.cancelWriting();
        fail(code != 0 ? "writing it failed: " + std::generic_category().message(code)
                       : "writing it failed: " + plain(out.errorString()));
        return;
    }
    if (!out.commit()) {
        fail(plain(out.errorString()));
    }
}

}  // namespace kvr
