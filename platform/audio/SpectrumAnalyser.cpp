/*
 * Keeps a ring of mono samples fed by Push and, on request, windows the latest 1024 of them, runs
 * one real FFT and folds the bins into log-spaced bands scaled from 0 to 1. The atomic count of
 * samples written is the only value shared with the writer: its release store in Push pairs with
 * the acquire load in Bands.
 */
#include "platform/audio/SpectrumAnalyser.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace audio {
namespace {

// FFTW's planner is not thread-safe; plans are made under this lock.
std::mutex& PlannerLock() {
    static std::mutex lock;
    return lock;
}

constexpr double Floor = -70.0;  // dB shown as 0

}  // namespace

SpectrumAnalyser::SpectrumAnalyser() {
    const std::lock_guard<std::mutex> lock(PlannerLock());
    input_ = fftw_alloc_real(WindowFrames);
    auto* out = fftw_alloc_complex(WindowFrames / 2 + 1);
    output_ = out;
    // FFTW_ESTIMATE chooses a plan without timing trial transforms, so construction stays quick
    // and the buffers are not overwritten during planning.
    plan_ = fftw_plan_dft_r2c_1d(static_cast<int>(WindowFrames), input_, out, FFTW_ESTIMATE);
}

SpectrumAnalyser::~SpectrumAnalyser() {
    // Destroying a plan also goes under the planner lock.
    const std::lock_guard<std::mutex> lock(PlannerLock());
    fftw_destroy_plan(static_cast<fftw_plan>(plan_));
    fftw_free(input_);
    fftw_free(output_);
}

void SpectrumAnalyser::Push(const float* stereo, std::size_t frames) {
    std::uint64_t at = written_.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < frames; ++i, ++at) {
        // The count runs on without wrapping, and the ring position is that count modulo 4096.
        history_[at % history_.size()] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
    }
    written_.store(at, std::memory_order_release);
}

std::vector<float> SpectrumAnalyser::Bands(int bands, int rate) {
    std::vector<float> result(static_cast<std::size_t>(std::max(bands, 0)), 0.0f);
    const std::uint64_t end = written_.load(std::memory_order_acquire);
    // Bands stays all zeros until a full window has been pushed.
    if (bands <= 0 || end < WindowFrames || rate <= 0) {
        return result;
    }
    // A torn read while the callback writes only blurs one picture of the display.
    for (std::size_t i = 0; i < WindowFrames; ++i) {
        const double hann =
            0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / (WindowFrames - 1));
        input_[i] = hann * history_[(end - WindowFrames + i) % history_.size()];
    }
    fftw_execute(static_cast<fftw_plan>(plan_));
    const auto* out = static_cast<const fftw_complex*>(output_);
    const double binHz = static_cast<double>(rate) / WindowFrames;
    const double low = 40.0, high = std::min(16000.0, rate / 2.0);
    for (int b = 0; b < bands; ++b) {
        // Band edges are spaced geometrically. With 2 bands at 48000 Hz they are 40, 800 and 16000
        // Hz, and bins are 46.875 Hz wide, so the first band covers bins 0 to 17 and the second 17
        // to 341.
        const double from = low * std::pow(high / low, static_cast<double>(b) / bands);
        const double to = low * std::pow(high / low, static_cast<double>(b + 1) / bands);
        const auto first = static_cast<std::size_t>(from / binHz);
        // last is held at or above first, so a band narrower than one bin still reads one bin.
        const auto last = std::max(
            first, std::min<std::size_t>(static_cast<std::size_t>(to / binHz), WindowFrames / 2));
        double peak = 0;
        for (std::size_t k = first; k <= last; ++k) {
            peak = std::max(peak, std::hypot(out[k][0], out[k][1]));
        }
        // A full-scale sine gives about WindowFrames / 4 after the Hann window.
        const double db = 20.0 * std::log10(peak / (WindowFrames / 4.0) + 1e-12);
        // Levels of -70 dB or less give 0, 0 dB gives 1, and -35 dB gives 0.5.
        result[static_cast<std::size_t>(b)] =
            static_cast<float>(std::clamp((db - Floor) / -Floor, 0.0, 1.0));
    }
    return result;
}

}  // namespace audio
