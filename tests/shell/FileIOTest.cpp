// Text files: encodings recognised on reading, line ends, the UTF-8 checks, and writing
// that replaces a file only when the whole text is on disk.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "common/FileIO.h"
#include "tests/support/TestFiles.h"

namespace {

using common::clsFileIO;
using testing_support::Bytes;

// Each int is cast to char, so values from 0x80 to 0xFF can be written in a brace list.
QByteArray Raw(std::initializer_list<int> bytes) {
    QByteArray raw;
    for (const int b : bytes)
        raw.append(static_cast<char>(b));
    return raw;
}

// Each case rewrites the same file, so no case sees another's bytes.
TEST(FileIO, ReadsEveryEncodingAndFixesLineEndsOnRequest) {
    testing_support::TempDir dir;
    struct Case {
        Bytes bytes;
        bool fix;
        QString text;
    };
    // FF FE marks UTF-16 little-endian, FE FF big-endian and EF BB BF UTF-8, and the mark is never
    // part of the text. With fix true, a lone LF or CR becomes CR LF. In the last case a file that
    // already has a CR LF keeps its later lone LF as it is.
    const Case cases[] = {
        {{0x61, 0x0D, 0x0A}, false, QStringLiteral("a\r\n")},
        {{0xFF, 0xFE, 0x61, 0x00}, false, QStringLiteral("a")},
        {{0xFF, 0xFE, 0x61, 0x00, 0x62}, false, QStringLiteral("a")},  // odd trailing byte dropped
        {{0xFE, 0xFF, 0x00, 0x61}, false, QStringLiteral("a")},
        {{0xEF, 0xBB, 0xBF, 0x61}, false, QStringLiteral("a")},
        {{0xE9}, false, QString(QChar(0xE9))},        // not UTF-8: one byte per character
        {{0xC3, 0xA9}, false, QString(QChar(0xE9))},  // UTF-8 without a mark
        {{0x61, 0x0A, 0x62}, true, QStringLiteral("a\r\nb")},
        {{0x61, 0x0A, 0x62}, false, QStringLiteral("a\nb")},
        {{0x61, 0x0D, 0x62}, true, QStringLiteral("a\r\nb")},
        {{0x61, 0x0D, 0x0A, 0x62, 0x0A, 0x63}, true, QStringLiteral("a\r\nb\nc")},
        {{}, true, QString()},
    };
    for (const Case& c : cases) {
        testing_support::WriteBytes(dir.File("t.txt"), c.bytes);
        EXPECT_EQ(clsFileIO::FileRead(QString::fromStdString(dir.File("t.txt")), c.fix), c.text)
            << "bytes " << c.bytes.size() << " fix " << c.fix;
    }
    // A missing file and a folder both read as an empty string rather than raising.
    EXPECT_EQ(clsFileIO::FileRead(QString::fromStdString(dir.File("missing.txt")), false),
              QString());
    EXPECT_EQ(clsFileIO::FileRead(QString::fromStdString(dir.Path().string()), false), QString());

    // FE FF 00 is a big-endian mark followed by one byte. Unlike the little-endian odd byte
    // dropped above, this must raise FileIOError with the source "FileRead".
    testing_support::WriteBytes(dir.File("odd.txt"), Bytes{0xFE, 0xFF, 0x00});
    try {
        clsFileIO::FileRead(QString::fromStdString(dir.File("odd.txt")), false);
        ADD_FAILURE() << "a big-endian file of odd length must raise";
    } catch (const common::FileIOError& error) {
        EXPECT_EQ(error.Source(), "FileRead");
    }
}

// Plain ASCII counts as not UTF-8. A stray continuation byte or a sequence cut short counts as not
// UTF-8, unless a whole multibyte sequence came before it, as C3 A9 before E2 82 shows. A negative
// length gives false.
TEST(FileIO, Utf8ChecksAndConversions) {
    struct Case {
        QByteArray bytes;
        qsizetype length;
        bool utf8;
    };
    const Case cases[] = {
        {Raw({0x41, 0x42}), 2, false},  {Raw({0xC3, 0xA9}), 2, true},
        {Raw({0xC3, 0x41}), 2, false},  {Raw({0x80}), 1, false},
        {Raw({0xE2, 0x82}), 2, false},  {Raw({0xC3, 0xA9, 0xE2, 0x82}), 4, true},
        {Raw({0xC3, 0xA9}), -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clsFileIO::IsUTF8(c.bytes, c.length), c.utf8) << c.bytes.toHex().toStdString();
    }
    EXPECT_TRUE(clsFileIO::IsUTF8Ex(Raw({0xC3, 0xA9})));
    EXPECT_FALSE(clsFileIO::IsUTF8Ex(Raw({0xE9})));

    // FromUnicode writes one byte per character; U+20AC comes out as 0xAC, its low byte.
    EXPECT_EQ(clsFileIO::ToUTF8(QString(QChar(0xE9))), Raw({0xC3, 0xA9}));
    EXPECT_EQ(clsFileIO::FromUnicode(QString(QChar(0xE9))), Raw({0xE9}));
    EXPECT_EQ(clsFileIO::FromUnicode(QString(QChar(0x20AC))), Raw({0xAC}));
    // Both conversions raise FileIOError on these inputs: an empty string, and a UTF-8 mark with
    // nothing after it.
    EXPECT_THROW(clsFileIO::ToUTF8(QString()), common::FileIOError);
    EXPECT_THROW(clsFileIO::FromUTF8(Raw({0xEF, 0xBB, 0xBF}), 3), common::FileIOError);
}

// WriteLine ends each line with CR LF whatever the system, and WriteData of an empty string adds
// no bytes.
TEST(FileIO, LineReaderAndWriter) {
    testing_support::TempDir dir;
    const QString path = QString::fromStdString(dir.File("lines.txt"));
    clsFileIO writer;
    ASSERT_EQ(writer.WriteOpen(path, common::TextEncoding::Utf8), QString());
    writer.WriteLine(QStringLiteral("a"));
    writer.WriteLine(QStringLiteral("b"));
    writer.WriteData(QString());
    EXPECT_EQ(writer.WriteClose(), QString());
    EXPECT_EQ(testing_support::ReadBytes(path.toStdString()),
              (Bytes{0x61, 0x0D, 0x0A, 0x62, 0x0D, 0x0A}));

    clsFileIO reader;
    reader.ReadLoad(path);
    ASSERT_EQ(reader.ReadCount(), 3);  // the empty piece after the last line end counts
    EXPECT_EQ(reader.ReadLine(), QStringLiteral("a"));
    EXPECT_EQ(reader.ReadLine(), QStringLiteral("b"));
    EXPECT_EQ(reader.ReadLine(), QString());
    // Reading past the last piece raises std::out_of_range rather than returning an empty string.
    EXPECT_THROW(reader.ReadLine(), std::out_of_range);

    // A failed WriteOpen returns its message and leaves WriteHandle at -1. Later WriteData and
    // WriteClose on that object then do nothing and report no error.
    clsFileIO failed;
    EXPECT_EQ(failed.WriteOpen(QString(), common::TextEncoding::Utf8),
              QStringLiteral("Filename is empty"));
    EXPECT_EQ(failed.WriteHandle(), -1);
    EXPECT_NE(failed.WriteOpen(QString::fromStdString(dir.File("no/such/folder/x.txt")),
                               common::TextEncoding::Utf8),
              QString());
    failed.WriteData(QStringLiteral("x"));  // nothing written, nothing raised
    EXPECT_EQ(failed.WriteClose(), QString());
    // A refusal without an error number says what it is, never "Success".
    ASSERT_EQ(::mkfifo(dir.File("fifo.ini").c_str(), 0600), 0);
    EXPECT_EQ(
        failed.WriteOpen(QString::fromStdString(dir.File("fifo.ini")), common::TextEncoding::Utf8),
        QStringLiteral("Not a regular file"));
}

// A file size limit of 1000 bytes makes the 5000-byte write fail. SIGXFSZ is ignored, or passing
// the limit would end the test process. The limit and the handler are put back before any
// expectation, so a failed check still leaves the process as it was.
TEST(FileIO, AFailingWriteLeavesTheOldFileWhole) {
    testing_support::TempDir dir;
    const QString path = QString::fromStdString(dir.File("settings.ini"));
    testing_support::WriteBytes(path.toStdString(), Bytes{'o', 'l', 'd'});

    // A file size limit makes the write fail part way, as a full disk would.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    clsFileIO writer;
    ASSERT_EQ(writer.WriteOpen(path, common::TextEncoding::Utf8), QString());
    writer.WriteData(QString(5000, QLatin1Char('n')));
    const QString error = writer.WriteClose();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(error.isEmpty());
    // The old bytes are untouched, and only one file is left in the folder, so the partly written
    // copy was removed.
    EXPECT_EQ(testing_support::ReadBytes(path.toStdString()), (Bytes{'o', 'l', 'd'}));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1) << "the temporary file must not stay behind";
}

}  // namespace
