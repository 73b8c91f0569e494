// One running copy per user, and locks left behind by copies that crashed.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSysInfo>

#include "IpcTestSupport.h"
#include "platform/ipc/SingleInstance.h"

namespace {

// The lock lives as long as the SingleInstance that took it: the file is there while first exists
// and gone once its scope closes, so a later instance of the same title starts as the first copy
// again.
TEST(SingleInstance, TheFirstCopyHoldsTheLockUntilItIsDestroyed) {
    const QString title = UniqueTitle();
    {
        ipc::SingleInstance first(title);
        EXPECT_FALSE(first.IsAlreadyRunning());
        EXPECT_TRUE(first.HoldsLock());
        EXPECT_TRUE(QFile::exists(ipc::LockFilePath(title)));

        // Even inside one process, a second instance of the same title finds the lock taken, so it
        // reports a running copy and holds nothing.
        const ipc::SingleInstance second(title);
        EXPECT_TRUE(second.IsAlreadyRunning());
        EXPECT_FALSE(second.HoldsLock());

        // Another title is another program.
        const ipc::SingleInstance other(UniqueTitle());
        EXPECT_FALSE(other.IsAlreadyRunning());
    }
    EXPECT_FALSE(QFile::exists(ipc::LockFilePath(title)));
    const ipc::SingleInstance next(title);
    EXPECT_FALSE(next.IsAlreadyRunning());
}

TEST(SingleInstance, ALockLeftByACrashedCopyDoesNotBlockTheNextStart) {
    // A process that has ended gives a process id that no longer runs.
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted(10000));
    const qint64 deadPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished(10000));

    const QString title = UniqueTitle();
    QFile lock(ipc::LockFilePath(title));
    // A lock file is written by hand with the dead id on its first line, followed by a name and
    // the host name, one per line, as a copy that crashed would have left it.
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(deadPid) + "\ngsplayer\n" + QSysInfo::machineHostName().toUtf8() +
               "\n");
    lock.close();

    const ipc::SingleInstance instance(title);
    EXPECT_FALSE(instance.IsAlreadyRunning());
    EXPECT_TRUE(instance.HoldsLock());
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    // The first line now carries this process's id, so the new instance rewrote the old lock
    // instead of only reading it.
    EXPECT_EQ(lock.readLine().trimmed(), QByteArray::number(QCoreApplication::applicationPid()));
}

TEST(SingleInstance, ALockOfALongRunningCopyIsNotTakenOverForItsAge) {
    const QString title = UniqueTitle();
    const ipc::SingleInstance first(title);
    ASSERT_TRUE(first.HoldsLock());
    QFile lock(ipc::LockFilePath(title));
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    // Back-dating the held lock by two days checks that a lock is judged by whether its holder
    // still runs, not by the file's age.
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                 QFileDevice::FileModificationTime));
    lock.close();

    const ipc::SingleInstance second(title);
    EXPECT_TRUE(second.IsAlreadyRunning());
}

}  // namespace
