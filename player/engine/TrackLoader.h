#pragma once
// Turns one file (.cdg with its audio, audio with its .cdg, .bin, .zip) into the pack
// list and the media list of a track, then balances them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioPlayer.h"
#include "player/engine/TrackMedia.h"

namespace engine {

inline constexpr int WavImageHeaderBytes = 46;
// Files and archive members above this size are not loaded: a karaoke track never comes
// near it, and no input may make the player allocate without bound.
inline constexpr std::uint64_t MaxTrackFileBytes = std::uint64_t{1} << 30;

// The bytes of a whole file; empty when it cannot be read or is above MaxTrackFileBytes.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

// A 44100 Hz 16-bit stereo WAV image of audioBytes zero bytes after its 46-byte header.
std::vector<std::uint8_t> MakeWavImage(std::uint64_t audioBytes);

class TrackLoader {
public:
    // The audio component measures audio files and archive members; `speedHold` is the
    // transport's flag that keeps its tick from reading the speed while a member is
    // measured at normal speed.
    TrackLoader(audio::AudioPlayer& player, TrackMedia& media, bool& speedHold);

    // Loads one file of any supported kind and balances the lists. Returns "" on success,
    // "File not found: " + path, or "Invalid file format".
    std::string AddMedia(const std::string& path);

    void AddCDGFile(const std::string& path, bool findAudio);
    void AddAudioFile(const std::string& path, bool findGraphics);
    void AddBINFile(const std::string& path);
    void AddZipFile(const std::string& path);
    void AddSilence(int milliseconds);

private:
    void AppendPacks(const std::vector<std::uint8_t>& bytes);
    void AppendDataSegment(std::vector<std::uint8_t> bytes, int lengthMs);
    void Balance();

    audio::AudioPlayer& player_;
    TrackMedia& media_;
    bool& speedHold_;
};

}  // namespace engine
