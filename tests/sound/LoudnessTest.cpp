// Loudness: the levelling gain, measures of every kind of track against the known loudness
// of a tone, the library's table (kept, dropped when the file changes, upgraded in place),
// the background queue, and `gstool library loudness` over a scanned library.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "host/sound/Loudness.h"
#include "host/sound/LoudnessQueue.h"
#include "host/sound/LoudnessStore.h"
#include "library/Schema.h"
#include "platform/audio/AudioPlayer.h"
#include "tests/sound/SoundFixtures.h"

namespace {

using namespace hostsound;
using testing_support::Stretch;
using testing_support::TempDir;

// Every expected gain fits the smaller of two amounts: a target of -18 LUFS minus the loudness,
// and a -1 dBTP ceiling minus the peak. For example, -24 LUFS with a -3 dBTP peak gives min(6, 2)
// = 2. At -90 LUFS the 72 dB wanted is cut to audio::MaxGainDb.
TEST(LevellingGain, TowardsTheTargetUnderTheCeiling) {
    struct Case {
        std::optional<double> lufs;
        double peak;
        double gain;
    };
    const Case cases[] = {
        {-24, -10, 6},                 // quiet, room to rise
        {-24, -3, 2},                  // quiet, but its peaks stop it at the ceiling
        {-12, -2, -6},                 // loud: turned down
        {-18, 0, -1},                  // at the target but peaking over the ceiling
        {std::nullopt, -200, 0},       // silence gets no gain
        {-90, -80, audio::MaxGainDb},  // far too quiet: as far as the component goes
    };
    for (const Case& c : cases) {
        Loudness measured;
        measured.lufs = c.lufs;
        measured.truePeakDbtp = c.peak;
        // Silence has no LUFS value, so the failure message shows 0 for it.
        EXPECT_NEAR(LevellingGainDb(measured), c.gain, 1e-9) << c.lufs.value_or(0);
    }
    Loudness loud;
    loud.lufs = -10;
    loud.truePeakDbtp = -5;
    // With target -23 and ceiling -1: -23 - (-10) = -13 is well under the 4 dB of headroom, so
    // -13.
    EXPECT_NEAR(LevellingGainDb(loud, -23, -1), -13, 1e-9);
}

// A 1 kHz tone at -20 dBFS in both channels reads -20 LUFS (-23 in one channel) with a true peak
// of -20 dBTP, whatever kind of track carries it.
TEST(MeasureLoudness, EveryKindOfTrackAsItPlays) {
    TempDir dir;
    // One 20 s stretch of 1 kHz at a -20 dBFS peak.
    const std::vector<Stretch> tone = {{20, -20}};
    testing_support::WriteToneWav(dir.File("plain.wav"), tone);
    testing_support::WriteToneWav(dir.File("pair.wav"), tone);
    // 24 * 300 bytes are 300 CD+G packs of 24 bytes each, all zero. No graphics are drawn, and the
    // sound comes from pair.wav beside it.
    testing_support::WriteBytes(dir.File("pair.cdg"), testing_support::Bytes(24 * 300, 0));
    std::filesystem::create_directory(dir.File("z"));
    testing_support::WriteToneWav(dir.File("z/song.wav"), tone);
    testing_support::WriteBytes(dir.File("z/song.cdg"), testing_support::Bytes(24 * 300, 0));
    // -j stores both files at the top of the archive without the z folder. This needs a zip
    // program on the path.
    ASSERT_EQ(testing_support::Run("zip", {"-q", "-j", dir.File("song.zip"), dir.File("z/song.cdg"),
                                           dir.File("z/song.wav")})
                  .exitCode,
              0);
    // Five seconds of digital silence.
    testing_support::WriteToneWav(dir.File("quiet.wav"), {{5, -200}});

    // A bare WAV, a .cdg read through the audio beside it, and a zip holding the pair must all
    // measure alike.
    for (const char* name : {"plain.wav", "pair.cdg", "song.zip"}) {
        const LoudnessResult result = MeasureLoudness(dir.File(name));
        ASSERT_TRUE(result.loudness) << name << ": " << result.problem;
        ASSERT_TRUE(result.loudness->lufs) << name;
        EXPECT_NEAR(*result.loudness->lufs, -20.0, 0.1) << name;
        EXPECT_NEAR(result.loudness->truePeakDbtp, -20.0, 0.1) << name;
        EXPECT_NEAR(result.loudness->seconds, 20, 0.05) << name;
    }

    const LoudnessResult silence = MeasureLoudness(dir.File("quiet.wav"));
    ASSERT_TRUE(silence.loudness) << silence.problem;
    // Silence still gives a result, but with no loudness, and levelling leaves it at 0 dB.
    EXPECT_FALSE(silence.loudness->lufs);
    EXPECT_EQ(LevellingGainDb(*silence.loudness), 0);

    // 5000 copies of one byte, which are no audio stream a decoder can read.
    testing_support::WriteBytes(dir.File("noise.mp3"), testing_support::Bytes(5000, 0x41));
    for (const char* name : {"noise.mp3", "missing.zip"}) {
        const LoudnessResult bad = MeasureLoudness(dir.File(name));
        EXPECT_FALSE(bad.loudness) << name;
        // For an undecodable file and a missing one alike, the problem text names the file.
        EXPECT_NE(bad.problem.find(name), std::string::npos) << bad.problem;
    }
}

TEST(LoudnessStore, KeptUntilTheFileChangesAndUpgradedInPlace) {
    TempDir dir;
    const std::string db = dir.File("library.db");
    // A library of the first schema, before loudness was kept.
    {
        // Scoped so this connection is closed before the store opens the file.
        library::Connection old(db, true);
        library::PrepareSchema(old);
        // Makes the file look like the first schema: no loudness table and version 1. Opening a
        // LoudnessStore must then add the table and raise the version.
        old.Execute("DROP TABLE loudness; PRAGMA user_version = 1");
    }
    testing_support::WriteToneWav(dir.File("a.wav"), {{2, -20}});
    // b.cdg.wav is never changed below, while b.wav is. So the stale entry for b.cdg at the end
    // shows that its stamp follows b.wav.
    testing_support::WriteToneWav(dir.File("b.cdg.wav"), {{1, -20}});
    testing_support::WriteToneWav(dir.File("b.wav"), {{1, -20}});
    testing_support::WriteBytes(dir.File("b.cdg"), testing_support::Bytes(24 * 300, 0));

    // Opening the store performs the upgrade; a second connection checks the version it left.
    LoudnessStore store(db);
    library::Connection check(db, false);
    EXPECT_EQ(check.QueryInteger("PRAGMA user_version"), library::SchemaVersion);

    EXPECT_FALSE(store.Find(dir.File("a.wav")));
    for (const char* name : {"a.wav", "b.cdg"}) {
        // The stamp is taken before measuring and saved with the result, so Find can tell later
        // whether the file has moved on.
        const auto stamp = store.Stamp(dir.File(name));
        store.Save(stamp, MeasureLoudness(dir.File(name)));
        const std::optional<LoudnessResult> found = store.Find(dir.File(name));
        ASSERT_TRUE(found && found->loudness && found->loudness->lufs) << name;
        EXPECT_NEAR(*found->loudness->lufs, -20, 0.1);
    }
    // A failure is kept with its reason.
    LoudnessResult failed;
    failed.problem = "cannot be decoded";
    testing_support::WriteBytes(dir.File("c.mp3"), testing_support::Bytes(10, 1));
    // A result with no loudness is stored too, so a file that failed is not retried until it
    // changes.
    store.Save(store.Stamp(dir.File("c.mp3")), failed);
    ASSERT_TRUE(store.Find(dir.File("c.mp3")));
    EXPECT_EQ(store.Find(dir.File("c.mp3"))->problem, "cannot be decoded");

    // The file itself changed; the audio beside a .cdg changed.
    testing_support::WriteToneWav(dir.File("a.wav"), {{3, -10}});
    testing_support::WriteToneWav(dir.File("b.wav"), {{2, -10}});
    EXPECT_FALSE(store.Find(dir.File("a.wav")));
    EXPECT_FALSE(store.Find(dir.File("b.cdg")));
    // c.mp3 was not touched, so its stored failure still holds.
    EXPECT_TRUE(store.Find(dir.File("c.mp3")));
}

TEST(LoudnessQueue, MeasuresInTheBackgroundOnceAndKeepsIt) {
    TempDir dir;
    const std::string db = dir.File("library.db");
    testing_support::WriteToneWav(dir.File("a.wav"), {{3, -20}});
    testing_support::WriteToneWav(dir.File("b.wav"), {{3, -30}});
    // Polls every 5 ms until `count` results have come or 30 s have passed, and returns whatever
    // arrived.
    const auto collect = [](LoudnessQueue& queue, std::size_t count) {
        std::vector<LoudnessQueue::Done> all;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (all.size() < count && std::chrono::steady_clock::now() < until) {
            for (auto& done : queue.TakeResults()) {
                all.push_back(std::move(done));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return all;
    };
    std::atomic<int> wakes{0};
    {
        // The callback runs on the worker thread, so the count is atomic.
        LoudnessQueue queue(db, [&] { ++wakes; });
        queue.Add(dir.File("a.wav"));
        queue.Add(dir.File("b.wav"));
        queue.Add(dir.File("a.wav"));  // already queued: once
        queue.Add(dir.File("none.wav"));
        // Three results in the order added: a.wav, b.wav, then the failure for none.wav.
        const auto results = collect(queue, 3);
        ASSERT_EQ(results.size(), 3u);
        EXPECT_EQ(queue.Pending(), 0u);
        EXPECT_TRUE(queue.Problem().empty()) << queue.Problem();
        for (const auto& done : results) {
            // A fresh database, so every result was measured rather than read back.
            EXPECT_FALSE(done.fromStore);
        }
        EXPECT_NEAR(*results[1].result.loudness->lufs, -30, 0.1);
        EXPECT_FALSE(results[2].result.loudness);
    }
    // Read after the queue's scope has closed: one wake per result.
    EXPECT_EQ(wakes.load(), 3);  // counted once the worker has stopped
    // A new queue on the same database finds b.wav stored and hands it back without measuring.
    LoudnessQueue again(db);
    again.Add(dir.File("b.wav"));
    const auto results = collect(again, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].fromStore);
    EXPECT_NEAR(*results[0].result.loudness->lufs, -30, 0.1);
}

TEST(LibraryLoudnessVerb, MeasuresEveryTrackNotMeasuredYet) {
    TempDir dir;
    const std::string db = dir.File("library.db");
    const std::string root = dir.File("songs");
    std::filesystem::create_directory(root);
    // Each track is a 4 s tone WAV with a blank .cdg of the same name.
    for (const char* name : {"SC1 - Artist - One", "SC2 - Artist - Two"}) {
        testing_support::WriteToneWav(root + "/" + name + ".wav", {{4, -20}});
        testing_support::WriteBytes(root + "/" + name + ".cdg",
                                    testing_support::Bytes(24 * 300, 0));
    }
    // Every call is a library subcommand on this test's own database. GSTOOL_PATH comes from the
    // build.
    const auto gstool = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "library");
        args.push_back("--db");
        args.push_back(db);
        return testing_support::Run(GSTOOL_PATH, args);
    };
    // The tracks must be added and scanned before loudness has anything to measure.
    ASSERT_EQ(gstool({"add", root}).exitCode, 0);
    ASSERT_EQ(gstool({"scan"}).exitCode, 0);
    const auto first = gstool({"loudness"});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("-20.0 LUFS"), std::string::npos) << first.out;
    // Both tracks were measured and none failed.
    EXPECT_NE(first.out.find("2 measured, 0 could not be"), std::string::npos) << first.out;
    const auto second = gstool({"loudness"});
    EXPECT_EQ(second.exitCode, 0);
    // A second run finds both already stored and measures nothing.
    EXPECT_NE(second.out.find("0 measured"), std::string::npos) << second.out;
    EXPECT_TRUE(LoudnessStore(db).Unmeasured().empty());

    // Named files are measured whatever the library holds; one that cannot be is exit 1.
    testing_support::WriteToneWav(dir.File("break.wav"), {{2, -20}});
    // Named files are measured even outside the library. The missing one is reported on standard
    // error and makes the exit code 1.
    const auto named = gstool({"loudness", dir.File("break.wav"), dir.File("none.mp3")});
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_NE(named.out.find("break.wav"), std::string::npos) << named.out;
    EXPECT_NE(named.err.find("none.mp3"), std::string::npos) << named.err;
    EXPECT_TRUE(LoudnessStore(db).Find(dir.File("break.wav")));
}

}  // namespace
