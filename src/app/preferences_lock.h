// The lock beside the preferences file ("KVR-4100 Desktop.pref.lock"): of the windows running at
// one time, only the one holding it keeps the history list in the preferences file, so two windows
// never write their lists over each other. A lock left by a window that was killed is taken over.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QLockFile>

#include "system/background_thread.h"

namespace kvr {

class PreferencesLock {
public:
    static constexpr const char* kSuffix = ".lock";

    enum class Outcome {
        // This window holds the lock until it is destroyed.
        Taken,
        // Another running window holds it.
        HeldElsewhere,
        // No lock can be made there (no folder, no permission): nothing to share the file with.
        Unavailable,
    };
    struct Result {
        Outcome outcome = Outcome::Unavailable;
        // Who holds it, when another window does and the lock says so.
        std::optional<std::int64_t> holderProcess;
        // The holder's machine when it is not this one (a preferences folder shared over a
        // network).
        std::string holderHost;
    };

    // lockedFile: the file the lock guards; the lock is that path with kSuffix appended.
    explicit PreferencesLock(const std::string& lockedFile);

    std::string path() const;
    // Tries once, without waiting; after takeInBackground(), hands over what that found.
    Result take();
    // Starts take() on another CPU. The lock's file is written and synced to disk as it is made,
    // which may hold the calling thread a millisecond or more; take() then waits only for what is
    // left of it.
    void takeInBackground();
    // Gives the lock up on another CPU (removing its file takes as long as making it); the
    // destructor waits for that. Nothing may write the locked file from now on.
    void releaseInBackground();

private:
    Result takeNow();

    std::string m_path;
    std::unique_ptr<QLockFile> m_lock;
    // What a background take found, until take() hands it over or a release makes it old.
    std::optional<Result> m_takenInBackground;
    // Works on m_lock and m_takenInBackground while it runs; declared last, so that it ends
    // before they go.
    std::optional<BackgroundThread> m_background;
};

}  // namespace kvr
