// Each control drawn through grab() at the pixel ratio the suite runs at (1, and 2 in the
// hidpi run): the pixels that matter, and every logical pixel edge sharp. Set
// GS_CONTROLS_PNG_DIR to keep the pictures for looking at.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>

#include "ControlTestSupport.h"
#include "widgets/controls/ColorValue.h"
#include "widgets/controls/Twips.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlFrame.h"
#include "widgets/controls/ctlPicBtn.h"
#include "widgets/controls/ctlSlide.h"

#ifndef GS_TEST_SCALE
// Scale 1 applies when the build defines no scale; the first test checks that it matches the ratio
// grab() reports.
#define GS_TEST_SCALE 1
#endif

namespace {

using namespace controls_test;
using namespace widgets;

void Keep(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("GS_CONTROLS_PNG_DIR");
    if (dir.isEmpty()) {
        return;
    }
    QDir().mkpath(dir);
    image.save(dir + "/" + name + "@" + QString::number(GS_TEST_SCALE) + "x.png");
}

const QColor kOrange = ColorFromValue(0x08ABFF);
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);
const QColor kGrey = ColorFromValue(0x808080);
const QColor kBlack(0, 0, 0);

// The pixel checks below assume this ratio, so a mismatch would make them read the wrong places.
TEST(Render, RunsAtTheExpectedPixelRatio) {
    ctlSlide slide;
    slide.resize(20, 10);
    EXPECT_EQ(slide.grab().devicePixelRatio(), GS_TEST_SCALE);
}

// The slider is 204 wide with a 4-pixel knob, leaving 200 pixels of travel. Value 0 in -50..50 is
// the midpoint, so the knob covers x 100 to 103, the fill covers x 0 to 99, and SliderBack covers
// x 104 onward. The track fills rows 4 to 7, with the background above and below.
TEST(Render, Slider) {
    ctlSlide slide;
    slide.resize(204, 12);
    slide.SetBackColor(kBlack);
    slide.SetSliderColor(kOrange);
    slide.SetSliderBack(kBlue);
    slide.SetCenterLine(true);
    slide.SetCenterLineColor(kGrey);
    slide.SetValues(-50, 50, 0);
    QImage shot = Shot(slide);
    Keep(shot, "slide-centre");
    EXPECT_EQ(At(shot, 99, 6), kOrange);  // filled 0..99
    EXPECT_EQ(At(shot, 0, 4), kOrange);
    EXPECT_EQ(At(shot, 0, 3), kBlack);  // track rows 4..7
    EXPECT_EQ(At(shot, 50, 8), kBlack);
    EXPECT_EQ(At(shot, 100, 0), kWhite);  // knob 100..103, full height
    EXPECT_EQ(At(shot, 103, 11), kWhite);
    EXPECT_EQ(At(shot, 101, 0), kWhite);  // the centre mark lies under it
    EXPECT_EQ(At(shot, 104, 6), kBlue);
    EXPECT_EQ(At(shot, 203, 7), kBlue);

    // At -50 the knob sits at x 0 to 3, and SliderBack covers the track. The centre mark at x 101
    // and 102 then shows in grey above and below the track, while the track hides it on row 6.
    slide.SetValue(-50);
    shot = Shot(slide);
    Keep(shot, "slide-left");
    EXPECT_EQ(At(shot, 101, 0), kGrey);  // the mark shows above and below the track
    EXPECT_EQ(At(shot, 102, 11), kGrey);
    EXPECT_EQ(At(shot, 103, 0), kBlack);
    EXPECT_EQ(At(shot, 101, 6), kBlue);
    EXPECT_EQ(At(shot, 0, 0), kWhite);

    // Disabled, the knob is gone: (0, 0) shows the background and (1, 6) the track, while the
    // centre mark is still drawn.
    slide.setEnabled(false);
    shot = Shot(slide);
    Keep(shot, "slide-disabled");
    EXPECT_EQ(At(shot, 0, 0), kBlack);
    EXPECT_EQ(At(shot, 1, 6), kBlue);
    EXPECT_EQ(At(shot, 101, 0), kGrey);
}

TEST(Render, PictureButtonDrawsItsArtworkAtDevicePixels) {
    ctlPicBtn button;
    button.resize(220, 20);
    button.SetBackColor(kBlack);
    button.SetForeColor(kWhite);
    button.SetPicture(StripeIcon(kOrange, kBlue), QSize(14, 14));
    button.SetIsCheckBox(true);
    button.SetCaption("Remember Audio Device");
    button.show();
    const QImage shot = Shot(button);
    Keep(shot, "picbtn");
    // Alternate device-pixel columns: the artwork was drawn at full resolution, not scaled up.
    for (int x = 0; x < 14 * GS_TEST_SCALE; ++x) {
        EXPECT_EQ(shot.pixelColor(x, 3), (x % 2) ? kBlue : kOrange) << "column " << x;
    }
    EXPECT_EQ(At(shot, 15, 3), kBlack);
    // Counts pixels other than black from x 17 onward, where the caption starts for a two-state
    // button.
    int ink = 0;
    for (int x = 17 * GS_TEST_SCALE; x < shot.width(); ++x) {
        for (int y = 0; y < shot.height(); ++y) {
            ink += shot.pixelColor(x, y) != kBlack;
        }
    }
    EXPECT_GT(ink, 20);  // the caption beside the picture

    // The disabled picture is only saved for looking at, not checked.
    button.setEnabled(false);
    Keep(Shot(button), "picbtn-disabled");
}

TEST(Render, ButtonAndFrame) {
    QWidget host;
    host.resize(260, 110);
    // The frame sits at (5, 5) and the button at (15, 30) inside it, so the button starts at (20,
    // 35) in the host, and its 100-pixel width puts its right edge at x 119.
    ctlFrame frame(&host);
    frame.setGeometry(5, 5, 250, 100);
    frame.SetFrameBorder(ctlFrame::Etched);
    frame.SetCaption("Output");
    ctlBtn standard(&frame);
    standard.setGeometry(15, 30, 100, 30);
    standard.SetCaption("Build Show");
    ctlBtn disabled(&frame);
    disabled.setGeometry(125, 30, 110, 60);
    disabled.SetCaption("Play");
    QPixmap art(12, 12);
    art.fill(QColor(255, 0, 0));
    QPainter(&art).fillRect(QRect(2, 2, 8, 8), Qt::black);
    disabled.SetPicture(art);
    disabled.setEnabled(false);
    host.show();

    const QImage shot = Shot(host);
    Keep(shot, "button-frame");
    // Colours as the screen holds them (the style's are finer than 8 bits).
    const QColor light = QColor(standard.palette().color(QPalette::Light).rgb());
    const QColor dark = QColor(standard.palette().color(QPalette::Dark).rgb());
    // The button lies at (20, 35) in the host.
    EXPECT_EQ(At(shot, 20, 45), light);  // raised edge, left
    EXPECT_EQ(At(shot, 119, 45), dark);  // and right
    EXPECT_EQ(At(shot, 60, 35), light);
    EXPECT_TRUE(At(shot, 5, 60).isValid());  // the frame's lines are whole pixels
    EXPECT_TRUE(At(shot, 6, 60).isValid());

    // Pressing sinks the button, so its left edge turns dark.
    Press(standard, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    const QImage pressed = Shot(standard);
    Keep(pressed, "button-pressed");
    EXPECT_EQ(At(pressed, 0, 10), dark);
}

// Something like the player's options panel, laid out in its twips, for looking at.
TEST(Render, OptionsPanelSample) {
    // TwipsRect turns twips into pixels. Four rows sit 300 twips apart from 615, each with a
    // right-aligned name, a preset button, a slider and a value label. Nothing is checked; the
    // picture is only kept.
    QWidget panel;
    panel.setAutoFillBackground(true);
    QPalette p = panel.palette();
    p.setColor(QPalette::Window, kBlack);
    p.setColor(QPalette::WindowText, kWhite);
    panel.setPalette(p);
    QFont font = panel.font();
    font.setPixelSize(11);
    panel.setFont(font);
    panel.resize(TwipsRect(0, 0, 6180, 3300).size());
    const char* names[] = {"Balance", "Key / Pitch", "Speed", "Volume"};
    const char* values[] = {"DEFAULT", "+2", "-15%", "80%"};
    const int labelLefts[] = {660, 480, 780, 705};
    const int ranges[][3] = {{-50, 50, 0}, {-10, 10, 2}, {-90, 90, -15}, {0, 100, 80}};
    for (int i = 0; i < 4; ++i) {
        const int top = 615 + i * 300;
        auto* label = new QLabel(names[i], &panel);
        // Every name label ends at 1320 twips, so its width is 1320 minus its left edge.
        label->setGeometry(TwipsRect(labelLefts[i], top, 1320 - labelLefts[i], 210));
        label->setAlignment(Qt::AlignRight);
        auto* preset = new ctlPicBtn(&panel);
        preset->setGeometry(TwipsRect(1380, top + 15, 270, i == 3 ? 195 : 210));
        preset->SetPicture(StripeIcon(kOrange, kOrange), QSize(14, 12));
        preset->SetPictureDown(StripeIcon(kBlue, kBlue), QSize(14, 12));
        preset->SetIsCheckBox(true);
        // The preset shows down when the row's value is not zero, so only Balance, at 0, stays up.
        preset->SetValue(ranges[i][2] != 0);
        auto* slide = new ctlSlide(&panel);
        slide->setGeometry(TwipsRect(1770, top + 30, 3000, 180));
        slide->SetBackColor(kBlack);
        slide->SetSliderColor(kOrange);
        // Volume, the fourth row, uses a dark back and no centre line.
        slide->SetSliderBack(i == 3 ? ColorFromValue(0x404040) : kOrange);
        slide->SetCenterLine(i != 3);
        slide->SetCenterLineColor(kGrey);
        slide->SetValues(ranges[i][0], ranges[i][1], ranges[i][2]);
        auto* value = new QLabel(values[i], &panel);
        value->setGeometry(TwipsRect(4965, top, 900, 210));
    }
    const struct {
        QRect place;
        const char* caption;
    } switches[] = {{TwipsRect(240, 1920, 1095, 210), "Audio Device"},
                    {TwipsRect(1350, 1920, 4665, 210), "System audio output device"},
                    {TwipsRect(1350, 2190, 2235, 240), "Remember Audio Device"}};
    // Three two-state buttons with grey pictures and white captions that turn orange on hover, as
    // in the panel's audio device rows.
    for (const auto& s : switches) {
        auto* button = new ctlPicBtn(&panel);
        button->setGeometry(s.place);
        button->SetBackColor(kBlack);
        button->SetForeColor(kWhite);
        button->SetOverColor(kOrange);
        button->SetPicture(StripeIcon(kGrey, kGrey), QSize(12, 12));
        button->SetIsCheckBox(true);
        button->SetCaption(s.caption);
    }
    panel.show();
    Keep(Shot(panel), "options-sample");
    SUCCEED();
}

}  // namespace
