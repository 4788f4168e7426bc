#include "files/atomic_write.h"

#include <cerrno>
#include <system_error>

#include <QSaveFile>
#include <QString>

namespace kvr {

std::string writeFileAtomically(const std::string& path, std::string_view contents) {
    QSaveFile out(QString::fromStdString(path));
    if (!out.open(QIODevice::WriteOnly)) {
        return out.errorString().toStdString();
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
                         : "writing it failed: " + out.errorString().toStdString();
    }
    if (!out.commit()) {
        return out.errorString().toStdString();
    }
    return {};
}

}  // namespace kvr
