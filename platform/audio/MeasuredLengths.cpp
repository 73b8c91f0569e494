#include "platform/audio/MeasuredLengths.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/FileSound.h"

namespace audio {

namespace {

constexpr std::size_t Kept = 8;

}  // namespace

int FramesToMs(double frames, int rate) {
    return static_cast<int>(std::llround(frames * 1000.0 / rate));
}

int MeasuredLengths::Measure(SoundDecoder& decoder, const SoundBytes& image) {
    const auto* file = dynamic_cast<const FileSound*>(image.get());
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
    const auto found = std::find_if(measured_.begin(), measured_.end(), same);
    if (found != measured_.end()) {
        return found->ms;
    }
    Measured m;
    m.rate = decoder.Rate();
    m.ms = FramesToMs(static_cast<double>(decoder.MeasureFrames()), decoder.Rate());
    if (file != nullptr) {
        m.file = file->Name();
        m.size = file->Size();
        m.modifiedNs = file->ModifiedNs();
    } else {
        m.image = image;
    }
    measured_.push_front(std::move(m));
    if (measured_.size() > Kept) {
        measured_.pop_back();
    }
    return measured_.front().ms;
}

}  // namespace audio
