#include "app/preferences_lock.h"

#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QSysInfo>

namespace kvr {

PreferencesLock::PreferencesLock(const std::string& lockedFile)
    : m_path(lockedFile.empty() ? std::string() : lockedFile + kSuffix) {}

std::string PreferencesLock::path() const {
    return m_path;
}

PreferencesLock::Result PreferencesLock::take() {
    // What runs in the background ends first: a take, whose result this is, or a release.
    m_background.reset();
    if (const std::optional<Result> found = std::exchange(m_takenInBackground, std::nullopt)) {
        return *found;
    }
    return takeNow();
}

void PreferencesLock::takeInBackground() {
    if (!m_background) {
        m_background.emplace([this] { m_takenInBackground = takeNow(); });
    }
}

void PreferencesLock::releaseInBackground() {
    // A take still under way ends first.
    m_background.reset();
    m_takenInBackground.reset();
    if (m_lock) {
        m_background.emplace([this] { m_lock.reset(); });
    }
}

PreferencesLock::Result PreferencesLock::takeNow() {
    Result result;
    if (m_path.empty()) {
        return result;
    }
    const QString lockPath = QString::fromStdString(m_path);
    // The first run has no preferences folder yet; the lock needs one as much as the file does.
    if (!QDir().mkpath(QFileInfo(lockPath).absolutePath())) {
        return result;
    }
    m_lock = std::make_unique<QLockFile>(lockPath);
    // A window runs for hours: the lock must never count as stale by age, only when the process
    // that wrote it is gone (killed, crashed), which QLockFile checks and then removes it itself.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        result.outcome = Outcome::Taken;
        return result;
    }
    if (m_lock->error() != QLockFile::LockFailedError) {
        m_lock.reset();
        return result;
    }
    result.outcome = Outcome::HeldElsewhere;
    qint64 pid = 0;
    QString host;
    QString application;
    if (m_lock->getLockInfo(&pid, &host, &application)) {
        result.holderProcess = pid;
        if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
            result.holderHost = host.toStdString();
        }
    }
    m_lock.reset();
    return result;
}

}  // namespace kvr
