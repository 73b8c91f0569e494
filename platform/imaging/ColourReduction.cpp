/*
 * Maps each pixel to a table index by a brute-force nearest-colour search. It works either pixel
 * by pixel, or with serpentine error diffusion that carries each pixel's remaining error to its
 * neighbours through two rolling row buffers. The public entry returns at once on an empty table
 * or image; otherwise the chosen path writes one index per pixel.
 */
#include "platform/imaging/ColourReduction.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace imaging {
namespace {

int NearestTo(std::span<const Rgb> table, int red, int green, int blue) {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int dr = red - table[i].red;
        const int dg = green - table[i].green;
        const int db = blue - table[i].blue;
        // Squared channel differences stay below 3 * 255 * 255, well inside int.
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void ReduceNearest(const RgbaImage& image, std::span<const Rgb> table,
                   std::span<std::uint8_t> indices) {
    const std::size_t pixels = indices.size();
    for (std::size_t i = 0; i < pixels; ++i) {
        // Each pixel is four bytes, read as red, green and blue; the fourth is skipped.
        const std::uint8_t* p = &image.rgba[4 * i];
        indices[i] = static_cast<std::uint8_t>(NearestTo(table, p[0], p[1], p[2]));
    }
}

// Errors are kept in sixteenths, for the current and the next row, with one spare
// column on each side so that no neighbour needs a bounds check. Seven eighths of each
// error is passed on: with 16 colours full diffusion covers flat areas in noise.
void ReduceDithered(const RgbaImage& image, std::span<const Rgb> table,
                    std::span<std::uint8_t> indices) {
    const int width = image.width;
    const auto rowEntries = static_cast<std::size_t>(width + 2) * 3;
    std::vector<int> current(rowEntries, 0);
    std::vector<int> next(rowEntries, 0);
    for (int y = 0; y < image.height; ++y) {
        const bool rightward = y % 2 == 0;
        const int step = rightward ? 1 : -1;
        for (int n = 0; n < width; ++n) {
            const int x = rightward ? n : width - 1 - n;
            const std::size_t slot = static_cast<std::size_t>(x + 1) * 3;
            const std::uint8_t* p = &image.rgba[image.Offset(x, y)];
            std::array<int, 3> wanted{};
            for (std::size_t c = 0; c < 3; ++c) {
                // Rounded sixteenths, clamped so that errors cannot pile up without end.
                const int error = current[slot + c] * 7;
                // Rounding is mirrored around zero, so equal positive and negative errors shift by
                // the same amount.
                const int shift = error >= 0 ? (error + 64) / 128 : -((-error + 64) / 128);
                wanted[c] = std::clamp(p[c] + shift, 0, 255);
            }
            const int entry = NearestTo(table, wanted[0], wanted[1], wanted[2]);
            indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(entry);
            const Rgb chosen = table[static_cast<std::size_t>(entry)];
            const std::array<int, 3> error{wanted[0] - chosen.red, wanted[1] - chosen.green,
                                           wanted[2] - chosen.blue};
            // On right-to-left rows, ahead is the left neighbour. The spare columns give these
            // indices room at x 0 and at x width - 1.
            const std::size_t ahead = static_cast<std::size_t>(x + 1 + step) * 3;
            const std::size_t behind = static_cast<std::size_t>(x + 1 - step) * 3;
            for (std::size_t c = 0; c < 3; ++c) {
                // Weights 7, 3, 5 and 1 add up to 16; they are stored unscaled as sixteenths, and
                // the seven-eighths factor is applied only when read.
                current[ahead + c] += error[c] * 7;
                next[behind + c] += error[c] * 3;
                next[slot + c] += error[c] * 5;
                next[ahead + c] += error[c];
            }
        }
        // The next row's buffer becomes the current one, and the old one is cleared for the row
        // after.
        current.swap(next);
        std::fill(next.begin(), next.end(), 0);
    }
}

}  // namespace

int NearestEntry(std::span<const Rgb> table, Rgb colour) {
    return NearestTo(table, colour.red, colour.green, colour.blue);
}

void ReduceToTable(const RgbaImage& image, std::span<const Rgb> table, bool dither,
                   std::span<std::uint8_t> indices) {
    if (table.empty() || image.Empty()) {
        return;
    }
    if (dither) {
        ReduceDithered(image, table, indices);
    } else {
        ReduceNearest(image, table, indices);
    }
}

}  // namespace imaging
