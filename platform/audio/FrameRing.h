#pragma once
// A single-producer, single-consumer ring of stereo frames, each tagged with the source
// frame it stands for and the generation (the sound or seek) it belongs to. The producer
// (the feeder thread) and the consumer (the device callback) never wait for each other.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio {

class FrameRing {
public:
    explicit FrameRing(std::size_t capacity);  // a power of two

    std::size_t Capacity() const { return capacity_; }

    // Producer side.
    std::size_t Free() const;
    std::uint64_t Written() const { return written_.load(std::memory_order_acquire); }
    // Appends frames (interleaved stereo) with source positions first, first + step, ...
    void Write(const float* samples, std::size_t frames, double firstSource, double step,
               std::uint32_t generation);

    // Consumer side.
    std::size_t Available() const;
    std::uint64_t Read() const { return read_.load(std::memory_order_relaxed); }
    std::uint32_t GenerationAt(std::size_t offset) const;
    double SourceAt(std::size_t offset) const;
    const float* FrameAt(std::size_t offset) const;
    void Consume(std::size_t frames);

private:
    std::size_t Slot(std::uint64_t index) const {
        return static_cast<std::size_t>(index & (capacity_ - 1));
    }

    std::size_t capacity_;
    std::vector<float> samples_;
    std::vector<double> sources_;
    std::vector<std::uint32_t> generations_;
    std::atomic<std::uint64_t> written_{0};
    std::atomic<std::uint64_t> read_{0};
};

}  // namespace audio
