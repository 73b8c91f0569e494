#pragma once

#include <cstdint>
#include <string_view>

namespace tracks {

// What a long track operation reports: the source it works on and a bar.
class TrackProgress {
public:
    virtual ~TrackProgress() = default;
    virtual void ShowSource(std::string_view label) = 0;
    virtual void SetRange(std::int64_t first, std::int64_t last) = 0;
    virtual void SetValue(std::int64_t value) = 0;
    // A source has been measured: a good moment for windows to repaint.
    virtual void Refresh() {}
};

}  // namespace tracks
