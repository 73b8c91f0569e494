// The data store: a file's bytes kept inverted, and what it refuses to read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QFile>
#include <QTemporaryDir>

#include "widgets/controls/ctlDataStore.h"

namespace {

using widgets::ctlDataStore;

// The four bytes written are 00, 0F, F0 and FF, and Data returns each one bitwise inverted, so 00
// reads back as FF and 0F as F0. Rev turns the held bytes back, so after it Data equals the file's
// own bytes.
TEST(DataStore, KeepsAFilesBytesInverted) {
    QTemporaryDir dir;
    const QString path = dir.filePath("palette.cdg");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x00\x0F\xF0\xFF", 4));
    }
    ctlDataStore store;
    store.SetFilename(path);
    EXPECT_EQ(store.Filename(), path);
    EXPECT_EQ(store.Bytes(), 4);
    EXPECT_EQ(store.Data(), QByteArray("\xFF\xF0\x0F\x00", 4));
    store.Rev();
    EXPECT_EQ(store.Data(), QByteArray("\x00\x0F\xF0\xFF", 4));
    // Bytes follows the loaded data, so setting it to 0 leaves the count at 4.
    store.SetBytes(0);  // read-only
    EXPECT_EQ(store.Bytes(), 4);
}

// Each store is given "old" before SetFilename, yet Bytes ends at 0 for an empty file, a named
// pipe, a directory, a missing path and an empty path, so a load that reads nothing also drops the
// earlier data.
TEST(DataStore, LeavesNoBytesForWhatIsNoRegularFile) {
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty");
    QFile(empty).open(QIODevice::WriteOnly);
    const QString fifo = dir.filePath("fifo");
    // Opening this named pipe for reading with no writer would wait for one, so the loop would
    // hang if SetFilename opened it.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    for (const QString& path : {empty, fifo, dir.path(), dir.filePath("missing"), QString()}) {
        ctlDataStore store;
        store.SetData("old");
        store.SetFilename(path);  // a FIFO must not block
        EXPECT_EQ(store.Bytes(), 0) << path.toStdString();
    }
}

}  // namespace
