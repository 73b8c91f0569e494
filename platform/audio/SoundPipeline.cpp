#include "platform/audio/SoundPipeline.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>

#include "platform/audio/SoundSettings.h"

namespace audio {
namespace {

using RubberBand::RubberBandStretcher;

// The most frames handed to the stretcher at once; its buffers are sized for it up front.
constexpr std::size_t MaxFeed = 4096;

}  // namespace

SoundPipeline::SoundPipeline(std::unique_ptr<SoundDecoder> decoder, int key, double speed)
    : decoder_(std::move(decoder)),
      rate_(decoder_->Rate()),
      tempo_(TempoFor(speed)),
      pitch_(PitchScaleFor(key)) {
    // The default engine and pitch method pass audio through untouched at normal key and
    // speed, and change key and speed without clicks.
    stretcher_ = std::make_unique<RubberBandStretcher>(static_cast<std::size_t>(rate_), 2,
                                                       RubberBandStretcher::OptionProcessRealTime,
                                                       1.0 / tempo_, pitch_);
    stretcher_->setMaxProcessSize(MaxFeed);
    inLeft_.resize(MaxFeed);
    inRight_.resize(MaxFeed);
    outLeft_.resize(MaxFeed);
    outRight_.resize(MaxFeed);
    Prime();
}

SoundPipeline::~SoundPipeline() = default;

void SoundPipeline::SetKey(int semitones) {
    const double pitch = PitchScaleFor(semitones);
    if (pitch != pitch_) {
        pitch_ = pitch;
        stretcher_->setPitchScale(pitch_);
    }
}

void SoundPipeline::SetSpeed(double percent) {
    const double tempo = TempoFor(percent);
    if (tempo != tempo_) {
        // Real frames made at the current tempo and not yet taken out: at most the
        // stretcher's delay, and no more than the source fed to it can make.
        std::size_t queued = 0;
        double queuedSource = 0;
        for (const TempoSpan& span : earlierTempos_) {
            queued += span.frames;
            queuedSource += static_cast<double>(span.frames) * span.tempo;
        }
        const double ahead = std::max(sourceFed_ - sourcePosition_ - queuedSource, 0.0) / tempo_;
        const double delay =
            static_cast<double>(stretcher_->getStartDelay()) - static_cast<double>(queued);
        const auto inFlight = static_cast<std::size_t>(std::max(std::min(ahead, delay), 0.0));
        if (inFlight > 0) {
            earlierTempos_.push_back({inFlight, tempo_});
        }
        tempo_ = tempo;
        stretcher_->setTimeRatio(1.0 / tempo_);
    }
}

void SoundPipeline::Seek(std::int64_t frame) {
    decoder_->Seek(frame);
    sourcePosition_ = static_cast<double>(std::max<std::int64_t>(frame, 0));
    sourceFed_ = sourcePosition_;
    stretcher_->reset();
    earlierTempos_.clear();
    inputEnded_ = false;
    ended_ = false;
    Prime();
}

// Silence before the first real frame and dropping the start delay make output frame k
// line up with source frame k (times the tempo).
void SoundPipeline::Prime() {
    std::size_t pad = stretcher_->getPreferredStartPad();
    std::fill(inLeft_.begin(), inLeft_.end(), 0.0f);
    std::fill(inRight_.begin(), inRight_.end(), 0.0f);
    while (pad > 0) {
        const std::size_t count = std::min(pad, MaxFeed);
        const float* in[2] = {inLeft_.data(), inRight_.data()};
        stretcher_->process(in, count, false);
        pad -= count;
    }
    discard_ = stretcher_->getStartDelay();
}

void SoundPipeline::Feed() {
    std::size_t wanted = stretcher_->getSamplesRequired();
    wanted = std::clamp<std::size_t>(wanted, 256, MaxFeed);
    const std::size_t got = decoder_->Read(inLeft_.data(), inRight_.data(), wanted);
    inputEnded_ = got < wanted;
    sourceFed_ += static_cast<double>(got);
    const float* in[2] = {inLeft_.data(), inRight_.data()};
    stretcher_->process(in, got, inputEnded_);
}

bool SoundPipeline::Produce(std::size_t maxFrames, SoundBlock& block) {
    block.frames = 0;
    maxFrames = std::clamp<std::size_t>(maxFrames, 1, MaxFeed);
    while (!ended_) {
        const int available = stretcher_->available();
        if (available < 0 || (available == 0 && inputEnded_)) {
            ended_ = true;
            break;
        }
        if (available == 0) {
            Feed();
            continue;
        }
        std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(available), maxFrames);
        double step = tempo_;
        const bool earlier = discard_ == 0 && !earlierTempos_.empty();
        if (earlier) {
            count = std::min(count, earlierTempos_.front().frames);
            step = earlierTempos_.front().tempo;
        }
        float* out[2] = {outLeft_.data(), outRight_.data()};
        const std::size_t got = stretcher_->retrieve(out, count);
        std::size_t skip = std::min(discard_, got);
        discard_ -= skip;
        if (got == skip) {
            continue;
        }
        block.frames = got - skip;
        block.samples.resize(2 * block.frames);
        for (std::size_t i = 0; i < block.frames; ++i) {
            block.samples[2 * i] = outLeft_[skip + i];
            block.samples[2 * i + 1] = outRight_[skip + i];
        }
        block.firstSource = sourcePosition_;
        block.step = step;
        sourcePosition_ += step * static_cast<double>(block.frames);
        if (earlier) {
            TempoSpan& span = earlierTempos_.front();
            span.frames -= std::min(span.frames, block.frames);
            if (span.frames == 0) {
                earlierTempos_.pop_front();
            }
        }
        return true;
    }
    return false;
}

}  // namespace audio
