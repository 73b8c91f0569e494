/*
 * Fills one fixed-size window with every custom control, each in its own etched section and each
 * shown in several states, with a small note under each widget. The constructor calls the Add
 * methods, which place their sections at fixed coordinates in three columns starting at x 10, 440
 * and 870. Widgets whose look needs a pointer or a held button are kept in member fields.
 * ShowPointerStates later sends them synthetic mouse events, so it should be called after the
 * window is shown. AddPages embeds two property pages that edit hidden controls.
 */
#include "widgets/gallery/Gallery.h"

#include <QLabel>

#include "timeedit/TimeEditCalls.h"
#include "widgets/components/ComponentRegistry.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlCheck.h"
#include "widgets/controls/ctlDataStore.h"
#include "widgets/controls/ctlPicBtn.h"
#include "widgets/controls/ctlProgress.h"
#include "widgets/controls/ctlRadio.h"
#include "widgets/controls/ctlSlide.h"
#include "widgets/controls/ctlSpin.h"
#include "widgets/controls/ctlTabs.h"
#include "widgets/gallery/Parts.h"
#include "widgets/pages/propRadioData.h"
#include "widgets/pages/propTabData.h"

namespace gallery {

using namespace widgets;

Gallery::Gallery(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Glowsmith controls"));
    // The sections are laid out to fit this size: the three 420-wide columns end at x 1290, and
    // the page sections end at y 736 + 364 = 1100.
    setFixedSize(1300, 1110);
    AddButtons();
    AddPictureButtons();
    AddSliders();
    AddFrames();
    AddTabs();
    AddRadios();
    AddChecks();
    AddProgressBars();
    AddSpins();
    AddTimeEdits();
    AddDataStore();
    AddPages();
}

void Gallery::AddButtons() {
    ctlFrame* section = Section(this, QStringLiteral("ctlBtn"), {10, 10, 420, 240});
    // Makes a button inside the section, places it and puts its note underneath. The button is
    // returned so the caller can set its state.
    auto button = [section](QRect place, const QString& caption, const QString& note) {
        auto* b = new ctlBtn(section);
        b->setGeometry(place);
        b->SetCaption(caption);
        Note(section, note, place);
        return b;
    };
    for (int i = 0; i < 5; ++i) {
        // Five 72-wide slots sit 80 apart, so the last one (i = 4) spans x 334 to 406.
        const QRect place(14 + i * 80, 28, 72, 24);
        // The notes are indexed by i, so each one matches the state that i selects below.
        const char* notes[] = {"standard", "hot", "hot, under pointer", "pressed", "check, on"};
        ctlBtn* b =
            button(place, i == 1 || i == 2 ? QStringLiteral("Hot") : QStringLiteral("Build"),
                   QString::fromLatin1(notes[i]));
        // Slots 1 and 2 are both hot buttons. Slot 2 also gets a pointer move later, which is why
        // the two share a caption.
        if (i == 1 || i == 2) {
            b->SetButtonType(ctlBtn::Hot);
        }
        if (i == 2) {
            // Only the button is stored here. Its hover look comes from the mouse move that
            // ShowPointerStates sends, just as pressed_ gets a button press.
            hovered_ = b;
        } else if (i == 3) {
            pressed_ = b;
        } else if (i == 4) {
            b->SetIsCheckBox(true);
            b->SetValue(true);
        }
    }
    // The second row, at y 80, shows the disabled and picture variants.
    ctlBtn* disabled = button({14, 80, 72, 24}, QStringLiteral("Disabled"), "disabled");
    disabled->setEnabled(false);
    ctlBtn* hotOff = button({94, 80, 72, 24}, QStringLiteral("Hot"), "hot, disabled");
    hotOff->SetButtonType(ctlBtn::Hot);
    hotOff->setEnabled(false);
    ctlBtn* embossed = button({174, 80, 72, 28}, QStringLiteral("Open"), "embossed");
    embossed->SetPicture(Arrow());
    embossed->SetPicturePosition(ctlBtn::PictureLeft);
    embossed->setEnabled(false);
    // A 44-pixel height gives the long caption room to wrap onto more lines.
    button({254, 80, 72, 44}, QStringLiteral("Add a gap before the track"), "wrapped");
    // An empty caption leaves only the picture on the button.
    ctlBtn* iconOnly = button({334, 80, 32, 28}, QString(), "picture");
    iconOnly->SetPicture(Arrow());
    ctlBtn* iconOff = button({374, 80, 32, 28}, QString(), "off");
    iconOff->SetPicture(Arrow());
    iconOff->setEnabled(false);

    // The position at index i is passed as the number i to SetPicturePosition, so the captions
    // follow that numbering.
    const char* positions[] = {"Left", "Right", "Above", "Below", "Behind"};
    for (int i = 0; i < 5; ++i) {
        const QRect place(14 + i * 80, 156, 72, 56);
        ctlBtn* b = button(place, QString::fromLatin1(positions[i]),
                           QString::fromLatin1(positions[i]).toLower());
        b->SetPicture(Arrow());
        b->SetPicturePosition(i);
    }
}

void Gallery::AddPictureButtons() {
    ctlFrame* section = Section(this, QStringLiteral("ctlPicBtn"), {10, 258, 420, 84});
    const char* notes[] = {"normal", "pointer over", "pressed", "disabled", "two-state, on"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new ctlPicBtn(section);
        const QRect place(14 + i * 80, 28, 72, 26);
        b->setGeometry(place);
        // Each state gets its own plate, sized to the button, in a lighter or darker colour.
        b->SetPicture(Plate(QColor(255, 171, 8), place.size()));
        b->SetPictureOver(Plate(QColor(255, 220, 90), place.size()));
        b->SetPictureDown(Plate(QColor(200, 110, 0), place.size()));
        b->SetPictureDisabled(Plate(QColor(170, 170, 170), place.size()));
        b->SetForeColor(Qt::black);
        b->SetOverColor(QColor(0, 0, 160));
        b->SetCaption(QStringLiteral("Play"));
        Note(section, QString::fromLatin1(notes[i]), place);
        if (i == 1) {
            hoveredPicture_ = b;
        } else if (i == 2) {
            pressedPicture_ = b;
        } else if (i == 3) {
            b->setEnabled(false);
        } else if (i == 4) {
            // The two-state button swaps to 14 by 14 plates, dark for off and orange for on, and
            // clears the hover and disabled pictures with an empty QIcon.
            b->SetPicture(Plate(QColor(90, 90, 90), {14, 14}));
            b->SetPictureOver(QIcon());
            b->SetPictureDown(Plate(QColor(255, 171, 8), {14, 14}));
            b->SetPictureDisabled(QIcon());
            b->SetIsCheckBox(true);
            b->SetValue(true);
            b->SetCaption(QStringLiteral("On"));
        }
    }
}

void Gallery::AddSliders() {
    ctlFrame* section = Section(this, QStringLiteral("ctlSlide"), {10, 350, 420, 70});
    const char* notes[] = {"30 of 0 .. 100", "centre line, 20", "disabled"};
    for (int i = 0; i < 3; ++i) {
        auto* slide = new ctlSlide(section);
        // Three 126-wide sliders sit 136 apart.
        const QRect place(14 + i * 136, 30, 126, 12);
        slide->setGeometry(place);
        slide->SetBackColor(Qt::black);
        slide->SetSliderColor(QColor(255, 171, 8));
        slide->SetSliderBack(QColor(60, 60, 60));
        if (i == 1) {
            slide->SetCenterLine(true);
            slide->SetCenterLineColor(QColor(128, 128, 128));
            // The centre-line slider uses a range around zero, -50 to 50, so the line marks 0 and
            // the value 20 sits to its right.
            slide->SetValues(-50, 50, 20);
        } else {
            slide->SetValues(0, 100, 30);
        }
        // Only the third slider is disabled.
        slide->setEnabled(i != 2);
        Note(section, QString::fromLatin1(notes[i]), place);
    }
}

void Gallery::AddFrames() {
    ctlFrame* section = Section(this, QStringLiteral("ctlFrame"), {10, 428, 420, 300});
    // The first nine names are the border numbers 0 to 8 in order. The last three show an etched
    // border with a divider or a caption alignment.
    const char* names[] = {"none", "raised inner", "sunken outer", "raised",  "sunken", "etched",
                           "bump", "title bar",    "flat",         "divider", "right",  "centred"};
    for (int i = 0; i < 12; ++i) {
        auto* frame = new ctlFrame(section);
        // The frames fill a grid of three columns by four rows. For example, i = 7 lands in column
        // 1, row 2, at (148, 162).
        frame->setGeometry(12 + (i % 3) * 136, 26 + (i / 3) * 68, 126, 50);
        frame->SetCaption(QString::fromLatin1(names[i]));
        if (i <= 8) {
            frame->SetFrameBorder(i);
        } else {
            frame->SetFrameBorder(ctlFrame::Etched);
            // Only frame 9 gets a divider. Frame 10 is aligned right, frame 11 centred, and frame
            // 9 left.
            frame->SetFrameDivider(i == 9);
            frame->SetFrameAlign(i == 10   ? ctlFrame::AlignRight
                                 : i == 11 ? ctlFrame::AlignCentre
                                           : ctlFrame::AlignLeft);
        }
    }
}

void Gallery::AddTabs() {
    ctlFrame* section = Section(this, QStringLiteral("ctlTabs"), {440, 10, 420, 718});
    // Every strip has three tabs, numbered from 1, each with a caption and a tip, and tab 2
    // selected. This way only the style, type and border differ between strips.
    auto strip = [section](QRect place, const QString& note) {
        auto* tabs = new ctlTabs(section);
        tabs->setGeometry(place);
        tabs->SetTabs(3);
        const char* captions[] = {"One", "Two", "Three"};
        for (int tab = 1; tab <= 3; ++tab) {
            tabs->SetCaption(tab, QString::fromLatin1(captions[tab - 1]));
            tabs->SetTabTip(tab, QStringLiteral("Tab ") + QString::number(tab));
        }
        tabs->SetSelectedTab(2);
        Note(section, note, place);
        return tabs;
    };
    const char* styles[] = {"0 top, from the left",    "1 top, from the right",
                            "2 bottom, from the left", "3 bottom, from the right",
                            "4 left, from the top",    "5 right, from the top",
                            "6 left, from the bottom", "7 right, from the bottom"};
    for (int style = 0; style < 8; ++style) {
        // The eight styles fill two columns of four rows 112 apart. For example, style 5 lands at
        // x 216, y 250.
        ctlTabs* tabs = strip({12 + (style % 2) * 204, 26 + (style / 2) * 112, 196, 90},
                              QStringLiteral("style ") + QString::fromLatin1(styles[style]));
        tabs->SetStyle(style);
        // Styles 4 to 7 put the tabs on a side, and those strips get a tab height of 24.
        if (style >= 4) {
            tabs->SetTabsHeight(24);
        }
    }
    const char* types[] = {"type 0: page and tabs", "type 1: tabs only", "type 2: open page"};
    for (int type = 0; type < 3; ++type) {
        ctlTabs* tabs = strip({12 + type * 136, 478, 128, 86}, QString::fromLatin1(types[type]));
        tabs->SetTabType(type);
        // Type 0 is drawn with border 3 and the other two types with border 1.
        tabs->SetTabBorder(type == 0 ? 3 : 1);
    }
    // The last row, at y 592, pairs borders 4, 5 and 6 with a hidden tab, a top-left caption and a
    // bottom-right caption.
    ctlTabs* hidden = strip({12, 592, 128, 86}, QStringLiteral("tab 2 hidden, sunken"));
    hidden->SetTabVisible(2, false);
    hidden->SetTabBorder(4);
    ctlTabs* topLeft = strip({148, 592, 128, 86}, QStringLiteral("caption top left, etched"));
    topLeft->SetTabsHeight(30);
    topLeft->SetCaptionAlignment(0);
    topLeft->SetTabBorder(5);
    ctlTabs* bottomRight = strip({284, 592, 128, 86}, QStringLiteral("bottom right, bump"));
    bottomRight->SetTabsHeight(30);
    // The caption alignment numbers 0 and 8 are the ones these notes call top left and bottom
    // right.
    bottomRight->SetCaptionAlignment(8);
    bottomRight->SetTabBorder(6);
    QFont bold = bottomRight->font();
    bold.setBold(true);
    // The bold active-tab font is a copy of the widget's own font with only the weight changed.
    bottomRight->SetTabFontActive(bold);
}

void Gallery::AddRadios() {
    ctlFrame* section = Section(this, QStringLiteral("ctlRadio"), {870, 10, 420, 120});
    auto* choice = new ctlRadio(section);
    choice->move(14, 30);
    choice->SetCount(4);
    const char* captions[] = {"Fit", "Stretch", "Crop", "Disabled"};
    for (int i = 0; i < 4; ++i) {
        // The radios stack 18 pixels apart. Radio 3 is disabled and radio 1, "Stretch", is
        // selected.
        choice->SetRadio(i, QString::fromLatin1(captions[i]), 0, 18 * i, QString());
    }
    choice->SetRadioEnabled(3, false);
    choice->SetSelected(1);
    // A zero-height rectangle only serves to place the note under the group.
    Note(section, QStringLiteral("one disabled"), {14, 98, 80, 0});

    // The align grid: radios 1 to 9, radio 0 hidden.
    auto* grid = new ctlRadio(section);
    // The grid calls no SetCount. Radios 1 to 9 sit in a 3 by 3 grid with a 16-pixel step, so
    // radio 5 at (16, 16) is the centre one that gets selected.
    grid->move(160, 36);
    for (int i = 1; i <= 9; ++i) {
        grid->SetRadio(i, QString(), ((i - 1) % 3) * 16, ((i - 1) / 3) * 16, QString());
    }
    // Hiding radio 0 leaves only the nine grid radios showing.
    grid->SetRadioVisible(0, false);
    grid->SetSelected(5);
    Note(section, QStringLiteral("grid, radio 0 hidden"), {160, 98, 40, 0});

    auto* off = new ctlRadio(section);
    off->move(290, 30);
    off->SetRadio(0, QStringLiteral("On"), 0, 0, QString());
    off->SetRadio(1, QStringLiteral("Off"), 0, 18, QString());
    // Disabling the whole ctlRadio greys both of its radios together.
    off->setEnabled(false);
    Note(section, QStringLiteral("group disabled"), {280, 98, 60, 0});
}

void Gallery::AddChecks() {
    ctlFrame* section = Section(this, QStringLiteral("ctlCheck"), {870, 138, 420, 108});
    const struct {
        const char* caption;
        int style;
        bool value, right, enabled;
    } checks[] = {
        {"Tick, off", ctlCheck::Tick, false, false, true},
        {"Tick, on", ctlCheck::Tick, true, false, true},
        {"Cross, on", ctlCheck::Cross, true, false, true},
        {"Filled, on", ctlCheck::Filled, true, false, true},
        {"Box on the right", ctlCheck::Tick, true, true, true},
        {"Disabled, on", ctlCheck::Tick, true, false, false},
        {"Disabled, off", ctlCheck::Tick, false, false, false},
        {"Reverse", ctlCheck::Cross, false, true, false},
    };
    for (int i = 0; i < 8; ++i) {
        auto* check = new ctlCheck(section);
        // Three columns 134 apart and rows 26 apart, so the eight checks fill two full rows plus
        // two on the third.
        check->setGeometry(14 + (i % 3) * 134, 26 + (i / 3) * 26, 124, 17);
        check->SetCaption(QString::fromLatin1(checks[i].caption));
        check->SetStyle(checks[i].style);
        check->SetValue(checks[i].value);
        check->SetAlignment(checks[i].right ? ctlCheck::BoxRight : ctlCheck::BoxLeft);
        check->setEnabled(checks[i].enabled);
    }
}

void Gallery::AddProgressBars() {
    ctlFrame* section = Section(this, QStringLiteral("ctlProgress"), {870, 254, 420, 100});
    const struct {
        const char* note;
        int min, max, value, gap;
        bool enabled;
    } bars[] = {
        {"0 %", 0, 100, 0, 1, true},          {"50 %", 0, 100, 50, 1, true},
        {"100 %", 0, 100, 100, 1, true},      {"Min = Max", 1, 1, 1, 1, true},
        {"gap 0, 70 %", 0, 100, 70, 0, true}, {"disabled, 70 %", 0, 100, 70, 1, false},
    };
    // The six bars form a 3 by 2 grid. "Min = Max" shows a range of 1 to 1 holding 1.
    for (int i = 0; i < 6; ++i) {
        auto* bar = new ctlProgress(section);
        const QRect place(14 + (i % 3) * 134, 28 + (i / 3) * 36, 124, 16);
        bar->setGeometry(place);
        bar->SetGap(bars[i].gap);
        bar->SetMin(bars[i].min);
        bar->SetMax(bars[i].max);
        bar->SetValue(bars[i].value);
        bar->setEnabled(bars[i].enabled);
        Note(section, QString::fromLatin1(bars[i].note), place);
    }
}

void Gallery::AddSpins() {
    ctlFrame* section = Section(this, QStringLiteral("ctlSpin"), {870, 362, 420, 70});
    const char* notes[] = {"stacked", "side by side", "up held", "disabled"};
    for (int i = 0; i < 4; ++i) {
        auto* spin = new ctlSpin(section);
        // Only moved, not resized: the spin keeps its own size, and the note reads it back through
        // geometry().
        spin->move(30 + i * 100, 28);
        spin->SetMin(-999);
        spin->SetMax(999);
        // The values come out as 0, -12, 32 and 48 for i = 0 to 3.
        spin->SetValue(i == 1 ? -12 : 16 * i);
        spin->SetSpinType(i == 1 ? ctlSpin::SideBySide : ctlSpin::Stacked);
        spin->setEnabled(i != 3);
        if (i == 2) {
            // This spin's up button is pressed later by ShowPointerStates.
            pressedSpin_ = spin;
        }
        Note(section, QString::fromLatin1(notes[i]), spin->geometry());
    }
}

void Gallery::AddTimeEdits() {
    ctlFrame* section = Section(this, QStringLiteral("TimeEditGS.TimeEdit"), {870, 440, 420, 70});
    auto& registry = components::ComponentRegistry::Instance();
    const char* notes[] = {"00:55:150", "increase held", "disabled"};
    for (int i = 0; i < 3; ++i) {
        const components::ComponentRegistry::Created created =
            registry.Create(timeedit::kClassName, section);
        // On failure the error text fills the section and the loop stops, so pressedTime_ stays
        // null and ShowPointerStates skips it.
        if (created.widget == nullptr) {
            auto* message = new QLabel(created.error, section);
            message->setWordWrap(true);
            message->setGeometry(14, 24, 392, 40);
            return;
        }
        QWidget* edit = created.widget;
        edit->move(14 + i * 134, 26);
        // The first two edits hold 16650 and the third, disabled one holds 1799999.
        timeedit::SetVal(edit, i == 2 ? 1799999 : 16650);
        edit->setEnabled(i != 2);
        if (i == 1) {
            // The second edit is pressed later at a fixed point in its own coordinates.
            pressedTime_ = edit;
        }
        Note(section, QString::fromLatin1(notes[i]), edit->geometry());
    }
}

void Gallery::AddDataStore() {
    ctlFrame* section = Section(this, QStringLiteral("ctlDataStore"), {870, 518, 420, 50});
    auto* store = new ctlDataStore(section);
    // The explicit length of 4 keeps the leading zero byte, which a plain C-string constructor
    // would treat as the end.
    store->SetData(QByteArray("\x00\x0F\xF0\xFF", 4));
    // The label shows the byte count and the bytes as space-separated hex, read back from the
    // store.
    auto* label = new QLabel(QStringLiteral("Invisible at run time; holds %1 bytes (%2).")
                                 .arg(store->Bytes())
                                 .arg(QString::fromLatin1(store->Data().toHex(' '))),
                             section);
    label->setGeometry(14, 22, 392, 20);
}

void Gallery::AddPages() {
    // The pages edit controls of their own, kept out of sight.
    auto* tabs = new ctlTabs(this);
    // InitProperties runs first, so the changes below show up on the page as non-default values.
    tabs->InitProperties();
    tabs->SetTabs(3);
    tabs->SetCaption(3, QStringLiteral("Tools"));
    tabs->SetTabTip(1, QStringLiteral("The first tab"));
    tabs->SetTabVisible(2, false);
    tabs->hide();
    ctlFrame* tabSection = Section(this, QStringLiteral("propTabData"), {10, 736, 420, 364});
    auto* tabPage = new propTabData(*tabs, tabSection);
    // Qt::Widget makes the page a child drawn inside its section instead of a separate window.
    tabPage->setWindowFlags(Qt::Widget);
    tabPage->setGeometry(4, 18, 412, 342);

    // The radio control is prepared the same way for the radio page: defaults first, then one
    // radio changed and one disabled.
    auto* radio = new ctlRadio(this);
    radio->InitProperties();
    radio->SetRadio(2, QStringLiteral("Crop"), 60, 0, QStringLiteral("Cut to fit"));
    radio->SetRadioEnabled(1, false);
    radio->hide();
    ctlFrame* radioSection = Section(this, QStringLiteral("propRadioData"), {440, 736, 420, 364});
    auto* radioPage = new propRadioData(*radio, radioSection);
    radioPage->setWindowFlags(Qt::Widget);
    radioPage->setGeometry(4, 18, 412, 342);
}

void Gallery::ShowPointerStates() {
    // Mouse moves at (5, 5) with no button held give the hover looks.
    for (QWidget* widget : {hovered_, hoveredPicture_}) {
        if (widget != nullptr) {
            SendMouse(widget, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
        }
    }
    for (QWidget* widget : {pressed_, pressedPicture_}) {
        if (widget != nullptr) {
            SendMouse(widget, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        }
    }
    // qobject_cast gives null when no spin was stored, so the press is skipped. Otherwise the
    // press lands on the centre of the up button.
    if (auto* spin = qobject_cast<ctlSpin*>(pressedSpin_)) {
        SendMouse(spin, QEvent::MouseButtonPress, spin->ButtonRect(ctlSpin::UpButton).center(),
                  Qt::LeftButton, Qt::LeftButton);
        spin->Repeater().Stop();  // held for the picture, not repeating
    }
    if (pressedTime_ != nullptr) {
        // The time edit is stored only when it was created, hence the null check.
        SendMouse(pressedTime_, QEvent::MouseButtonPress, {95, 9}, Qt::LeftButton, Qt::LeftButton);
    }
}

}  // namespace gallery
