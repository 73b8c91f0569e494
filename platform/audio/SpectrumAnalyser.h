#pragma once
// The spectrum of the most recent output: the device callback hands it samples without
// waiting; the window thread asks for bands now and then.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio {

class SpectrumAnalyser {
public:
    static constexpr std::size_t WindowFrames = 1024;

    SpectrumAnalyser();
    ~SpectrumAnalyser();
    SpectrumAnalyser(const SpectrumAnalyser&) = delete;
    SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

    // Device callback: the mono mix of what was just handed out.
    void Push(const float* stereo, std::size_t frames);
    // Window thread: `bands` magnitudes from 0 to 1, log-spaced from 40 Hz to 16 kHz.
    std::vector<float> Bands(int bands, int rate);

private:
    std::array<float, 4 * WindowFrames> history_{};
    std::atomic<std::uint64_t> written_{0};
    double* input_ = nullptr;
    void* output_ = nullptr;  // fftw_complex[WindowFrames / 2 + 1]
    void* plan_ = nullptr;
};

}  // namespace audio
