// Real-time playback on SDL's dummy device (or its disk device, which also writes what it
// plays to a file): the position follows what is heard, and the end is announced.

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/audio/AudioEngine.h"
#include "tests/support/TestFiles.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TEST(Playback, PositionFollowsTheClockThroughPauseAndSeekToTheEnd) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempDir dir;
    ASSERT_TRUE(testing_support::MakeSine(dir.File("tone.ogg"), 330, 3));
    audio::AudioEngine engine;
    ASSERT_EQ(engine.DeviceCount(), 1);
    EXPECT_EQ(engine.DeviceInUse(), engine.DeviceName(0));  // nothing chosen: the default
    ASSERT_TRUE(engine.Initialise());
    int ends = 0;
    std::thread::id endThread;
    engine.SetEventHandler([&] { ++ends, endThread = std::this_thread::get_id(); }, [] {});
    ASSERT_TRUE(engine.LoadFile(dir.File("tone.ogg")));
    EXPECT_EQ(engine.Status(), audio::StatusStopped);
    EXPECT_EQ(engine.Position(), 0);

    engine.Play();
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int early = engine.Position();
    const double earlyWall = MsSince(start);
    int previous = early;
    while (MsSince(start) < 1200) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const int now = engine.Position();
        ASSERT_GE(now, previous);  // never backwards while playing
        previous = now;
    }
    const double played = engine.Position() - early;
    const double wall = MsSince(start) - earlyWall;
    EXPECT_NEAR(played / wall, 1.0, 0.05);
    EXPECT_EQ(engine.Status(), audio::StatusPlaying);

    engine.Pause();
    const int paused = engine.Position();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_NEAR(engine.Position(), paused, 10);
    EXPECT_EQ(engine.Status(), audio::StatusPaused);

    engine.Seek(2000);
    EXPECT_EQ(engine.Position(), 2000);
    engine.Play();
    const auto resumed = Clock::now();
    while (ends == 0 && MsSince(resumed) < 3000) {
        engine.PollEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(endThread, std::this_thread::get_id());
    EXPECT_NEAR(MsSince(resumed), 1000, 150);  // the last second was heard first
    EXPECT_EQ(engine.Status(), audio::StatusStopped);
    EXPECT_EQ(engine.Position(), engine.LoadedDuration());
}

TEST(Playback, SpectrumShowsTheToneAndSettingsOutliveTheSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempDir dir;
    ASSERT_TRUE(testing_support::MakeSine(dir.File("khz.wav"), 1000, 2));
    ASSERT_TRUE(testing_support::MakeSine(dir.File("low.wav"), 100, 2));
    audio::AudioEngine engine;
    ASSERT_TRUE(engine.Initialise());
    engine.SetVolume(80);
    engine.SetBalance(-20);
    engine.SetKey(3);
    engine.SetSpeed(15);
    EXPECT_EQ(engine.Spectrum(32), std::vector<float>(32, 0.0f));  // nothing plays

    ASSERT_TRUE(engine.LoadFile(dir.File("low.wav")));
    ASSERT_TRUE(engine.LoadFile(dir.File("khz.wav")));
    EXPECT_EQ(engine.Volume(), 80);
    EXPECT_EQ(engine.Balance(), -20);
    EXPECT_EQ(engine.Key(), 3);
    EXPECT_EQ(engine.Speed(), 15);
    engine.SetKey(0);
    engine.SetSpeed(0);
    engine.SetVolume(100);
    engine.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const std::vector<float> bands = engine.Spectrum(32);
    // 32 bands from 40 Hz to 16 kHz: 1 kHz falls in band 17.
    const auto loudest = std::max_element(bands.begin(), bands.end()) - bands.begin();
    EXPECT_NEAR(static_cast<double>(loudest), 17, 1);
    EXPECT_GT(bands[static_cast<std::size_t>(loudest)], 0.5f);
    EXPECT_LT(bands[3], 0.3f);

    engine.SetVolume(150);  // held to the range
    engine.SetKey(-40);
    EXPECT_EQ(engine.Volume(), 100);
    EXPECT_EQ(engine.Key(), -10);
}

// Clicks every 250 ms of source; the disk device writes what it plays. When each click
// goes out, the position must name the click's time in the source.
TEST(Playback, PositionStaysWithTheSoundAtEverySpeed) {
    testing_support::TempDir dir;
    std::vector<std::int16_t> samples(44100 * 2 * 6, 0);
    for (int click = 1; click < 24; ++click) {
        for (int j = 0; j < 44; ++j) {
            const auto at = static_cast<std::size_t>(click * 11025 + j) * 2;
            samples[at] = samples[at + 1] = static_cast<std::int16_t>(j % 2 == 0 ? 30000 : -30000);
        }
    }
    const auto* raw = reinterpret_cast<const std::uint8_t*>(samples.data());
    testing_support::WriteBytes(dir.File("clicks.wav"),
                                testing_support::WavFileBytes({raw, samples.size() * 2}));

    struct Case {
        double before, after;  // speed before and after the change at 1.5 s of wall time
        int key;
    };
    // From the source onto the stretcher and back, and changes on the stretcher.
    for (const Case& c : {Case{0, 30, 0}, Case{30, 0, 0}, Case{-30, 20, 3}, Case{40, -20, -2}}) {
        const std::string heard = dir.File("heard.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
        struct Sample {
            double wall;
            int position;
            long frames;  // handed to the device so far
        };
        std::vector<Sample> log;
        {
            audio::AudioEngine engine;
            ASSERT_TRUE(engine.Initialise());
            ASSERT_TRUE(engine.LoadFile(dir.File("clicks.wav")));
            engine.SetSpeed(c.before);
            engine.SetKey(c.key);
            engine.Play();
            const auto start = Clock::now();
            bool changed = false;
            while (MsSince(start) < 3500) {
                struct stat info {};
                stat(heard.c_str(), &info);
                log.push_back(
                    {MsSince(start), engine.Position(), static_cast<long>(info.st_size / 8)});
                if (!changed && log.back().wall > 1500) {
                    engine.SetSpeed(c.after);
                    changed = true;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        }
        // Each click's centre of energy in what was played, in frames.
        std::ifstream in(heard, std::ios::binary);
        std::vector<float> left;
        float frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
            left.push_back(frame[0]);
        }
        std::vector<double> clicks;
        for (long i = 0; i < static_cast<long>(left.size()); ++i) {
            if (std::fabs(left[static_cast<std::size_t>(i)]) > 0.02f) {
                double energy = 0, weighted = 0;
                for (long j = std::max(0L, i - 500);
                     j < std::min<long>(static_cast<long>(left.size()), i + 4000); ++j) {
                    const double p = static_cast<double>(left[static_cast<std::size_t>(j)]) *
                                     left[static_cast<std::size_t>(j)];
                    energy += p;
                    weighted += p * static_cast<double>(j);
                }
                clicks.push_back(weighted / energy);
                i += 5000;
            }
        }
        ASSERT_GE(clicks.size(), 8u);
        double worst = 0;
        for (std::size_t k = 0; k < clicks.size(); ++k) {
            // When the click was heard: the time its buffer went out plus its place in it.
            double heardAt = -1;
            for (std::size_t j = 1; j < log.size() && heardAt < 0; ++j) {
                if (log[j - 1].frames <= clicks[k] && clicks[k] < log[j].frames) {
                    heardAt = log[j].wall + (clicks[k] - static_cast<double>(log[j - 1].frames)) *
                                                1000.0 / 44100.0;
                }
            }
            if (heardAt < 300) {
                continue;  // the first buffers carry the start-up
            }
            for (std::size_t j = 1; j < log.size(); ++j) {
                if (log[j].wall >= heardAt) {
                    const double f = (heardAt - log[j - 1].wall) / (log[j].wall - log[j - 1].wall);
                    const double position =
                        log[j - 1].position + f * (log[j].position - log[j - 1].position);
                    worst =
                        std::max(worst, std::fabs(position - 250.0 * static_cast<double>(k + 1)));
                    break;
                }
            }
        }
        EXPECT_LT(worst, 20) << "speed " << c.before << " then " << c.after << ", key " << c.key;
    }
}

}  // namespace

namespace {

// Context switches of this process's threads so far: one for each time a thread slept and
// woke.
long Switches() {
    long total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.find("ctxt_switches:") != std::string::npos) {
                total += std::stol(line.substr(line.find(':') + 1));
            }
        }
    }
    return total;
}

// At rest the engine does not run: the feeder waits to be woken instead of polling, and the
// device closes a second after the sound stopped (it opens again to play).
TEST(Playback, AtRestNothingRuns) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempDir dir;
    ASSERT_TRUE(testing_support::MakeSine(dir.File("tone.wav"), 330, 3));
    audio::AudioEngine engine;
    ASSERT_TRUE(engine.Initialise());
    ASSERT_TRUE(engine.LoadFile(dir.File("tone.wav")));
    engine.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    engine.Pause();
    const int paused = engine.Position();
    for (int i = 0; i < 6; ++i) {  // the player's resting tick, four times a second
        engine.PollEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    const long before = Switches();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_LT(Switches() - before, 10);

    engine.Play();  // the device opens again and the sound goes on where it was
    const auto start = Clock::now();
    while (engine.Position() < paused + 200 && MsSince(start) < 2000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NEAR(MsSince(start), 200, 150);
    EXPECT_EQ(engine.Status(), audio::StatusPlaying);
}

// SDL must not take SIGINT and SIGTERM: a player that ignores them cannot be stopped.
TEST(Playback, OutputLeavesTheStopSignalsAlone) {
    audio::AudioEngine engine;
    ASSERT_GT(engine.DeviceCount(), 0);
    ASSERT_TRUE(engine.Initialise());
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
    }
}

}  // namespace
