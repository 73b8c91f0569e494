#pragma once
// Where a tab strip puts its page and its tabs, for each of the eight styles: tabs on top,
// at the bottom, on the left or on the right, running from either end of that side.

#include <QRect>
#include <vector>

namespace widgets {

enum TabStyles {
    TabsTopFromLeft = 0,
    TabsTopFromRight = 1,
    TabsBottomFromLeft = 2,
    TabsBottomFromRight = 3,
    TabsLeftFromTop = 4,
    TabsRightFromTop = 5,
    TabsLeftFromBottom = 6,
    TabsRightFromBottom = 7
};

enum TabTypes { PageAndTabs = 0, TabsOnly = 1, OpenPage = 2 };

struct TabStripShape {
    int width = 0;  // the control
    int height = 0;
    int style = TabsTopFromLeft;
    int tabType = PageAndTabs;
    int tabHeight = 20;
    // Each tab's width along a top or bottom strip; a side strip gives every tab sideWidth.
    std::vector<int> tabWidths;
    int sideWidth = 0;
    std::vector<bool> visible;
};

struct TabStripPlaces {
    QRect page;
    // One per tab; empty for a hidden tab. Neighbours share their touching column or row.
    std::vector<QRect> tabs;
    // The side of each tab that joins the page, as an EdgeSides value.
    int joinSide = 0;
};

bool IsSideStyle(int style);

TabStripPlaces PlaceTabs(const TabStripShape& shape);

}  // namespace widgets
