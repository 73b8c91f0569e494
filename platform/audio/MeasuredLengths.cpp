/*
 * Keeps the eight latest length measurements, newest first. A lookup and the insertion each take
 * the mutex, but the decode that measures runs outside it, so a long measurement does not hold up
 * other threads' lookups.
 */
#include "platform/audio/MeasuredLengths.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/FileSound.h"

namespace audio {

namespace {

constexpr std::size_t Kept = 8;

}  // namespace

int FramesToMs(double frames, int rate) {
    // Rounds to the nearest millisecond: 44100 frames at 44100 Hz give 1000 ms.
    return static_cast<int>(std::llround(frames * 1000.0 / rate));
}

int MeasuredLengths::Measure(SoundDecoder& decoder, const SoundBytes& image) {
    const auto* file = dynamic_cast<const FileSound*>(image.get());
    // A stored length counts only at the same decoder rate. A file matches by path, size and
    // change time. A memory image matches by identity, and its weak pointer no longer matches once
    // the image is freed.
    const auto same = [&](const Measured& m) {
        if (m.rate != decoder.Rate()) {
            return false;
        }
        if (file != nullptr) {
            return m.file == file->Name() && m.size == file->Size() &&
                   m.modifiedNs == file->ModifiedNs();
        }
        return m.file.empty() && m.image.lock() == image;
    };
    {
        const std::lock_guard lock(mutex_);
        const auto found = std::find_if(measured_.begin(), measured_.end(), same);
        if (found != measured_.end()) {
            return found->ms;
        }
    }
    Measured m;
    m.rate = decoder.Rate();
    // Measured only up to a day; FramesToMs of anything longer would not fit in an int.
    const std::int64_t most = static_cast<std::int64_t>(MaxSoundMs) * m.rate / 1000;
    const std::int64_t frames = decoder.MeasureFrames(most);
    // A count past the limit is reported as MaxSoundMs + 1.
    m.ms = frames > most ? MaxSoundMs + 1 : FramesToMs(static_cast<double>(frames), m.rate);
    if (file != nullptr) {
        m.file = file->Name();
        m.size = file->Size();
        m.modifiedNs = file->ModifiedNs();
    } else {
        m.image = image;
    }
    const int ms = m.ms;
    const std::lock_guard lock(mutex_);
    measured_.push_front(std::move(m));
    // Once past eight entries, the oldest is dropped.
    if (measured_.size() > Kept) {
        measured_.pop_back();
    }
    return ms;
}

}  // namespace audio
