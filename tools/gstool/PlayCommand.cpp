// gstool play: a track through the player's transport and audio engine, without a
// window: position and state once a second, jumps on the way, and the screen as PNGs.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "cdg/PackTime.h"
#include "cdg/Refused.h"
#include "cdg/Renderer.h"
#include "platform/audio/AudioEngine.h"
#include "player/engine/TrackLoader.h"
#include "player/engine/TrackPaths.h"
#include "player/engine/Transport.h"
#include "tools/gstool/Arguments.h"
#include "tools/gstool/Commands.h"
#include "tools/gstool/PngFile.h"

namespace gstool {

namespace {

using Clock = std::chrono::steady_clock;

// Prints what a window would show, sparingly: status texts only.
class ConsoleHost final : public engine::TransportHost {
public:
    void ShowPosition(int, bool, std::optional<int>) override {}
    void ShowSoundValues(const engine::SoundValues&) override {}
    void ShowSettingText(engine::SoundSetting, const std::string&) override {}
    // Empty status texts are dropped, so clearing the status prints no blank line.
    void ShowStatusText(const std::string& text) override {
        if (!text.empty()) {
            std::cout << "  " << text << "\n";
        }
    }
    void TrackClosed() override {}
    void PaintDisplay() override {}
    int NearestZoom() override { return 2; }
};

// Formats milliseconds as mm:ss.mmm; 125042 gives 02:05.042. Minutes are not wrapped at an hour,
// so 3723000 prints 62:03.000.
std::string Clock3(int milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d.%03d", milliseconds / 60000,
                  milliseconds / 1000 % 60, milliseconds % 1000);
    return text;
}

// A leading sign makes the value relative: "+5000" goes to JumpBy(5000) and "-5000" to
// JumpBy(-5000), while a bare "30" goes to SeekBySlider(30). The new position is printed after the
// jump.
void ApplyJump(engine::Transport& transport, const std::string& jump) {
    const long long value = Arguments::ParseInteger("--jump", jump);
    if (jump.front() == '+' || jump.front() == '-') {
        transport.JumpBy(static_cast<int>(value));
    } else {
        transport.SeekBySlider(static_cast<int>(value));
    }
    std::cout << "  jump " << jump << " -> " << Clock3(transport.GetPlayerPos()) << "\n";
}

}  // namespace

// Parses and checks every option, loads the track, opens audio, then runs the transport on a
// polling loop until playback stops or the time limit passes.
int RunPlayCommand(const VerbArguments& args) {
    const Arguments parsed(args, {"--key", "--speed", "--volume", "--seconds", "--frames"}, {},
                           {"--jump"});
    if (parsed.Positional().size() != 1) {
        throw UsageError("play takes one track");
    }
    const std::vector<std::string> jumps = parsed.Values("--jump");
    for (const std::string& jump : jumps) {
        Arguments::ParseInteger("--jump", jump);  // refuse a bad one before playing
    }
    // -1 means no limit; the loop only stops early when seconds is 0 or more.
    double seconds = -1;
    if (const auto limit = parsed.Value("--seconds")) {
        seconds = Arguments::ParseNumber("--seconds", *limit);
    }
    const std::string frames = parsed.Value("--frames").value_or("");
    // An empty normalised path is reported as a missing file, using the name as given.
    const std::string track = engine::NormaliseTrackPath(parsed.Positional().front());
    if (track.empty()) {
        throw cdg::Refused("File not found: " + parsed.Positional().front());
    }
    // Loaded before the sound system starts: a refused track is refused on any machine.
    audio::AudioEngine player;
    engine::TrackMedia media;
    engine::TrackLoader loader(player, media);
    if (const std::string message = loader.AddMedia(track); !message.empty()) {
        throw cdg::Refused(message);
    }
    // The frames folder is made up front and any error is discarded here; a folder that can't be
    // used shows up only when a PNG write fails.
    if (!frames.empty()) {
        std::error_code error;
        std::filesystem::create_directories(frames, error);
    }

    // The device count is checked before Initialise, so a machine with no output gets its own
    // message.
    if (player.DeviceCount() == 0) {
        throw cdg::Refused("No audio device/speakers detected/connected.");
    }
    if (!player.Initialise()) {
        throw cdg::Refused("One of the audio devices may be locked by another application.");
    }
    ConsoleHost host;
    engine::Transport transport(player, host, nullptr);
    // Key, speed and volume are set before OpenMedia, so playback starts with them.
    if (const auto key = parsed.Value("--key")) {
        transport.SetPitch(static_cast<int>(Arguments::ParseInteger("--key", *key)), true);
    }
    if (const auto speed = parsed.Value("--speed")) {
        transport.SetSpeed(Arguments::ParseNumber("--speed", *speed), true);
    }
    if (const auto volume = parsed.Value("--volume")) {
        transport.SetVolume(Arguments::ParseNumber("--volume", *volume), true);
    }
    // media is moved into the transport here, so later reads go through transport.Media(); the
    // notice is read from the loader, which still holds it.
    transport.OpenMedia(std::move(media), track);
    if (!loader.Notice().empty()) {
        std::cout << "  " << loader.Notice() << "\n";
    }
    std::cout << track << ": " << transport.Media().PackCount() << " packs, "
              << Clock3(transport.Media().totalMs) << "\n";

    // Polls every 10 ms. A report is printed when elapsed reaches the next whole second or
    // playback stops, so the stopping position is always printed. second becomes the whole seconds
    // elapsed, so after a stall to 2.5 s the next report waits for 3 s rather than catching up.
    const auto start = Clock::now();
    int second = 0;
    std::size_t nextJump = 0;
    for (;;) {
        transport.Tick();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const bool ended = transport.GetPlayerState() == engine::StateStopped;
        if (elapsed >= second + 1 || ended) {
            second = static_cast<int>(elapsed);
            std::cout << Clock3(transport.GetPlayerPos()) << "  " << transport.GetPlayerState()
                      << "  pack " << transport.LastPack() << "\n";
            if (!frames.empty()) {
                char name[32];
                // Frames are named by elapsed second, so frame-003.png is the picture about three
                // seconds in; a stop within the same second as the last report rewrites that
                // second's file.
                std::snprintf(name, sizeof name, "frame-%03d.png", second);
                WritePng(cdg::RenderVisible(transport.Display(), 1),
                         (std::filesystem::path(frames) / name).string());
                std::cout << "  " << name << " shows pack " << transport.LastPack() << "\n";
            }
            // At most one jump per report, in the order given, so jumps land about a second apart;
            // none are applied once playback has stopped.
            if (!ended && nextJump < jumps.size()) {
                ApplyJump(transport, jumps[nextJump++]);
            }
        }
        // --seconds 0 leaves after the first tick, before any timed report.
        if (ended || (seconds >= 0 && elapsed >= seconds)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    transport.CloseTrack();
    return ExitOk;
}

}  // namespace gstool
