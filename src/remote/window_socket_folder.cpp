#include "remote/window_socket_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace kvr {

namespace {

constexpr QLatin1StringView kFolderName("kvr4100-desktop");
constexpr QLatin1StringView kSocketPrefix("window-");
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                QFileDevice::WriteUser | QFileDevice::ExeUser;

}  // namespace

WindowSocketFolder::WindowSocketFolder(QString runtimeFolder) {
    if (runtimeFolder.isEmpty()) {
        runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    }
    if (runtimeFolder.isEmpty()) {
        // No session runtime folder (a root shell, a login without one): a folder of this user's
        // id in the temporary folder. Qt's own fallback would warn on standard error, which a
        // script's --quiet run must keep empty.
        m_path = QDir(QDir::tempPath())
                     .filePath(kFolderName + QLatin1Char('-') + QString::number(::geteuid()));
        return;
    }
    m_path = QDir(runtimeFolder).filePath(kFolderName);
}

QString WindowSocketFolder::socketPath(qint64 processId) const {
    return QDir(m_path).filePath(kSocketPrefix + QString::number(processId));
}

bool WindowSocketFolder::prepare(QString* problem) {
    const QFileInfo before(m_path);
    // Made with its final mode, so it is never open to others even for a moment.
    if (!before.exists() && !before.isSymLink() &&
        !(QDir().mkpath(before.absolutePath()) && QDir().mkdir(m_path, kOwnerOnly))) {
        *problem = QStringLiteral("cannot make the folder %1").arg(m_path);
        return false;
    }
    // A link could point anywhere, and a folder of another user is theirs to open to others.
    const QFileInfo folder(m_path);
    if (folder.isSymLink() || !folder.isDir() || folder.ownerId() != ::geteuid()) {
        *problem = QStringLiteral("%1 is not a folder of this user's own").arg(m_path);
        return false;
    }
    if (folder.permissions() != kOwnerOnly && !QFile::setPermissions(m_path, kOwnerOnly)) {
        *problem = QStringLiteral("cannot make %1 this user's alone").arg(m_path);
        return false;
    }
    return true;
}

bool WindowSocketFolder::isPrivate() const {
    const QFileInfo folder(m_path);
    return !folder.isSymLink() && folder.isDir() && folder.ownerId() == ::geteuid() &&
           (folder.permissions() & ~kOwnerOnly) == QFileDevice::Permissions();
}

QStringList WindowSocketFolder::socketPaths() const {
    // A socket in a folder that others may write to could be anyone's, posing as a window.
    if (!isPrivate()) {
        return {};
    }
    const QDir folder(m_path);
    QStringList paths;
    // The prefix is compared here rather than given as a name filter, which the folder listing
    // would compile into a regular expression at every start of the window and of the ctl. Name
    // filters match regardless of case, and so does this.
    for (const QString& name : folder.entryList(QDir::System, QDir::Name)) {
        if (name.startsWith(kSocketPrefix, Qt::CaseInsensitive)) {
            paths.append(folder.filePath(name));
        }
    }
    return paths;
}

}  // namespace kvr
