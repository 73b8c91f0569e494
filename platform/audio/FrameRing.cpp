/*
 * Two 64-bit counters grow without wrapping. The producer fills slots and then publishes written_
 * with release. The consumer reads those slots after an acquire and publishes read_ when it is
 * done with them. Each slot therefore belongs to one side at a time.
 */
#include "platform/audio/FrameRing.h"

namespace audio {

// Two floats per frame, one per channel.
FrameRing::FrameRing(std::size_t capacity)
    : capacity_(capacity), samples_(2 * capacity), sources_(capacity), generations_(capacity) {}

std::size_t FrameRing::Free() const {
    // Frames written but not yet consumed are taken from capacity: with capacity 8, written 10 and
    // read 5, three slots are free.
    return capacity_ - static_cast<std::size_t>(written_.load(std::memory_order_relaxed) -
                                                read_.load(std::memory_order_acquire));
}

// Frames beyond Free() would overwrite unread slots.
void FrameRing::Write(const float* samples, std::size_t frames, double firstSource, double step,
                      std::uint32_t generation) {
    const std::uint64_t start = written_.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t slot = Slot(start + i);
        samples_[2 * slot] = samples[2 * i];
        samples_[2 * slot + 1] = samples[2 * i + 1];
        // With a first source of 100 and a step of 0.5, the tags run 100, 100.5, 101.
        sources_[slot] = firstSource + step * static_cast<double>(i);
        generations_[slot] = generation;
    }
    written_.store(start + frames, std::memory_order_release);
}

std::size_t FrameRing::Available() const {
    return static_cast<std::size_t>(written_.load(std::memory_order_acquire) -
                                    read_.load(std::memory_order_relaxed));
}

// Offsets count from the read position and must stay below Available().
std::uint32_t FrameRing::GenerationAt(std::size_t offset) const {
    return generations_[Slot(Read() + offset)];
}

double FrameRing::SourceAt(std::size_t offset) const {
    return sources_[Slot(Read() + offset)];
}

const float* FrameRing::FrameAt(std::size_t offset) const {
    return &samples_[2 * Slot(Read() + offset)];
}

void FrameRing::Consume(std::size_t frames) {
    read_.store(Read() + frames, std::memory_order_release);
}

}  // namespace audio
