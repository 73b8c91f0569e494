#include "widgets/controls/TabLayout.h"

#include "widgets/controls/Edges.h"

namespace widgets {

namespace {

// An open page reaches this far past the control on its far sides, so only the edges next
// to the tabs show.
constexpr int kOpenPageReach = 100;

bool IsBottom(int style) {
    return style == TabsBottomFromLeft || style == TabsBottomFromRight;
}
bool IsLeft(int style) {
    return style == TabsLeftFromTop || style == TabsLeftFromBottom;
}
// The strip starts at the far end of its side: from the right or from the bottom.
bool FromFarEnd(int style) {
    return style == TabsTopFromRight || style == TabsBottomFromRight ||
           style == TabsLeftFromBottom || style == TabsRightFromBottom;
}

}  // namespace

bool IsSideStyle(int style) {
    return style >= TabsLeftFromTop;
}

TabStripPlaces PlaceTabs(const TabStripShape& shape) {
    const int w = shape.width;
    const int h = shape.height;
    const int th = shape.tabHeight;
    const int sw = shape.sideWidth;
    const int style = shape.style;
    TabStripPlaces places;

    // The page: the control less the band of tabs, joined to the tabs by one shared line.
    int l = 0;
    int t = 0;
    int r = w;
    int b = h;
    if (IsSideStyle(style)) {
        if (IsLeft(style)) {
            l = sw;
            places.joinSide = EdgeRight;
        } else {
            r = w - sw;
            places.joinSide = EdgeLeft;
        }
    } else if (IsBottom(style)) {
        b = h - th;
        places.joinSide = EdgeTop;
    } else {
        t = th;
        places.joinSide = EdgeBottom;
    }
    if (shape.tabType == OpenPage) {
        // Past the side opposite the tabs, and past the far end of the strip.
        const bool far = FromFarEnd(style);
        if (IsSideStyle(style)) {
            if (IsLeft(style)) {
                r += kOpenPageReach;
            } else {
                l -= kOpenPageReach;
            }
            if (far) {
                t -= kOpenPageReach;
            } else {
                b += kOpenPageReach;
            }
        } else {
            if (IsBottom(style)) {
                t -= kOpenPageReach;
            } else {
                b += kOpenPageReach;
            }
            if (far) {
                l -= kOpenPageReach;
            } else {
                r += kOpenPageReach;
            }
        }
    }
    places.page = QRect(l, t, r - l, b - t);

    const int count = static_cast<int>(shape.visible.size());
    places.tabs.assign(static_cast<std::size_t>(count), QRect());
    if (IsSideStyle(style)) {
        // Every tab keeps its place in the column; a hidden one leaves it empty.
        const int x = IsLeft(style) ? 0 : w - sw - 1;
        for (int j = 1; j <= count; ++j) {
            const int y = FromFarEnd(style) ? h + th * (j - 1) - th * count - 1 : th * (j - 1);
            if (shape.visible[static_cast<std::size_t>(j - 1)]) {
                places.tabs[static_cast<std::size_t>(j - 1)] = QRect(x, y, sw + 1, th + 1);
            }
        }
        return places;
    }
    // Along the top or bottom only visible tabs take room.
    int x = 0;
    if (FromFarEnd(style)) {
        int sum = 0;
        for (int j = 0; j < count; ++j) {
            if (shape.visible[static_cast<std::size_t>(j)]) {
                sum += shape.tabWidths[static_cast<std::size_t>(j)];
            }
        }
        x = w - 1 - sum;
    }
    const int y = IsBottom(style) ? h - th - 1 : 0;
    for (int j = 0; j < count; ++j) {
        if (!shape.visible[static_cast<std::size_t>(j)]) {
            continue;
        }
        const int tw = shape.tabWidths[static_cast<std::size_t>(j)];
        places.tabs[static_cast<std::size_t>(j)] = QRect(x, y, tw + 1, th + 1);
        x += tw;
    }
    return places;
}

}  // namespace widgets
