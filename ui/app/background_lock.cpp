#include "ui/app/background_lock.h"

#include <QDir>
#include <QLockFile>

namespace hubui {

std::unique_ptr<QLockFile> take_background_lock(const QString& data_folder) {
    if (data_folder.isEmpty() || !QDir().mkpath(data_folder)) return nullptr;
    auto lock =
        std::make_unique<QLockFile>(data_folder + QStringLiteral("/") + QString::fromLatin1(background_lock_name));
    // Stale time 0: a lock is never taken over for its age. QLockFile still takes over one whose
    // process is gone, so a crashed instance does not block the next game session.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

}  // namespace hubui
