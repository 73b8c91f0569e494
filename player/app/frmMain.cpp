/*
 * The player's frameless main window joins the picture area, the control bar, a status label and
 * the options window around one transport object, which does the playing. Keys, the wheel, mouse
 * clicks and bar buttons become commands through MainPopup, MouseWheel and SetWheelType. These act
 * on the transport and end in OnTimer, which ticks the transport and mirrors its state onto the
 * bar, every 10 ms while playing and every 250 ms otherwise. The methods under the
 * host-notification heading push positions, sound values, status text and the border colour to the
 * widgets. Start runs after construction: it loads the settings, sizes and shows the window, and
 * starts the timer.
 */
#include "player/app/frmMain.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>

#include "player/app/Commands.h"
#include "player/app/ControlBar.h"
#include "player/app/KeyMap.h"
#include "player/app/PictureArea.h"
#include "player/app/TrackTitle.h"
#include "player/app/WindowRules.h"
#include "player/app/frmOptions.h"
#include "player/engine/TrackOpening.h"
#include "player/engine/TrackPaths.h"
#include "player/shell/Ini.h"
#include "player/ui/artwork/Artwork.h"
#include "widgets/dialogs/OpenSaveDialog.h"
#include "widgets/help/HelpPages.h"
#include "widgets/skin/ctlSkinner.h"

namespace player {

namespace {

// The tick interval while playing, also used as the poll interval in WaitForTrack.
constexpr int TimerIntervalMs = 10;
// With no sound playing the clock has nothing to follow; a slow tick still hides the status
// text and lets the audio component close its device. Idle, the player wakes four times a
// second.
constexpr int RestingIntervalMs = 250;
// Checked in OnTimer, so when idle a message stays between 3 s and about 3.25 s.
constexpr qint64 StatusShownMs = 3000;

// The extensions of the open dialog's "Audio Files" filter, in the player's order.
QString AudioPatterns() {
    // Example: the extensions mp3 and ogg give "*.mp3;*.ogg".
    QStringList patterns;
    for (const std::string_view extension : engine::AudioExtensions) {
        patterns << QStringLiteral("*.") +
                        QString::fromLatin1(extension.data(),
                                            static_cast<qsizetype>(extension.size()));
    }
    return patterns.join(QLatin1Char(';'));
}

}  // namespace

// WA_DeleteOnClose is off, so closing leaves the object alive for its owner. The filter installed
// on the window itself lets eventFilter handle the window's own mouse events as well as the
// picture's.
frmMain::frmMain(audio::AudioPlayer& player, shell::clsINI& settings)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      player_(player),
      transport_(player, *this, &settings) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);  // the border colour in full screen, where the frame is hidden
    installEventFilter(this);

    setWindowTitle(WindowTitle(QString()));
    helpFolder_ = widgets::HelpFolder();

    // The picture reads the transport's display state by reference on each paint.
    picture_ = new PictureArea(transport_.Display(), this);
    picture_->setMouseTracking(true);
    picture_->installEventFilter(this);
    // Opened once the drop has been answered: the program that dragged it waits for that.
    connect(
        picture_, &PictureArea::FileDropped, this, [this](const QString& path) { OpenTrack(path); },
        Qt::QueuedConnection);

    skinner_ = new widgets::ctlSkinner(this);
    skinner_->Initialize(this, true, true);
    // The skinner's key and mouse signals take the same paths as the window's own events; the
    // release's modifiers are dropped because DoKeyUp takes none.
    connect(skinner_, &widgets::ctlSkinner::KeyDown, this, &frmMain::DoKeyDown);
    connect(skinner_, &widgets::ctlSkinner::KeyUp, this,
            [this](int key, Qt::KeyboardModifiers) { DoKeyUp(key); });
    connect(skinner_, &widgets::ctlSkinner::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
                if (button == Qt::RightButton && !transport_.Loading())
                    ShowPopMenu();
            });
    connect(skinner_, &widgets::ctlSkinner::DoubleClick, this,
            [this] { MainPopup(FullScreenCommand); });

    bar_ = new ControlBar(this);
    bar_->installEventFilter(this);
    connect(bar_, &ControlBar::CommandClicked, this, &frmMain::MainPopup);
    connect(bar_, &ControlBar::PositionMoved, this, [this](int milliseconds) {
        if (transport_.Loading())
            return;
        // Dragging the position bar also makes the wheel move the track position, so later wheel
        // notches carry on from the drag; the volume bar does the same for volume.
        transport_.SetWheel(engine::WheelType::Position);
        transport_.SeekBySlider(milliseconds);
    });
    connect(bar_, &ControlBar::VolumeMoved, this, [this](int volume) {
        transport_.SetVolume(volume, true);
        transport_.SetWheel(engine::WheelType::Volume);
    });
    connect(bar_, &ControlBar::MenuRequested, this, &frmMain::ShowBarMenu);
    connect(bar_, &ControlBar::PopupRequested, this, [this] {
        if (!transport_.Loading())
            ShowPopMenu();
    });
    connect(bar_, &ControlBar::MoveRequested, this, [this] {
        if (!fullScreen_ && windowHandle() != nullptr)
            windowHandle()->startSystemMove();
    });

    status_ = new QLabel(this);
    status_->setAutoFillBackground(true);
    status_->setAlignment(Qt::AlignCenter);
    status_->hide();

    options_ = new frmOptions(*this);

    // The minimum width fits a zoom-1 picture of 288 px plus both outer margins, 338 px in all.
    setMinimumSize(cdg::VisibleWidth + 2 * OuterMargin, ControlBar::BarHeight + 242 + 5);
    connect(&timer_, &QTimer::timeout, this, &frmMain::OnTimer);
    // A precise timer keeps the 10 ms ticks from being coarsened.
    timer_.setTimerType(Qt::PreciseTimer);
}

frmMain::~frmMain() = default;

void frmMain::Start(const QString& commandLineTrack) {
    timer_.stop();
    transport_.SetWheel(engine::WheelType::Volume);
    transport_.LoadSettings();
    ApplyBorderColour();
    transport_.CloseTrack();
    // Zoom 0 is full screen: the window is sized for zoom 2 and shown before SetZoom(0, 1) makes
    // it full screen.
    if (transport_.Zoom() == 0) {
        SetZoom(2, 1);
        show();
        SetZoom(0, 1);
    } else {
        SetZoom(transport_.Zoom(), 1);
        show();
    }
    // One tick before the timer runs puts the bar in its no-track state.
    OnTimer();
    // SetAudioDevice ignores a name that no device has, so a device gone since the last run leaves
    // the current device in use.
    if (transport_.RememberDevice() && !transport_.DeviceName().empty())
        SetAudioDevice(transport_.DeviceName());
    // The remembered device, or the system's default when none is or it is gone.
    options_->SetDeviceName(QString::fromStdString(player_.DeviceInUse()));
    if (!commandLineTrack.trimmed().isEmpty())
        OpenTrack(commandLineTrack);
    // The timer starts only after any command-line track has opened.
    timer_.start(TimerIntervalMs);
}

// The transport's message goes back to the caller, and OnTimer shows the new track at once instead
// of at the next timer tick.
QString frmMain::OpenTrack(const QString& path) {
    const std::string message = transport_.OpenTrack(path.toStdString());
    OnTimer();
    return QString::fromStdString(message);
}

// Brings the window forward even for an empty hand-over, which opens nothing.
QString frmMain::OnHandOver(const QString& text) {
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    return text.isEmpty() ? QString() : OpenTrack(text);
}

// Polls opening.Finished every 10 ms in a nested event loop and returns once it is true. When the
// track has already finished, the loop is skipped, but the busy pointer is still set and restored.
void frmMain::WaitForTrack(engine::TrackOpening& opening) {
    // The track loads on a thread of its own. Meanwhile the window paints and ticks; the
    // user's input (under the busy pointer) and the hand-overs and media keys (in their
    // sockets) wait until it has loaded, and are then taken in turn.
    QEventLoop loop;
    QTimer look;
    // The lambda holds the loop by reference; both live until this method returns, which happens
    // after the loop has ended.
    connect(&look, &QTimer::timeout, &loop, [&] {
        if (opening.Finished())
            loop.quit();
    });
    look.start(TimerIntervalMs);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (!opening.Finished())
        loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    QApplication::restoreOverrideCursor();
}

// ---- commands -------------------------------------------------------------------------

void frmMain::MainPopup(int command) {
    // Every command ends in OnTimer, so the bar reflects it at once. Play and Pause both call
    // PlayPause, and FullScreen and RestoreScreen both call SetZoom(0, 1).
    switch (command) {
        case OpenCommand:
            OpenWithDialog();
            break;
        case PlayCommand:
        case PauseCommand:
            transport_.PlayPause();
            break;
        case StopCommand:
            transport_.StopPlaying();
            break;
        case Forward10Command:
            transport_.JumpBy(10000);
            break;
        case Forward60Command:
            transport_.JumpBy(60000);
            break;
        case Rewind10Command:
            transport_.JumpBy(-10000);
            break;
        case Rewind60Command:
            transport_.JumpBy(-60000);
            break;
        case QuickPlayCommand:
            transport_.ToggleSpeed();
            break;
        case Zoom1Command:
            SetZoom(1, 1);
            break;
        case Zoom2Command:
            SetZoom(2, 1);
            break;
        case Zoom3Command:
            SetZoom(3, 1);
            break;
        case Zoom4Command:
            SetZoom(4, 1);
            break;
        case Zoom5Command:
            SetZoom(5, 1);
            break;
        case FullScreenCommand:
        case RestoreScreenCommand:
            SetZoom(0, 1);
            break;
        case CopyScreenCommand:
            CopyScreen();
            break;
        case OptionsCommand:
            ToggleOptions(false);
            break;
        case AboutCommand:
            options_->ShowForm(QStringLiteral("ABOUT"));
            options_->activateWindow();
            break;
        case ExitCommand:
            close();
            break;
        case MuteCommand:
            transport_.ToggleVolume();
            break;
        case WheelBalanceCommand:
        case WheelKeyCommand:
        case WheelTrackCommand:
        case WheelVolumeCommand:
        case WheelSpeedCommand:
            // The five wheel commands must be consecutive numbers starting at WheelBalanceCommand,
            // so that they give the types 1 to 5 that SetWheelType accepts.
            SetWheelType(command - WheelBalanceCommand + 1);
            break;
        case ZoomUpCommand:
            SetZoom(ZoomStepUp(NearestZoom()), 1);
            break;
        case ZoomDownCommand:
            SetZoom(ZoomStepDown(NearestZoom()), 1);
            break;
        case WebSiteCommand:
            QDesktopServices::openUrl(QUrl(QString::fromLatin1(WebSite)));
            break;
        case HelpCommand:
            OpenHelp();
            break;
        default:
            // A device command is FirstDeviceCommand plus a device index; an index at or beyond
            // DeviceCount is ignored.
            if (command >= FirstDeviceCommand &&
                command - FirstDeviceCommand < player_.DeviceCount()) {
                SetAudioDevice(player_.DeviceName(command - FirstDeviceCommand));
            }
            break;
    }
    OnTimer();
}

// With force set the options page is always shown; otherwise a visible window is hidden (page
// "NONE") and a hidden one is shown.
void frmMain::ToggleOptions(bool force) {
    if (force || !options_->isVisible()) {
        options_->ShowForm(QStringLiteral("OPTIONS"));
    } else {
        options_->ShowForm(QStringLiteral("NONE"));
    }
    if (options_->isVisible())
        options_->activateWindow();
}

// Input is ignored while a track loads. keyHeld_ is one flag for all keys: once a non-repeating
// key is down, every press (its own auto-repeats included) is ignored until any key is released.
// For example, holding Space plays or pauses only once.
void frmMain::DoKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (transport_.Loading())
        return;
    if (!keyHeld_) {
        KeyAction action = MapKey(key, modifiers);
        // Only Esc's command is replaced; EscapeCommand chooses between leaving full screen and
        // toggling the options window.
        if (key == Qt::Key_Escape && action.kind == KeyAction::Command)
            action.value = EscapeCommand(fullScreen_, options_->isVisible());
        switch (action.kind) {
            case KeyAction::Command:
                MainPopup(action.value);
                break;
            case KeyAction::Zoom:
                SetZoom(action.value, action.scale);
                break;
            case KeyAction::WheelStep:
                // A wheel-step key acts as one notch of 120 in its direction.
                MouseWheel(action.value * 120);
                break;
            case KeyAction::WheelType:
                SetWheelType(action.value);
                break;
            case KeyAction::None:
                break;
        }
    }
    // The flag is set even when the key did nothing, so a held unmapped key blocks other keys too.
    if (!KeyRepeats(key))
        keyHeld_ = true;
}

void frmMain::DoKeyUp(int) {
    keyHeld_ = false;
}

void frmMain::keyPressEvent(QKeyEvent* event) {
    DoKeyDown(event->key(), event->modifiers());
}

// Qt sends release events for auto-repeats; ignoring them keeps keyHeld_ set while a key is held.
void frmMain::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat())
        DoKeyUp(event->key());
}

void frmMain::wheelEvent(QWheelEvent* event) {
    // Only the vertical wheel delta is used; sideways scrolling adds 0.
    WheelTurned(event->angleDelta().y());
    event->accept();
}

// The remainder is kept between events, so small turns add up and reversals cancel. Example:
// deltas of 40, 40 and 50 make 130, which gives one step and keeps 10; a turn back of -30 then
// leaves -20.
void frmMain::WheelTurned(int delta) {
    // Smooth wheels and touch pads send small deltas: a step is a whole notch of 120.
    wheelRemainder_ += delta;
    while (std::abs(wheelRemainder_) >= 120) {
        const int step = wheelRemainder_ > 0 ? 120 : -120;
        wheelRemainder_ -= step;
        MouseWheel(step);
    }
}

// Only the sign of distance matters: each call makes one step of WheelStepFor's amount.
void frmMain::MouseWheel(int distance) {
    if (transport_.Loading() || distance == 0)
        return;
    const int direction = distance > 0 ? 1 : -1;
    const WheelStep step = WheelStepFor(static_cast<int>(transport_.Wheel()));
    switch (transport_.Wheel()) {
        case engine::WheelType::Balance:
            // Balance is rounded before the step is added and volume is truncated, so a volume of
            // 57.8 with a step up becomes 59. The key moves by whole semitones.
            transport_.SetBalance(std::round(player_.Balance()) + direction * step.amount, true);
            break;
        case engine::WheelType::Key:
            transport_.SetPitch(player_.Key() + direction * static_cast<int>(step.amount), true);
            break;
        case engine::WheelType::Position:
            // Wheel jumps need a loaded track, while the speed gets its step added without
            // rounding.
            if (!transport_.Media().segments.empty())
                transport_.JumpBy(direction * static_cast<int>(step.amount));
            break;
        case engine::WheelType::Volume:
            transport_.SetVolume(std::trunc(player_.Volume()) + direction * step.amount, true);
            break;
        case engine::WheelType::Speed:
            transport_.SetSpeed(player_.Speed() + direction * step.amount, true);
            break;
    }
    OnTimer();
}

void frmMain::SetWheelType(int type) {
    // Numbers outside 1-5 are ignored.
    if (type < 1 || type > 5)
        return;
    transport_.SetWheel(static_cast<engine::WheelType>(type));
    switch (transport_.Wheel()) {
        case engine::WheelType::Balance:
            // Each case passes the current value back unchanged; the position has no value to set,
            // so only its name is shown.
            transport_.SetBalance(player_.Balance(), true);
            break;
        case engine::WheelType::Key:
            transport_.SetPitch(player_.Key(), true);
            break;
        case engine::WheelType::Position:
            ShowStatusText("Track Position");
            break;
        case engine::WheelType::Volume:
            transport_.SetVolume(player_.Volume(), true);
            break;
        case engine::WheelType::Speed:
            transport_.SetSpeed(player_.Speed(), true);
            break;
    }
    MirrorState();  // the group of wheel buttons shows the new choice at once
}

// The first device whose name matches exactly is selected, and no match changes nothing. The
// options window then shows the player's device in use.
void frmMain::SetAudioDevice(const std::string& name) {
    for (int i = 0; i < player_.DeviceCount(); ++i) {
        if (player_.DeviceName(i) == name) {
            player_.SelectDevice(i);
            transport_.SetDeviceName(name);
            options_->SetDeviceName(QString::fromStdString(player_.DeviceInUse()));
            return;
        }
    }
}

void frmMain::OpenWithDialog() {
    const bool optionsShown = options_->isVisible();
    // The options window leaves the top while the dialog is open, so that it does not cover the
    // dialog, and goes back on top afterwards.
    if (optionsShown)
        options_->SetOnTop(false);
    const QString current = QString::fromStdString(transport_.CurrentFile());
    widgets::OpenSaveDialog dialog;
    dialog.SetDialogTitle(QStringLiteral("Select a Karaoke File"));
    dialog.SetDefaultExt(QStringLiteral("cdg"));
    dialog.SetFileName(current);
    dialog.SetFilter(QStringLiteral("CDG / BIN / ZIP|*.cdg;*.bin;*.zip|Audio Files|") +
                     AudioPatterns() + QStringLiteral("|All Files (*.*)|*.*"));
    // The audio filter is preselected when the current file is audio, and the karaoke filter
    // otherwise.
    dialog.SetFilterIndex(engine::IsAudioFile(current.toStdString()) ? 2 : 1);
    const bool chosen = dialog.ShowOpen(this);
    if (optionsShown)
        options_->SetOnTop(true);
    if (chosen && !dialog.FileName().isEmpty())
        OpenTrack(dialog.FileName());
}

void frmMain::CopyScreen() {
    // The indexed picture is converted to 32-bit RGB before it goes to the clipboard.
    QApplication::clipboard()->setImage(
        picture_->VisiblePicture().convertToFormat(QImage::Format_RGB32));
    ShowStatusText("Screen Copied to Clipboard");
}

void frmMain::changeEvent(QEvent* event) {
    // Minimizing the window hides the options window.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        options_->ShowForm(QStringLiteral("NONE"));
    QWidget::changeEvent(event);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picture_ || watched == this) {
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                // The window has no frame, so outside full screen a left press on the picture or
                // the window starts a system move, and the event is consumed.
                if (mouse->button() == Qt::LeftButton && !fullScreen_ &&
                    windowHandle() != nullptr) {
                    windowHandle()->startSystemMove();
                    return true;
                }
                break;
            }
            case QEvent::MouseButtonRelease:
                // A right release opens the popup unless a track is loading, and is consumed only
                // then; all other events go on to QWidget::eventFilter.
                if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
                    !transport_.Loading()) {
                    ShowPopMenu();
                    return true;
                }
                break;
            case QEvent::MouseButtonDblClick:
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                    MainPopup(FullScreenCommand);
                    return true;
                }
                break;
            case QEvent::MouseMove:
                if (fullScreen_) {
                    // In full screen the bars appear when the pointer reaches their top edge.
                    const int barTop = height() - FullScreenBarMargin - ControlBar::BarHeight;
                    const bool near = static_cast<QMouseEvent*>(event)->position().y() >= barTop;
                    if (near != barsShown_)
                        ShowBars(near);
                    setCursor(near ? Qt::ArrowCursor : Qt::BlankCursor);
                }
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent* event) {
    // The timer stops first, so no tick runs while the options window closes and the transport
    // stops and saves.
    timer_.stop();
    options_->close();
    transport_.StopPlaying();
    transport_.SaveSettings();
    event->accept();
}

// ---- the timer and the host notifications ---------------------------------------------

void frmMain::OnTimer() {
    // Tick runs before MirrorState, so the bar shows the state after this tick.
    transport_.Tick();
    MirrorState();
    const bool playing = transport_.GetPlayerState() == engine::StatePlaying;
    // The interval changes only on an active timer, so calls made before Start starts the timer do
    // not start it. It is set only when it differs, because setting a running timer's interval
    // restarts it.
    if (timer_.isActive()) {
        const int interval = playing ? TimerIntervalMs : RestingIntervalMs;
        if (timer_.interval() != interval)
            timer_.setInterval(interval);
    }
    // The spectrum is woken on each tick while playing; it stops by itself when idle.
    if (playing)
        options_->WakeSpectrum();
    if (statusShown_.isValid() && statusShown_.elapsed() > StatusShownMs) {
        status_->hide();
        statusShown_.invalidate();
    }
}

void frmMain::MirrorState() {
    const bool playing = transport_.GetPlayerState() == engine::StatePlaying;
    const bool hasFile = !transport_.CurrentFile().empty();
    const bool hasMedia = !transport_.Media().segments.empty();
    // Play and Pause swap visibility with the playing state, so only one of them shows at a time;
    // Play also needs a file.
    bar_->SetCommandState(PlayCommand, hasFile && !playing, !playing, false);
    bar_->SetCommandState(PauseCommand, playing, playing, false);
    // Stop is enabled once the position is past 0, or while playing.
    bar_->SetCommandState(StopCommand, transport_.GetPlayerPos() > 0 || playing, true, false);
    for (const int jump : {Forward10Command, Forward60Command, Rewind10Command, Rewind60Command}) {
        bar_->SetCommandState(jump, hasMedia, true, false);
    }
    // Quick play is lit while the speed is not 0, mute while the volume is 0, and one wheel button
    // for the current type.
    bar_->SetCommandState(QuickPlayCommand, playing, true, player_.Speed() != 0);
    bar_->SetCommandState(FullScreenCommand, true, !fullScreen_, false);
    bar_->SetCommandState(RestoreScreenCommand, true, fullScreen_, false);
    bar_->SetCommandState(MuteCommand, true, true, player_.Volume() == 0);
    for (int type = 1; type <= 5; ++type) {
        bar_->SetCommandState(WheelBalanceCommand + type - 1, true, true,
                              static_cast<int>(transport_.Wheel()) == type);
    }
    options_->SetRememberDevice(transport_.RememberDevice());
    ShowTrack();
}

void frmMain::ShowPosition(int milliseconds, bool playing, std::optional<int> rangeEnd) {
    // A range is set only when one is given. A negative position sends -1 to SetTime and leaves
    // the position bar untouched. Example: 125400 ms shows as 125 s.
    if (rangeEnd)
        bar_->SetPositionRange(*rangeEnd);
    if (milliseconds < 0) {
        bar_->SetTime(-1, false);
        return;
    }
    bar_->SetPosition(milliseconds);
    bar_->SetTime(milliseconds / 1000, playing);
}

void frmMain::ShowSoundValues(const engine::SoundValues& values) {
    bar_->SetVolume(values.volume);
    bar_->SetKeyAndSpeed(values.key, values.speed);
    options_->ShowSoundValues(values);
}

void frmMain::ShowSettingText(engine::SoundSetting setting, const std::string& text) {
    options_->SetValueLabel(setting, QString::fromStdString(text));
}

void frmMain::ShowStatusText(const std::string& text) {
    // An empty text hides the label at once.
    if (text.empty()) {
        status_->hide();
        statusShown_.invalidate();
        return;
    }
    // A long message (a path) is shortened in its middle to the width of the picture.
    const QString full = QString::fromStdString(text);
    // The tooltip keeps the full text, which StatusText returns. The label shows the text cut in
    // the middle to the picture's width less 16 px, and never narrower than 60 px.
    status_->setToolTip(full);
    status_->setText(status_->fontMetrics().elidedText(
        QStringLiteral(" %1 ").arg(full), Qt::ElideMiddle, std::max(picture_->width() - 16, 60)));
    PlaceStatus();
    status_->show();
    // The label is raised above the picture, and statusShown_ restarts so each message gets its
    // full three seconds.
    status_->raise();
    statusShown_.start();
}

bool frmMain::StatusVisible() const {
    return status_->isVisible();
}

QString frmMain::StatusText() const {
    return status_->toolTip();
}

void frmMain::TrackClosed() {
    // -1 empties the position bar.
    bar_->SetPositionRange(-1);
    status_->hide();
    statusShown_.invalidate();
}

void frmMain::PaintDisplay() {
    ApplyBorderColour();
    picture_->update();  // repaints are coalesced into the next frame
}

void frmMain::ApplyBorderColour() {
    const cdg::ColourValue border = transport_.Display().BorderColour();
    const QRgb colour = qRgb(cdg::RedOf(border), cdg::GreenOf(border), cdg::BlueOf(border));
    // An unchanged colour returns early, so per-frame calls do not reset the palettes.
    if (colour == borderColour_)
        return;
    borderColour_ = colour;
    QPalette palette = status_->palette();
    palette.setColor(QPalette::Window, QColor(colour));
    // The text colour is the border's inverse: a border of 0x202080 gives text of 0xDFDF7F. The
    // mask drops qRgb's alpha byte before the subtraction.
    palette.setColor(QPalette::WindowText, QColor(0xFFFFFF - (colour & 0xFFFFFF)));
    status_->setPalette(palette);
    QPalette own = this->palette();
    own.setColor(QPalette::Window, QColor(colour));
    setPalette(own);
    // The window's own palette fills the area around the picture in full screen, and the skinner
    // gets the same colour.
    skinner_->SetBackColor(QColor(colour));
}

}  // namespace player
