#include "platform/ipc/SingleInstance.h"

namespace ipc {

SingleInstance::SingleInstance(const QString& title) {
    const QString path = LockFilePath(title);
    if (path.isEmpty()) {
        return;  // no private folder: this copy runs on its own
    }
    lock_ = std::make_unique<QLockFile>(path);
    // The player runs for hours: never judge the lock by its age, only by whether the
    // process it names is still alive.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        return;
    }
    // Only a lock held by a live copy means another copy runs. When the lock cannot be made
    // at all (an unwritable folder), this copy runs on its own rather than never starting.
    alreadyRunning_ = lock_->error() == QLockFile::LockFailedError;
}

}  // namespace ipc
