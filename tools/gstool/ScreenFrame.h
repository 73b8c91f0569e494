#pragma once
// The CD+G screen as a movie picture: the visible window exactly as gstool render draws
// it, scaled with nearest pixel to the largest size that fits the picture, centred, and
// the border colour all around, as the player shows it full screen.

#include <cstdint>
#include <vector>

#include "cdg/DisplayState.h"
#include "cdg/Renderer.h"
#include "platform/video/MovieFormat.h"
#include "platform/video/YuvColour.h"

namespace gstool {

class ScreenFrame {
public:
    // width and height are even.
    ScreenFrame(int width, int height);

    // Takes the screen as it is now; false when it looks as it did at the last call, so
    // that the movie's last picture can stand as it is.
    bool Update(const cdg::DisplayState& state);
    // Brings a picture that holds the last one painted up to date with the screen taken by
    // Update: only the rows that changed are painted again.
    void Paint(const video::YuvPlanes& planes);

private:
    video::YuvColour At(int row, int column) const {
        return row < 0 || column < 0
                   ? border_
                   : colours_[static_cast<std::size_t>(row) * cdg::VisibleWidth + column];
    }
    void PaintLuma(const video::YuvPlanes& planes, int y) const;
    void PaintChroma(const video::YuvPlanes& planes, int y) const;

    int width_;
    int height_;
    // The screen row and column each picture row and column shows; -1 in the border.
    std::vector<int> rowOf_;
    std::vector<int> columnOf_;

    cdg::RgbImage screen_;
    cdg::ColourValue borderValue_ = 0;
    bool taken_ = false;  // Update has taken a screen
    // Screen rows that differ from the last picture painted; everything before the first.
    std::vector<bool> dirtyRows_ = std::vector<bool>(cdg::VisibleHeight, true);
    bool borderDirty_ = true;

    std::vector<video::YuvColour> colours_;  // of the screen's pixels
    video::YuvColour border_;
};

}  // namespace gstool
