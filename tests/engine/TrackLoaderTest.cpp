// Loading tracks of every kind into the pack list and the media list, against a scripted
// audio component.

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "platform/audio/SoundDecoder.h"
#include "player/engine/TrackImages.h"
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

// A .cdg too short to hold one pack is a track without graphics: with its audio it plays
// with a blank screen, without audio it opens empty.
TEST_F(Loader, ACdgShorterThanAPackOpens) {
    struct Case {
        int audioMs;  // 0: no audio file beside it
        std::int64_t packs;
        std::size_t segments;
        std::string notice;
    };
    const Case cases[] = {
        {5000, 1500, 1, "short.cdg holds no graphics: the screen stays blank"},
        {0, 0, 0, "This track holds no graphics and no audio"},
    };
    for (const Case& c : cases) {
        const std::string cdg = Make("short.cdg", Bytes(20, 9));
        std::filesystem::remove(dir.File("short.mp3"));
        if (c.audioMs > 0) {
            player.fileDurations[Make("short.mp3")] = c.audioMs;
        }
        ASSERT_EQ(Load(cdg), "") << c.audioMs;
        EXPECT_EQ(media.PackCount(), c.packs) << c.audioMs;
        EXPECT_EQ(media.segments.size(), c.segments) << c.audioMs;
        EXPECT_EQ(media.totalMs, c.audioMs);
        EXPECT_EQ(loader.Notice(), c.notice);
    }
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

// A WAV header counts in 32 bits, 6 h 45 min of CD audio. Longer silence says "to the end"
// instead, and the decoder measures it from its size at once and plays it to its last frame,
// where a count cut to 32 bits would end it hours early.
TEST(SilenceImage, LongerThanAWavHeaderCountsPlaysToItsEnd) {
    for (const int hours : {1, 7, 23}) {
        const std::uint64_t audioBytes = std::uint64_t{176400} * 3600 * hours;
        const auto image = std::make_shared<const engine::SilenceImage>(audioBytes);
        Bytes header(46);
        image->ReadAt(0, header);
        EXPECT_EQ(header[45], hours > 6 ? 0xFF : (audioBytes >> 24) & 0xFF) << hours;
        const auto decoder = audio::SoundDecoder::OpenMemory(image, 44100);
        ASSERT_TRUE(decoder) << hours;
        const auto start = std::chrono::steady_clock::now();
        const std::int64_t frames = decoder->MeasureFrames();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        // Found from the size and the bit rate, the header's 46 bytes count as 11.5 frames.
        EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(audioBytes / 4), 12) << hours;
        decoder->Seek(static_cast<std::int64_t>(audioBytes / 4) - 100);
        std::vector<float> left(1000), right(1000);
        EXPECT_EQ(decoder->Read(left.data(), right.data(), left.size()), 100u) << hours;
    }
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

    // Named .cdg, as software that opens only .cdg names wants it, it is still this .bin;
    // a .cdg of as many bytes is still packs.
    const struct {
        std::string name;
        Bytes bytes;
        std::int64_t packs;
        int ms;
    } renamed[] = {{"renamed.cdg", bin, 300, 1000},
                   {"packs.cdg", PacksMarked(102 * 75, 1), 7650, 25500}};
    for (const auto& c : renamed) {
        ASSERT_EQ(Load(Make(c.name, c.bytes)), "") << c.name;
        EXPECT_EQ(media.PackCount(), c.packs) << c.name;
        EXPECT_EQ(media.totalMs, c.ms) << c.name;
    }
    ASSERT_EQ(Load(dir.File("renamed.cdg")), "");
    EXPECT_EQ(ImageBytes(*media.segments[0].data), image);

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

// A member the loader takes that is damaged refuses the whole archive, naming both: it is
// not left out for the track to play without it.
TEST_F(Loader, DamagedAndOversizedMembersAreRefusedByName) {
    Make("a.cdg", PacksMarked(300, 1));
    Make("b.cdg", PacksMarked(300, 2));
    Bytes zip = testing_support::ReadBytes(Zip("bad.zip", {"a.cdg", "b.cdg"}));
    // Damage the first member's stored data: its checksum no longer matches.
    const std::size_t firstData = 30 + std::strlen("a.cdg");
    zip[firstData + 100] ^= 0xFF;
    testing_support::WriteBytes(dir.File("bad.zip"), zip);
    EXPECT_EQ(Load(dir.File("bad.zip")), dir.File("bad.zip") + ": a.cdg is damaged (CRC error)");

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
    EXPECT_EQ(Load(dir.File("big.zip")), dir.File("big.zip") +
                                             ": a.cdg (3221225472 bytes, as the archive states) "
                                             "lasts 124:16:32, longer than 24 hours");
}

// Nothing longer than a day is taken, and a length is known before the bytes behind it are
// read: a .cdg or .bin by its size, a sound as the component measures it. A large sound file
// that yields nothing to play is refused too, not played as silence.
TEST_F(Loader, TracksPastADayAreRefusedWithTheirLength) {
    const auto sparse = [&](const std::string& name, std::uintmax_t bytes) {
        const std::string path = Make(name, Bytes{});
        std::filesystem::resize_file(path, bytes);
        return path;
    };
    const std::int64_t day = 24LL * 60 * 60 * 300;
    struct Case {
        std::string path;
        std::string message;  // "" when it loads
    };
    player.fileDurations[Make("long.ogg")] = audio::MaxSoundMs + 1;
    player.fileDurations[Make("day.ogg")] = audio::MaxSoundMs;
    const Case cases[] = {
        {sparse("day.cdg", day * 24), ""},
        {sparse("over.cdg", (day + 1) * 24), "the track lasts 24:00:00, longer than 24 hours"},
        {sparse("over.bin", (day / 4 + 1) * 2448),
         "the track lasts 24:00:00, longer than 24 hours"},
        {dir.File("day.ogg"), ""},
        {dir.File("long.ogg"), "the sound lasts longer than 24 hours"},
        {sparse("silent.mp3", audio::MaxBytesWithoutSound + 1), "no sound in its first 16 MB"},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Load(c.path), c.message.empty() ? "" : c.path + ": " + c.message);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.path;
    }
    // A sound beside graphics refuses the track as well: the graphics do not play on alone.
    Make("long.cdg", PacksMarked(300, 1));
    EXPECT_EQ(Load(dir.File("long.cdg")),
              dir.File("long.ogg") + ": the sound lasts longer than 24 hours");
    // A small file that is no sound still plays the graphics in silence, and says so.
    Make("tiny.cdg", PacksMarked(300, 1));
    Make("tiny.mp3", Bytes(1000, 0));
    EXPECT_EQ(Load(dir.File("tiny.cdg")), "");
    EXPECT_EQ(loader.Notice(), "Cannot play tiny.mp3: the track plays in silence");
}

// A track that plays with its graphics missing says so, as one that plays in silence does.
TEST_F(Loader, MissingGraphicsAreNamed) {
    const std::string tune = Make("tune.ogg");
    player.fileDurations[tune] = 10000;
    const std::string empty = Make("empty.ogg");
    player.fileDurations[empty] = 10000;
    Make("empty.cdg", Bytes(20));
    const std::string locked = Make("locked.ogg");
    player.fileDurations[locked] = 10000;
    Make("locked.cdg", PacksMarked(300, 1));
    ::chmod(dir.File("locked.cdg").c_str(), 0);
    const bool root = ::geteuid() == 0;  // reads any file
    Make("song.ogg", Bytes(5000, 1));
    player.memoryDuration = [](const audio::SoundBytes&) { return 1000; };
    struct Case {
        std::string path;
        std::string notice;
    };
    const Case cases[] = {
        {tune, "No graphics beside this track: the screen stays blank"},
        {empty, "empty.cdg holds no graphics: the screen stays blank"},
        {dir.File("empty.cdg"), "empty.cdg holds no graphics: the screen stays blank"},
        {locked, root ? "" : "Cannot read locked.cdg (Permission denied): the screen stays blank"},
        {Zip("sound.zip", {"song.ogg"}), "No graphics in this archive: the screen stays blank"},
        {Zip("both.zip", {"song.ogg", "empty.cdg"}),
         "empty.cdg holds no graphics: the screen stays blank"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.path), "") << c.path;
        EXPECT_EQ(loader.Notice(), c.notice) << c.path;
        EXPECT_GT(media.totalMs, 0) << c.path;
    }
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
