/*
 * Walks the candidate names in order and gives the file the first free one; a failed rename ends
 * the search.
 */
#include "files/set_aside.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

namespace kvr {

SetAsideResult setAsideFile(const std::string& path, std::string_view suffix) {
    constexpr int kMaxBackups = 1000;
    const QString original = QString::fromStdString(path);
    for (int n = 0; n < kMaxBackups; ++n) {
        QString candidate = original + QString::fromUtf8(suffix.data(), qsizetype(suffix.size()));
        if (n > 0) {
            candidate += "-" + QString::number(n);
        }
        // exists() follows links and calls a dangling one absent, so isSymLink() is needed to
        // count its name as taken.
        const QFileInfo taken(candidate);
        if (taken.exists() || taken.isSymLink()) {
            continue;
        }
        QFile file(original);
        // QFile::rename() refuses an existing target, so a name taken since the check causes a
        // failure, not a lost backup.
        if (file.rename(candidate)) {
            return {true, candidate.toStdString()};
        }
        return {false, file.errorString().toStdString()};
    }
    return {false, "every backup name up to " + std::to_string(kMaxBackups) + " is taken"};
}

}  // namespace kvr
