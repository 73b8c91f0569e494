#pragma once
// Decoder -> Rubber Band: one sound as stereo frames at the output rate with key and speed
// applied, each block tagged with the source position it stands for. Real-time playback
// and offline rendering share it. Used by one thread at a time.
//
// At normal key and speed (how most songs are sung) the sound goes straight from the
// decoder: the stretcher, which costs more than the decoding even when it changes nothing,
// is left out. Turning key or speed on primes the stretcher with the audio just played and
// fades over to it in 12 ms; turning both back fades to the source from the frame the
// stretcher had reached. Neither join leaves a gap or a click, and the source positions run
// on unbroken.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/audio/SoundDecoder.h"
#include "platform/audio/SourceWindow.h"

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
    // Whether the stretcher makes the sound now (for measurements and tests).
    bool Stretching() const { return mode_ != Mode::Direct; }

private:
    enum class Mode {
        Direct,   // from the decoder
        Stretch,  // through the stretcher
    };
    bool Neutral() const { return wantPitch_ == 1 && wantTempo_ == 1; }
    void FollowSettings();
    void ApplyToStretcher(double pitch, double tempo);
    void Prime(std::int64_t frame);
    void Feed();
    bool ProduceDirect(std::size_t maxFrames, SoundBlock& block);
    bool ProduceStretched(std::size_t maxFrames, SoundBlock& block);
    void StartFade(bool toStretch, std::int64_t source);
    void MixFade(SoundBlock& block);
    std::int64_t BestJoin();

    std::unique_ptr<SoundDecoder> decoder_;
    SourceWindow source_;
    std::unique_ptr<RubberBand::RubberBandStretcher> stretcher_;
    int rate_;
    Mode mode_ = Mode::Direct;
    double wantTempo_ = 1;  // as asked
    double wantPitch_ = 1;
    double tempo_ = 1;  // as the stretcher runs
    double pitch_ = 1;
    bool ended_ = false;

    // Direct: the next source frame out.
    std::int64_t direct_ = 0;

    // Through the stretcher.
    std::int64_t feed_ = 0;  // the next source frame handed to it
    // Output frames still to drop after priming: the stretcher's start delay.
    std::size_t discard_ = 0;
    bool inputEnded_ = false;
    double sourcePosition_ = 0;
    // Output frames still inside the stretcher when the speed changed were made at the
    // tempo before; they move the source position on at that tempo, oldest first.
    struct TempoSpan {
        std::size_t frames;
        double tempo;
    };
    std::deque<TempoSpan> earlierTempos_;

    // A fade between the source and the stretcher: how far, and where the source stands.
    std::size_t fadeDone_ = 0;
    std::size_t fadeFrames_ = 0;  // 0: no fade
    bool fadeToStretch_ = false;
    bool fadeEqualPower_ = false;
    std::int64_t fadeSource_ = 0;

    std::vector<float> inLeft_, inRight_, outLeft_, outRight_, fadeLeft_, fadeRight_;
    // The last frames out of the stretcher (left plus right), oldest at heardNext_.
    std::vector<float> heard_;
    std::size_t heardNext_ = 0;
    std::vector<double> matches_;
};

}  // namespace audio
