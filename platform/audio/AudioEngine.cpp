#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/audio/FileSound.h"
#include "platform/audio/SoundPipeline.h"
#include "platform/audio/SoundSettings.h"

namespace audio {
namespace {

// About 370 ms of room; the feeder keeps it only about 46 ms ahead so that key and speed
// changes are heard within 100 ms (ring + stretcher delay + device buffer).
constexpr std::size_t RingFrames = 16384;
constexpr std::size_t AheadFrames = 2048;
constexpr std::size_t BlockFrames = 1024;
// Starts, pauses and jumps fade over about 6 ms instead of clicking.
constexpr float FadeStep = 1.0f / 256.0f;
// The device is closed once nothing has played for this long.
constexpr auto DeviceRest = std::chrono::seconds(1);

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

AudioEngine::AudioEngine() : ring_(RingFrames) {
    QuietFfmpegLogs();
}

AudioEngine::~AudioEngine() {
    device_.Close();  // no callback runs after this
    quit_ = true;
    feederWake_.release();
    if (feeder_.joinable()) {
        feeder_.join();
    }
}

int AudioEngine::DeviceCount() {
    return device_.Count();
}

std::string AudioEngine::DeviceName(int index) {
    return device_.Name(index);
}

bool AudioEngine::Initialise() {
    if (!device_.Open(selectedDevice_, &AudioEngine::RenderCallback, this)) {
        return false;
    }
    rate_ = device_.Rate();
    initialised_ = true;
    if (!feeder_.joinable()) {
        feeder_ = std::thread([this] { FeedLoop(); });
    }
    return true;
}

void AudioEngine::SelectDevice(int index) {
    const std::string name = device_.Name(index);
    if (!name.empty()) {
        selectedDevice_ = name;
    }
}

std::string AudioEngine::DeviceInUse() {
    if (!selectedDevice_.empty()) {
        for (int i = 0; i < device_.Count(); ++i) {
            if (device_.Name(i) == selectedDevice_) {
                return selectedDevice_;
            }
        }
    }
    return device_.DefaultName();  // what an empty name opens (OpenDevice)
}

// A newly chosen device takes over when the next sound is loaded: it opens when that sound
// plays.
void AudioEngine::EnsureDevice() {
    if (device_.IsOpen() && device_.OpenName() != selectedDevice_) {
        device_.Close();
    }
}

// The device runs only while a sound plays: at rest it is closed, so that neither we nor the
// sound system's own thread wake the machine. Playing opens it again (the chosen one, or
// the system's default when that one is gone).
bool AudioEngine::OpenDevice() {
    if (device_.IsOpen()) {
        return true;
    }
    if (!device_.Open(selectedDevice_, &AudioEngine::RenderCallback, this) &&
        !device_.Open({}, &AudioEngine::RenderCallback, this)) {
        return false;
    }
    if (device_.Rate() != rate_) {
        // Another device, another rate: the sound is made again for it, where it stood.
        rate_ = device_.Rate();
        if (loaded_) {
            const int state = state_;
            const int position = Position();
            const SoundBytes bytes = bytes_;
            if (Install(SoundDecoder::OpenMemory(bytes, rate_), bytes)) {
                Seek(position);
                state_ = state;
            }
        }
    }
    return true;
}

int AudioEngine::FileDuration(const std::string& path) {
    return MemoryDuration(FileSound::Open(path));
}

int AudioEngine::MemoryDuration(const SoundBytes& bytes) {
    auto decoder = SoundDecoder::OpenMemory(bytes, rate_);
    return decoder ? lengths_.Measure(*decoder, bytes) : 0;
}

AudioPlayer::Start AudioEngine::ProbeStart(const SoundBytes& bytes) {
    bool containerRead = false;
    auto decoder = SoundDecoder::OpenMemory(bytes, rate_, &containerRead);
    if (!decoder) {
        return containerRead ? Start::NoSound : Start::NotOpened;
    }
    float left = 0;
    float right = 0;
    return decoder->Read(&left, &right, 1) == 1 ? Start::Sound : Start::NoSound;
}

bool AudioEngine::LoadFile(const std::string& path) {
    EnsureDevice();
    SoundBytes file = FileSound::Open(path);
    auto decoder = SoundDecoder::OpenMemory(file, rate_);
    return Install(std::move(decoder), std::move(file));
}

bool AudioEngine::LoadMemory(SoundBytes bytes) {
    EnsureDevice();
    auto decoder = SoundDecoder::OpenMemory(bytes, rate_);
    return Install(std::move(decoder), std::move(bytes));
}

bool AudioEngine::Install(std::unique_ptr<SoundDecoder> decoder, SoundBytes bytes) {
    if (!decoder) {
        return false;
    }
    const int duration = lengths_.Measure(*decoder, bytes);
    auto pipeline = std::make_unique<SoundPipeline>(std::move(decoder), key_.load(), speed_.load());
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pipeline_.swap(pipeline);
        pendingSeek_ = -1;
        endQueued_ = false;
        currentGeneration_ = ++generation_;
        state_ = StatusStopped;
        ended_ = false;
        eventPending_ = false;
    }
    feederWake_.release();
    loaded_ = true;
    bytes_ = std::move(bytes);  // the old sound's bytes go with its pipeline, below
    durationMs_ = duration;
    anchorMs_ = 0;
    lastPositionMs_ = 0;
    return true;
}

void AudioEngine::Close() {
    std::unique_ptr<SoundPipeline> old;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        old.swap(pipeline_);
        currentGeneration_ = ++generation_;
        state_ = StatusNone;
        ended_ = false;
        eventPending_ = false;
    }
    feederWake_.release();
    loaded_ = false;
    bytes_.reset();
    durationMs_ = 0;
    anchorMs_ = 0;
    lastPositionMs_ = 0;
}

void AudioEngine::Seek(int milliseconds) {
    const int target = std::clamp(milliseconds, 0, std::max(durationMs_, 0));
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!pipeline_) {
            return;
        }
        pendingSeek_ =
            static_cast<std::int64_t>(std::llround(target * static_cast<double>(rate_) / 1000.0));
        currentGeneration_ = ++generation_;
        if (ended_.exchange(false)) {
            state_ = StatusStopped;
        }
    }
    feederWake_.release();
    anchorMs_ = target;
    lastPositionMs_ = target;
}

void AudioEngine::Play() {
    if (Status() == StatusNone || (initialised_ && !OpenDevice())) {
        return;
    }
    if (ended_) {
        Seek(0);
    }
    state_ = StatusPlaying;
    restingSince_.reset();
    feederWake_.release();
}

void AudioEngine::Pause() {
    int playing = StatusPlaying;
    state_.compare_exchange_strong(playing, StatusPaused);
}

void AudioEngine::Stop() {
    if (Status() == StatusNone) {
        return;
    }
    state_ = StatusStopped;
    Seek(0);
}

int AudioEngine::Status() {
    return loaded_ ? state_.load() : StatusNone;
}

int AudioEngine::Position() {
    const int state = Status();
    if (state == StatusNone) {
        return 0;
    }
    if (ended_) {
        return durationMs_;
    }
    std::uint32_t before = 0;
    std::uint32_t generation = 0;
    double first = 0, next = 0;
    std::int64_t frames = 0, timeNs = 0;
    do {
        before = heard_.sequence.load(std::memory_order_acquire);
        generation = heard_.generation.load(std::memory_order_relaxed);
        first = heard_.first.load(std::memory_order_relaxed);
        next = heard_.next.load(std::memory_order_relaxed);
        frames = heard_.frames.load(std::memory_order_relaxed);
        timeNs = heard_.timeNs.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
    } while ((before & 1) != 0 || before != heard_.sequence.load(std::memory_order_relaxed));

    if (generation != currentGeneration_.load() || frames <= 0) {
        return anchorMs_;  // nothing of this sound or jump has been heard yet
    }
    const int rate = rate_.load();
    double source = next;
    if (state == StatusPlaying) {
        // Within the last block handed out, by the time since it was handed out.
        const double blockNs = 1e9 * static_cast<double>(frames) / rate;
        const double heardNs =
            static_cast<double>(NowNs() - timeNs) - 1e9 * device_.LatencyFrames() / rate;
        source = first + (next - first) * std::clamp(heardNs / blockNs, 0.0, 1.0);
    }
    int position = std::clamp(FramesToMs(source, rate), 0, std::max(durationMs_, 0));
    if (state == StatusPlaying && position < lastPositionMs_) {
        position = lastPositionMs_;
    }
    lastPositionMs_ = position;
    return position;
}

void AudioEngine::UpdateGains() {
    const ChannelGains gains = GainsFor(volume_.load(), balance_.load(), gainDb_.load());
    gainLeft_ = gains.left;
    gainRight_ = gains.right;
}

void AudioEngine::SetVolume(double volume) {
    volume_ = std::clamp(volume, MinVolume, MaxVolume);
    UpdateGains();
}

void AudioEngine::SetBalance(double balance) {
    balance_ = std::clamp(balance, MinBalance, MaxBalance);
    UpdateGains();
}

void AudioEngine::SetGainDb(double decibels) {
    gainDb_ = std::clamp(decibels, MinGainDb, MaxGainDb);
    UpdateGains();
}

void AudioEngine::SetKey(int semitones) {
    key_ = std::clamp(semitones, MinKey, MaxKey);
}

void AudioEngine::SetSpeed(double percent) {
    speed_ = std::clamp(percent, MinSpeed, MaxSpeed);
}

void AudioEngine::SetEventHandler(std::function<void()> handler, std::function<void()> wake) {
    handler_ = std::move(handler);
    const std::lock_guard<std::mutex> lock(mutex_);
    wake_ = std::move(wake);
}

void AudioEngine::PollEvents() {
    if (eventPending_.exchange(false)) {
        wakeSent_ = false;
        if (handler_) {
            handler_();
        }
    }
    // The pause fade ends within a few ms; long after it, the device is closed.
    if (!device_.IsOpen() || Status() == StatusPlaying) {
        restingSince_.reset();
    } else if (!restingSince_) {
        restingSince_ = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - *restingSince_ >= DeviceRest) {
        device_.Close();
        restingSince_.reset();
    }
}

std::vector<float> AudioEngine::Spectrum(int bands) {
    if (Status() != StatusPlaying) {
        return std::vector<float>(static_cast<std::size_t>(std::max(bands, 0)), 0.0f);
    }
    return spectrum_.Bands(bands, rate_.load());
}

void AudioEngine::FeedLoop() {
    SoundBlock block;
    while (!quit_) {
        bool produced = false;
        std::function<void()> wake;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (pipeline_ && pendingSeek_ >= 0) {
                pipeline_->Seek(pendingSeek_);
                pendingSeek_ = -1;
                endQueued_ = false;
            }
            const std::size_t ahead = ring_.Capacity() - ring_.Free();
            if (pipeline_ && !endQueued_ && ahead < AheadFrames && ring_.Free() >= BlockFrames) {
                pipeline_->SetKey(key_.load());
                pipeline_->SetSpeed(speed_.load());
                if (pipeline_->Produce(BlockFrames, block)) {
                    ring_.Write(block.samples.data(), block.frames, block.firstSource, block.step,
                                generation_);
                    produced = true;
                } else {
                    endIndex_.store(ring_.Written(), std::memory_order_relaxed);
                    endGeneration_.store(generation_, std::memory_order_release);
                    endQueued_ = true;
                }
            }
            if (eventPending_ && !wakeSent_.exchange(true)) {
                wake = wake_;
            }
        }
        if (wake) {
            wake();  // from this thread, never from the device's
        }
        if (!produced) {
            // Nothing to do until the device has taken frames or the owner has changed
            // something: at rest, this thread does not run at all.
            feederWake_.acquire();
        }
    }
}

void AudioEngine::RenderCallback(void* self, float* out, int frames) {
    static_cast<AudioEngine*>(self)->Render(out, frames);
}

void AudioEngine::Publish(std::uint32_t generation, double first, double next, int frames) {
    const std::uint32_t sequence = heard_.sequence.load(std::memory_order_relaxed);
    heard_.sequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    heard_.generation.store(generation, std::memory_order_relaxed);
    heard_.first.store(first, std::memory_order_relaxed);
    heard_.next.store(next, std::memory_order_relaxed);
    heard_.frames.store(frames, std::memory_order_relaxed);
    heard_.timeNs.store(NowNs(), std::memory_order_relaxed);
    heard_.sequence.store(sequence + 2, std::memory_order_release);
}

void AudioEngine::Render(float* out, int frames) {
    const std::uint32_t generation = currentGeneration_.load(std::memory_order_acquire);
    const bool playing = state_.load(std::memory_order_acquire) == StatusPlaying;
    if (generation != callbackGeneration_) {
        callbackGeneration_ = generation;
        endHandedOut_ = false;
        fade_ = 0;  // a new sound or a jump starts from silence
    }

    // Frames of earlier sounds and jumps are dropped unheard.
    std::size_t available = ring_.Available();
    std::size_t stale = 0;
    while (stale < available && ring_.GenerationAt(stale) != generation) {
        ++stale;
    }
    ring_.Consume(stale);
    available -= stale;
    bool room = stale > 0;

    const float left = gainLeft_.load(std::memory_order_relaxed);
    const float right = gainRight_.load(std::memory_order_relaxed);
    const auto wanted = static_cast<std::size_t>(frames);
    // From the gains of the last callback to the new ones over this callback's frames.
    const float stepLeft = (left - appliedLeft_) / static_cast<float>(std::max(frames, 1));
    const float stepRight = (right - appliedRight_) / static_cast<float>(std::max(frames, 1));
    std::size_t done = 0;
    while (done < wanted && done < available && (playing || fade_ > 0)) {
        fade_ = std::clamp(fade_ + (playing ? FadeStep : -FadeStep), 0.0f, 1.0f);
        const float* frame = ring_.FrameAt(done);
        const auto ramp = static_cast<float>(done + 1);
        out[2 * done] = frame[0] * (appliedLeft_ + stepLeft * ramp) * fade_;
        out[2 * done + 1] = frame[1] * (appliedRight_ + stepRight * ramp) * fade_;
        ++done;
    }
    appliedLeft_ = left;
    appliedRight_ = right;
    std::fill(out + 2 * done, out + 2 * wanted, 0.0f);

    if (done > 0) {
        const double first = ring_.SourceAt(0);
        const double last = ring_.SourceAt(done - 1);
        const double step = done > 1 ? (last - first) / static_cast<double>(done - 1) : 1.0;
        const double next = done < available ? ring_.SourceAt(done) : last + step;
        ring_.Consume(done);
        Publish(generation, first, next, static_cast<int>(done));
        spectrum_.Push(out, done);
        room = true;
    }

    // The end is reported one callback after its last frame was handed out, when the
    // device has played it.
    if (playing && endGeneration_.load(std::memory_order_acquire) == generation &&
        ring_.Read() >= endIndex_.load(std::memory_order_relaxed)) {
        if (endHandedOut_) {
            ended_ = true;
            state_ = StatusStopped;
            eventPending_ = true;
            room = true;  // the feeder passes the event on
        } else {
            endHandedOut_ = true;
        }
    }
    if (room) {
        feederWake_.release();  // an atomic add and, with the feeder asleep, a futex wake
    }
}

}  // namespace audio
