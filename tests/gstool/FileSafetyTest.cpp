// What happens to the user's files when a command fails: on a full disk, with an output
// that cannot be made, with numbers no real track holds, with inputs that are not files,
// and when the program is killed in the middle of writing.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>

#include "tests/gstool/GstoolRun.h"
#include "tests/support/TestFiles.h"
#include "tests/tracks/TrackFixtures.h"

namespace {

using testing_support::Bytes;
using testing_support::FolderNames;
using testing_support::ProcessResult;
using testing_support::ReadBytes;
using namespace track_fixtures;

// Writes the string's bytes as they are, so the CRLF line ends built below reach the file.
void WriteText(const std::string& path, const std::string& text) {
    testing_support::WriteBytes(path, Bytes(text.begin(), text.end()));
}

// A slide show file of `slides` slides after slide 0, each a clear screen shown for
// `viewing` packs.
std::string ShowText(int slides, const std::string& viewing) {
    // The header holds the slide count, slide 0 included, then the 40 fields each slide has,
    // matching the inner loop.
    std::string text = "[Slideshow]\r\n" + std::to_string(slides + 1) + "\r\n40\r\n";
    for (int n = 0; n <= slides; ++n) {
        for (int field = 0; field < 40; ++field) {
            // Field 24 holds the effect name (Clear Screen, swapped for Cut in cut.shw), field 26
            // the viewing time, and field 23 is left empty. Every other field is 0.
            text += field == 24 ? "Clear Screen" : field == 26 ? viewing : field == 23 ? "" : "0";
            text += "\r\n";
        }
    }
    return text;
}

// A track data file of one palette row at `pack`, both halves loaded.
std::string TrackData(std::int64_t pack) {
    // Sixteen colour values, each followed by a slash, with the row's pack after the last one.
    // Each k gives a different value.
    std::string row;
    for (int k = 0; k < 16; ++k) {
        row += std::to_string(0x0F0F0F + k * 0x100000) + "/";
    }
    // A count of one row, then the row and two trailing 0 lines, all with CRLF ends.
    return "[TrackData]\r\n1\r\n" + row + std::to_string(pack) + "\r\n0\r\n0\r\n";
}

// Hostile tracks: zips made with the zip command line, then given a crafted central
// directory where the case needs one.
std::string ZipFiles(const std::string& folder, const std::string& name,
                     const std::vector<std::string>& members) {
    // -q keeps zip quiet and -j stores members without their folders. So zeros/song.mp3 is stored
    // as song.mp3, the name the expected message uses.
    std::vector<std::string> args = {"-q", "-j", folder + name};
    for (const std::string& member : members) {
        args.push_back(folder + member);
    }
    // A failing zip run is reported, but the path is still returned.
    EXPECT_EQ(testing_support::Run("zip", args).exitCode, 0) << name;
    return folder + name;
}

// Sets the 32-bit field at `offset` of the first member's local header (offset 0) or
// central directory entry ("PK\1\2"), as `central` says.
void PatchFirstMember(const std::string& zip, bool central, std::size_t offset,
                      std::uint32_t value) {
    Bytes bytes = ReadBytes(zip);
    // In an archive that zip writes, the first member's local header starts at offset 0.
    std::size_t at = 0;
    if (central) {
        // The first central directory signature marks the first member's entry.
        const std::string signature = "PK\x01\x02";
        at = static_cast<std::size_t>(
            std::search(bytes.begin(), bytes.end(), signature.begin(), signature.end()) -
            bytes.begin());
        // If no signature is found, std::search returns end and at equals the size. The assertion
        // then stops this helper before any write out of range.
        ASSERT_LT(at, bytes.size()) << zip;
    }
    // Stored little-endian, as zip fields are. Offset 14 of the local header and offset 16 of the
    // central entry hold the CRC-32, and offset 24 of the central entry holds the uncompressed
    // size.
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    // The archive is overwritten in place with the patched bytes.
    testing_support::WriteBytes(zip, bytes);
}

class FileSafety : public ::testing::Test {
protected:
    // Every test starts from the same inputs: a .cdg, a WAV, a .bin, a sequence naming the .bin
    // and the .cdg, a show of slides 0 to 2 each viewed for 600, and track data with one row at
    // pack 10.
    void SetUp() override {
        Make("a.cdg", CdgOf(1, 3000));
        Make("a.wav", WavOf(2, 3000));
        Make("a.bin", BinOf(3, 3000));
        WriteText(dir.File("a.seq"), "[Sequence]\r\n" + dir.File("a.bin") +
                                         "\r\n0/0/1/0\r\n1\r\n300/1/" + dir.File("a.cdg") + "\r\n");
        WriteText(dir.File("a.shw"), ShowText(2, "600"));
        WriteText(dir.File("a.trk"), TrackData(10));
        // The user's earlier work, which no failure may touch.
        for (const char* name : {"old.bin", "old.cdg", "old.wav", "old.png", "track.bin"}) {
            // All five get the same bytes, so each can stand as earlier work for whichever writer
            // targets it.
            Make(name, BinOf(4, 400));
        }
    }
    void Make(const std::string& name, const Bytes& bytes) {
        testing_support::WriteBytes(dir.File(name), bytes);
    }
    testing_support::TempDir dir;
};

TEST_F(FileSafety, FailuresLeaveEveryFileAsItWas) {
    // FIFOs stand where files are expected. Opening one for reading blocks while no writer is
    // present, so a command that does not refuse it hangs, and the time check in the loop fails.
    ASSERT_EQ(::mkfifo(dir.File("pipe.bin").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(dir.File("pipe.seq").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(dir.File("pipe.shw").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(dir.File("pipe.trk").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(dir.File("pipe.mp3").c_str(), 0600), 0);
    // 27 bytes that claim 999999999 slides of 0 fields each.
    WriteText(dir.File("huge.shw"), "[Slideshow]\r\n999999999\r\n0\r\n");
    // 2147483647, the largest 32-bit int, as the viewing time of slide 1.
    WriteText(dir.File("long.shw"), ShowText(1, "2147483647"));
    // One entry 40000000 packs in. At 300 packs a second that is about 133333 s, some 37 hours.
    WriteText(dir.File("gap.seq"),
              "[Sequence]\r\n\r\n1/0/0/0\r\n1\r\n40000000/1/" + dir.File("a.cdg") + "\r\n");
    const std::string d = dir.Path().string() + "/";
    // For the rows on messages and on the other writers.
    ASSERT_EQ(::mkfifo(dir.File("pipe.wav").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(dir.File("pipe.cdg").c_str(), 0600), 0);
    // One file for each text format, each with the wrong section header.
    WriteText(dir.File("bad.seq"), "[Other]\r\n");
    WriteText(dir.File("bad.shw"), "[Other]\r\n");
    WriteText(dir.File("bad.trk"), "[Other]\r\n");
    // The target that palette load writes into.
    Make("pal.cdg", CdgOf(7, 2));

    // Hostile tracks, in a folder of their own: their sizes are not read back here.
    const std::string h = d + "hostile/";
    // FX will hold the effect file that cut.shw asks for, and zeros holds the source of zeros.zip.
    std::filesystem::create_directories(h + "FX");
    std::filesystem::create_directories(h + "zeros");
    // resize_file extends an empty file with zero bytes, so large inputs are made without writing
    // them out here.
    const auto sparse = [&](const std::string& name, std::uintmax_t size) {
        testing_support::WriteBytes(h + name, Bytes{});
        std::filesystem::resize_file(h + name, size);
    };
    // 2^30 bytes is 44739242 packs of 24, or 149130 s at 300 packs a second. That gives the
    // 41:25:30 in the expected message.
    sparse("long.cdg", std::uintmax_t{1} << 30);
    // Shares the base name of song.mp3, which the expected message reports as this track's sound.
    testing_support::WriteBytes(h + "song.cdg", CdgOf(7, 300));
    sparse("song.mp3", std::uintmax_t{1} << 30);
    testing_support::WriteBytes(h + "a.cdg", CdgOf(8, 300));
    testing_support::WriteBytes(h + "a.wav", WavOf(8, 300));
    // The central entry claims a 1 GiB uncompressed size for a.cdg, while the member's stored
    // bytes stay as zip wrote them.
    PatchFirstMember(ZipFiles(h, "long.zip", {"a.cdg"}), true, 24, 1u << 30);
    // The same wrong CRC goes into the local header and the central entry. Both records then
    // agree, and only the data disagrees with them.
    PatchFirstMember(ZipFiles(h, "crc.zip", {"a.cdg", "a.wav"}), false, 14, 0x12345678);
    PatchFirstMember(h + "crc.zip", true, 16, 0x12345678);
    // 0xFFFFFFFE is 4294967294, the size that the message quotes.
    PatchFirstMember(ZipFiles(h, "size.zip", {"a.cdg", "a.wav"}), true, 24, 0xFFFFFFFE);
    // 17 MB of zeros, deflated to a few kilobytes, that the archive says are 1 GiB.
    sparse("zeros/song.mp3", 17u << 20);
    PatchFirstMember(ZipFiles(h, "zeros.zip", {"zeros/song.mp3"}), true, 24, 1u << 30);
    // Only the archive is used from here on, so the source is removed.
    std::filesystem::remove(h + "zeros/song.mp3");
    // A .cdg of zero bytes.
    testing_support::WriteBytes(h + "empty.cdg", Bytes{});
    Bytes cutWav = testing_support::WavFileBytes(testing_support::AudioPattern(100000));
    cutWav.resize(44);  // the header promises 100000 bytes of audio; none follow
    testing_support::WriteBytes(h + "cut.wav", cutWav);
    WriteText(h + "negative.shw", ShowText(1, "-600"));
    std::string cutShow = ShowText(1, "600");
    // Every "Clear Screen", one per slide, becomes Cut, and the show then needs FX/Cut.gsf from
    // the --effects folder.
    for (std::size_t at = 0; (at = cutShow.find("Clear Screen", at)) != std::string::npos;) {
        cutShow.replace(at, std::strlen("Clear Screen"), "Cut");
    }
    WriteText(h + "cut.shw", cutShow);
    // Nine bytes, the count the expected message names.
    testing_support::WriteBytes(h + "FX/Cut.gsf", Bytes(9, 1));

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::uint64_t fileLimit;  // 0: none; else a full disk at that size
        int exitCode;
        std::string message;
    };
    // The lead-in and fixed-size numbers are usage errors and exit 2. Every other refusal exits 1.
    // A non-zero fileLimit runs gstool under a file size limit, so the write fails part way
    // through.
    const Case cases[] = {
        {"bin create, disk full",
         {"bin", "create", "--cdg", d + "a.cdg", "--wav", d + "a.wav", "-o", d + "old.bin"},
         200000,
         1,
         "File too large"},
        {"seq build, disk full",
         {"seq", "build", d + "a.seq", "-o", d + "old.bin"},
         200000,
         1,
         "File too large"},
        {"bin extract, disk full on the second file",
         {"bin", "extract", d + "a.bin", "--cdg", d + "old.cdg", "--wav", d + "old.wav"},
         200000,
         1,
         "File too large"},
        {"bin extract, one output cannot be made",
         {"bin", "extract", d + "a.bin", "--cdg", d + "new.cdg", "--wav", "/nonexistent/x.wav"},
         0,
         1,
         "No such file or directory"},
        {"show build, disk full",
         {"show", "build", d + "a.shw", "-o", d + "old.bin", "--wav", d + "a.wav"},
         200000,
         1,
         "File too large"},
        {"audio render, disk full",
         {"audio", "render", d + "a.wav", "-o", d + "old.wav"},
         200000,
         1,
         "File too large"},
        {"palette write, disk full",
         {"palette", "write", d + "a.trk", d + "track.bin"},
         100000,
         1,
         "File too large"},
        {"render, disk full",
         {"render", d + "a.cdg", "--pack", "10", "-o", d + "old.png"},
         100,
         1,
         "File too large"},
        {"a gap of 40000000 packs",
         {"seq", "build", d + "gap.seq", "-o", d + "old.cdg"},
         0,
         1,
         "24 hours"},
        {"a 27-byte show of a billion slides",
         {"show", "build", d + "huge.shw", "-o", d + "old.cdg"},
         0,
         1,
         "Not a Valid File"},
        {"a viewing time of 2147483647",
         {"show", "build", d + "long.shw", "-o", d + "old.cdg"},
         0,
         1,
         "24 hours"},
        {"a lead-in of 2147483647",
         {"show", "build", d + "a.shw", "-o", d + "old.cdg", "--leadin", "2147483647"},
         0,
         2,
         "24 hours"},
        {"a fixed size of 2147483647",
         {"show", "build", d + "a.shw", "-o", d + "old.cdg", "--size", "fixed", "--size-time",
          "2147483647"},
         0,
         2,
         "24 hours"},
        {"a FIFO track", {"analyse", d + "pipe.bin"}, 0, 1, "Not a Valid File"},
        {"a FIFO sequence",
         {"seq", "build", d + "pipe.seq", "-o", d + "old.bin"},
         0,
         1,
         "Not a regular file"},
        {"a FIFO show",
         {"show", "build", d + "pipe.shw", "-o", d + "old.bin"},
         0,
         1,
         "Not a regular file"},
        {"a FIFO track data file",
         {"palette", "write", d + "pipe.trk", d + "track.bin"},
         0,
         1,
         "Not a regular file"},
        {"a FIFO sound",
         {"audio", "render", d + "pipe.mp3", "-o", d + "old.wav"},
         0,
         1,
         "Not a regular file"},
        {"a FIFO as output",
         {"bin", "create", "--cdg", d + "a.cdg", "-o", d + "pipe.bin"},
         0,
         1,
         "Not a regular file"},
        // Hostile tracks: refused before their bytes are read, naming the file.
        {"a 1 GiB .cdg",
         {"info", h + "long.cdg"},
         0,
         1,
         h + "long.cdg: the track lasts 41:25:30, longer than 24 hours"},
        {"export of a 1 GiB .cdg",
         {"export", h + "long.cdg", "-o", d + "new.mp4"},
         0,
         1,
         h + "long.cdg: the track lasts 41:25:30"},
        {"a zip stating a 1 GiB .cdg",
         {"info", h + "long.zip"},
         0,
         1,
         h + "long.zip: a.cdg (1073741824 bytes, as the archive states) lasts 41:25:30"},
        {"a zipped 1 GiB .mp3 of zeros",
         {"info", h + "zeros.zip"},
         0,
         1,
         h + "zeros.zip: song.mp3 has no sound in its first 16 MB"},
        {"a sparse 1 GiB .mp3 beside a .cdg",
         {"info", h + "song.cdg"},
         0,
         1,
         h + "song.mp3: no sound in its first 16 MB"},
        {"a .cdg member with a bad CRC",
         {"info", h + "crc.zip"},
         0,
         1,
         h + "crc.zip: a.cdg is damaged (CRC error)"},
        {"a .cdg member stating 0xFFFFFFFE bytes",
         {"info", h + "size.zip"},
         0,
         1,
         h + "size.zip: a.cdg (4294967294 bytes, as the archive states)"},
        {"render of an empty .cdg",
         {"render", h + "empty.cdg", "-o", d + "old.png"},
         0,
         1,
         h + "empty.cdg: no graphics to render"},
        {"bin create from a WAV whose header promises data it lacks",
         {"bin", "create", "--wav", h + "cut.wav", "-o", d + "old.bin"},
         0,
         1,
         "holds no audio: " + h + "cut.wav"},
        {"a negative viewing time",
         {"show", "build", h + "negative.shw", "-o", d + "old.cdg"},
         0,
         1,
         h + "negative.shw: Slide 1's viewing time is negative"},
        {"an effect file of the wrong size",
         {"show", "build", h + "cut.shw", "-o", d + "old.cdg", "--effects", h + "FX"},
         0,
         1,
         h + "FX/Cut.gsf: not an effect file: it holds 9 bytes"},

        // Every writer under a file size limit, as `ulimit -f` leaves it (the signal at its
        // default): "File too large", exit 1.
        {"export, file limit",
         {"export", d + "a.cdg", "-o", d + "new.mp4"},
         100,
         1,
         "new.mp4: File too large"},
        {"analyse --trk, file limit",
         {"analyse", std::string(GS_DEMO_DIR) + "/demo.cdg", "--trk", d + "a.trk"},
         100,
         1,
         "a.trk: File too large"},
        {"palette load, file limit",
         {"palette", "load", d + "a.trk", "--row", "1", d + "pal.cdg"},
         100,
         1,
         "a.trk: File too large"},
        {"palette save, file limit",
         {"palette", "save", d + "a.trk", "--row", "1", "-o", d + "old.cdg"},
         10,
         1,
         "old.cdg: File too large"},
        {"cls save, file limit",
         {"cls", "save", "3", "-o", d + "old.cdg"},
         100,
         1,
         "old.cdg: File too large"},
        // Every refusal names the file it is about.
        {"a file of no track kind",
         {"render", d + "a.trk", "-o", d + "old.png"},
         0,
         1,
         "Invalid file format: " + d + "a.trk"},
        {"a sound of no known kind",
         {"audio", "render", d + "a.seq", "-o", d + "old.wav"},
         0,
         1,
         "Invalid file format: " + d + "a.seq"},
        {"a sequence file that is not one",
         {"seq", "build", d + "bad.seq", "-o", d + "old.bin"},
         0,
         1,
         "Not a Valid File:\n" + d + "bad.seq"},
        {"a slide show file that is not one",
         {"show", "build", d + "bad.shw", "-o", d + "old.bin"},
         0,
         1,
         "Not a Valid File:\n" + d + "bad.shw"},
        {"a track data file that is not one",
         {"palette", "write", d + "bad.trk", d + "track.bin"},
         0,
         1,
         "Not a Valid File:\n" + d + "bad.trk"},
        {"a FIFO as WAV",
         {"bin", "create", "--wav", d + "pipe.wav", "-o", d + "old.bin"},
         0,
         1,
         "WAV file does not exist\n" + d + "pipe.wav"},
        {"a FIFO as .cdg",
         {"bin", "create", "--cdg", d + "pipe.cdg", "-o", d + "old.bin"},
         0,
         1,
         "Not a Valid File:\n" + d + "pipe.cdg"},
        {"a FIFO as .bin",
         {"bin", "extract", d + "pipe.bin", "--cdg", d + "old.cdg"},
         0,
         1,
         "Not a Valid File:\n" + d + "pipe.bin"},
    };
    // The snapshot reads only regular files, so the FIFOs are never opened here and hostile/, a
    // folder, is skipped.
    for (const Case& c : cases) {
        const auto names = FolderNames(dir.Path());
        std::map<std::string, Bytes> before;
        for (const std::string& name : names) {
            if (std::filesystem::is_regular_file(d + name)) {
                before[name] = ReadBytes(d + name);
            }
        }
        // Each run must end within 3 s, scaled for sanitizer builds. So no refusal may hang on a
        // FIFO or read a 1 GiB input in full.
        QElapsedTimer clock;
        clock.start();
        const ProcessResult result =
            c.fileLimit == 0 ? testing_support::Gstool(c.args)
                             : testing_support::RunWithFileLimit(GSTOOL_PATH, c.args, c.fileLimit);
        EXPECT_LT(clock.elapsed(), 3000 * testing_support::SlowerUnderSanitizers) << c.name;
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << "\n" << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << "\n" << result.err;
        // The same names afterwards means no new output and no leftover temporary file.
        EXPECT_EQ(FolderNames(dir.Path()), names) << c.name;
        for (const auto& [name, bytes] : before) {
            // Every file that existed before holds exactly its old bytes.
            EXPECT_EQ(ReadBytes(d + name), bytes) << c.name << ": " << name;
        }
    }
}

// A row starting far past the track's end is warned about on stderr, yet the write still exits 0,
// and the file is not grown to reach the row.
TEST_F(FileSafety, PaletteRowsPastTheEndAreNamedAndTheTrackKeepsItsLength) {
    // A palette row far past the end of a 400-pack track.
    WriteText(dir.File("far.trk"), TrackData(5000000));

    // The size before the write, to compare with afterwards.
    const auto size = std::filesystem::file_size(dir.File("track.bin"));
    const ProcessResult result =
        testing_support::Gstool({"palette", "write", dir.File("far.trk"), dir.File("track.bin")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("Palette row 1 starts past the end"), std::string::npos)
        << result.err;
    EXPECT_EQ(std::filesystem::file_size(dir.File("track.bin")), size);
}

// bin create is killed at random moments, and old.bin must then hold either its old bytes or the
// complete new ones, never a partial file.
TEST_F(FileSafety, AKilledWriterLeavesTheOldFileOrTheNewOne) {
    // Large inputs, so that writing lasts long enough to be interrupted.
    Make("big.cdg", CdgOf(5, 60000));
    Make("big.wav", WavOf(6, 60000));
    const std::vector<std::string> args = {
        "bin", "create",           "--cdg", dir.File("big.cdg"), "--wav", dir.File("big.wav"),
        "-o",  dir.File("old.bin")};
    const Bytes oldBytes = ReadBytes(dir.File("old.bin"));
    QElapsedTimer clock;
    clock.start();
    // An uninterrupted run first gives both the new bytes and how long a full run takes.
    ASSERT_EQ(testing_support::Gstool(args).exitCode, 0);
    // At least 20 ms, so the range of random delays is never just 0.
    const auto fullRun = std::max<qint64>(clock.elapsed(), 20);
    const Bytes newBytes = ReadBytes(dir.File("old.bin"));

    // A fixed seed gives the same 30 delays on every run.
    std::mt19937 random(20261212);
    int killedMidway = 0;
    for (int run = 0; run < 30; ++run) {
        // The old content is restored before each attempt, so each kill is judged alone.
        testing_support::WriteBytes(dir.File("old.bin"), oldBytes);
        QProcess process;
        QStringList arguments;
        for (const std::string& arg : args) {
            arguments << QString::fromStdString(arg);
        }
        process.start(GSTOOL_PATH, arguments);
        ASSERT_TRUE(process.waitForStarted());
        // Waits anywhere from 0 up to a full run's length, then kills with SIGKILL, which is what
        // QProcess::kill sends on Unix.
        QThread::msleep(std::uniform_int_distribution<qint64>(0, fullRun)(random));
        process.kill();
        process.waitForFinished();
        const Bytes now = ReadBytes(dir.File("old.bin"));
        EXPECT_TRUE(now == oldBytes || now == newBytes) << "run " << run << ": " << now.size();
        // Counts the runs where the old bytes survived, including kills that came before writing
        // began.
        killedMidway += now == oldBytes ? 1 : 0;
    }
    EXPECT_GT(killedMidway, 0) << "no kill landed while the file was written";
}

// ---- Kills at the rename, and what the next run makes of them ----

// Runs gstool with a kill delivered as it enters its `when`-th rename: the moment when a
// complete temporary file sits beside its target under a name.
ProcessResult KilledAtRename(const std::vector<std::string>& args, int when) {
    // strace -f follows the processes gstool starts, -o /dev/null discards the trace, and the
    // inject filter sends SIGKILL on the `when`-th rename call.
    std::vector<std::string> all = {"-f",
                                    "-o",
                                    "/dev/null",
                                    "-e",
                                    "inject=rename:signal=SIGKILL:when=" + std::to_string(when),
                                    GSTOOL_PATH};
    all.insert(all.end(), args.begin(), args.end());
    // The exit status is strace's, which the callers only require to be non-zero.
    return testing_support::Run("strace", all);
}

TEST_F(FileSafety, AKillAtTheRenameIsTidiedByTheNextRunOfAnyWriter) {
    // Without strace no kill can be placed at the rename, so the test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty()) {
        GTEST_SKIP() << "strace is not installed";
    }
    const std::string d = dir.Path().string() + "/";
    // What complete runs write, to compare with.
    ASSERT_EQ(testing_support::Gstool(
                  {"bin", "extract", d + "a.bin", "--cdg", d + "x.cdg", "--wav", d + "x.wav"})
                  .exitCode,
              0);
    ASSERT_EQ(testing_support::Gstool({"seq", "build", d + "a.seq", "-o", d + "x.bin"}).exitCode,
              0);
    const std::map<std::string, Bytes> complete = {{"cdg", ReadBytes(d + "x.cdg")},
                                                   {"wav", ReadBytes(d + "x.wav")},
                                                   {"seq", ReadBytes(d + "x.bin")}};
    // One extract command shared by two cases, writing both old.cdg and old.wav.
    const std::vector<std::string> extract = {"bin",         "extract", d + "a.bin",  "--cdg",
                                              d + "old.cdg", "--wav",   d + "old.wav"};
    // The bytes that setup gave old.cdg, reused as the starting content of all three old files.
    const Bytes oldBytes = ReadBytes(d + "old.cdg");

    struct Case {
        const char* name;
        std::vector<std::string> killed;
        int when;
        std::vector<std::string> next;
        std::map<std::string, std::string> expected;  // file -> what a complete run wrote
    };
    // Each map gives the complete output a file must end with. In the first case that is the next
    // run's own output. In the other two, the file the next run did not write must also end
    // complete, so the killed run's finished temporary is put in place rather than dropped.
    const Case cases[] = {
        {"bin create killed, then seq build of the same file",
         {"bin", "create", "--cdg", d + "a.cdg", "-o", d + "old.bin"},
         1,
         {"seq", "build", d + "a.seq", "-o", d + "old.bin"},
         {{"old.bin", "seq"}}},
        {"bin extract killed between its renames, then only the .cdg written",
         extract,
         2,
         {"bin", "extract", d + "a.bin", "--cdg", d + "old.cdg"},
         {{"old.cdg", "cdg"}, {"old.wav", "wav"}}},
        {"bin extract killed before its first rename, then only the .wav written",
         extract,
         1,
         {"bin", "extract", d + "a.bin", "--wav", d + "old.wav"},
         {{"old.cdg", "cdg"}, {"old.wav", "wav"}}},
    };
    for (const Case& c : cases) {
        // Every case starts from the same old content.
        for (const char* name : {"old.bin", "old.cdg", "old.wav"}) {
            Make(name, oldBytes);
        }
        const auto names = FolderNames(dir.Path());
        // The kill makes the run fail.
        EXPECT_NE(KilledAtRename(c.killed, c.when).exitCode, 0) << c.name;
        // The kill must leave a temporary file beside the targets, or the case has nothing to
        // tidy.
        EXPECT_NE(FolderNames(dir.Path()), names) << c.name << ": the kill left nothing to tidy";
        // The exit code is not checked here; what counts is what this run leaves behind.
        testing_support::Gstool(c.next);
        // The next run must remove or rename every leftover, so the folder holds the original
        // names again.
        EXPECT_EQ(FolderNames(dir.Path()), names) << c.name;
        for (const auto& [file, kind] : c.expected) {
            EXPECT_EQ(ReadBytes(d + file), complete.at(kind)) << c.name << ": " << file;
        }
    }
}

}  // namespace
