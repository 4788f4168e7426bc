// The folder where running windows put their control sockets: "kvr4100-desktop" in the user's
// runtime folder ($XDG_RUNTIME_DIR; without one, "kvr4100-desktop-<uid>" in the temporary folder),
// the user's alone (mode 0700), one socket per window named by its process id.
#pragma once

#include <QString>
#include <QStringList>

namespace kvr {

class WindowSocketFolder {
public:
    // runtimeFolder: empty = the session's runtime folder, as above.
    explicit WindowSocketFolder(QString runtimeFolder = {});

    const QString& path() const { return m_path; }
    QString socketPath(qint64 processId) const;

    // Makes the folder when it is missing and narrows it to its owner; refuses (with the reason)
    // when it is not a folder of this user's own, so no other user can reach a window through it.
    bool prepare(QString* problem);
    // A folder of this user's own that no one else may enter or write to.
    bool isPrivate() const;
    // Every socket there, live or left behind by a window that ended without closing it; none
    // unless the folder is private.
    QStringList socketPaths() const;

private:
    QString m_path;
};

}  // namespace kvr
