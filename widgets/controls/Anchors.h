#pragma once
// Children placed in pixels that follow their container when it is made larger than the
// size it was designed for: each edge of a child moves by its share of the growth (0 stays
// where it was put, 1 moves with the container's far edge, 0.5 half as far). At the design
// size every child stands exactly where it was put.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace widgets {

struct EdgeShares {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The usual cases.
inline constexpr EdgeShares StayPut{0, 0, 0, 0};
inline constexpr EdgeShares GrowBoth{0, 0, 1, 1};
inline constexpr EdgeShares GrowWide{0, 0, 1, 0};
inline constexpr EdgeShares GrowTall{0, 0, 0, 1};
inline constexpr EdgeShares KeepRight{1, 0, 1, 0};
inline constexpr EdgeShares KeepBottom{0, 1, 0, 1};
inline constexpr EdgeShares KeepBottomRight{1, 1, 1, 1};
inline constexpr EdgeShares KeepBottomGrowWide{0, 1, 1, 1};
inline constexpr EdgeShares KeepRightGrowTall{1, 0, 1, 1};

class Anchors final : public QObject {
    Q_OBJECT

public:
    // Follows `container`'s size from now on; `designSize` is the size its children were
    // placed for.
    Anchors(QWidget* container, QSize designSize);

    // `child` (of the container) keeps the place it has now at the design size.
    void Add(QWidget* child, EdgeShares shares);
    // How much larger than its design size the container is now (never less than 0).
    QSize Growth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    struct Child {
        QPointer<QWidget> widget;
        QRect designPlace;
        EdgeShares shares;
    };
    QWidget* container_;
    QSize designSize_;
    std::vector<Child> children_;
};

}  // namespace widgets
