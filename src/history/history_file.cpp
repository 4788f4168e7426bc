#include "history/history_file.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <cerrno>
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
    forEachHistoryLine(text, [&rows](std::string_view) {
        ++rows;
        return true;
    });
    return rows;
}

}  // namespace

HistoryFileRead readHistoryFile(const std::string& path) {
    const QFileInfo info(qtPath(path));
    if (info.isDir()) {
        return {{}, "it is a folder, not a file"};
    }
    if (!info.isFile()) {
        return {{}, "it is not a regular file"};
    }
    const std::string tooLarge =
        "it is larger than " + std::to_string(kMaxHistoryFileBytes / (std::int64_t{1024} * 1024)) +
        " MiB, far more than a history list can be";
    if (info.size() > kMaxHistoryFileBytes) {
        return {{}, tooLarge};
    }
    QFile file(qtPath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return {{}, plain(file.errorString())};
    }
    // Bounded, in case the file grows after it was measured.
    const QByteArray data = file.read(kMaxHistoryFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        return {{}, plain(file.errorString())};
    }
    if (data.size() > kMaxHistoryFileBytes) {
        return {{}, tooLarge};
    }
    const std::string_view text(data.constData(), static_cast<std::size_t>(data.size()));
    if (rowsIn(text) > kMaxHistoryRows) {
        return {{},
                "it has more than " + std::to_string(kMaxHistoryRows) +
                    " lines, far more than a history list can have"};
    }
    if (const std::size_t line = firstOverlongLine(text); line != 0) {
        return {{},
                "its line " + std::to_string(line) + " is longer than " +
                    std::to_string(kMaxHistoryLineBytes) +
                    " bytes, far longer than a history line can be"};
    }
    return {parseHistoryText(text), {}};
}

SetAsideResult setAsideFile(const std::string& path, std::string_view suffix) {
    constexpr int kMaxBackups = 1000;
    const QString original = qtPath(path);
    for (int n = 0; n < kMaxBackups; ++n) {
        QString candidate = original + QString::fromUtf8(suffix.data(), qsizetype(suffix.size()));
        if (n > 0) {
            candidate += "-" + QString::number(n);
        }
        const QFileInfo taken(candidate);
        if (taken.exists() || taken.isSymLink()) {
            continue;
        }
        QFile file(original);
        if (file.rename(candidate)) {
            return {true, plain(candidate)};
        }
        return {false, plain(file.errorString())};
    }
    return {false, "every backup name up to " + std::to_string(kMaxBackups) + " is taken"};
}

std::string writeFileAtomically(const std::string& path, std::string_view contents) {
    QSaveFile out(qtPath(path));
    if (!out.open(QIODevice::WriteOnly)) {
        return plain(out.errorString());
    }
    const auto size = static_cast<qint64>(contents.size());
    // commit() alone misses a write that fails while its buffer is flushed (seen with Qt 6.4 on a
    // full disk) and would rename a truncated file over the old one, so flush and check first.
    errno = 0;
    if (out.write(contents.data(), size) != size || !out.flush()) {
        // Qt reports a failed flush as an unknown error; the system's reason is clearer.
        const int code = errno;
        out.cancelWriting();
        return code != 0 ? "writing it failed: " + std::generic_category().message(code)
                         : "writing it failed: " + plain(out.errorString());
    }
    if (!out.commit()) {
        return plain(out.errorString());
    }
    return {};
}

std::string writeHistoryFile(const std::string& path, const ListBox& list) {
    return writeFileAtomically(path, formatHistoryText(list));
}

}  // namespace kvr
