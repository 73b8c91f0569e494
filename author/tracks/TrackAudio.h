#pragma once
// The audio of a track from any sound the player plays. A WAV of CD audio (44100 Hz,
// 16-bit, stereo) goes in as it is, byte for byte; any other sound (MP3, FLAC, a WAV at
// another rate or in mono) is decoded through the playback pipeline into a WAV of CD audio
// first, as the player would play it at normal key and speed.

#include <filesystem>
#include <string>

#include "author/tracks/TrackProgress.h"

namespace tracks {

// What a sound file can give a track.
enum class AudioUse {
    AsItIs,   // a WAV of CD audio
    Convert,  // a sound the player plays, to be converted
};

// Throws cdg::FileError with the WAV reader's message ("WAV file does not exist", "WAV file
// is wrong format. ...") when the file is neither.
AudioUse CheckTrackAudio(const std::string& path);

// The WAV of CD audio a track takes its audio from, for as long as this lives.
class TrackAudio {
public:
    // Checks the file as CheckTrackAudio does; a sound to convert is converted at once
    // into a temporary file of the system's temporary folder, reporting its progress in
    // seconds of sound ("Converting /x/song.mp3 to CD audio"). Throws cdg::FileError when the
    // conversion fails (a full disk).
    TrackAudio(const std::string& path, TrackProgress* progress);
    ~TrackAudio();  // removes a converted file
    TrackAudio(const TrackAudio&) = delete;
    TrackAudio& operator=(const TrackAudio&) = delete;

    // The WAV to read: the file itself, or the converted one.
    const std::string& WavPath() const { return wav_; }
    bool Converted() const { return !temporary_.empty(); }

private:
    std::string wav_;
    std::filesystem::path temporary_;
};

}  // namespace tracks
