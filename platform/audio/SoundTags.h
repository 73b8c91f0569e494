#pragma once
// What a sound file says of itself: its title and artist, from whatever tags its format
// keeps (ID3, Vorbis comments, MP4 atoms, RIFF INFO), as FFmpeg reads them.

#include <string>

#include "platform/audio/AudioPlayer.h"

namespace audio {

struct SoundTags {
    std::string title;  // UTF-8, as the file has it; empty when it names none
    std::string artist;
};

// Empty tags when the file is not a sound FFmpeg can open, or not a regular file.
SoundTags ReadSoundTags(const std::string& path);
SoundTags ReadSoundTags(SoundBytes bytes);

}  // namespace audio
