#pragma once

#include <cstdint>
#include <string>

#include "author/tracks/TrackProgress.h"

namespace gstool {

// A one-line progress bar on stderr, drawn only when stderr is a terminal.
class TerminalProgress final : public tracks::TrackProgress {
public:
    TerminalProgress();
    ~TerminalProgress() override;
    void ShowSource(std::string_view label) override;
    void SetRange(std::int64_t first, std::int64_t last) override;
    void SetValue(std::int64_t value) override;

private:
    void Draw(int percent);

    bool enabled_;
    std::string label_;
    std::int64_t first_ = 0;
    std::int64_t last_ = 0;
    int shown_ = -1;
};

}  // namespace gstool
