// Break music against a scripted player: the fades as heard (a tone rendered through the
// volume and gain the player was given, ramped over each tick as the audio component does),
// the shuffle, files that do not play, and levelling.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "host/sound/BreakMusic.h"
#include "platform/audio/SoundSettings.h"
#include "tests/support/FakeAudioPlayer.h"
#include "tests/support/TestFiles.h"

namespace {

using hostsound::BreakMusic;

// One sample of what the player was giving out at a tick; gain is 0 whenever the player was not
// playing.
struct Heard {
    std::int64_t ms;
    float gain;  // amplitude of the left channel
};

// The amplitude in 10 ms windows (window k from heard.front().ms + 10 k) of a full-scale
// tone played through the recorded gains, each ramped linearly to the next as the audio
// component ramps a change over its callback; in dB (-200 for none).
std::vector<double> WindowDb(const std::vector<Heard>& heard) {
    // A rounded 44.1 kHz rate, so each 10 ms window holds 440 frames.
    constexpr int FramesPerMs = 44;
    std::vector<double> windows;
    std::size_t at = 0;
    // Records must have strictly rising times. A window is only taken while it ends by the last
    // record, so a trailing part-window is dropped: records 0 to 5000 ms give windows starting 0
    // to 4990 ms, 500 in all.
    for (std::int64_t start = heard.front().ms; start + 10 <= heard.back().ms; start += 10) {
        double sum = 0;
        for (int f = 0; f < 10 * FramesPerMs; ++f) {
            const double ms = static_cast<double>(start) + f / static_cast<double>(FramesPerMs);
            // Moves to the pair of records around this frame. Stopping at size - 2 keeps at + 1 in
            // range.
            while (at + 2 < heard.size() && static_cast<double>(heard[at + 1].ms) <= ms) {
                ++at;
            }
            // Fraction of the way from one record to the next. Equal times would divide by zero.
            const double t = (ms - static_cast<double>(heard[at].ms)) /
                             static_cast<double>(heard[at + 1].ms - heard[at].ms);
            const double gain = heard[at].gain + (heard[at + 1].gain - heard[at].gain) * t;
            // A fixed-rate sine whose phase restarts each window. Over 440 frames its mean square
            // is about one half.
            const double sample = gain * std::sin(f * 0.1);
            sum += sample * sample;
        }
        // Scaling by sqrt(2) turns the RMS of the sine back into its peak, so a steady gain g
        // reads about 20 log10 g dB.
        const double rms = std::sqrt(sum / (10 * FramesPerMs)) * std::sqrt(2.0);
        // -200 stands for no sound, so silent windows compare exactly and log10(0) is never taken.
        windows.push_back(rms > 1e-10 ? 20 * std::log10(rms) : -200);
    }
    return windows;
}

TEST(BreakMusic, FadesInWithinASecondAndOutWithinASecond) {
    testing_support::FakeAudioPlayer player;
    player.fileDurations = {{"/m/a.mp3", 60000}};
    BreakMusic music(player, 1);
    music.SetFiles({"/m/a.mp3"});
    music.SetVolume(80);
    // Every file gets 4 dB, which `full` below uses as the expected level.
    music.SetLevelling([](const std::string&) { return std::optional<double>(4.0); });
    std::vector<Heard> heard;
    // Reads the left gain the player would apply from its volume and gain, at a balance of 0. A
    // paused or stopped player counts as silence.
    const auto record = [&](std::int64_t ms) {
        const bool sounding = player.Status() == audio::StatusPlaying;
        heard.push_back(
            {ms, sounding ? audio::GainsFor(player.Volume(), 0, player.GainDb()).left : 0.0f});
    };
    // Records every 25 ms, the same step as the ticks. The records at 0 to 475 ms feed windows 0
    // to 49.
    for (std::int64_t ms = 0; ms < 500; ms += 25) {
        record(ms);  // before the song ends: nothing
    }
    music.Start(500);
    EXPECT_EQ(music.StatusText(), "Break music: a \u2013 fading in");
    for (std::int64_t ms = 500; ms < 3000; ms += 25) {
        music.Tick(ms);
        record(ms);
    }
    EXPECT_EQ(music.StatusText(), "Break music: a \u2013 playing");
    music.Stop(3000);
    EXPECT_EQ(music.StatusText(), "Break music: a \u2013 fading out");
    for (std::int64_t ms = 3000; ms <= 5000; ms += 25) {
        music.Tick(ms);
        record(ms);
    }
    EXPECT_EQ(music.StatusText(), "Break music: off");

    const std::vector<double> db = WindowDb(heard);  // window k covers k * 10 ms on
    // The steady level expected after the fade: volume 80, centred, with the 4 dB levelling gain.
    const double full = 20 * std::log10(audio::GainsFor(80, 0, 4.0).left);
    for (std::size_t k = 0; k < 50; ++k) {
        EXPECT_EQ(db[k], -200) << "silent before the start, " << k * 10 << " ms";
    }
    // From 510 ms to 1.5 s the level may only rise. The 1e-9 lets equal levels pass despite
    // rounding.
    for (std::size_t k = 51; k < 150; ++k) {
        EXPECT_GE(db[k] + 1e-9, db[k - 1]) << "rising, " << k * 10 << " ms";
    }
    // 1.5 s to 3 s: the fade-in has ended within 1 s of Start(500).
    for (std::size_t k = 150; k < 300; ++k) {
        EXPECT_NEAR(db[k], full, 0.05) << "full within 1 s of the start, " << k * 10 << " ms";
    }
    // 3.01 s to 4 s: the level may only fall after Stop(3000).
    for (std::size_t k = 301; k < 400; ++k) {
        EXPECT_LE(db[k], db[k - 1] + 1e-9) << "falling, " << k * 10 << " ms";
    }
    for (std::size_t k = 400; k < db.size(); ++k) {
        EXPECT_EQ(db[k], -200) << "silent within 1 s of the stop, " << k * 10 << " ms";
    }
    // Stop leaves the file paused rather than closed, which is what lets the next Start resume it.
    EXPECT_EQ(player.Status(), audio::StatusPaused);

    // Started again: the same file goes on where it paused.
    music.Start(6000);
    EXPECT_EQ(player.Status(), audio::StatusPlaying);
    EXPECT_EQ(music.CurrentFile(), "/m/a.mp3");
}

TEST(BreakMusic, ShuffledEachOnceBeforeAnyRepeatsSkippingWhatDoesNotPlay) {
    testing_support::FakeAudioPlayer player;
    const std::vector<std::string> files = {"/m/1.mp3",  "/m/2.ogg", "/m/3.wav",
                                            "/m/4.flac", "/m/5.mp3", "/m/broken.mp3"};
    // Every file but the last gets a length. The fake player reports 0 for broken.mp3, so its load
    // fails.
    for (std::size_t i = 0; i + 1 < files.size(); ++i) {
        player.fileDurations[files[i]] = 1000;
    }
    BreakMusic music(player, 7);
    music.SetFiles(files);
    std::vector<std::string> played;
    music.Start(0);
    // Fifteen songs are three full rounds of the five files that load.
    for (int song = 0; song < 15; ++song) {
        played.push_back(music.CurrentFile());
        EXPECT_NE(music.CurrentFile(), "/m/broken.mp3");
        // Ends the song through the player's end handler. Each Tick has a later time.
        player.FinishSound();
        music.Tick(100 * (song + 1));
    }
    // Each block of five in turn must hold five different files, so every file plays once before
    // any repeats.
    for (std::size_t round = 0; round < 3; ++round) {
        const std::set<std::string> heard(played.begin() + 5 * round,
                                          played.begin() + 5 * (round + 1));
        EXPECT_EQ(heard.size(), 5u) << "round " << round;
    }
    EXPECT_NE(played, std::vector<std::string>(played.size(), played.front()));
    // Also covers the join between rounds, where a new order could start with the file just
    // played.
    for (std::size_t i = 1; i < played.size(); ++i) {
        EXPECT_NE(played[i], played[i - 1]) << "a file twice in a row at " << i;
    }

    // Nothing plays at all: the music stays off.
    testing_support::FakeAudioPlayer silent;
    BreakMusic none(silent, 3);
    none.SetFiles({"/m/x.mp3", "/m/y.mp3"});
    none.Start(0);
    none.Tick(50);
    EXPECT_EQ(none.CurrentState(), BreakMusic::State::Off);
    EXPECT_EQ(none.StatusText(), "Break music: off");
}

TEST(BreakMusic, LevellingGainPerFileAndAFolderOfAudioFiles) {
    testing_support::FakeAudioPlayer player;
    player.fileDurations = {{"/m/quiet.mp3", 1000}, {"/m/loud.mp3", 1000}};
    BreakMusic music(player, 2);
    music.SetFiles({"/m/quiet.mp3", "/m/loud.mp3"});
    // Only quiet.mp3 is measured. An empty optional for loud.mp3 must leave its gain at 0 dB.
    music.SetLevelling([](const std::string& file) {
        return file == "/m/quiet.mp3" ? std::optional<double>(6) : std::optional<double>();
    });
    music.Start(0);
    // Two finishes play each file once, and the gain is checked for whichever file is loaded.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(player.GainDb(), music.CurrentFile() == "/m/quiet.mp3" ? 6 : 0);
        player.FinishSound();
        music.Tick(10 * (i + 1));
    }
    // With no levelling function, the next file gets 0 dB whichever it is.
    music.SetLevelling({});
    player.FinishSound();
    music.Tick(100);
    EXPECT_EQ(player.GainDb(), 0);

    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "album");
    // Four zero bytes each. The listing is expected to go by extension only: a subfolder is
    // searched, upper-case FLAC counts, and the picture and text file are left out.
    for (const char* name : {"one.mp3", "album/two.FLAC", "cover.jpg", "notes.txt"}) {
        testing_support::WriteBytes(dir.File(name), testing_support::Bytes(4, 0));
    }
    music.SetFolder(dir.Path().string());
    // Sorted by full path, so album/two.FLAC comes before one.mp3.
    EXPECT_EQ(music.Files(),
              (std::vector<std::string>{dir.File("album/two.FLAC"), dir.File("one.mp3")}));
    // A folder that is not there empties the list and leaves a Problem text.
    music.SetFolder(dir.File("nowhere"));
    EXPECT_TRUE(music.Files().empty());
    EXPECT_FALSE(music.Problem().empty());
}

}  // namespace
