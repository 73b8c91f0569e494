/*
 * Turns the player's visible screen into a YUV picture of any size, with the screen centred at its
 * own aspect ratio and the border colour around it. Update renders the screen, compares it with
 * the last one, converts only changed rows to YUV and marks them dirty; Paint then writes luma for
 * every picture row showing a dirty screen row, or every row when the border changed, writes
 * chroma for each pair of rows, and clears the marks. Marks from several Updates build up until
 * the next Paint.
 */
#include "tools/gstool/ScreenFrame.h"

#include <algorithm>
#include <cstring>

namespace gstool {
namespace {

// For each of `size` picture positions, the screen position (of `screen`) it shows when
// the screen is scaled to `scaled` positions starting at `start`: each picture position
// takes the screen pixel under its centre. -1 outside.
std::vector<int> NearestMap(int size, int start, int scaled, int screen) {
    std::vector<int> map(static_cast<std::size_t>(size), -1);
    // The loop is clamped to 0..size, so a picture starting before position 0 or running past the
    // end only fills positions inside.
    for (int i = std::max(start, 0); i < std::min(start + scaled, size); ++i) {
        // (2k + 1) / (2 scaled) picks the screen pixel under each centre: size 10, start 2, scaled
        // 6, screen 3 maps positions 2..7 to 0, 0, 1, 1, 2, 2 and leaves 0, 1, 8 and 9 at -1.
        map[static_cast<std::size_t>(i)] =
            static_cast<int>((2LL * (i - start) + 1) * screen / (2LL * scaled));
    }
    return map;
}

}  // namespace

ScreenFrame::ScreenFrame(int width, int height)
    : width_(width),
      height_(height),
      colours_(static_cast<std::size_t>(cdg::VisibleWidth) * cdg::VisibleHeight) {
    // The largest 3 : 2 picture that fits; its corner on even positions, so that a picture
    // twice the screen's size puts every screen pixel in one 2 x 2 colour block.
    int pictureWidth = width;
    // Height is rounded to nearest: width 1920 gives 1280, which exceeds a height of 1080, so the
    // picture becomes 1620 x 1080.
    int pictureHeight = static_cast<int>(
        (static_cast<long long>(width) * cdg::VisibleHeight + cdg::VisibleWidth / 2) /
        cdg::VisibleWidth);
    if (pictureHeight > height) {
        pictureHeight = height;
        pictureWidth = static_cast<int>(
            (static_cast<long long>(height) * cdg::VisibleWidth + cdg::VisibleHeight / 2) /
            cdg::VisibleHeight);
    }
    // & ~1 rounds each offset down to even; (1920 - 1620) / 2 = 150 stays 150, while 151 would
    // become 150.
    const int left = (width - pictureWidth) / 2 & ~1;
    const int top = (height - pictureHeight) / 2 & ~1;
    columnOf_ = NearestMap(width, left, pictureWidth, cdg::VisibleWidth);
    rowOf_ = NearestMap(height, top, pictureHeight, cdg::VisibleHeight);
}

bool ScreenFrame::Update(const cdg::DisplayState& state) {
    cdg::RgbImage screen = cdg::RenderVisible(state, 1);
    const cdg::ColourValue borderValue = state.BorderColour();
    // An unchanged screen and border mark nothing, and false tells the caller there is nothing new
    // to paint.
    if (taken_ && borderValue == borderValue_ && screen.rgb == screen_.rgb) {
        return false;
    }
    // The first Update always takes the border, so the first Paint fills every row.
    if (!taken_ || borderValue != borderValue_) {
        borderDirty_ = true;
        border_ = video::YuvOf(cdg::RedOf(borderValue), cdg::GreenOf(borderValue),
                               cdg::BlueOf(borderValue));
    }
    const std::size_t rowBytes = static_cast<std::size_t>(cdg::VisibleWidth) * 3;
    for (int row = 0; row < cdg::VisibleHeight; ++row) {
        const std::size_t first = static_cast<std::size_t>(row) * rowBytes;
        // A row still dirty from an unpainted earlier Update is reconverted even when equal,
        // keeping its mark.
        if (taken_ && !dirtyRows_[static_cast<std::size_t>(row)] &&
            std::memcmp(&screen.rgb[first], &screen_.rgb[first], rowBytes) == 0) {
            continue;
        }
        dirtyRows_[static_cast<std::size_t>(row)] = true;
        for (int column = 0; column < cdg::VisibleWidth; ++column) {
            const std::uint8_t* rgb = &screen.rgb[first + static_cast<std::size_t>(column) * 3];
            colours_[static_cast<std::size_t>(row) * cdg::VisibleWidth + column] =
                video::YuvOf(rgb[0], rgb[1], rgb[2]);
        }
    }
    screen_ = std::move(screen);
    borderValue_ = borderValue;
    taken_ = true;
    return true;
}

void ScreenFrame::Paint(const video::YuvPlanes& planes) {
    // A picture row is dirty when the border changed or it shows a dirty screen row; border rows
    // (-1) follow only the border flag.
    const auto dirty = [&](int y) {
        const int row = rowOf_[static_cast<std::size_t>(y)];
        return borderDirty_ || (row >= 0 && dirtyRows_[static_cast<std::size_t>(row)]);
    };
    // Rows go in pairs because each chroma row covers two luma rows; one dirty row of a pair
    // redoes the shared chroma row.
    for (int y = 0; y < height_; y += 2) {
        const bool top = dirty(y);
        const bool bottom = dirty(y + 1);
        if (top) {
            PaintLuma(planes, y);
        }
        if (bottom) {
            PaintLuma(planes, y + 1);
        }
        if (top || bottom) {
            PaintChroma(planes, y / 2);
        }
    }
    std::fill(dirtyRows_.begin(), dirtyRows_.end(), false);
    borderDirty_ = false;
}

void ScreenFrame::PaintLuma(const video::YuvPlanes& planes, int y) const {
    std::uint8_t* out = planes.y + static_cast<std::ptrdiff_t>(y) * planes.yStride;
    const int row = rowOf_[static_cast<std::size_t>(y)];
    if (row < 0) {
        // A row outside the picture is filled with the border's luma.
        std::memset(out, border_.y, static_cast<std::size_t>(width_));
        return;
    }
    for (int x = 0; x < width_; ++x) {
        out[x] = At(row, columnOf_[static_cast<std::size_t>(x)]).y;
    }
}

// Each colour sample is the mean of the four pixels it covers, so a colour edge inside a
// block blends instead of taking one side's colour.
void ScreenFrame::PaintChroma(const video::YuvPlanes& planes, int cy) const {
    std::uint8_t* u = planes.u + static_cast<std::ptrdiff_t>(cy) * planes.uvStride;
    std::uint8_t* v = planes.v + static_cast<std::ptrdiff_t>(cy) * planes.uvStride;
    const int row0 = rowOf_[static_cast<std::size_t>(2 * cy)];
    const int row1 = rowOf_[static_cast<std::size_t>(2 * cy + 1)];
    for (int cx = 0; cx < width_ / 2; ++cx) {
        const int column0 = columnOf_[static_cast<std::size_t>(2 * cx)];
        const int column1 = columnOf_[static_cast<std::size_t>(2 * cx + 1)];
        const video::YuvColour a = At(row0, column0), b = At(row0, column1), c = At(row1, column0),
                               d = At(row1, column1);
        // +2 rounds the mean to nearest: samples 100, 101, 101, 101 give (403 + 2) / 4 = 101.
        u[cx] = static_cast<std::uint8_t>((a.u + b.u + c.u + d.u + 2) / 4);
        v[cx] = static_cast<std::uint8_t>((a.v + b.v + c.v + d.v + 2) / 4);
    }
}

}  // namespace gstool
