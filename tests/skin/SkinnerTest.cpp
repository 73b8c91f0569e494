/*
 * Tests ctlSkinner, the widget that fills a frameless window and acts as its frame. It splits a
 * 200x100 window into nine pieces with 5 px borders and hit-tests points to pieces. Border drags
 * resize when allowed, and centre drags move when allowed. It shows a caption band that always
 * moves the window, passes mouse and key events on as signals, and paints a stepped frame. Tests
 * drive it with synthetic mouse events carrying real global positions.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>

#include "widgets/skin/ctlSkinner.h"

using widgets::ctlSkinner;

namespace {

// A frameless window filled by its skin, as the player's windows are.
struct SkinnedWindow {
    // The skin is created with the window as its parent, so it is destroyed with the window.
    QWidget window;
    ctlSkinner* skin;
    // Both flags go straight to Initialize: the first allows resizing, the second moving.
    explicit SkinnedWindow(bool canResize, bool canMove) {
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setGeometry(100, 100, 200, 100);
        skin = new ctlSkinner(&window);
        skin->Initialize(&window, canResize, canMove);
        window.show();
    }
    // A left-button drag on the skin from `from` by `by`, with real global positions.
    void Drag(QPoint from, QPoint by) {
        // The global start is computed once; each event adds its offset to both the local and
        // global points.
        const QPoint global = skin->mapToGlobal(from);
        QMouseEvent press(QEvent::MouseButtonPress, from, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(skin, &press);
        // Two moves, half the way and then all of it, so the skin also sees a point in between.
        for (QPoint step : {by / 2, by}) {
            QMouseEvent move(QEvent::MouseMove, from + step, global + step, Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(skin, &move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, from + by, global + by, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(skin, &release);
    }
};

// With 5 px borders on 200x100, the corners are 5x5, Top and Bottom are 190 wide, and Left and
// Right are 90 high. Centre's rectangle covers the whole window.
TEST(Skinner, LaysOutNinePiecesAroundTheEdges) {
    SkinnedWindow w(true, true);
    const struct {
        int piece;
        QRect rect;
    } layout[] = {
        {ctlSkinner::TopLeft, {0, 0, 5, 5}},        {ctlSkinner::Top, {5, 0, 190, 5}},
        {ctlSkinner::TopRight, {195, 0, 5, 5}},     {ctlSkinner::Left, {0, 5, 5, 90}},
        {ctlSkinner::Centre, {0, 0, 200, 100}},     {ctlSkinner::Right, {195, 5, 5, 90}},
        {ctlSkinner::BottomLeft, {0, 95, 5, 5}},    {ctlSkinner::Bottom, {5, 95, 190, 5}},
        {ctlSkinner::BottomRight, {195, 95, 5, 5}},
    };
    for (const auto& l : layout) {
        // Since Centre overlaps every border, PieceAt must test the borders first: (0,0) is
        // TopLeft, yet (5,5), just past the corner, is Centre.
        EXPECT_EQ(w.skin->PieceRect(l.piece), l.rect) << l.piece;
    }
    const struct {
        QPoint pos;
        int piece;
    } hits[] = {
        {{0, 0}, ctlSkinner::TopLeft},
        {{100, 2}, ctlSkinner::Top},
        {{199, 4}, ctlSkinner::TopRight},
        {{2, 50}, ctlSkinner::Left},
        {{100, 50}, ctlSkinner::Centre},
        {{5, 5}, ctlSkinner::Centre},
        {{197, 50}, ctlSkinner::Right},
        {{4, 99}, ctlSkinner::BottomLeft},
        {{100, 96}, ctlSkinner::Bottom},
        {{199, 99}, ctlSkinner::BottomRight},
        {{200, 50}, -1},
    };
    // x = 200 lies past the last column (199), so no piece is hit and PieceAt gives -1.
    for (const auto& h : hits) {
        EXPECT_EQ(w.skin->PieceAt(h.pos), h.piece) << h.pos.x() << "," << h.pos.y();
    }
}

// When resizing is allowed, each border shows its resize pointer: TopLeft and BottomRight share
// one diagonal, TopRight takes the other, and the inside keeps the arrow.
TEST(Skinner, PointersFollowThePermissions) {
    SkinnedWindow resizable(true, true);
    EXPECT_EQ(resizable.skin->PieceCursor(ctlSkinner::TopLeft), Qt::SizeFDiagCursor);
    EXPECT_EQ(resizable.skin->PieceCursor(ctlSkinner::BottomRight), Qt::SizeFDiagCursor);
    EXPECT_EQ(resizable.skin->PieceCursor(ctlSkinner::TopRight), Qt::SizeBDiagCursor);
    EXPECT_EQ(resizable.skin->PieceCursor(ctlSkinner::Bottom), Qt::SizeVerCursor);
    EXPECT_EQ(resizable.skin->PieceCursor(ctlSkinner::Left), Qt::SizeHorCursor);
    EXPECT_EQ(resizable.skin->PieceCursor(ctlSkinner::Centre), Qt::ArrowCursor);

    SkinnedWindow fixed(false, true);
    // Without resizing, every piece from TopLeft to BottomRight shows the arrow, and only Centre
    // stays active.
    for (int piece = ctlSkinner::TopLeft; piece <= ctlSkinner::BottomRight; ++piece) {
        EXPECT_EQ(fixed.skin->PieceCursor(piece), Qt::ArrowCursor) << piece;
        EXPECT_EQ(fixed.skin->PieceActive(piece), piece == ctlSkinner::Centre) << piece;
    }
}

TEST(Skinner, BordersResizeAndTheInsideMoves) {
    SkinnedWindow w(true, true);
    // Dragging the bottom-right corner by (30,20) grows 200x100 to 230x120, and the skin follows
    // its window's size.
    w.Drag({198, 98}, {30, 20});  // bottom right corner
    EXPECT_EQ(w.window.size(), QSize(230, 120));
    EXPECT_EQ(w.skin->size(), QSize(230, 120)) << "the skin fills its window";

    w.window.setGeometry(100, 100, 200, 100);
    // Dragging the left edge by -40 moves x from 100 to 60 and widens 200 to 240; the right edge
    // stays at 299.
    w.Drag({2, 50}, {-40, 7});  // left edge: only the width changes, the right edge stays
    EXPECT_EQ(w.window.geometry(), QRect(60, 100, 240, 100));

    w.window.setGeometry(100, 100, 200, 100);
    // The top edge dragged 500 px down must not pass the bottom: the bottom stays at 199 and the
    // height stays at least 10.
    w.Drag({100, 2}, {0, 500});  // top edge dragged past the bottom stops at a minimum
    EXPECT_EQ(w.window.geometry().bottom(), 199);
    EXPECT_GE(w.window.height(), 10);

    w.window.setGeometry(100, 100, 200, 100);
    // A centre drag by (15,-25) moves the window from (100,100) to (115,75) and keeps its size.
    w.Drag({100, 50}, {15, -25});
    EXPECT_EQ(w.window.geometry(), QRect(115, 75, 200, 100));
}

TEST(Skinner, WithoutResizeOnlyTheInsideMoves) {
    SkinnedWindow w(false, true);
    // Without resizing, a corner drag changes nothing, while a centre drag still moves the window
    // by (10,10).
    w.Drag({198, 98}, {30, 20});
    EXPECT_EQ(w.window.geometry(), QRect(100, 100, 200, 100));
    w.Drag({100, 50}, {10, 10});
    EXPECT_EQ(w.window.geometry(), QRect(110, 110, 200, 100));

    SkinnedWindow still(false, false);
    // With neither resizing nor moving allowed, the centre drag leaves the window where it was.
    still.Drag({100, 50}, {10, 10});
    EXPECT_EQ(still.window.geometry(), QRect(100, 100, 200, 100));
}

// The caption band stays hidden until SetCaption gets text. It then sits 3 px inside the frame:
// 200 - 6 = 194 wide and 14 high.
TEST(Skinner, CaptionBandShowsTextAndAlwaysMovesTheWindow) {
    SkinnedWindow w(false, false);
    QLabel* band = w.skin->CaptionBand();
    EXPECT_FALSE(band->isVisible());
    w.skin->SetCaption(" Options");
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(band->geometry(), QRect(3, 3, 194, 14));
    EXPECT_EQ(band->text(), " Options");

    const QPoint from(50, 7);
    const QPoint global = band->mapToGlobal(from);
    // The drag goes to the band itself, not the skin, while moving is switched off for the skin.
    QMouseEvent press(QEvent::MouseButtonPress, from, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(band, &press);
    QMouseEvent move(QEvent::MouseMove, from + QPoint(20, 30), global + QPoint(20, 30),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(band, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, from, global + QPoint(20, 30), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(band, &release);
    // The band moved the window by (20,30) from (100,100), regardless of the skin's move
    // permission.
    EXPECT_EQ(w.window.pos(), QPoint(120, 130));

    // Too long for the band: cut with "...", whole in its tool tip, whole again when wider.
    const QString longCaption = " " + QString("Long Song Name ").repeated(6).trimmed();
    // A caption wider than the band is cut to fit and ends in an ellipsis (U+2026). The tool tip
    // holds the whole trimmed text, and Caption returns it exactly as set, leading space included.
    w.skin->SetCaption(longCaption);
    EXPECT_TRUE(band->text().endsWith(QChar(0x2026)));
    EXPECT_LE(band->fontMetrics().horizontalAdvance(band->text()), band->width());
    EXPECT_EQ(band->toolTip(), longCaption.trimmed());
    EXPECT_EQ(w.skin->Caption(), longCaption);
    w.window.resize(1200, 100);
    // Once the skin is 1200 wide, the full caption fits and shows uncut again.
    w.skin->resize(w.window.size());
    EXPECT_EQ(band->text(), longCaption);

    // An empty caption hides the band again.
    w.skin->SetCaption("");
    EXPECT_FALSE(band->isVisible());
}

// A right press and release, a double click, and a Shift+P key press must each emit their signal
// once. MouseDown carries the button first and the position third, and a right-button press must
// not move the window.
TEST(Skinner, PassesMouseAndKeysOn) {
    SkinnedWindow w(true, true);
    QSignalSpy downs(w.skin, &ctlSkinner::MouseDown);
    QSignalSpy ups(w.skin, &ctlSkinner::MouseUp);
    QSignalSpy keys(w.skin, &ctlSkinner::KeyDown);
    QSignalSpy doubles(w.skin, &ctlSkinner::DoubleClick);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 30),
                      w.skin->mapToGlobal(QPointF(40, 30)), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w.skin, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(40, 30),
                        w.skin->mapToGlobal(QPointF(40, 30)), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w.skin, &release);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(40, 30),
                    w.skin->mapToGlobal(QPointF(40, 30)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w.skin, &dbl);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_P, Qt::ShiftModifier);
    QApplication::sendEvent(w.skin, &key);

    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(downs[0][2].toPoint(), QPoint(40, 30));
    EXPECT_EQ(ups.size(), 1);
    EXPECT_EQ(doubles.size(), 1);
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys[0][0].toInt(), Qt::Key_P);
    EXPECT_EQ(w.window.geometry(), QRect(100, 100, 200, 100)) << "a right press moves nothing";
}

// The frame has orange outer columns (255,171,8), then at column 2 the orange halved (127,85,4),
// then black at column 3. The corner pixel (2,2) is three quarters of the orange (191,128,6), and
// the inside shows the back colour.
TEST(Skinner, PaintsTheOrangeFrameAroundTheBackColor) {
    SkinnedWindow w(true, true);
    w.skin->SetBackColor(QColor(0, 0, 80));
    const QImage img = w.skin->grab().toImage();
    EXPECT_EQ(img.pixelColor(0, 50), QColor(255, 171, 8));  // outer columns orange
    EXPECT_EQ(img.pixelColor(2, 50), QColor(127, 85, 4));   // then the dark step
    EXPECT_EQ(img.pixelColor(3, 50), QColor(0, 0, 0));      // then black
    EXPECT_EQ(img.pixelColor(2, 2), QColor(191, 128, 6));   // the corner's middle tone
    EXPECT_EQ(img.pixelColor(100, 50), QColor(0, 0, 80));
}

}  // namespace
