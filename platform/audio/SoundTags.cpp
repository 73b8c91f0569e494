#include "platform/audio/SoundTags.h"

#include "platform/audio/SoundDecoder.h"

namespace audio {

namespace {

// Tags are read at the decoder's usual rate; nothing is decoded for them.
constexpr int AnyRate = 44100;

SoundTags TagsOf(const SoundDecoder* decoder) {
    if (decoder == nullptr) {
        return {};
    }
    return {decoder->Tag("title"), decoder->Tag("artist")};
}

}  // namespace

SoundTags ReadSoundTags(const std::string& path) {
    return TagsOf(SoundDecoder::OpenFile(path, AnyRate).get());
}

SoundTags ReadSoundTags(SoundBytes bytes) {
    return TagsOf(SoundDecoder::OpenMemory(std::move(bytes), AnyRate).get());
}

}  // namespace audio
