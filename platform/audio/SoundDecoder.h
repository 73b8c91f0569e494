#pragma once
// Decodes one audio file or sound image with FFmpeg into stereo float frames at a chosen
// rate. All its state lives in one object; it is used by one thread at
// a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioPlayer.h"

namespace audio {

class SoundDecoder {
public:
    // nullptr when the data is not audio that FFmpeg can decode, or the path is not a
    // regular file.
    static std::unique_ptr<SoundDecoder> OpenFile(const std::string& path, int rate);
    // `containerRead` (when given) tells a failure apart: true when FFmpeg recognised the
    // container but found no sound in it to decode.
    static std::unique_ptr<SoundDecoder> OpenMemory(SoundBytes bytes, int rate,
                                                    bool* containerRead = nullptr);
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    int Rate() const;
    // The length in output frames as decoded, the trims of gapless formats left out; the
    // measure stops as soon as it passes `most` frames and then gives more than `most`.
    // Leaves the read position at the start.
    std::int64_t MeasureFrames(std::int64_t most = INT64_MAX);

    // Fills left and right with up to `frames` frames; fewer only at the end of the sound.
    // The sound ends early where MaxBytesWithoutSound bytes have yielded nothing to play.
    std::size_t Read(float* left, float* right, std::size_t frames);
    // Moves to an exact output frame (frame 0 is the start).
    void Seek(std::int64_t frame);
    // A tag of the file ("title", "artist"), from the container or else from the audio
    // stream (where Ogg keeps its comments); empty when there is none.
    std::string Tag(const char* key) const;

    struct State;

private:
    explicit SoundDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// FFmpeg prints nothing of its own: failures are reported through the results above.
void QuietFfmpegLogs();

}  // namespace audio
