/*
 * Holds the main window's geometry and menu rules without any widget state. They cover the window
 * size for a zoom, placement and clamping on a screen, and the picture's space inside a window.
 * They also cover the zoom cycle (with 0 as full screen), the wheel's step per type and the popup
 * menu's entries.
 */
#include "player/app/WindowRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cdg/Pack.h"
#include "player/app/Commands.h"

namespace player {

QSize WindowSizeFor(int zoom, double scale, int barHeight) {
    // Example: zoom 2 and scale 1 with a 60 px bar give a 576 x 384 picture in a 626 x 499 window.
    const auto width = static_cast<int>(std::lround(cdg::VisibleWidth * zoom * scale));
    const auto height = static_cast<int>(std::lround(cdg::VisibleHeight * zoom * scale));
    return {width + 2 * OuterMargin, height + 2 * OuterMargin + barHeight + 5};
}

QRect PlaceWindow(QSize wanted, QRect available) {
    // Each side is capped on its own; a side that hits its cap gets an offset of 0.
    const QSize size = wanted.boundedTo(available.size());
    return {available.left() + (available.width() - size.width()) / 2,
            available.top() + (available.height() - size.height()) / 2, size.width(),
            size.height()};
}

QRect KeepOnScreen(QRect window, QRect available) {
    // Shrinking first keeps the clamp's low bound at or below its high bound, which std::clamp
    // requires.
    window.setSize(window.size().boundedTo(available.size()));
    // Example: on a screen 1920 wide, a window 400 wide at x 1800 gives clamp(1800, 0, 1520),
    // which moves it to 1520.
    window.moveLeft(std::clamp(window.left(), available.left(),
                               available.left() + available.width() - window.width()));
    window.moveTop(std::clamp(window.top(), available.top(),
                              available.top() + available.height() - window.height()));
    return window;
}

QRect PictureSpace(QSize size, int barHeight, bool fullScreen) {
    // In full screen no space is kept for the bar. Example: a 626 x 499 window with a 60 px bar
    // gives a space at 25, 25 of 576 x 389.
    const int margin = fullScreen ? FullScreenOuterMargin : OuterMargin;
    return {margin, margin, size.width() - 2 * margin,
            size.height() - 2 * margin - (fullScreen ? 0 : barHeight)};
}

int NearestZoomFor(QSize picture) {
    // Areas are compared as long long so the product for a large picture cannot overflow.
    const long long area = static_cast<long long>(picture.width()) * picture.height();
    int best = 1;
    long long bestDistance = -1;
    for (int zoom = 1; zoom <= 5; ++zoom) {
        const long long distance = std::llabs(
            static_cast<long long>(zoom) * zoom * cdg::VisibleWidth * cdg::VisibleHeight - area);
        // A bestDistance of -1 means no zoom has been checked yet, and the strict less-than keeps
        // the smaller zoom on a tie. Example: 700 x 467 (area 326900) is 105716 from zoom 2 and
        // 170764 from zoom 3, so zoom 2 wins.
        if (bestDistance < 0 || distance < bestDistance) {
            best = zoom;
            bestDistance = distance;
        }
    }
    return best;
}

int ZoomStepUp(int zoom) {
    // Because 0 is full screen, stepping up runs 1-2-3-4-5-0-1.
    return zoom == 5 ? 0 : zoom + 1;
}

int ZoomStepDown(int zoom) {
    return zoom == 0 ? 5 : zoom - 1;
}

WheelStep WheelStepFor(int wheelType) {
    switch (wheelType) {
        case 2:
            return {1};  // a semitone
        case 3:
            return {1000};  // ms of the track
        default:
            // Every type other than 2 and 3, out-of-range numbers included, gets a step of 2.
            return {2};  // balance, volume, speed percent
    }
}

std::vector<MenuEntry> PopupMenuEntries(const MenuState& state) {
    std::vector<MenuEntry> entries;
    // Each caption comes from CommandMenuCaption with the full-screen flag, so a caption may
    // change with the screen mode.
    const auto add = [&entries, &state](int command) {
        entries.push_back({CommandMenuCaption(command, state.fullScreen), command});
    };
    const auto separator = [&entries] { entries.push_back({"-", SeparatorKey}); };
    add(OpenCommand);
    // A disabled Play, Pause or Stop is left out of the menu, not greyed.
    if (state.playEnabled) {
        add(PlayCommand);
    }
    if (state.pauseEnabled) {
        add(PauseCommand);
    }
    if (state.stopEnabled) {
        add(StopCommand);
    }
    separator();
    add(CopyScreenCommand);
    // The four jumps and their separator appear only while a track is loaded.
    if (state.jumpsEnabled) {
        separator();
        add(Forward10Command);
        add(Forward60Command);
        add(Rewind10Command);
        add(Rewind60Command);
    }
    separator();
    add(FullScreenCommand);
    add(ZoomUpCommand);
    add(ZoomDownCommand);
    separator();
    // Options uses ShowOptionsKey rather than OptionsCommand, because OptionsCommand toggles the
    // window in MainPopup.
    entries.push_back({"Options", ShowOptionsKey});
    add(HelpCommand);
    add(AboutCommand);
    separator();
    add(WebSiteCommand);
    add(ExitCommand);
    return entries;
}

}  // namespace player
