// Each control's properties through the property store and back: the stored names, nothing
// written at its defaults, and the same control again after reading.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "widgets/controls/PropertyBag.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlCheck.h"
#include "widgets/controls/ctlDataStore.h"
#include "widgets/controls/ctlFrame.h"
#include "widgets/controls/ctlPicBtn.h"
#include "widgets/controls/ctlProgress.h"
#include "widgets/controls/ctlRadio.h"
#include "widgets/controls/ctlSlide.h"
#include "widgets/controls/ctlSpin.h"
#include "widgets/controls/ctlTabs.h"

namespace {

using namespace widgets;

// Writes the control's current properties into a new bag. The tests use it both to show that a
// default control writes nothing and to get the bag that is read back.
template <typename Control>
PropertyBag Written(const Control& control) {
    PropertyBag bag;
    control.WriteProperties(bag);
    return bag;
}

// Reads the bag into a fresh control and writes it again: the same bag must come out.
template <typename Control>
void ExpectSameAfterReading(const PropertyBag& bag, Control& fresh) {
    fresh.ReadProperties(bag);
    const PropertyBag again = Written(fresh);
    // Names are compared as lists, so a fresh control must write them in the same order. The bag
    // equality then also covers the values.
    EXPECT_EQ(again.Names(), bag.Names());
    EXPECT_TRUE(again == bag);
}

// Takes the list by value and sorts that copy, so the expected name sets can be listed
// alphabetically whatever order WriteProperties uses.
QStringList Sorted(QStringList names) {
    names.sort();
    return names;
}

// A solid 8 x 8 pixmap; after reading, its size must come back as the picture size.
QPixmap Art() {
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::blue);
    return pixmap;
}

TEST(RoundTrip, Button) {
    ctlBtn button;
    // A new control is at its defaults throughout, so its bag is empty.
    EXPECT_TRUE(Written(button).IsEmpty());
    button.setObjectName("cmdBuild");
    // InitProperties comes after setObjectName because it takes the caption from the object name,
    // as the next check shows.
    button.InitProperties();
    EXPECT_EQ(button.Caption(), "cmdBuild");
    button.SetButtonType(ctlBtn::Hot);
    button.SetIsCheckBox(true);
    button.SetValue(true);
    button.SetPicturePosition(ctlBtn::PictureLeft);
    button.SetMaskColor(QColor(0, 255, 0));
    button.SetUseMaskColor(false);
    button.SetPicture(Art());
    button.setEnabled(false);
    const PropertyBag bag = Written(button);
    EXPECT_EQ(Sorted(bag.Names()),
              Sorted({"ButtonType", "Caption", "Enabled", "IsCheckbox", "MaskColor", "PicPosition",
                      "Picture", "UseMaskColor", "Value"}));
    // A true flag is stored as -1, not 1.
    EXPECT_EQ(bag.Value("IsCheckbox").toInt(), -1);
    EXPECT_EQ(bag.Value("MaskColor").toLongLong(), 0x00FF00);
    ctlBtn fresh;
    ExpectSameAfterReading(bag, fresh);
    EXPECT_TRUE(fresh.IsCheckBox());
    EXPECT_EQ(fresh.PicturePosition(), ctlBtn::PictureLeft);
    EXPECT_EQ(fresh.PictureSize(), QSize(8, 8));
}

TEST(RoundTrip, PictureButton) {
    ctlPicBtn button;
    // Font and the two colours are always written.
    EXPECT_EQ(Sorted(Written(button).Names()), Sorted({"BackColor", "Font", "ForeColor"}));
    button.SetOverColor(QColor(255, 128, 0));
    button.SetPictureDown(Art());
    button.SetCaption("Play");
    const PropertyBag bag = Written(button);
    // Only the picture that was set is written; the unset Picture leaves no entry.
    EXPECT_TRUE(bag.Contains("OverColor"));
    EXPECT_TRUE(bag.Contains("PictureDown"));
    EXPECT_FALSE(bag.Contains("Picture"));
    ctlPicBtn fresh;
    ExpectSameAfterReading(bag, fresh);
    EXPECT_EQ(fresh.OverColor(), QColor(255, 128, 0));
}

TEST(RoundTrip, Slider) {
    ctlSlide slide;
    EXPECT_TRUE(Written(slide).IsEmpty());
    slide.SetValues(-50, 50, 10);
    slide.SetCenterLine(true);
    slide.SetSliderColor(QColor(0, 0, 0));
    const PropertyBag bag = Written(slide);
    EXPECT_EQ(Sorted(bag.Names()), Sorted({"CENTERLINE", "MAX", "MIN", "SLIDERCOLOR", "VALUE"}));
    // A negative minimum is stored as it stands.
    EXPECT_EQ(bag.Value("MIN").toInt(), -50);
    ctlSlide fresh;
    ExpectSameAfterReading(bag, fresh);
    EXPECT_EQ(fresh.Value(), 10);
}

TEST(RoundTrip, Frame) {
    ctlFrame frame;
    EXPECT_TRUE(Written(frame).IsEmpty());
    frame.setObjectName("fraPalette");
    frame.InitProperties();
    frame.SetFrameBorder(ctlFrame::TitleBar);
    frame.SetFrameAlign(ctlFrame::AlignCentre);
    frame.SetBackColor(QColor(1, 2, 3));
    const PropertyBag bag = Written(frame);
    EXPECT_EQ(Sorted(bag.Names()), Sorted({"BACKCOLOR", "CAPTION", "FRAMEALIGN", "FRAMEBORDER"}));
    // The colour is packed with red in the lowest byte: QColor(1, 2, 3) becomes 0x030201.
    EXPECT_EQ(bag.Value("BACKCOLOR").toLongLong(), 0x030201);
    ctlFrame fresh;
    ExpectSameAfterReading(bag, fresh);
    // The caption from the object name survives the trip as CAPTION.
    EXPECT_EQ(fresh.Caption(), "fraPalette");
}

TEST(RoundTrip, Tabs) {
    ctlTabs tabs;
    EXPECT_TRUE(Written(tabs).IsEmpty());
    tabs.InitProperties();
    tabs.SetTabs(3);
    tabs.SetCaption(3, "Tools");
    tabs.SetTabTip(2, "Join tracks");
    tabs.SetTabVisible(1, false);  // selects tab 2
    tabs.SetStyle(TabsRightFromTop);
    tabs.SetTabsWidth(75);
    tabs.SetTabsHeight(50);
    tabs.SetCaptionAlignment(8);
    QFont bold = tabs.font();
    bold.setBold(true);
    tabs.SetTabFontActive(bold);
    tabs.SetTextColor(QColor(0, 0, 255));
    const PropertyBag bag = Written(tabs);
    // Per-tab names end in the tab's 1-based number. All three captions are written, including the
    // two never set.
    for (const char* name : {"TABCOUNT", "TABSELECTED", "TABSTYLE", "TABWIDE", "TABHIGH",
                             "CAPTIONSTYLE", "TABFONTACTIVE", "TEXTCOLOR", "TABCAPTION1",
                             "TABCAPTION2", "TABCAPTION3", "TABTIP2", "TABVISIBLE1"}) {
        EXPECT_TRUE(bag.Contains(name)) << name;
    }
    EXPECT_EQ(bag.Value("TABCAPTION1").toString(), "Tab 1");
    // Only the hidden tab gets a visibility entry, stored as 0.
    EXPECT_EQ(bag.Value("TABVISIBLE1").toInt(), 0);
    EXPECT_FALSE(bag.Contains("TABVISIBLE2"));
    // Only the active font was changed, so only TABFONTACTIVE appears.
    EXPECT_FALSE(bag.Contains("TABFONT"));
    ctlTabs fresh;
    ExpectSameAfterReading(bag, fresh);
    EXPECT_EQ(fresh.SelectedTab(), 2);
    EXPECT_TRUE(fresh.TabFontActive().bold());
}

TEST(RoundTrip, Radio) {
    ctlRadio radio;
    EXPECT_TRUE(Written(radio).IsEmpty());
    radio.InitProperties();
    // The radio indices start at 0. Radio 3 gets caption, x 60, y 0 and a tip. Its y of 0 is
    // written because the default would be 16 x 3 = 48.
    radio.SetRadio(3, "Crop", 60, 0, "Cut to fit");
    radio.SetRadioVisible(0, false);
    radio.SetRadioEnabled(1, false);
    radio.SetSelected(3);
    const PropertyBag bag = Written(radio);
    for (const char* name : {"COUNT", "SELECTED", "CAPTION0", "CAPTION1", "VISIBLE0", "ENABLED1",
                             "X3", "Y3", "CAPTION3", "TOOLTIP3"}) {
        EXPECT_TRUE(bag.Contains(name)) << name;
    }
    EXPECT_FALSE(bag.Contains("Y1"));  // 16 x 1 is its default
    // The per-radio ENABLED1 is written, but the control's own enabled state is not.
    EXPECT_FALSE(bag.Contains("ENABLED"));
    ctlRadio fresh;
    ExpectSameAfterReading(bag, fresh);
    EXPECT_EQ(fresh.RadioCaption(3), "Crop");
    // Radio 2 was never placed, so it reads back its default y, 16 x 2 = 32.
    EXPECT_EQ(fresh.RadioY(2), 32);
}

TEST(RoundTrip, Check) {
    ctlCheck check;
    EXPECT_TRUE(Written(check).IsEmpty());
    check.setObjectName("chkDither");
    check.InitProperties();
    check.SetValue(true);
    check.SetStyle(ctlCheck::Filled);
    check.SetAlignment(ctlCheck::BoxRight);
    const PropertyBag bag = Written(check);
    EXPECT_EQ(Sorted(bag.Names()), Sorted({"ALIGNMENT", "CAPTION", "STYLE", "VALUE"}));
    ctlCheck fresh;
    ExpectSameAfterReading(bag, fresh);
    EXPECT_TRUE(fresh.Value());
}

TEST(RoundTrip, Progress) {
    ctlProgress bar;
    EXPECT_TRUE(Written(bar).IsEmpty());
    bar.InitProperties();  // a new instance has a gap of 1, a stored one 0 when missing
    bar.SetMax(300);
    bar.SetValue(120);
    const PropertyBag bag = Written(bar);
    // GAP is written although the test never sets it. InitProperties gives 1, while a missing GAP
    // reads as 0.
    EXPECT_EQ(Sorted(bag.Names()), Sorted({"GAP", "MAX", "VALUE"}));
    ctlProgress fresh;
    ExpectSameAfterReading(bag, fresh);
    // GAP is read back from the bag, so the fresh control gets 1 rather than the 0 a missing entry
    // gives.
    EXPECT_EQ(fresh.Gap(), 1);
}

TEST(RoundTrip, Spin) {
    ctlSpin spin;
    EXPECT_TRUE(Written(spin).IsEmpty());
    spin.SetMin(-999);
    spin.SetMax(999);
    spin.SetIncrement(5);
    spin.SetValue(-20);
    spin.SetSpinType(ctlSpin::SideBySide);
    spin.SetReverse(true);
    const PropertyBag bag = Written(spin);
    // Every setting differs from its default, so all six names appear.
    EXPECT_EQ(Sorted(bag.Names()), Sorted({"INC", "MAX", "MIN", "REVERSE", "TYPE", "VAL"}));
    ctlSpin fresh;
    ExpectSameAfterReading(bag, fresh);
    // The value snaps to steps counted from Min: (-20 + 999) / 5 = 195.8, which drops to -999 + 5
    // x 195 = -24.
    EXPECT_EQ(fresh.Value(), -24);
}

TEST(RoundTrip, DataStore) {
    ctlDataStore store;
    EXPECT_TRUE(Written(store).IsEmpty());
    // The length is given explicitly so exactly three bytes are stored.
    store.SetData(QByteArray("\x01\x02\x03", 3));
    const PropertyBag bag = Written(store);
    EXPECT_EQ(bag.Names(), QStringList{"DATA"});
    ctlDataStore fresh;
    // This control is read and its data compared directly, without the write-again check the other
    // controls get.
    fresh.ReadProperties(bag);
    EXPECT_EQ(fresh.Data(), store.Data());
}

}  // namespace
