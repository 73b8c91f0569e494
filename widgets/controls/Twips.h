#pragma once
// Window layouts given in twips: 15 twips to a logical pixel.

#include <QRect>

namespace widgets {

inline constexpr int kTwipsPerPixel = 15;

// Nearest whole logical pixel (halves away from zero).
constexpr int TwipsToPixels(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

// A rectangle given as left, top, width, height in twips.
constexpr QRect TwipsRect(int left, int top, int width, int height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

}  // namespace widgets
