/*
 * Draws one stderr line per source. ShowSource ends the previous line and resets shown_ to -1,
 * SetValue redraws only when the whole percent changes, and the destructor ends the last line.
 * shown_ is tracked even when stderr is not a terminal, but nothing is written then.
 */
#include "tools/gstool/TerminalProgress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace gstool {

TerminalProgress::TerminalProgress() : enabled_(::isatty(STDERR_FILENO) != 0) {}

TerminalProgress::~TerminalProgress() {
    if (enabled_ && shown_ >= 0) {
        std::fputc('\n', stderr);
    }
}

void TerminalProgress::ShowSource(std::string_view label) {
    if (enabled_ && shown_ >= 0) {
        std::fputc('\n', stderr);  // keep the finished source's line
    }
    label_ = std::string(label);
    shown_ = -1;
}

void TerminalProgress::SetRange(std::int64_t first, std::int64_t last) {
    first_ = first;
    last_ = last;
}

void TerminalProgress::SetValue(std::int64_t value) {
    // span is at least 1, so an empty range cannot divide by zero; e.g. range 0..200 with value 50
    // gives 25%, drawn as 7 of 30 marks.
    const std::int64_t span = std::max<std::int64_t>(last_ - first_, 1);
    const auto percent =
        static_cast<int>(std::clamp<std::int64_t>((value - first_) * 100 / span, 0, 100));
    if (percent != shown_) {
        Draw(percent);
    }
}

void TerminalProgress::Draw(int percent) {
    shown_ = percent;
    if (!enabled_) {
        return;
    }
    constexpr int Width = 30;
    const int filled = percent * Width / 100;
    std::fprintf(stderr, "\r%-40.40s [%s%s] %3d%%", label_.c_str(),
                 std::string(filled, '#').c_str(), std::string(Width - filled, ' ').c_str(),
                 percent);
    std::fflush(stderr);
}

}  // namespace gstool
