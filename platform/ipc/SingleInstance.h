#pragma once
// One running copy per user: the first copy holds a lock file until it ends. A lock left by
// a copy that crashed names a process that no longer runs, and the next start takes it over.
// Without a private folder for the lock every copy runs on its own.

#include <QLockFile>
#include <QString>
#include <memory>

#include "platform/ipc/InstanceNames.h"

namespace ipc {

class SingleInstance {
public:
    explicit SingleInstance(const QString& title = QString::fromLatin1(PlayerTitle));
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance() = default;  // releases the lock when held

    // True when another live copy holds the lock; this copy should hand over and end.
    bool IsAlreadyRunning() const { return alreadyRunning_; }
    // True while this copy holds the lock.
    bool HoldsLock() const { return lock_ && lock_->isLocked(); }

private:
    std::unique_ptr<QLockFile> lock_;
    bool alreadyRunning_ = false;
};

}  // namespace ipc
