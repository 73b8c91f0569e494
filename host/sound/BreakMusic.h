#pragma once
// Music between songs: the audio files of a folder played shuffled (each once before any
// plays again) on an audio player of its own, faded in when a song ends and out when the
// next one starts. It has no thread or timer of its own: the window's timer calls Tick()
// (every 20-50 ms is smooth; the audio component ramps each change over its callback).
//
//   audio::AudioEngine breakPlayer;               // a second engine: SDL opens the device twice
//   breakPlayer.Initialise();                     // (and SelectDevice, as for the songs)
//   hostsound::BreakMusic music(breakPlayer);
//   music.SetFolder(folder);
//   music.SetLevelling([&](const std::string& file) { return storedGainDb(file); });
//   music.Start(nowMs);    // the song has ended
//   music.Stop(nowMs);     // the next song starts
//   music.Tick(nowMs);     // from the window's timer; then show music.StatusText()

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/AudioPlayer.h"

namespace hostsound {

inline constexpr int BreakFadeMs = 800;  // a fade in or out, inside the second hosts expect

class BreakMusic {
public:
    enum class State { Off, FadingIn, Playing, FadingOut };

    // The player is the break music's alone from now on (its volume, gain and end handler).
    explicit BreakMusic(audio::AudioPlayer& player, std::uint32_t seed = std::random_device{}());

    // The audio files (by the player's audio extensions) in the folder and below it, in a new
    // shuffled order. The music playing goes on to its end. An empty or unreadable folder
    // leaves no files: Start then does nothing, and Problem() says why.
    void SetFolder(const std::string& folder);
    // The same with a list of files.
    void SetFiles(std::vector<std::string> files);
    const std::vector<std::string>& Files() const { return files_; }
    const std::string& Problem() const { return problem_; }

    // The level when fully in, 0-100 as the player's volume.
    void SetVolume(double volume);
    double Volume() const { return volume_; }
    // Levelling on: each file plays at the gain in dB this gives (nullopt: not measured yet,
    // 0). Empty turns levelling off. Takes effect from the next file.
    void SetLevelling(std::function<std::optional<double>(const std::string&)> gainDb);

    // Fades in within BreakFadeMs: the file paused by Stop resumes, or the next file starts.
    void Start(std::int64_t nowMs);
    // Fades out within BreakFadeMs, then pauses.
    void Stop(std::int64_t nowMs);
    // Moves the fade on, and goes to the next file when one has ended (skipping files that
    // do not play). Call it often while the state is not Off.
    void Tick(std::int64_t nowMs);

    State CurrentState() const { return state_; }
    // The file playing (or paused), empty when none.
    const std::string& CurrentFile() const { return current_; }
    // "Break music: Title – playing" (fading in, fading out), the title being the file's name
    // without its folder and extension; "Break music: off" when silent.
    std::string StatusText() const;

private:
    void Shuffle();
    // Loads and plays the next file that plays; false when none does.
    bool PlayNext();
    void ApplyLevel();

    audio::AudioPlayer& player_;
    std::mt19937 random_;
    std::vector<std::string> files_;
    std::vector<std::size_t> order_;
    std::size_t next_ = 0;
    std::string problem_;
    std::function<std::optional<double>(const std::string&)> gainDb_;
    double volume_ = 100;
    State state_ = State::Off;
    double level_ = 0;  // 0-1 of the fade
    std::int64_t lastTickMs_ = 0;
    std::string current_;
    std::string lastPlayed_;  // the last file that did play: a new round does not repeat it
    bool ended_ = false;
};

}  // namespace hostsound
