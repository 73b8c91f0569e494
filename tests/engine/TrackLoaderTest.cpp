// Loading tracks of every kind into the pack list and the media list, against a scripted
// audio component.

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "player/engine/TrackLoader.h"
#include "player/engine/TrackPaths.h"
#include "tests/support/FakeAudioPlayer.h"
#include "tests/support/Packs.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Bytes;

// Everything a sound image reads out.
Bytes ImageBytes(const audio::SoundImage& image) {
    Bytes bytes(static_cast<std::size_t>(image.Size()));
    bytes.resize(image.ReadAt(0, bytes));
    return bytes;
}

// n packs whose first data byte tells the file they came from.
Bytes PacksMarked(int count, int mark) {
    Bytes bytes;
    for (int i = 0; i < count; ++i) {
        const cdg::Pack pack = testing_support::GraphicsPack(2, {mark});
        bytes.insert(bytes.end(), pack.begin(), pack.end());
    }
    return bytes;
}

class Loader : public ::testing::Test {
protected:
    std::string Make(const std::string& name, const Bytes& bytes = Bytes(24)) {
        testing_support::WriteBytes(dir.File(name), bytes);
        return dir.File(name);
    }
    std::string Load(const std::string& path) {
        media.Clear();
        return loader.AddMedia(path);
    }
    // Zips the named files of the folder, in this order, with the zip command line.
    std::string Zip(const std::string& name, const std::vector<std::string>& members) {
        std::vector<std::string> args = {"-q", "-0", "-j", dir.File(name)};
        for (const std::string& member : members) {
            args.push_back(dir.File(member));
        }
        EXPECT_EQ(testing_support::Run("zip", args).exitCode, 0);
        return dir.File(name);
    }

    testing_support::TempDir dir;
    testing_support::FakeAudioPlayer player;
    engine::TrackMedia media;
    engine::TrackLoader loader{player, media};
};

TEST_F(Loader, CompanionAudioFollowsTheExtensionListAndIgnoresCase) {
    const std::string cdg = Make("song.cdg", PacksMarked(3000, 1));
    player.fileDurations[Make("song.wav")] = 10000;
    player.fileDurations[Make("song.mp3")] = 10000;
    ASSERT_EQ(Load(cdg), "");
    ASSERT_EQ(media.segments.size(), 1u);
    EXPECT_EQ(media.segments[0].path, dir.File("song.mp3"));  // mp3 comes before wav

    // An audio file named in capitals finds its graphics; so does a .CDG beside a .mp3.
    const std::string loud = Make("LOUD.MP3");
    player.fileDurations[loud] = 10000;
    Make("loud.CDG", PacksMarked(3000, 2));
    ASSERT_EQ(Load(loud), "");
    EXPECT_EQ(media.PackCount(), 3000);
    EXPECT_EQ(media.packs.At(0)[4], 2);
    EXPECT_EQ(media.segments[0].kind, engine::FileSegment);
    EXPECT_EQ(loader.Notice(), "");
}

TEST_F(Loader, BalancesGraphicsAndAudio) {
    struct Case {
        int audioMs;
        std::int64_t packs;
        std::vector<int> segmentLengths;
        int totalMs;
    };
    const Case cases[] = {
        {12000, 3600, {12000}, 12000},      // 600 empty packs added
        {8000, 3000, {8000, 2000}, 10000},  // a silent segment of 2 s added
        {10000, 3000, {10000}, 10000},
        {0, 3000, {10000}, 10000},  // unusable audio: the graphics play against silence
    };
    const std::string cdg = Make("track.cdg", PacksMarked(3000, 7));
    for (const Case& c : cases) {
        const std::string audio = Make("track.ogg");
        player.fileDurations[audio] = c.audioMs;
        ASSERT_EQ(Load(cdg), "");
        EXPECT_EQ(media.PackCount(), c.packs) << c.audioMs;
        ASSERT_EQ(media.segments.size(), c.segmentLengths.size()) << c.audioMs;
        int start = 0;
        for (std::size_t k = 0; k < media.segments.size(); ++k) {
            EXPECT_EQ(media.segments[k].lengthMs, c.segmentLengths[k]) << c.audioMs;
            EXPECT_EQ(media.segments[k].startMs, start) << c.audioMs;
            start += media.segments[k].lengthMs;
        }
        EXPECT_EQ(media.totalMs, c.totalMs) << c.audioMs;
        EXPECT_EQ(media.packs.At(c.packs - 1), c.packs > 3000 ? cdg::EmptyPack : media.packs.At(0));
        // Audio the player cannot measure is said once, in the status panel.
        EXPECT_EQ(loader.Notice(),
                  c.audioMs > 0 ? "" : "Cannot play track.ogg: the track plays in silence");
    }
    // The silence is a WAV image of 2 s of zeros.
    player.fileDurations[dir.File("track.ogg")] = 8000;
    Load(cdg);
    const Bytes silence = ImageBytes(*media.segments[1].data);
    EXPECT_EQ(silence.size(), 46u + 352800u);
    EXPECT_EQ(std::memcmp(silence.data(), "RIFF", 4), 0);
    EXPECT_TRUE(std::all_of(silence.begin() + 46, silence.end(), [](auto b) { return b == 0; }));

    std::filesystem::remove(dir.File("track.ogg"));
    ASSERT_EQ(Load(cdg), "");
    EXPECT_EQ(loader.Notice(), "No audio file beside this track: it plays in silence");
}

// Silence is made as it plays and a .cdg is read as it plays: what a loaded track holds in
// memory does not grow with its length.
TEST_F(Loader, ALongSilentTrackTakesNoMoreMemoryThanAShortOne) {
    const auto heldAfterLoading = [&](std::int64_t packs) {
        const std::string cdg = Make("silent" + std::to_string(packs) + ".cdg", Bytes{});
        std::filesystem::resize_file(cdg, static_cast<std::uintmax_t>(packs) * 24);
        media.Clear();
        const std::size_t before = mallinfo2().uordblks;
        EXPECT_EQ(loader.AddMedia(cdg), "");
        EXPECT_EQ(media.PackCount(), packs);
        EXPECT_EQ(media.packs.At(packs - 1), cdg::EmptyPack);
        return static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
    };
    const double shortTrack = heldAfterLoading(10000);
    const double longTrack = heldAfterLoading(1000000);  // 55 minutes
    EXPECT_LT(std::abs(longTrack - shortTrack), 4096) << shortTrack << " " << longTrack;
    // 3333333 ms of silence, 176.4 bytes a millisecond.
    EXPECT_EQ(media.segments.at(0).data->Size(), 46 + 587999941ull);
}

TEST_F(Loader, BinTracksSplitIntoAudioAndPacks) {
    Bytes bin;
    for (int s = 0; s < 75; ++s) {
        bin.insert(bin.end(), 2352, static_cast<std::uint8_t>(s));
        const Bytes packs = PacksMarked(4, s + 1);
        bin.insert(bin.end(), packs.begin(), packs.end());
    }
    ASSERT_EQ(Load(Make("one.bin", bin)), "");
    EXPECT_EQ(media.PackCount(), 300);
    ASSERT_EQ(media.segments.size(), 1u);
    EXPECT_EQ(media.segments[0].kind, engine::DataSegment);
    EXPECT_EQ(media.segments[0].lengthMs, 1000);
    const Bytes image = ImageBytes(*media.segments[0].data);
    ASSERT_EQ(image.size(), 46u + 176400u);
    const Bytes header(image.begin(), image.begin() + 46);
    const Bytes expected = {'R',  'I',  'F', 'F', 0x36, 0xB1, 0x02, 0,    'W',  'A', 'V', 'E',
                            'f',  'm',  't', ' ', 18,   0,    0,    0,    1,    0,   2,   0,
                            0x44, 0xAC, 0,   0,   0x10, 0xB1, 0x02, 0,    4,    0,   16,  0,
                            0,    0,    'd', 'a', 't',  'a',  0x10, 0xB1, 0x02, 0};
    EXPECT_EQ(header, expected);
    EXPECT_EQ(image[46 + 2352 * 74], 74);
    EXPECT_EQ(image[46 + 2352 * 75 - 1], 74);
    EXPECT_EQ(media.packs.At(4 * 74 + 3)[4], 75);
    // Read in pieces, as the decoder reads it, the image is the same.
    Bytes pieces(image.size());
    for (std::size_t at = 0; at < pieces.size(); at += 1000) {
        const std::size_t count = std::min<std::size_t>(1000, pieces.size() - at);
        EXPECT_EQ(media.segments[0].data->ReadAt(at, std::span(pieces).subspan(at, count)), count);
    }
    EXPECT_EQ(pieces, image);

    // A truncated .bin: whole sectors only; the rest stays silent and empty.
    bin.resize(2 * 2448 + 1000);
    ASSERT_EQ(Load(Make("cut.bin", bin)), "");
    EXPECT_EQ(media.PackCount(), 10);  // round(4 x 2.41)
    EXPECT_EQ(media.packs.At(7)[4], 2);
    EXPECT_EQ(media.packs.At(8), cdg::EmptyPack);
    const Bytes cut = ImageBytes(*media.segments[0].data);
    EXPECT_EQ(cut.size(), 46u + 5665u);  // round(2.408 x 2352)
    EXPECT_EQ(cut[46 + 2352 + 5], 1);
    EXPECT_TRUE(std::all_of(cut.begin() + 46 + 2 * 2352, cut.end(), [](auto b) { return b == 0; }));
}

TEST_F(Loader, ArchivesGiveTheirFirstCdgAndFirstAudio) {
    Make("first.cdg", PacksMarked(300, 1));
    Make("second.cdg", PacksMarked(600, 2));
    Make("tune.ogg", Bytes(5000, 1));
    Make("other.mp3", Bytes(7000, 1));
    player.memoryDuration = [](const audio::SoundBytes& bytes) {
        return static_cast<int>(bytes->Size()) / 5;
    };
    const std::string zip = Zip("pack.zip", {"tune.ogg", "first.cdg", "other.mp3", "second.cdg"});
    ASSERT_EQ(Load(zip), "");
    EXPECT_EQ(media.packs.At(0)[4], 1);
    EXPECT_EQ(media.PackCount(), 300);
    ASSERT_EQ(media.segments.size(), 1u);
    EXPECT_EQ(media.segments[0].kind, engine::DataSegment);
    EXPECT_EQ(media.segments[0].data->Size(), 5000u);
    EXPECT_EQ(media.segments[0].data->Name(), "tune.ogg");
    EXPECT_EQ(media.segments[0].lengthMs, 1000);
    // Measured on its own: the sound that plays meanwhile is neither replaced nor slowed.
    EXPECT_EQ(player.calls, std::vector<std::string>{"MemoryDuration 5000"});

    // An archive with graphics but no playable sound says so.
    player.memoryDuration = [](const audio::SoundBytes&) { return 0; };
    ASSERT_EQ(Load(zip), "");
    EXPECT_EQ(loader.Notice(), "Cannot play tune.ogg: the track plays in silence");
}

TEST_F(Loader, DamagedAndOversizedMembersAreLeftOut) {
    Make("a.cdg", PacksMarked(300, 1));
    Make("b.cdg", PacksMarked(300, 2));
    Bytes zip = testing_support::ReadBytes(Zip("bad.zip", {"a.cdg", "b.cdg"}));
    // Damage the first member's stored data: its checksum no longer matches.
    const std::size_t firstData = 30 + std::strlen("a.cdg");
    zip[firstData + 100] ^= 0xFF;
    testing_support::WriteBytes(dir.File("bad.zip"), zip);
    // The first .cdg counts as taken, and failed: nothing is left to play.
    EXPECT_EQ(Load(dir.File("bad.zip")), "Invalid file format: " + dir.File("bad.zip"));

    // The central directory says the first member is 3 GiB.
    Bytes big = testing_support::ReadBytes(Zip("big.zip", {"a.cdg", "b.cdg"}));
    const std::size_t directory = [&] {
        for (std::size_t i = 0; i + 4 <= big.size(); ++i) {
            if (big[i] == 'P' && big[i + 1] == 'K' && big[i + 2] == 1 && big[i + 3] == 2) {
                return i;
            }
        }
        return std::size_t{0};
    }();
    ASSERT_GT(directory, 0u);
    big[directory + 24] = 0;
    big[directory + 25] = 0;
    big[directory + 26] = 0;
    big[directory + 27] = 0xC0;
    testing_support::WriteBytes(dir.File("big.zip"), big);
    EXPECT_EQ(Load(dir.File("big.zip")), "Invalid file format: " + dir.File("big.zip"));
}

// Only regular files are read: a FIFO, a folder or a file this user may not read is refused
// at once with the reason, never waited on.
TEST_F(Loader, RefusesWhatItCannotOpen) {
    const std::string fifo = dir.File("pipe.cdg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const char* name : {"pipe.mp3", "pipe.bin", "pipe.zip"}) {
        std::filesystem::create_symlink(fifo, dir.File(name));
    }
    const std::string locked = Make("locked.bin", Bytes(2448, 1));
    ::chmod(locked.c_str(), 0);
    const bool root = ::geteuid() == 0;  // reads any file
    std::filesystem::create_directory(dir.File("folder.cdg"));
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {dir.File("gone.cdg"), "File not found: " + dir.File("gone.cdg")},
        {dir.File("folder.cdg"), "File not found: " + dir.File("folder.cdg")},
        {Make("notes.txt"), "Invalid file format: " + dir.File("notes.txt")},
        {fifo, fifo + ": Not a regular file"},
        {dir.File("pipe.mp3"), dir.File("pipe.mp3") + ": Not a regular file"},
        {dir.File("pipe.bin"), dir.File("pipe.bin") + ": Not a regular file"},
        {dir.File("pipe.zip"), dir.File("pipe.zip") + ": Not a regular file"},
        {locked, root ? "" : locked + ": Permission denied"},
        {Make("text.zip", Bytes(100, 7)), dir.File("text.zip") + ": Not a zip archive"},
        {Make("empty.cdg", Bytes(20)),
         "Invalid file format: " + dir.File("empty.cdg")},  // nothing to play in it
        {"", ""},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Load(c.path), c.message);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.path;
        if (!c.message.empty()) {
            EXPECT_EQ(media.PackCount(), 0) << c.path;
            EXPECT_TRUE(media.segments.empty()) << c.path;
        }
    }

    // A FIFO beside a .cdg is no companion: the graphics play in silence at once.
    const std::string song = Make("pipe2.cdg", PacksMarked(300, 1));
    std::filesystem::create_symlink(fifo, dir.File("pipe2.mp3"));
    player.fileDurations[dir.File("pipe2.mp3")] = 5000;
    ASSERT_EQ(Load(song), "");
    EXPECT_EQ(media.totalMs, 1000);
    EXPECT_EQ(loader.Notice(), "No audio file beside this track: it plays in silence");
}

TEST(TrackPaths, QuotesAndSpacesAreDropped) {
    EXPECT_EQ(engine::NormaliseTrackPath("  \"/music/My Song.cdg\"  "), "/music/My Song.cdg");
    EXPECT_EQ(engine::NormaliseTrackPath("/music/My Song.cdg"), "/music/My Song.cdg");
    EXPECT_EQ(engine::NormaliseTrackPath("\" \""), "");
    EXPECT_TRUE(engine::IsAudioFile("x.FLAC"));
    EXPECT_TRUE(engine::IsKaraokeFile("x.Zip"));
    EXPECT_FALSE(engine::IsAudioFile("x.m4a"));
    EXPECT_FALSE(engine::IsKaraokeFile("x.cdgx"));
}

}  // namespace
