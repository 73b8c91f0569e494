#pragma once
// Turns one file (.cdg with its audio, audio with its .cdg, .bin, .zip) into the pack
// list and the media list of a track, then balances them. Files are read as they play, not
// copied: only an archive's members are taken into memory.

#include <cstdint>
#include <string>

#include "platform/audio/AudioPlayer.h"
#include "player/engine/TrackMedia.h"

namespace engine {

// Archive members above this size are not taken out: a karaoke track never comes near it,
// and no archive may make the player allocate without bound.
inline constexpr std::uint64_t MaxTrackFileBytes = std::uint64_t{1} << 30;

class TrackLoader {
public:
    // The audio component measures audio files and archive members; nothing it plays is
    // touched.
    TrackLoader(audio::AudioPlayer& player, TrackMedia& media);

    // Loads one file of any supported kind and balances the lists. Returns "" on success,
    // or why the file was refused (the lists are then empty): "File not found: " + path,
    // InvalidFormatMessage (also when the file holds nothing to play), or the path and
    // the system's or the archive's reason ("/x/a.cdg: Permission denied").
    std::string AddMedia(const std::string& path);
    // After a load: a line for the user when the track has graphics but no sound of its
    // own and plays in silence; empty otherwise.
    const std::string& Notice() const { return notice_; }

    void AddCDGFile(const std::string& path, bool findAudio);
    void AddAudioFile(const std::string& path, bool findGraphics);
    void AddBINFile(const std::string& path);
    void AddZipFile(const std::string& path);
    void AddSilence(int milliseconds);

private:
    void Balance();

    audio::AudioPlayer& player_;
    TrackMedia& media_;
    std::string notice_;
};

}  // namespace engine
