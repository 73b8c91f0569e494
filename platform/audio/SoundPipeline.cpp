#include "platform/audio/SoundPipeline.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundSettings.h"

namespace audio {
namespace {

using RubberBand::RubberBandStretcher;

// The most frames handed to the stretcher at once; its buffers are sized for it up front.
constexpr std::size_t MaxFeed = 4096;
// The source kept at hand (about 0.74 s at 44100 Hz): far more than the stretcher holds, so
// that the direct path can take over from whatever frame the stretcher had reached.
constexpr std::size_t KeptFrames = 32768;
// Joins between the source and the stretcher fade over about 12 ms.
constexpr std::size_t FadeFrames = 512;
// The stretch of output a join is matched on, and how far the source may be moved to match.
constexpr std::size_t JoinWindow = 1024;
constexpr std::size_t MaxJoinShift = 441;
constexpr float HalfPi = 1.5707963f;

}  // namespace

SoundPipeline::SoundPipeline(std::unique_ptr<SoundDecoder> decoder, int key, double speed)
    : decoder_(std::move(decoder)),
      source_(*decoder_, KeptFrames),
      rate_(decoder_->Rate()),
      wantTempo_(TempoFor(speed)),
      wantPitch_(PitchScaleFor(key)) {
    // The default engine and pitch method change key and speed without clicks. It is made
    // now, whatever the settings, so that turning it on later allocates nothing.
    stretcher_ = std::make_unique<RubberBandStretcher>(
        static_cast<std::size_t>(rate_), 2, RubberBandStretcher::OptionProcessRealTime, 1.0, 1.0);
    stretcher_->setMaxProcessSize(MaxFeed);
    for (std::vector<float>* buffer :
         {&inLeft_, &inRight_, &outLeft_, &outRight_, &fadeLeft_, &fadeRight_}) {
        buffer->resize(MaxFeed);
    }
    heard_.resize(JoinWindow);
    Seek(0);
}

SoundPipeline::~SoundPipeline() = default;

void SoundPipeline::SetKey(int semitones) {
    wantPitch_ = PitchScaleFor(semitones);
}

void SoundPipeline::SetSpeed(double percent) {
    wantTempo_ = TempoFor(percent);
}

void SoundPipeline::ApplyToStretcher(double pitch, double tempo) {
    if (pitch != pitch_) {
        pitch_ = pitch;
        stretcher_->setPitchScale(pitch_);
    }
    if (tempo != tempo_) {
        // Real frames made at the current tempo and not yet taken out: at most the
        // stretcher's delay, and no more than the source fed to it can make.
        std::size_t queued = 0;
        double queuedSource = 0;
        for (const TempoSpan& span : earlierTempos_) {
            queued += span.frames;
            queuedSource += static_cast<double>(span.frames) * span.tempo;
        }
        const double ahead =
            std::max(static_cast<double>(feed_) - sourcePosition_ - queuedSource, 0.0) / tempo_;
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
    frame = std::max<std::int64_t>(frame, 0);
    source_.Seek(frame);
    fadeFrames_ = 0;
    ended_ = false;
    if (Neutral()) {
        mode_ = Mode::Direct;
        direct_ = frame;
        return;
    }
    pitch_ = wantPitch_;
    tempo_ = wantTempo_;
    stretcher_->setPitchScale(pitch_);
    stretcher_->setTimeRatio(1.0 / tempo_);
    Prime(frame);
    mode_ = Mode::Stretch;
}

// The stretcher starts with the audio before `frame` (silence where there is none: at the
// start of the sound or after a jump), and its start delay is dropped, so that its output
// frame k lines up with source frame `frame` + k (times the tempo).
void SoundPipeline::Prime(std::int64_t frame) {
    stretcher_->reset();
    std::size_t pad = stretcher_->getPreferredStartPad();
    std::int64_t from = frame - static_cast<std::int64_t>(pad);
    while (pad > 0) {
        const std::size_t count = std::min(pad, MaxFeed);
        source_.ReadKept(from, inLeft_.data(), inRight_.data(), count);
        const float* in[2] = {inLeft_.data(), inRight_.data()};
        stretcher_->process(in, count, false);
        from += static_cast<std::int64_t>(count);
        pad -= count;
    }
    discard_ = stretcher_->getStartDelay();
    feed_ = frame;
    sourcePosition_ = static_cast<double>(frame);
    earlierTempos_.clear();
    inputEnded_ = false;
}

// Moves between the source and the stretcher as key and speed ask; a fade under way ends
// first (it lasts 12 ms).
void SoundPipeline::FollowSettings() {
    if (fadeFrames_ > 0) {
        return;
    }
    if (mode_ == Mode::Direct && !Neutral()) {
        // Primed with the audio just played, the stretcher starts where the source is.
        pitch_ = wantPitch_;
        tempo_ = wantTempo_;
        stretcher_->setPitchScale(pitch_);
        stretcher_->setTimeRatio(1.0 / tempo_);
        Prime(direct_);
        StartFade(true, direct_);
        mode_ = Mode::Stretch;
    } else if (mode_ == Mode::Stretch && Neutral()) {
        // The source fades in from the frame the stretcher has reached; the stretcher plays
        // on as it was set until it has faded out. (Turned back to normal first, it would
        // be heard passing through its own change of key.)
        StartFade(false, pitch_ == 1 ? BestJoin() : std::llround(sourcePosition_));
    } else if (mode_ == Mode::Stretch) {
        ApplyToStretcher(wantPitch_, wantTempo_);
    }
}

void SoundPipeline::StartFade(bool toStretch, std::int64_t source) {
    fadeToStretch_ = toStretch;
    fadeEqualPower_ = pitch_ != 1;
    fadeFrames_ = FadeFrames;
    fadeDone_ = 0;
    fadeSource_ = source;
}

bool SoundPipeline::Produce(std::size_t maxFrames, SoundBlock& block) {
    block.frames = 0;
    if (ended_) {
        return false;
    }
    maxFrames = std::clamp<std::size_t>(maxFrames, 1, MaxFeed);
    FollowSettings();
    const bool made = mode_ == Mode::Direct ? ProduceDirect(maxFrames, block)
                                            : ProduceStretched(maxFrames, block);
    ended_ = !made;
    return made;
}

bool SoundPipeline::ProduceDirect(std::size_t maxFrames, SoundBlock& block) {
    const std::size_t got = source_.Read(direct_, outLeft_.data(), outRight_.data(), maxFrames);
    if (got == 0) {
        return false;
    }
    block.frames = got;
    block.samples.resize(2 * got);
    for (std::size_t i = 0; i < got; ++i) {
        block.samples[2 * i] = outLeft_[i];
        block.samples[2 * i + 1] = outRight_[i];
    }
    block.firstSource = static_cast<double>(direct_);
    block.step = 1;
    direct_ += static_cast<std::int64_t>(got);
    return true;
}

void SoundPipeline::Feed() {
    std::size_t wanted = stretcher_->getSamplesRequired();
    wanted = std::clamp<std::size_t>(wanted, 256, MaxFeed);
    const std::size_t got = source_.Read(feed_, inLeft_.data(), inRight_.data(), wanted);
    inputEnded_ = got < wanted;
    feed_ += static_cast<std::int64_t>(got);
    const float* in[2] = {inLeft_.data(), inRight_.data()};
    stretcher_->process(in, got, inputEnded_);
}

bool SoundPipeline::ProduceStretched(std::size_t maxFrames, SoundBlock& block) {
    for (;;) {
        const int available = stretcher_->available();
        if (available < 0 || (available == 0 && inputEnded_)) {
            return false;
        }
        if (available == 0) {
            Feed();
            continue;
        }
        std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(available), maxFrames);
        if (fadeFrames_ > 0) {
            count = std::min(count, fadeFrames_ - fadeDone_);  // a block ends with its fade
        }
        double step = tempo_;
        const bool earlier = discard_ == 0 && !earlierTempos_.empty();
        if (earlier) {
            count = std::min(count, earlierTempos_.front().frames);
            step = earlierTempos_.front().tempo;
        }
        float* out[2] = {outLeft_.data(), outRight_.data()};
        const std::size_t got = stretcher_->retrieve(out, count);
        const std::size_t skip = std::min(discard_, got);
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
        for (std::size_t i = 0; i < block.frames; ++i) {
            heard_[heardNext_] = block.samples[2 * i] + block.samples[2 * i + 1];
            heardNext_ = (heardNext_ + 1) % JoinWindow;
        }
        if (fadeFrames_ > 0) {
            MixFade(block);
        }
        return true;
    }
}

// Where the source should take over from the stretcher at its present key and another
// speed. Its output is then the source with its phases moved: joined at the very frame, the
// two would partly cancel. The source is joined where it best matches what was just heard,
// within half a period of the lowest notes (10 ms, three packs of picture).
std::int64_t SoundPipeline::BestJoin() {
    const std::int64_t next = std::llround(sourcePosition_);
    // The last JoinWindow frames heard against the source that ends at next + lag.
    const std::int64_t lowest = next - static_cast<std::int64_t>(JoinWindow + MaxJoinShift);
    const std::size_t span = JoinWindow + 2 * MaxJoinShift;
    source_.ReadKept(lowest, fadeLeft_.data(), fadeRight_.data(), span);
    std::vector<double>& match = matches_;
    match.assign(2 * MaxJoinShift + 1, 0.0);
    for (std::size_t shift = 0; shift < match.size(); ++shift) {
        double cross = 0, heardPower = 0, sourcePower = 0;
        for (std::size_t i = 0; i < JoinWindow; ++i) {
            const double heard = heard_[(heardNext_ + i) % JoinWindow];
            const double in = static_cast<double>(fadeLeft_[shift + i]) + fadeRight_[shift + i];
            cross += heard * in;
            heardPower += heard * heard;
            sourcePower += in * in;
        }
        match[shift] = cross / std::sqrt(heardPower * sourcePower + 1e-12);
    }
    // Of the lags that match about as well as the best, the nearest: a tone matches again
    // every period, and the picture should move as little as it can.
    const double best = *std::max_element(match.begin(), match.end());
    std::int64_t bestLag = 0;
    for (std::size_t shift = 0; shift < match.size(); ++shift) {
        const auto lag = static_cast<std::int64_t>(shift) - static_cast<std::int64_t>(MaxJoinShift);
        if (match[shift] >= best - 0.02 && (std::llabs(lag) < std::llabs(bestLag) ||
                                            match[MaxJoinShift + bestLag] < best - 0.02)) {
            bestLag = lag;
        }
    }
    return next + bestLag;
}

// Mixes the source into a block of the stretcher's output over the fade.
void SoundPipeline::MixFade(SoundBlock& block) {
    const std::size_t frames = block.frames;
    const std::size_t got = source_.Read(fadeSource_, fadeLeft_.data(), fadeRight_.data(), frames);
    std::fill(fadeLeft_.begin() + static_cast<std::ptrdiff_t>(got),
              fadeLeft_.begin() + static_cast<std::ptrdiff_t>(frames), 0.0f);
    std::fill(fadeRight_.begin() + static_cast<std::ptrdiff_t>(got),
              fadeRight_.begin() + static_cast<std::ptrdiff_t>(frames), 0.0f);
    for (std::size_t i = 0; i < frames; ++i) {
        const float x = static_cast<float>(fadeDone_ + i + 1) / static_cast<float>(fadeFrames_);
        const float toward = fadeToStretch_ ? x : 1.0f - x;  // of the stretcher's output
        // At another key the two sounds are unlike, and their powers add: an equal-power fade
        // keeps the level. Alike (the same key), their amplitudes add: a straight one does.
        const float stretched = fadeEqualPower_ ? std::sin(HalfPi * toward) : toward;
        const float source = fadeEqualPower_ ? std::cos(HalfPi * toward) : 1.0f - toward;
        block.samples[2 * i] = block.samples[2 * i] * stretched + fadeLeft_[i] * source;
        block.samples[2 * i + 1] = block.samples[2 * i + 1] * stretched + fadeRight_[i] * source;
    }
    fadeSource_ += static_cast<std::int64_t>(frames);
    fadeDone_ += frames;
    if (fadeDone_ >= fadeFrames_) {
        fadeFrames_ = 0;
        if (!fadeToStretch_) {
            mode_ = Mode::Direct;
            direct_ = fadeSource_;
            earlierTempos_.clear();
        }
    }
}

}  // namespace audio
