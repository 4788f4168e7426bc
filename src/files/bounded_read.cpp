/*
 * Checks what the path names before opening it, then asks for at most one byte past the ceiling,
 * so memory use stays bounded. Each refusal leaves bytes empty and gives a reason, and only the
 * two size refusals set tooLarge.
 */
#include "files/bounded_read.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace kvr {

BoundedRead readBoundedFile(const std::string& path, std::int64_t maxBytes) {
    const QString qtPath = QString::fromStdString(path);
    const QFileInfo info(qtPath);
    if (!info.exists()) {
        return {{}, "there is no such file", false};
    }
    if (info.isDir()) {
        return {{}, "it is a folder, not a file", false};
    }
    if (!info.isFile()) {
        return {{}, "it is not a regular file", false};
    }
    const std::string tooLarge =
        "it is larger than " + std::to_string(maxBytes / (std::int64_t{1024} * 1024)) + " MiB";
    if (info.size() > maxBytes) {
        return {{}, tooLarge, true};
    }
    QFile file(qtPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return {{}, file.errorString().toStdString(), false};
    }
    // Bounded, in case the file grows after it was measured.
    const QByteArray data = file.read(maxBytes + 1);
    // An empty array can mean an empty file or a failed read; error() tells them apart.
    if (file.error() != QFileDevice::NoError) {
        return {{}, file.errorString().toStdString(), false};
    }
    // With maxBytes 100, a file grown to 150 yields 101 bytes and is refused, while exactly 100
    // passes.
    if (data.size() > maxBytes) {
        return {{}, tooLarge, true};
    }
    return {data.toStdString(), {}, false};
}

}  // namespace kvr
