#pragma once
// Decoder -> Rubber Band: one sound as stereo frames at the output rate with key and speed
// applied, each block tagged with the source position it stands for. Real-time playback
// and offline rendering share it. Used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/audio/SoundDecoder.h"

namespace RubberBand {
class RubberBandStretcher;
}

namespace audio {

struct SoundBlock {
    std::vector<float> samples;  // interleaved left, right
    std::size_t frames = 0;
    // The source frame heard at the block's first frame, and the source frames each output
    // frame moves on (the tempo).
    double firstSource = 0;
    double step = 1;
};

class SoundPipeline {
public:
    SoundPipeline(std::unique_ptr<SoundDecoder> decoder, int key, double speed);
    ~SoundPipeline();

    int Rate() const { return rate_; }
    // Applied to the audio that follows; the stretcher turns them smoothly.
    void SetKey(int semitones);
    void SetSpeed(double percent);
    // Continues from an exact source frame.
    void Seek(std::int64_t frame);

    // The next block of at most maxFrames frames; false once the sound has ended.
    bool Produce(std::size_t maxFrames, SoundBlock& block);

private:
    void Prime();
    void Feed();

    std::unique_ptr<SoundDecoder> decoder_;
    std::unique_ptr<RubberBand::RubberBandStretcher> stretcher_;
    int rate_;
    double tempo_ = 1;
    double pitch_ = 1;
    // Output frames still to drop after priming: the stretcher's start delay.
    std::size_t discard_ = 0;
    bool inputEnded_ = false;
    bool ended_ = false;
    double sourcePosition_ = 0;
    // The source frames handed to the stretcher so far (counted from the start).
    double sourceFed_ = 0;
    // Output frames still inside the stretcher when the speed changed were made at the
    // tempo before; they move the source position on at that tempo, oldest first.
    struct TempoSpan {
        std::size_t frames;
        double tempo;
    };
    std::deque<TempoSpan> earlierTempos_;
    std::vector<float> inLeft_, inRight_, outLeft_, outRight_;
};

}  // namespace audio
