// The owner-drawn button: edges by style and state, caption and picture places, the mask
// colour and the embossed disabled picture.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>

#include "ControlTestSupport.h"
#include "widgets/controls/ctlBtn.h"

namespace {

using namespace controls_test;
using widgets::ctlBtn;
using Look = widgets::PushControl::Look;

// Distinct greys, so a pixel in a screenshot shows which palette role drew it.
const QColor kFace(192, 192, 192);
const QColor kLight3D(224, 224, 224);
const QColor kHighlight(255, 255, 255);
const QColor kShadow(128, 128, 128);
const QColor kText(0, 0, 0);

// Only the five roles these tests read back are set.
QPalette TestPalette() {
    QPalette p;
    p.setColor(QPalette::Button, kFace);
    p.setColor(QPalette::Midlight, kLight3D);
    p.setColor(QPalette::Light, kHighlight);
    p.setColor(QPalette::Dark, kShadow);
    p.setColor(QPalette::ButtonText, kText);
    return p;
}

// A 10 x 10 picture: red (the default mask colour) with a black 4 x 4 centre.
QPixmap MaskedArt() {
    // The red border vanishes through the mask colour; the black centre covers 3 to 6 each way.
    QPixmap pixmap(10, 10);
    pixmap.fill(QColor(255, 0, 0));
    QPainter painter(&pixmap);
    painter.fillRect(QRect(3, 3, 4, 4), Qt::black);
    return pixmap;
}

class BtnTest : public ::testing::Test {
protected:
    BtnTest() {
        button.setPalette(TestPalette());
        // 60 x 24 and shown, so the grabs and pixel reads below use this size.
        button.resize(60, 24);
        button.show();
    }
    ctlBtn button;
};

TEST_F(BtnTest, EdgesFollowStyleAndState) {
    button.SetCaption("");
    EXPECT_EQ(At(Shot(button), 0, 5), kHighlight);  // standard: raised edge always
    EXPECT_EQ(At(Shot(button), 59, 5), kShadow);

    button.SetButtonType(ctlBtn::Hot);
    QSignalSpy over(&button, &ctlBtn::MouseOver);
    QSignalSpy out(&button, &ctlBtn::MouseOut);
    EXPECT_EQ(At(Shot(button), 0, 5), kFace);  // hot: no edge until the pointer comes
    // Two moves inside the button still raise MouseOver only once.
    Move(button, {10, 10}, Qt::NoButton);
    Move(button, {11, 10}, Qt::NoButton);
    EXPECT_EQ(over.count(), 1);
    EXPECT_EQ(At(Shot(button), 0, 5), kHighlight);
    // (5, 23) is on the bottom row of the 24-pixel-high button.
    EXPECT_EQ(At(Shot(button), 5, 23), kShadow);

    Press(button, {11, 10}, Qt::LeftButton, Qt::LeftButton);  // sunken, lighter background
    const QImage pressed = Shot(button);
    EXPECT_EQ(At(pressed, 0, 5), kShadow);
    EXPECT_EQ(At(pressed, 59, 5), kHighlight);
    // (30, 12) is the middle of the face.
    EXPECT_EQ(At(pressed, 30, 12), kLight3D);
    Release(button, {11, 10}, Qt::LeftButton, Qt::NoButton);

    Leave(button);
    EXPECT_EQ(out.count(), 1);
    EXPECT_EQ(At(Shot(button), 0, 5), kFace);
}

TEST(BtnHover, HotEdgeComesAndGoesWithTheRealPointer) {
    // Through the window system: the pointer leaves quickly, straight onto the host.
    QWidget host;
    host.resize(200, 100);
    ctlBtn button(&host);
    button.setPalette(TestPalette());
    button.setGeometry(10, 10, 60, 24);
    button.SetButtonType(ctlBtn::Hot);
    QSignalSpy over(&button, &ctlBtn::MouseOver);
    QSignalSpy out(&button, &ctlBtn::MouseOut);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // The button sits at (10, 10) in the host, so host point (30, 20) is button point (20, 10) and
    // (150, 80) lies outside it.
    QTest::mouseMove(&host, QPoint(150, 80));
    QTest::mouseMove(&host, QPoint(30, 20));
    QTest::mouseMove(&host, QPoint(31, 21));
    EXPECT_EQ(over.count(), 1);
    EXPECT_EQ(At(Shot(button), 0, 5), kHighlight);
    QTest::mouseMove(&host, QPoint(150, 80));
    EXPECT_EQ(out.count(), 1);  // at once, not after a timer
    EXPECT_EQ(At(Shot(button), 0, 5), kFace);
}

TEST_F(BtnTest, CheckButtonRightClickAndValue) {
    QSignalSpy click(&button, &ctlBtn::Click);
    button.SetValue(true);  // not a check button: no change on screen
    EXPECT_EQ(button.ShownLook(), Look::Normal);
    // A right press neither sinks the button nor, on release, clicks it.
    Press(button, {5, 5}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(button.ShownLook(), Look::Normal);
    Release(button, {5, 5}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(click.count(), 0);

    button.SetValue(false);
    // As a check box a left click toggles Value and leaves the button drawn sunken.
    button.SetIsCheckBox(true);
    Press(button, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    Release(button, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(button.Value());
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(button.ShownLook(), Look::Pressed);
    EXPECT_EQ(At(Shot(button), 0, 5), kShadow);
}

TEST_F(BtnTest, PicturePlacesAroundTheCaption) {
    // In 120 x 60 a centred 10 x 10 picture sits at ((120 - 10) / 2, (60 - 10) / 2) = (55, 25).
    button.resize(120, 60);
    button.SetCaption("Build");
    button.SetPicture(MaskedArt());
    ASSERT_EQ(button.PictureSize(), QSize(10, 10));
    struct Case {
        int position;
        const char* what;
    };
    for (const Case& c : {Case{ctlBtn::PictureLeft, "left"}, Case{ctlBtn::PictureRight, "right"},
                          Case{ctlBtn::PictureAbove, "above"}, Case{ctlBtn::PictureBelow, "below"},
                          Case{ctlBtn::PictureBehind, "behind"}}) {
        button.SetPicturePosition(c.position);
        const QRect caption = button.CaptionRect();
        const QPoint picture = button.PicturePos();
        SCOPED_TRACE(c.what);
        switch (c.position) {
            case ctlBtn::PictureLeft:
                // Left and right keep a 4-pixel gap to the caption and stay centred down; above
                // and below keep a 2-pixel gap and stay centred across.
                EXPECT_EQ(picture.x() + 10 + 4, caption.left());
                EXPECT_EQ(picture.y(), 25);
                break;
            case ctlBtn::PictureRight:
                EXPECT_EQ(picture.x(), caption.right() + 1 + 4);
                EXPECT_EQ(picture.y(), 25);
                break;
            case ctlBtn::PictureAbove:
                EXPECT_EQ(picture.y() + 10 + 2, caption.top());
                EXPECT_EQ(picture.x(), 55);
                break;
            case ctlBtn::PictureBelow:
                EXPECT_EQ(picture.y(), caption.bottom() + 1 + 2);
                EXPECT_EQ(picture.x(), 55);
                break;
            default:
                EXPECT_EQ(picture, QPoint(55, 25));
                break;
        }
    }
    // Without a caption the picture is centred whatever the position.
    button.SetPicturePosition(ctlBtn::PictureLeft);
    // A caption of blanks counts as none.
    button.SetCaption("  ");
    EXPECT_EQ(button.PicturePos(), QPoint(55, 25));
}

TEST_F(BtnTest, LongCaptionWrapsAndStaysCentred) {
    button.SetCaption("Add a gap before the next track");
    const QRect caption = button.CaptionRect();
    EXPECT_GT(caption.height(), QFontMetrics(button.font()).height());
    // The wrapped caption is at most 57 (60 less 3) wide, and its left margin and right margin (60
    // - right - 1) differ by 2 at most.
    EXPECT_LE(caption.width(), 60 - 3);
    EXPECT_LE(std::abs(caption.left() - (60 - caption.right() - 1)), 2);
}

TEST_F(BtnTest, MaskColourAndEmbossedPicture) {
    button.resize(30, 30);
    button.SetCaption("");
    button.SetPicture(MaskedArt());              // centred at (10, 10)
    EXPECT_EQ(At(Shot(button), 10, 10), kFace);  // red is the mask
    // Centred at (10, 10), the black centre covers 13 to 16 each way.
    EXPECT_EQ(At(Shot(button), 14, 14), QColor(Qt::black));
    button.SetUseMaskColor(false);
    // With the mask off the red corner shows.
    EXPECT_EQ(At(Shot(button), 10, 10), QColor(255, 0, 0));
    button.SetUseMaskColor(true);

    // Disabled, the dark centre is drawn as a highlight copy one pixel down-right, covering 14 to
    // 17, and a shadow copy on 13 to 16; only the highlight reaches (17, 17).
    button.setEnabled(false);
    const QImage disabled = Shot(button);
    EXPECT_EQ(At(disabled, 13, 13), kShadow);     // the dark centre in shadow...
    EXPECT_EQ(At(disabled, 17, 17), kHighlight);  // ...over its highlight, one pixel down-right
    EXPECT_EQ(At(disabled, 10, 10), kFace);
}

// MaskedPicture turns the mask colour transparent; DarkPixelsIn paints dark pixels in the given
// colour and leaves all others transparent, a channel sum of 384 counting as dark and 385 not.
TEST(BtnPicture, OnlyDarkPixelsAreEmbossed) {
    QImage art(4, 1, QImage::Format_ARGB32);
    art.setPixel(0, 0, qRgba(128, 128, 128, 255));  // 384: dark
    art.setPixel(1, 0, qRgba(129, 128, 128, 255));  // 385: light
    art.setPixel(2, 0, qRgba(0, 0, 0, 0));          // transparent
    art.setPixel(3, 0, qRgba(255, 0, 0, 255));      // mask colour
    const QImage masked = widgets::MaskedPicture(art, QColor(255, 0, 0));
    EXPECT_EQ(qAlpha(masked.pixel(3, 0)), 0);
    EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 255);
    const QImage dark = widgets::DarkPixelsIn(masked, QColor(10, 20, 30));
    EXPECT_EQ(dark.pixel(0, 0), qRgba(10, 20, 30, 255));
    EXPECT_EQ(qAlpha(dark.pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(dark.pixel(2, 0)), 0);
    EXPECT_EQ(qAlpha(dark.pixel(3, 0)), 0);
}

}  // namespace
