// The transport against a scripted audio component: the clock, rebuilds from
// checkpoints, jumps, segments, the sound settings and the stored settings.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "cdg/PackDecoder.h"
#include "player/engine/SoundText.h"
#include "player/engine/Transport.h"
#include "tests/support/FakeAudioPlayer.h"
#include "tests/support/Packs.h"
#include "tests/support/TestFiles.h"

namespace {

using engine::SoundSetting;
using engine::Transport;
using testing_support::Bytes;

// Stands in for the window: each call the transport makes is kept in a public field, so a test
// reads back what would have been shown, how often the track closed and how often the display was
// painted.
class RecordingHost final : public engine::TransportHost {
public:
    void ShowPosition(int milliseconds, bool playing, std::optional<int> rangeEnd) override {
        position = milliseconds;
        this->playing = playing;
        // A call without a range end keeps the last one reported, so range stays -1 only until the
        // transport first reports an end.
        if (rangeEnd) {
            range = *rangeEnd;
        }
    }
    void ShowSoundValues(const engine::SoundValues& values) override { sound = values; }
    void ShowSettingText(SoundSetting setting, const std::string& text) override {
        settingTexts[setting] = text;
    }
    void ShowStatusText(const std::string& text) override { status = text; }
    void TrackClosed() override { ++closed; }
    void PaintDisplay() override { ++paints; }
    // The settings test expects the stored Zoom to be "3", this returned value, while
    // Transport::Zoom() reads 2 after loading.
    int NearestZoom() override { return zoom; }

    int position = 0;
    bool playing = false;
    int range = -1;
    engine::SoundValues sound;
    std::map<SoundSetting, std::string> settingTexts;
    // Starts as "unset" rather than empty, so an empty status written by the transport, as after
    // loading default settings, can be told from no status at all.
    std::string status = "unset";
    int closed = 0;
    int paints = 0;
    int zoom = 3;
};

// Holds settings in a map: a missing key gives back the caller's fallback, so an empty map makes
// LoadSettings take every default, and saves counts SaveSettings calls.
class MapStore final : public engine::SettingsStore {
public:
    std::string GetSetting(const std::string& key, const std::string& fallback) override {
        const auto found = values.find(key);
        return found == values.end() ? fallback : found->second;
    }
    void SetSetting(const std::string& key, const std::string& value) override {
        values[key] = value;
    }
    void SaveSettings() override { ++saves; }
    std::map<std::string, std::string> values;
    int saves = 0;
};

// Random graphics packs: tiles, XOR tiles, colours and the odd clear or scroll, so that
// every pack leaves its mark on the screen.
Bytes GraphicsStream(int packs, unsigned seed) {
    // A fixed seed gives the same stream on every run, so the decoded screen can be rebuilt for
    // comparison.
    std::mt19937 random(seed);
    Bytes bytes;
    for (int n = 0; n < packs; ++n) {
        cdg::Pack pack{};
        pack[0] = 9;
        // kind runs 0 to 19: 0 and 1 each pick their own code one time in twenty, 2 to 9 pick 38
        // eight times in twenty, and 10 to 19 pick 6 ten times in twenty.
        const unsigned kind = random() % 20;
        pack[1] = kind == 0 ? 20 : kind == 1 ? 31 : kind < 10 ? 38 : 6;
        for (int k = 4; k < 20; ++k) {
            pack[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(random() % 64);
        }
        // These two bytes are narrowed after the loop has filled bytes 4 to 19 at random; doing it
        // before the loop would be overwritten.
        pack[6] = static_cast<std::uint8_t>(random() % 18);
        pack[7] = static_cast<std::uint8_t>(random() % 50);
        bytes.insert(bytes.end(), pack.begin(), pack.end());
    }
    return bytes;
}

// The screen after packs 1..n decoded straight through, for comparison.
cdg::DisplayState DecodedTo(const Bytes& stream, std::int64_t n) {
    cdg::DisplayState state;
    cdg::PackDecoder decoder(state);
    for (std::int64_t p = 1; p <= n; ++p) {
        cdg::Pack pack;
        // Pack p starts at byte (p - 1) * 24; packs count from 1, so n = 0 returns the untouched
        // starting state.
        std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>((p - 1) * 24), 24, pack.begin());
        decoder.ShowCode(static_cast<std::int32_t>(p), pack);
    }
    return state;
}

class TransportTest : public ::testing::Test {
protected:
    // A .cdg of `seconds` and an audio file of the same length beside it.
    std::string Track(int seconds) {
        stream = GraphicsStream(seconds * 300, 42);
        testing_support::WriteBytes(dir.File("song.cdg"), stream);
        testing_support::WriteBytes(dir.File("song.ogg"), Bytes(10));
        player.fileDurations[dir.File("song.ogg")] = seconds * 1000;
        return dir.File("song.cdg");
    }
    // Turns a track time into a position inside the first segment and ticks, so the transport
    // decodes up to that time; only meaningful while the first segment plays.
    void At(int milliseconds) {
        player.position = milliseconds - transport.Media().segments.front().startMs;
        transport.Tick();
    }
    void ExpectScreenAfter(std::int64_t packs) {
        const cdg::DisplayState expected = DecodedTo(stream, packs);
        EXPECT_EQ(transport.LastPack(), packs);
        EXPECT_EQ(transport.Display().pixels, expected.pixels);
        EXPECT_EQ(transport.Display().palette, expected.palette);
        EXPECT_EQ(transport.Display().originX, expected.originX);
    }

    testing_support::TempDir dir;
    testing_support::FakeAudioPlayer player;
    RecordingHost host;
    MapStore store;
    // Declared after player, host and store so those members exist when the transport is built
    // from them.
    Transport transport{player, host, &store};
    Bytes stream;
};

TEST_F(TransportTest, OpeningPlaysFromTheStartAndRemembersTheTrack) {
    // The path is wrapped in quotes and spaces to show it is normalised before it is opened and
    // stored; range 39999 is the last millisecond of a 40000 ms track.
    transport.OpenTrack("  \"" + Track(40) + "\" ");
    EXPECT_EQ(transport.CurrentFile(), dir.File("song.cdg"));
    EXPECT_EQ(store.values["LastPlayed"], dir.File("song.cdg"));
    EXPECT_EQ(host.range, 39999);
    EXPECT_EQ(transport.GetPlayerState(), engine::StatePlaying);
    EXPECT_NE(std::find(player.calls.begin(), player.calls.end(), "Play"), player.calls.end());
    EXPECT_FALSE(transport.Loading());

    // A track without sound says so once it plays.
    testing_support::WriteBytes(dir.File("mute.cdg"), GraphicsStream(300, 1));
    EXPECT_EQ(transport.OpenTrack(dir.File("mute.cdg")), "");
    EXPECT_EQ(host.status, "No audio file beside this track: it plays in silence");
    EXPECT_EQ(transport.Media().totalMs, 1000);
}

// A file that cannot be opened never throws away what plays: it is loaded on its own, and
// its message is shown instead.
TEST_F(TransportTest, AFailedOpenLeavesThePlayingTrackPlaying) {
    const std::string missing = dir.File("missing.cdg");
    EXPECT_EQ(transport.OpenTrack(missing), "File not found: " + missing);
    EXPECT_EQ(host.status, "File not found: " + missing);
    EXPECT_EQ(transport.CurrentFile(), "");  // nothing played before, nothing now

    transport.OpenTrack(Track(40));
    At(5000);
    // Cleared so that any call made during the failed open, such as a stop or a new load, would
    // show up in the empty check below.
    player.calls.clear();
    testing_support::WriteBytes(dir.File("notazip.zip"), Bytes(100, 1));
    EXPECT_EQ(transport.OpenTrack(dir.File("notazip.zip")),
              dir.File("notazip.zip") + ": Not a zip archive");
    EXPECT_EQ(host.status, dir.File("notazip.zip") + ": Not a zip archive");
    EXPECT_TRUE(player.calls.empty());  // neither closed nor replaced
    EXPECT_EQ(transport.GetPlayerState(), engine::StatePlaying);
    EXPECT_EQ(transport.CurrentFile(), dir.File("song.cdg"));
    EXPECT_EQ(store.values["LastPlayed"], dir.File("song.cdg"));
    EXPECT_FALSE(transport.Loading());
    At(6000);
    // 6 s at 300 packs a second is pack 1800: decoding carried on from where the first track was.
    ExpectScreenAfter(1800);
}

TEST_F(TransportTest, RewindsRebuildFromTheNearestCheckpoint) {
    transport.OpenTrack(Track(40));
    At(25000);
    ExpectScreenAfter(7500);
    // At pack 7500 two checkpoints exist, at packs 3000 and 6000, as the steps below rely on.
    EXPECT_EQ(transport.CheckpointCount(), 2u);

    // 25 s to 12 s: checkpoint 1 (pack 3000) and packs 3001 to 3600.
    std::int64_t before = transport.PacksDecoded();
    At(12000);
    // 12 s is pack 3600; from the checkpoint at 3000 that is 600 packs, not a decode from pack 1.
    EXPECT_EQ(transport.PacksDecoded() - before, 600);
    ExpectScreenAfter(3600);

    // 5 s to 2 s: no checkpoint below; rebuilt from pack 1, reset first.
    At(5000);
    before = transport.PacksDecoded();
    At(2000);
    EXPECT_EQ(transport.PacksDecoded() - before, 600);
    ExpectScreenAfter(600);

    // Forward from 2 s to 35 s continues from checkpoint 2, not from pack 600.
    before = transport.PacksDecoded();
    At(35000);
    // 35 s is pack 10500; starting from the checkpoint at 6000 costs 4500 packs, where going on
    // from pack 600 would cost 9900.
    EXPECT_EQ(transport.PacksDecoded() - before, 10500 - 6000);
    ExpectScreenAfter(10500);
}

TEST_F(TransportTest, TargetsBeyondTheTrackStopAtItsLastPack) {
    transport.OpenTrack(Track(10));
    // A 10 s track holds 3000 packs, so 60 s stops at the last one.
    At(60000);
    EXPECT_EQ(transport.LastPack(), 3000);
}

TEST_F(TransportTest, JumpsByAnAmountClampAtBothEnds) {
    transport.OpenTrack(Track(90));
    At(4000);
    transport.JumpBy(-10000);  // back past the start: to 0, still playing, screen cleared
    EXPECT_EQ(player.position, 0);
    EXPECT_EQ(transport.GetPlayerState(), engine::StatePlaying);
    EXPECT_EQ(transport.LastPack(), 0);
    EXPECT_TRUE(std::all_of(transport.Display().pixels.begin(), transport.Display().pixels.end(),
                            [](auto p) { return p == 0; }));

    At(60000);
    transport.JumpBy(60000);  // past the end: stop and rewind
    EXPECT_EQ(player.position, 0);
    EXPECT_EQ(transport.GetPlayerState(), engine::StateStopped);
    EXPECT_NE(std::find(player.calls.begin(), player.calls.end(), "Stop"), player.calls.end());

    At(0);
    transport.JumpBy(30000);  // an ordinary jump keeps the state
    EXPECT_EQ(player.position, 30000);
    EXPECT_EQ(transport.GetPlayerState(), engine::StateStopped);
}

TEST_F(TransportTest, SegmentsPlayOnAsOneTrackAndStopAfterTheLast) {
    // Built by hand: 3000 empty packs and three file segments of 3000, 4000 and 3000 ms starting
    // at 0, 3000 and 7000, for 10000 ms in all.
    engine::TrackMedia media;
    media.packs.AppendEmpty(3000);
    for (const auto& [name, length] :
         {std::pair{"a.ogg", 3000}, std::pair{"b.ogg", 4000}, std::pair{"c.ogg", 3000}}) {
        engine::MediaSegment segment;
        segment.kind = engine::FileSegment;
        segment.path = dir.File(name);
        segment.lengthMs = length;
        segment.startMs = media.totalMs;
        media.totalMs += length;
        media.segments.push_back(segment);
        player.fileDurations[segment.path] = length;
    }
    transport.OpenMedia(std::move(media), "three");
    EXPECT_NE(std::find(player.calls.begin(), player.calls.end(), "LoadFile " + dir.File("a.ogg")),
              player.calls.end());
    player.position = 1500;
    // Track position is the segment's startMs plus the player's position: 0 + 1500 here, then 3000
    // + 1000 and 7000 + 0 below.
    EXPECT_EQ(transport.GetPlayerPos(), 1500);

    player.FinishSound();  // a.ogg has played: b.ogg from its start
    EXPECT_NE(std::find(player.calls.begin(), player.calls.end(), "LoadFile " + dir.File("b.ogg")),
              player.calls.end());
    EXPECT_EQ(transport.GetPlayerState(), engine::StatePlaying);
    player.position = 1000;
    EXPECT_EQ(transport.GetPlayerPos(), 4000);

    player.FinishSound();
    player.position = 0;
    EXPECT_EQ(transport.GetPlayerPos(), 7000);
    player.FinishSound();  // the last one: stop and rewind to the first segment
    EXPECT_EQ(transport.GetPlayerState(), engine::StateStopped);
    EXPECT_EQ(transport.GetPlayerPos(), 0);
    // rfind at 0 is a prefix test: the last call made after the final segment is a speed setting.
    EXPECT_EQ(player.calls.back().rfind("SetSpeed", 0), 0u);
    // Searching from the end shows a.ogg was loaded again after the stop, ready to play from the
    // start.
    EXPECT_NE(
        std::find(player.calls.rbegin(), player.calls.rend(), "LoadFile " + dir.File("a.ogg")),
        player.calls.rend());
}

TEST_F(TransportTest, PlayPauseWalksTheStates) {
    transport.OpenTrack(Track(20));
    transport.PlayPause();
    EXPECT_EQ(transport.GetPlayerState(), engine::StatePaused);
    transport.PlayPause();
    EXPECT_EQ(transport.GetPlayerState(), engine::StatePlaying);
    transport.StopPlaying();
    EXPECT_EQ(transport.GetPlayerState(), engine::StateStopped);

    // With nothing loaded, play opens the last track.
    const std::string last = transport.CurrentFile();
    // Closing empties the media but keeps CurrentFile, which is what PlayPause reopens below.
    transport.CloseTrack();
    EXPECT_EQ(transport.Media().segments.size(), 0u);
    transport.PlayPause();
    EXPECT_EQ(transport.CurrentFile(), last);
    EXPECT_EQ(transport.GetPlayerState(), engine::StatePlaying);
}

TEST_F(TransportTest, SoundSettingsAreClampedAndNamed) {
    struct Case {
        SoundSetting setting;
        double value;
        std::string text;
    };
    // The cases show the ranges: volume up to 100 with 0 shown as MUTE, balance -50 to +50, key
    // down to -10, speed up to +90; a zero balance, key or speed reads DEFAULT.
    const Case cases[] = {
        {SoundSetting::Volume, 0, "MUTE"},     {SoundSetting::Volume, 80, "80%"},
        {SoundSetting::Volume, 140, "100%"},   {SoundSetting::Balance, -20, "-20"},
        {SoundSetting::Balance, 15, "+15"},    {SoundSetting::Balance, 0, "DEFAULT"},
        {SoundSetting::Balance, -99, "-50"},   {SoundSetting::Key, 0, "DEFAULT"},
        {SoundSetting::Key, 3, "+3"},          {SoundSetting::Key, -12, "-10"},
        {SoundSetting::Speed, 12.5, "+12.5%"}, {SoundSetting::Speed, -30, "-30%"},
        {SoundSetting::Speed, 95, "+90%"},     {SoundSetting::Speed, 0, "DEFAULT"},
    };
    for (const Case& c : cases) {
        switch (c.setting) {
            case SoundSetting::Volume:
                transport.SetVolume(c.value, true);
                break;
            case SoundSetting::Balance:
                transport.SetBalance(c.value, true);
                break;
            case SoundSetting::Key:
                transport.SetPitch(static_cast<int>(c.value), true);
                break;
            case SoundSetting::Speed:
                transport.SetSpeed(c.value, true);
                break;
        }
        EXPECT_EQ(host.settingTexts[c.setting], c.text);
        // With true as the last argument the status line shows the setting's label followed by its
        // text.
        EXPECT_EQ(host.status, engine::SettingLabel(c.setting) + c.text);
    }
    // The last volume set was 140, clamped to 100; the last key was -12, clamped to -10.
    EXPECT_EQ(player.Volume(), 100);
    EXPECT_EQ(player.Key(), -10);
    const std::string shown = host.status;
    transport.SetVolume(50, false);
    EXPECT_EQ(host.status, shown);  // not shown without asking
    EXPECT_EQ(host.settingTexts[SoundSetting::Volume], "50%");
}

TEST_F(TransportTest, QuickPlayRemembersASpeedSetByHand) {
    // With no speed set by hand the quick toggle goes to +20%; after SetSpeed(35) it goes to 0 and
    // back to 35, and the wheel follows the setting last toggled.
    transport.ToggleSpeed();
    EXPECT_EQ(player.Speed(), 20);
    EXPECT_EQ(host.status, "Speed: +20%");
    transport.ToggleSpeed();
    EXPECT_EQ(player.Speed(), 0);
    transport.SetSpeed(35, true);
    transport.ToggleSpeed();
    EXPECT_EQ(player.Speed(), 0);
    transport.ToggleSpeed();
    EXPECT_EQ(player.Speed(), 35);
    EXPECT_EQ(transport.Wheel(), engine::WheelType::Speed);

    transport.ToggleVolume();
    EXPECT_EQ(player.Volume(), 0);
    transport.ToggleVolume();
    EXPECT_EQ(player.Volume(), 100);
    transport.TogglePitch();
    // From the default key the pitch toggle goes to -2, and the balance toggle to -50.
    EXPECT_EQ(player.Key(), -2);
    transport.ToggleBalance();
    EXPECT_EQ(player.Balance(), -50);
    EXPECT_EQ(transport.Wheel(), engine::WheelType::Balance);
}

TEST_F(TransportTest, SettingsLoadWithTheirDefaultsAndSaveBack) {
    transport.LoadSettings();
    // An empty store gives zoom 2, volume 100, no remembered device and an empty status.
    EXPECT_EQ(transport.Zoom(), 2);
    EXPECT_EQ(player.Volume(), 100);
    EXPECT_FALSE(transport.RememberDevice());
    EXPECT_EQ(host.status, "");

    store.values = {{"Zoom", "7"},      {"Volume", "55"},           {"Speed", "-12.5"},
                    {"KeyPitch", "3"},  {"Balance", "10"},          {"Custom_Speed", "35"},
                    {"AudioSave", "Y"}, {"AudioDevice", "USB Box"}, {"LastPlayed", "/m/x.cdg"}};
    transport.LoadSettings();
    // Loading uses the store's values for the sound settings, the last track and the device name.
    EXPECT_EQ(transport.Zoom(), 2);  // 7 is no zoom step
    EXPECT_EQ(player.Volume(), 55);
    EXPECT_EQ(player.Speed(), -12.5);
    EXPECT_EQ(player.Key(), 3);
    EXPECT_EQ(transport.CurrentFile(), "/m/x.cdg");
    EXPECT_TRUE(transport.RememberDevice());
    EXPECT_EQ(transport.DeviceName(), "USB Box");

    // Turning device saving off makes the save write both device keys as empty texts.
    transport.ToggleDeviceSave(false);
    transport.SaveSettings();
    EXPECT_EQ(store.saves, 1);
    EXPECT_EQ(store.values["Zoom"], "3");
    // -12.5 is stored as -12: halfway cases go to the even neighbour.
    EXPECT_EQ(store.values["Speed"], "-12");  // rounded half to even
    EXPECT_EQ(store.values["Volume"], "55");
    EXPECT_EQ(store.values["Custom_Speed"], "35");
    EXPECT_EQ(store.values["AudioSave"], "");
    EXPECT_EQ(store.values["AudioDevice"], "");
}

}  // namespace
