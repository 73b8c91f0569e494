#pragma once
// Sizes, zoom steps, wheel steps and the popup menu of the main window, as plain rules.

#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace player {

inline constexpr int OuterMargin = 25;  // around the picture
inline constexpr int FullScreenOuterMargin = 20;
inline constexpr int BarMargin = 10;  // around the control bar
inline constexpr int FullScreenBarMargin = 5;

// The window size that gives a picture area of 288 z scale x 192 z scale pixels.
QSize WindowSizeFor(int zoom, double scale, int barHeight);
// Where a window of `wanted` size goes on a screen whose free area is `available`: centred,
// and no larger than that area (the picture shrinks to fit), so that the control bar along
// its bottom is always whole on the screen.
QRect PlaceWindow(QSize wanted, QRect available);
// A window moved (and, when larger, shrunk) the least so that it lies wholly in `available`.
QRect KeepOnScreen(QRect window, QRect available);
// The space the picture may take in a window of `size` (outer margins and bar left out).
QRect PictureSpace(QSize size, int barHeight, bool fullScreen);
// The zoom step 1-5 whose picture area is nearest to `picture` in area (the smaller on a tie).
int NearestZoomFor(QSize picture);
// One step up (5 to full screen, full screen to 1) or down (1 to full screen, full screen to 5).
int ZoomStepUp(int zoom);
int ZoomStepDown(int zoom);

// What one notch of the mouse wheel changes, by wheel type.
struct WheelStep {
    double amount;  // added to the current value, or ms to jump for the track position
};
WheelStep WheelStepFor(int wheelType);

// The popup menu: its items in order for the window's state.
struct MenuState {
    bool playEnabled = false;
    bool pauseEnabled = false;
    bool stopEnabled = false;
    bool jumpsEnabled = false;  // a track is loaded
    bool fullScreen = false;
};
inline constexpr int SeparatorKey = -1;
inline constexpr int ShowOptionsKey = -2;  // "Options" always shows the options window
struct MenuEntry {
    QString caption;  // "-" for a separator
    int key;          // command number, SeparatorKey or ShowOptionsKey
};
std::vector<MenuEntry> PopupMenuEntries(const MenuState& state);

}  // namespace player
