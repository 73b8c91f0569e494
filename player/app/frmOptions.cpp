/*
 * Builds a small frameless tool window over the main window, with two skinned panels stacked
 * across its whole area: one of sound controls and one of program information, and ShowForm keeps
 * one of them in front. Positions are written in twips and turned into pixels as each control is
 * made. Sliders, presets, the device buttons and the switch call into the main window's transport
 * or menus, and values come back through ShowSoundValues, SetValueLabel, SetDeviceName and
 * SetRememberDevice. Key presses and releases, wheel turns and right clicks are passed to the main
 * window, and a left press on a label, the picture or the spectrum drags the window.
 */
#include "player/app/frmOptions.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include "player/app/ButtonArt.h"
#include "player/app/Commands.h"
#include "player/app/SpectrumView.h"
#include "player/app/frmMain.h"
#include "player/ui/artwork/Artwork.h"
#include "widgets/controls/ctlPicBtn.h"
#include "widgets/controls/ctlSlide.h"
#include "widgets/skin/ctlSkinner.h"

namespace player {

namespace {

using artwork::ButtonId;
using engine::SoundSetting;

// Positions below are in twips, 15 to a pixel, so the 412 by 220 pixel window is 6180 by 3300
// twips.
constexpr int TwipsPerPixel = 15;
const QColor Orange(0xFF, 0xAB, 0x08);
const QColor DarkGrey(0x40, 0x40, 0x40);
const QColor Grey(0x80, 0x80, 0x80);

// Each part is divided on its own with integer division, so remainders are dropped: QRect(660,
// 615, 690, 210) becomes (44, 41, 46, 14), and a height of 195 becomes 13.
QRect Pixels(QRect twips) {
    return {twips.x() / TwipsPerPixel, twips.y() / TwipsPerPixel, twips.width() / TwipsPerPixel,
            twips.height() / TwipsPerPixel};
}

// Small, narrow text: the window's captions have little room.
QFont WindowFont(QFont font) {
    // Qt uses the first family in the list that is installed; a pixel size rather than a point
    // size keeps the text in step with the pixel-placed controls.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setStretch(QFont::Condensed);
    font.setPixelSize(11);
    return font;
}

// The enum's value is used directly as an index into the four-entry arrays, so the enum's order
// must match the row order built in BuildOptionsPanel.
int IndexOf(SoundSetting setting) {
    return static_cast<int>(setting);
}

}  // namespace

frmOptions::frmOptions(frmMain& main)
    : QWidget(&main, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), main_(main) {
    // The size is fixed because every control sits at an absolute position inside it.
    resize(WindowWidth, WindowHeight);
    setFixedSize(WindowWidth, WindowHeight);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);
    setAutoFillBackground(true);

    const QString caption = QStringLiteral(" ") + main.windowTitle();
    optionsPanel_ = new widgets::ctlSkinner(this);
    optionsPanel_->Initialize(this, false, true);
    optionsPanel_->SetBackColor(Qt::black);
    optionsPanel_->SetCaption(caption);
    // Both panels cover the whole window, and only ShowForm decides which one is shown.
    optionsPanel_->setGeometry(rect());
    aboutPanel_ = new widgets::ctlSkinner(this);
    aboutPanel_->Initialize(this, false, true);
    aboutPanel_->SetBackColor(Qt::black);
    aboutPanel_->SetCaption(caption);
    aboutPanel_->setGeometry(rect());
    // The panels take the mouse and keyboard input over their area, so key presses and releases
    // are handed to the main window's handlers and a right-button release opens its pop-up menu;
    // the key connections use the main window as context, which ties their lifetime to it.
    for (widgets::ctlSkinner* panel : {optionsPanel_, aboutPanel_}) {
        connect(
            panel, &widgets::ctlSkinner::KeyDown, &main_,
            [this](int key, Qt::KeyboardModifiers modifiers) { main_.DoKeyDown(key, modifiers); });
        connect(panel, &widgets::ctlSkinner::KeyUp, &main_,
                [this](int key, Qt::KeyboardModifiers) { main_.DoKeyUp(key); });
        connect(panel, &widgets::ctlSkinner::MouseUp, this,
                [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
                    if (button == Qt::RightButton)
                        main_.ShowPopMenu();
                });
    }
    // Both panels must exist before ShowForm, which raises, hides and shows them.
    BuildOptionsPanel();
    BuildAboutPanel();
    // The window starts hidden with the about panel in front, because every mode but OPTIONS puts
    // that panel there.
    ShowForm(QStringLiteral("NONE"));
    // Centres the window on the main window's screen: an available area of 1920 by 1040 at the
    // origin has its centre at (959, 519), which gives a top-left corner of (753, 409).
    if (const QScreen* screen = main.screen()) {
        move(screen->availableGeometry().center() - QPoint(WindowWidth / 2, WindowHeight / 2));
    }
}

// Every label gets this window as its event filter, so a press on it drags the window (see
// eventFilter); the text is always centred vertically, whatever alignment is passed in.
QLabel* frmOptions::MakeLabel(QWidget* parent, QRect twips, const QString& text,
                              Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(Pixels(twips));
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette white = label->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(white);
    label->setFont(WindowFont(label->font()));
    label->installEventFilter(this);
    return label;
}

// A negative picture gives a caption-only button. Otherwise the number is cast to a ButtonId and
// drawn in a square whose side is the smaller of the button's width and height: 270 by 210 twips
// is 18 by 14 pixels, which gives a 14-pixel square.
widgets::ctlPicBtn* frmOptions::MakeButton(QWidget* parent, QRect twips, int picture,
                                           const QString& tip) {
    auto* button = new widgets::ctlPicBtn(parent);
    const QRect place = Pixels(twips);
    button->setGeometry(place);
    button->SetBackColor(Qt::black);
    button->SetForeColor(Qt::white);
    button->SetOverColor(Orange);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);  // keys go to the spectrum, then to the main window
    button->setFont(WindowFont(button->font()));
    if (picture < 0)
        return button;  // a caption only
    const int side = std::min(place.width(), place.height());
    const QSize size(side, side);
    const auto id = static_cast<ButtonId>(picture);
    SetButtonPictures(*button, id, size);
    return button;
}

// Builds four rows in the order balance, key/pitch, speed, volume. The row index is also cast to
// the SoundSetting, so this order must match the enum's.
void frmOptions::BuildOptionsPanel() {
    QWidget* panel = optionsPanel_;
    // Every caption box ends at x = 1350 twips (660 + 690, 480 + 870 and so on), so the
    // right-aligned captions line up just left of the preset buttons at 1380.
    const std::array<QRect, 4> names = {QRect(660, 615, 690, 210), QRect(480, 915, 870, 210),
                                        QRect(780, 1215, 570, 210), QRect(705, 1515, 645, 210)};
    const std::array<QString, 4> captions = {QStringLiteral("Balance"),
                                             QStringLiteral("Key / Pitch"), QStringLiteral("Speed"),
                                             QStringLiteral("Volume")};
    const std::array<QString, 4> tips = {
        QStringLiteral("Custom Balance"), QStringLiteral("Custom Key/Pitch"),
        QStringLiteral("Custom Speed/Quick Play (Q)"), QStringLiteral("Mute/Restore Audio (M)")};
    const std::array<ButtonId, 4> pictures = {ButtonId::Balance, ButtonId::KeyPitch,
                                              ButtonId::QuickPlay, ButtonId::Mute};
    const std::array<std::pair<int, int>, 4> ranges = {{{-50, 50}, {-10, 10}, {-90, 90}, {0, 100}}};
    for (int i = 0; i < 4; ++i) {
        // Rows are 300 twips (20 pixels) apart, so the volume row, i = 3, starts at 1530 twips,
        // which is 102 pixels.
        const int top = 630 + 300 * i;
        MakeLabel(panel, names[static_cast<std::size_t>(i)], captions[static_cast<std::size_t>(i)],
                  Qt::AlignRight);
        // The volume preset is 195 twips high, which is 13 pixels instead of 14, so its picture is
        // a 13-pixel square.
        auto* preset = MakeButton(panel, QRect(1380, top, 270, i == 3 ? 195 : 210),
                                  static_cast<int>(pictures[static_cast<std::size_t>(i)]),
                                  tips[static_cast<std::size_t>(i)]);
        // The presets act as check boxes so that ShowSoundValues can show each one pressed or
        // released.
        preset->SetIsCheckBox(true);
        presets_[static_cast<std::size_t>(i)] = preset;

        auto* slider = new widgets::ctlSlide(panel);
        slider->setGeometry(Pixels(QRect(1770, top + 15, 3000, 180)));
        slider->SetBackColor(Qt::black);
        slider->SetSliderColor(Orange);
        // Volume alone has no negative side, so it alone gets a dark back and no centre line.
        slider->SetSliderBack(i == 3 ? DarkGrey : Orange);
        slider->SetCenterLine(i != 3);
        slider->SetCenterLineColor(Grey);
        const auto [low, high] = ranges[static_cast<std::size_t>(i)];
        slider->SetValues(low, high, i == 3 ? 100 : 0);
        slider->setFocusPolicy(Qt::NoFocus);
        sliders_[static_cast<std::size_t>(i)] = slider;
        // Each slider's Scroll carries its own setting, so one handler serves all four sliders.
        const auto setting = static_cast<SoundSetting>(i);
        connect(slider, &widgets::ctlSlide::Scroll, this,
                [this, setting] { OnSliderMoved(setting); });

        // Each read-out starts empty and is filled only through SetValueLabel.
        valueLabels_[static_cast<std::size_t>(i)] =
            MakeLabel(panel, QRect(4965, top - 15, 900, 210), {}, Qt::AlignLeft);
    }
    // A preset click only asks the transport to toggle; the button's pressed look is set again
    // from the values in ShowSoundValues.
    connect(presets_[0], &widgets::ctlPicBtn::Click, this,
            [this] { main_.Transport().ToggleBalance(); });
    connect(presets_[1], &widgets::ctlPicBtn::Click, this,
            [this] { main_.Transport().TogglePitch(); });
    connect(presets_[2], &widgets::ctlPicBtn::Click, this,
            [this] { main_.Transport().ToggleSpeed(); });
    connect(presets_[3], &widgets::ctlPicBtn::Click, this,
            [this] { main_.Transport().ToggleVolume(); });

    // Picture -1 gives caption-only buttons; both the caption and the device name open the device
    // menu.
    auto* deviceCaption = MakeButton(panel, QRect(240, 1920, 1095, 210), -1, {});
    deviceCaption->SetCaption(QStringLiteral("Audio Device"));
    device_ = MakeButton(panel, QRect(1350, 1920, 4665, 210), -1, {});
    for (widgets::ctlPicBtn* button : {deviceCaption, device_}) {
        connect(button, &widgets::ctlPicBtn::Click, this, [this] { main_.ShowDeviceMenu(); });
    }
    remember_ =
        MakeButton(panel, QRect(1350, 2190, 2235, 240), static_cast<int>(ButtonId::Switch),
                   QStringLiteral("Remember this Audio Device when you next use the Player"));
    remember_->SetCaption(QStringLiteral("Remember Audio Device"));
    remember_->SetIsCheckBox(true);
    // Passes the switch's Value, as read when the click arrives, to the transport.
    connect(remember_, &widgets::ctlPicBtn::Click, this,
            [this] { main_.Transport().ToggleDeviceSave(remember_->Value()); });

    // The spectrum takes keyboard focus while the options panel is shown, so its key signals are
    // handed to the main window just as the panels' are; with this window as its event filter, a
    // left press on it also drags the window.
    spectrum_ = new SpectrumView(main_.Player(), panel);
    spectrum_->setGeometry(Pixels(QRect(1185, 2505, 4125, 540)));
    spectrum_->installEventFilter(this);
    connect(spectrum_, &SpectrumView::KeyDown, &main_,
            [this](int key, Qt::KeyboardModifiers modifiers) { main_.DoKeyDown(key, modifiers); });
    connect(spectrum_, &SpectrumView::KeyUp, &main_,
            [this](int key, Qt::KeyboardModifiers) { main_.DoKeyUp(key); });

    // About sits at the bottom left, where the about panel puts its Back button, so the two swap
    // in the same spot.
    auto* about = MakeButton(panel, QRect(120, 2820, 360, 360), static_cast<int>(ButtonId::About),
                             QStringLiteral("About %1 (A)").arg(QLatin1String(ProgramTitle)));
    connect(about, &widgets::ctlPicBtn::Click, this, [this] { ShowForm(QStringLiteral("ABOUT")); });
    auto* hide = MakeButton(panel, QRect(5700, 2820, 360, 360), static_cast<int>(ButtonId::Close),
                            QStringLiteral("Hide this window (ESC)"));
    connect(hide, &widgets::ctlPicBtn::Click, this, [this] { ShowForm(QStringLiteral("NONE")); });
}

void frmOptions::BuildAboutPanel() {
    QWidget* panel = aboutPanel_;
    // The same site string serves the text, the link label and the address that eventFilter opens.
    const QString site = QString::fromLatin1(WebSite);
    auto* info = MakeLabel(
        panel, QRect(435, 495, 3750, 1935),
        QStringLiteral(
            "%1\n\nVisit %2 for news of\nGlowsmith Studio, our award-winning software for "
            "making your own CDG karaoke tracks.")
            .arg(main_.windowTitle(), site),
        Qt::AlignHCenter);
    // Word wrap lets the long text fill its 250 by 129 pixel box.
    info->setWordWrap(true);

    auto* picture = new QLabel(panel);
    // 1380 by 1950 twips is 92 by 130 pixels, exactly the size the picture is requested at, with
    // the screen's pixel ratio passed along.
    picture->setGeometry(Pixels(QRect(4590, 420, 1380, 1950)));
    picture->setPixmap(
        artwork::Picture(QStringLiteral("about"), QSize(92, 130), devicePixelRatioF()));
    picture->installEventFilter(this);

    auto* url = MakeLabel(panel, QRect(150, 2820, 5880, 225), site, Qt::AlignHCenter);
    QPalette link = url->palette();
    link.setColor(QPalette::WindowText, Orange);
    url->setPalette(link);
    url->setCursor(Qt::PointingHandCursor);
    // eventFilter tells this label apart by the name URL: a left press on it does not drag the
    // window, and a left release opens the site.
    url->setObjectName(QStringLiteral("URL"));

    // Placed where the options panel's About button sits.
    auto* back = MakeButton(panel, QRect(120, 2820, 360, 360), static_cast<int>(ButtonId::Back),
                            QStringLiteral("Return to Options"));
    connect(back, &widgets::ctlPicBtn::Click, this,
            [this] { ShowForm(QStringLiteral("OPTIONS")); });
    auto* hide = MakeButton(panel, QRect(5700, 2820, 360, 360), static_cast<int>(ButtonId::Close),
                            QStringLiteral("Hide this window (ESC)"));
    connect(hide, &widgets::ctlPicBtn::Click, this, [this] { ShowForm(QStringLiteral("NONE")); });
}

// Any mode other than OPTIONS puts the about panel in front, NONE included, which then also hides
// the window. After ShowForm("NONE"), aboutInFront_ is true, yet Mode() still reports NONE because
// the window is hidden.
void frmOptions::ShowForm(const QString& mode) {
    aboutInFront_ = mode != QLatin1String("OPTIONS");
    (aboutInFront_ ? aboutPanel_ : optionsPanel_)->raise();
    (aboutInFront_ ? optionsPanel_ : aboutPanel_)->hide();
    (aboutInFront_ ? aboutPanel_ : optionsPanel_)->show();
    setVisible(mode != QLatin1String("NONE"));
    // Focus goes to the spectrum only when the options panel is shown, so keys reach it and
    // through it the main window.
    if (isVisible() && !aboutInFront_)
        spectrum_->setFocus();
}

QString frmOptions::Mode() const {
    // Visibility is checked first because aboutInFront_ stays true while the window is hidden.
    if (!isVisible())
        return QStringLiteral("NONE");
    return aboutInFront_ ? QStringLiteral("ABOUT") : QStringLiteral("OPTIONS");
}

void frmOptions::SetOnTop(bool onTop) {
    // Returns early when the flag already matches, which avoids a needless hide and show.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);  // hides the window
    // The window is shown again only if it was shown before, so a hidden window stays hidden.
    if (shown)
        show();
}

// Each case first points the transport's wheel at the moved setting, then writes the slider's
// value, so a later wheel turn changes the setting moved last.
void frmOptions::OnSliderMoved(SoundSetting setting) {
    engine::Transport& transport = main_.Transport();
    const int value = sliders_[static_cast<std::size_t>(IndexOf(setting))]->Value();
    switch (setting) {
        case SoundSetting::Balance:
            transport.SetWheel(engine::WheelType::Balance);
            transport.SetBalance(value, true);
            break;
        case SoundSetting::Key:
            transport.SetWheel(engine::WheelType::Key);
            transport.SetPitch(value, true);
            break;
        case SoundSetting::Speed:
            transport.SetWheel(engine::WheelType::Speed);
            transport.SetSpeed(value, true);
            break;
        case SoundSetting::Volume:
            transport.SetWheel(engine::WheelType::Volume);
            transport.SetVolume(value, true);
            break;
    }
}

void frmOptions::ShowSoundValues(const engine::SoundValues& values) {
    // A slider being dragged is left alone, so a value written back during the drag does not move
    // the handle; unchanged values are not written again.
    const auto set = [this](SoundSetting setting, int value) {
        widgets::ctlSlide* slider = sliders_[static_cast<std::size_t>(IndexOf(setting))];
        if (!slider->IsDragging() && slider->Value() != value)
            slider->SetValue(value);
    };
    set(SoundSetting::Balance, values.balance);
    set(SoundSetting::Key, values.key);
    // Speed is optional: with no value, both its slider and its preset keep their current state.
    if (values.speed)
        set(SoundSetting::Speed, *values.speed);
    set(SoundSetting::Volume, values.volume);
    const auto press = [](widgets::ctlPicBtn* button, bool pressed) {
        if (button->Value() != pressed)
            button->SetValue(pressed);
    };
    // A preset shows pressed when its setting is not zero, except volume, which shows pressed at
    // zero: balance 5 presses the balance preset, and volume 0 presses the mute preset.
    press(presets_[0], values.balance != 0);
    press(presets_[1], values.key != 0);
    if (values.speed)
        press(presets_[2], *values.speed != 0);
    press(presets_[3], values.volume == 0);
}

void frmOptions::SetValueLabel(SoundSetting setting, const QString& text) {
    valueLabels_[static_cast<std::size_t>(IndexOf(setting))]->setText(text);
}

QString frmOptions::ValueLabel(SoundSetting setting) const {
    return valueLabels_[static_cast<std::size_t>(IndexOf(setting))]->text();
}

// The accessors index the same arrays by setting as OnSliderMoved does.
widgets::ctlSlide& frmOptions::Slider(SoundSetting setting) const {
    return *sliders_[static_cast<std::size_t>(IndexOf(setting))];
}

widgets::ctlPicBtn& frmOptions::PresetButton(SoundSetting setting) const {
    return *presets_[static_cast<std::size_t>(IndexOf(setting))];
}

void frmOptions::SetDeviceName(const QString& name) {
    device_->SetCaption(name);
}

void frmOptions::SetRememberDevice(bool remember) {
    // As with the presets, only a change is written.
    if (remember_->Value() != remember)
        remember_->SetValue(remember);
}

void frmOptions::keyPressEvent(QKeyEvent* event) {
    main_.DoKeyDown(event->key(), event->modifiers());
}

void frmOptions::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat releases are skipped, so a held key gives the main window a single key-up, while
    // every repeated press still reaches DoKeyDown.
    if (!event->isAutoRepeat())
        main_.DoKeyUp(event->key());
}

void frmOptions::wheelEvent(QWheelEvent* event) {
    // The wheel changes what the main window's wheel changes: the setting touched last.
    main_.WheelTurned(event->angleDelta().y());
    event->accept();
}

// Runs for every label, the picture and the spectrum. A left press anywhere but on the URL label
// starts a system move and is consumed; a right release opens the main window's pop-up menu; a
// left release on the URL label opens the site. Every other event goes to QWidget's default
// handling.
bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        watched->objectName() != QLatin1String("URL")) {
        // windowHandle is null until the window has a native window; the move is then skipped, but
        // the press is still consumed.
        if (windowHandle() != nullptr)
            windowHandle()->startSystemMove();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::RightButton) {
            main_.ShowPopMenu();
            return true;
        }
        if (button == Qt::LeftButton && watched->objectName() == QLatin1String("URL")) {
            QDesktopServices::openUrl(QUrl(QString::fromLatin1(WebSite)));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmOptions::WakeSpectrum() {
    spectrum_->Wake();
}

}  // namespace player
