/*
 * Draws the player's control bar and turns clicks on it into signals. The top row is laid out from
 * the right: a length label, the ticker time display, a key and speed label, and then a position
 * slider filling what is left. The bottom row holds the command buttons in prioritised groups.
 * When the bar is too narrow, groups whose priority is above a computed limit are hidden and
 * offered through a More button's menu. The wheel-mode group instead folds to its lit button,
 * which opens a menu of the modes. State arrives through the Set methods, and any of them may
 * trigger a new layout.
 */
#include "player/app/ControlBar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "player/app/ButtonArt.h"
#include "player/app/Commands.h"
#include "player/engine/SoundText.h"
#include "player/ui/artwork/Artwork.h"
#include "widgets/controls/ctlPicBtn.h"
#include "widgets/controls/ctlSlide.h"
#include "widgets/skin/ctlTicker.h"

namespace player {

namespace {

constexpr int Padding = 8;   // inside the bar's rounded edge
constexpr int Gap = 3;       // between buttons
constexpr int GroupGap = 8;  // between groups
constexpr int VolumeWidth = 64;
constexpr int TopRow = 6;
const QColor BarColour(24, 24, 32);
const QColor Accent(0xFF, 0xAB, 0x08);

// The width of a run of buttons with Gap between neighbours; for example, four buttons take 4 *
// ButtonSize + 9.
int PiecesWidth(int count) {
    return count * ControlBar::ButtonSize + (count - 1) * Gap;
}

// Minutes (at least two digits, as many as needed) and seconds.
QString MinutesAndSeconds(int seconds) {
    // For example, 125 gives "02:05" and 6000 gives "100:00"; the minutes field pads to two digits
    // but never truncates.
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

ControlBar::ControlBar(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rectangle, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    position_ = new widgets::ctlSlide(this);
    position_->SetBackColor(BarColour);
    position_->SetSliderColor(Accent);
    position_->SetSliderBack(QColor(0x40, 0x40, 0x40));
    // Starts with an empty range and disabled; SetPositionRange enables it once a length is known.
    position_->SetValues(0, 0, 0);
    position_->setEnabled(false);
    connect(position_, &widgets::ctlSlide::Scroll, this,
            [this] { emit PositionMoved(position_->Value()); });

    volume_ = new widgets::ctlSlide(this);
    volume_->SetBackColor(BarColour);
    volume_->SetSliderColor(Accent);
    volume_->SetSliderBack(QColor(0x40, 0x40, 0x40));
    // The range is 0 to 100, starting at full volume.
    volume_->SetValues(0, 100, 100);
    volume_->setToolTip(QStringLiteral("Volume"));
    connect(volume_, &widgets::ctlSlide::Scroll, this,
            [this] { emit VolumeMoved(volume_->Value()); });
    // The filter lets a right click on an enabled slider still raise the popup menu; see
    // eventFilter.
    for (widgets::ctlSlide* slider : {position_, volume_})
        slider->installEventFilter(this);

    ticker_ = new widgets::ctlTicker(this);
    ticker_->SetPictureSource(&artwork::Picture);
    ticker_->SetTicker(0, false);
    // A left press on the ticker asks for MoveRequested, and a right release asks for the popup
    // menu.
    connect(ticker_, &widgets::ctlTicker::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
                if (button == Qt::LeftButton)
                    emit MoveRequested();
            });
    connect(ticker_, &widgets::ctlTicker::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
                if (button == Qt::RightButton)
                    emit PopupRequested();
            });

    keySpeed_ = new QLabel(this);
    keySpeed_->setAttribute(Qt::WA_TransparentForMouseEvents);  // clicks reach the bar
    keySpeed_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont small = keySpeed_->font();
    small.setPixelSize(10);
    small.setBold(true);
    keySpeed_->setFont(small);
    QPalette accent = keySpeed_->palette();
    accent.setColor(QPalette::WindowText, Accent);
    keySpeed_->setPalette(accent);
    // Stays hidden until SetKeyAndSpeed has a non-empty text for it.
    keySpeed_->hide();

    length_ = new QLabel(this);
    length_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont lengthFont = length_->font();
    lengthFont.setPixelSize(11);
    lengthFont.setBold(true);
    length_->setFont(lengthFont);
    QPalette light = length_->palette();
    light.setColor(QPalette::WindowText, QColor(0xD8, 0xD8, 0xE0));
    length_->setPalette(light);
    length_->setCursor(Qt::PointingHandCursor);
    length_->installEventFilter(this);
    // Stays hidden until SetLength gives a non-negative length; clicks on it are handled in
    // eventFilter.
    length_->hide();

    // Most needed first: the groups of low numbers stay on a narrow bar longest. The wheel's
    // mode is never hidden: its group folds to the lit button instead.
    groups_ = {
        {{{OpenCommand}, {PlayCommand, PauseCommand}, {StopCommand}}, 0},
        {{{Rewind60Command}, {Rewind10Command}, {Forward10Command}, {Forward60Command}}, 1},
        {{{QuickPlayCommand}, {MuteCommand}}, 2, false, true},
        {{{WheelBalanceCommand},
          {WheelKeyCommand},
          {WheelTrackCommand},
          {WheelVolumeCommand},
          {WheelSpeedCommand}},
         4,
         true},
        {{{Zoom1Command}, {Zoom2Command}, {Zoom3Command}, {Zoom4Command}, {Zoom5Command}}, 6},
        {{{ZoomDownCommand}, {ZoomUpCommand}}, 5},
        {{{FullScreenCommand, RestoreScreenCommand}}, 2},
        {{{CopyScreenCommand}}, 3},
        {{{OptionsCommand}, {ExitCommand}}, 0},
    };
    // Every command in every place gets its own button, both halves of a shared pair included;
    // LayOut shows only one button per place.
    for (const Group& group : groups_) {
        for (const std::vector<int>& place : group.places) {
            for (const int command : place)
                AddButton(command);
        }
    }

    // The More button is shown only when at least one non-folding group is left out.
    more_ = MakeButton(artwork::ButtonId::More, QStringLiteral("More Commands"));
    connect(more_, &widgets::ctlPicBtn::Click, this, [this] {
        // The rectangle is in global coordinates, so the menu can be placed against the button
        // wherever the bar is.
        emit MenuRequested(BarMenu::More, QRect(more_->mapToGlobal(QPoint(0, 0)), more_->size()));
    });
}

// Without a picture, no faces are set.
widgets::ctlPicBtn* ControlBar::MakeButton(std::optional<artwork::ButtonId> picture,
                                           const QString& toolTip) {
    auto* button = new widgets::ctlPicBtn(this);
    if (picture)
        SetButtonPictures(*button, *picture, QSize(ButtonSize, ButtonSize));
    button->SetBackColor(BarColour);
    button->setToolTip(toolTip);
    button->setFocusPolicy(Qt::NoFocus);  // keys belong to the window
    button->resize(ButtonSize, ButtonSize);
    // A right release on any bar button raises the popup menu.
    connect(button, &widgets::ctlPicBtn::MouseUp, this, [this](Qt::MouseButton mouseButton) {
        if (mouseButton == Qt::RightButton)
            emit PopupRequested();
    });
    return button;
}

void ControlBar::AddButton(int command) {
    widgets::ctlPicBtn* button =
        MakeButton(artwork::ButtonForCommand(command), CommandToolTip(command));
    // This test relies on the five wheel commands being numbered consecutively, 31 to 35.
    const bool wheelMode = command >= WheelBalanceCommand && command <= WheelSpeedCommand;
    connect(button, &widgets::ctlPicBtn::Click, this, [this, button, command, wheelMode] {
        if (wheelMode && WheelFolded()) {
            // Folded, the lit button stands for the group: it offers the five modes.
            button->SetValue(true);
            emit MenuRequested(BarMenu::WheelMode,
                               QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
            return;
        }
        emit CommandClicked(command);
    });
    buttons_[command] = button;
}

// Returns nullptr for commands that have no bar button, such as About or Help.
widgets::ctlPicBtn* ControlBar::Button(int command) const {
    const auto found = buttons_.find(command);
    return found == buttons_.end() ? nullptr : found->second;
}

// A one-command place always shows its command. For a shared pair, the first button flagged
// "shown" wins, and the first of the pair is used when neither is flagged; for example, Play
// hidden and Pause shown gives Pause.
int ControlBar::ShownCommand(const std::vector<int>& place) const {
    for (const int command : place) {
        if (place.size() == 1 || buttons_.at(command)->property("shown").toBool())
            return command;
    }
    return place.front();
}

void ControlBar::SetCommandState(int command, bool enabled, bool visible, bool pressed) {
    widgets::ctlPicBtn* button = Button(command);
    if (button == nullptr)
        return;
    button->setEnabled(enabled);
    // Only these paired commands use the "shown" flag; which of the other buttons are visible is
    // decided by LayOut alone.
    const bool shared = command == PlayCommand || command == PauseCommand ||
                        command == FullScreenCommand || command == RestoreScreenCommand;
    bool layOut = false;
    if (shared && button->property("shown").toBool() != visible) {
        button->setProperty("shown", visible);
        layOut = true;
    }
    // Pressing a wheel mode makes it the lit mode, so the folded group shows that mode's button
    // from now on.
    if (command >= WheelBalanceCommand && command <= WheelSpeedCommand && pressed &&
        wheelMode_ != command) {
        wheelMode_ = command;
        layOut = true;  // a folded group shows the new mode's button
    }
    // A pressed command becomes a two-state button with its value on, and an unpressed one goes
    // back to a plain button.
    if (button->IsCheckBox() != pressed || button->Value() != pressed) {
        // The value first: a button that leaves its two-state mode is then drawn as it now
        // stands, not in the pressed look it had.
        button->SetValue(pressed);
        button->SetIsCheckBox(pressed);
    }
    if (layOut)
        LayOut();
}

void ControlBar::SetPositionRange(int maximum) {
    // A negative maximum stands for "no length" and disables the slider.
    if (maximum < 0) {
        position_->SetValues(0, 0, 0);
        position_->setEnabled(false);
        return;
    }
    position_->SetValues(0, maximum, 0);
    position_->setEnabled(true);
}

void ControlBar::SetPosition(int milliseconds) {
    // Skipped while the user drags, so the thumb does not jump away from the mouse; an unchanged
    // value is skipped to spare a repaint.
    if (position_->IsDragging() || position_->Value() == milliseconds)
        return;
    position_->SetValue(milliseconds);
}

void ControlBar::SetVolume(int volume) {
    if (!volume_->IsDragging() && volume_->Value() != volume)
        volume_->SetValue(volume);
}

void ControlBar::SetTime(int seconds, bool playing) {
    ticker_->SetTicker(seconds, playing);
    // The ticker gets every value, negative ones included, but only non-negative seconds feed the
    // time-left text, which changes each second.
    if (seconds >= 0 && seconds != seconds_) {
        seconds_ = seconds;
        if (timeLeft_)
            ShowLength();
    }
}

void ControlBar::SetLength(int milliseconds) {
    if (milliseconds == lengthMs_)
        return;
    lengthMs_ = milliseconds;
    // A new length restarts the time-left count from the start of the track.
    seconds_ = 0;
    ShowLength();
}

void ControlBar::ShowLength() {
    const bool shown = lengthMs_ >= 0;
    // Whole seconds as the time display counts them: the time left runs down to 00:00 as
    // the time reaches the length.
    const int total = std::max(lengthMs_, 0) / 1000;
    const QString text =
        !shown      ? QString()
        : timeLeft_ ? QStringLiteral("-") + MinutesAndSeconds(std::max(total - seconds_, 0))
                    : QStringLiteral("/ ") + MinutesAndSeconds(total);
    length_->setToolTip(timeLeft_ ? QStringLiteral("Time left: click for the track's length")
                                  : QStringLiteral("Track length: click for the time left"));
    const bool wasShown = length_->isVisibleTo(this);
    if (text == length_->text() && wasShown == shown)
        return;
    const QFontMetrics metrics(length_->font());
    // The top row only needs placing again when the label appears, disappears or changes its pixel
    // width.
    const bool moves = wasShown != shown || metrics.horizontalAdvance(text) !=
                                                metrics.horizontalAdvance(length_->text());
    length_->setText(text);
    length_->setVisible(shown);
    if (moves)
        LayOutTopRow();
}

bool ControlBar::WheelFolded() const {
    for (const Group& group : groups_) {
        // Only the wheel-mode group has folds set, and it is folded once its priority exceeds the
        // current limit.
        if (group.folds && group.priority > limit_)
            return true;
    }
    return false;
}

int ControlBar::LitWheelMode() const {
    return wheelMode_ >= 0 ? wheelMode_ : WheelVolumeCommand;  // the mode a new player starts in
}

void ControlBar::SetKeyAndSpeed(int key, std::optional<int> speed) {
    // A missing speed keeps the last one given; a key or speed of zero adds no line, and with both
    // zero the label hides.
    if (speed)
        speed_ = *speed;
    QStringList lines;
    if (key != 0) {
        lines << QStringLiteral("Key ") +
                     QString::fromStdString(engine::SettingText(engine::SoundSetting::Key, key));
    }
    if (speed_ != 0) {
        lines << QStringLiteral("Speed ") + QString::fromStdString(engine::SettingText(
                                                engine::SoundSetting::Speed, speed_));
    }
    const QString text = lines.join(QLatin1Char('\n'));
    if (text == keySpeed_->text() && keySpeed_->isVisibleTo(this) == !text.isEmpty())
        return;
    keySpeed_->setText(text);
    keySpeed_->setVisible(!text.isEmpty());
    LayOutTopRow();
}

// Returns the button a menu drops from, or nullptr when that menu cannot be offered in the current
// layout.
widgets::ctlPicBtn* ControlBar::MenuButton(BarMenu menu) const {
    if (menu == BarMenu::More)
        return more_->isVisibleTo(this) ? more_ : nullptr;
    if (!WheelFolded())
        return nullptr;
    return Button(LitWheelMode());
}

std::vector<ControlBar::MenuEntry> ControlBar::MenuEntries(BarMenu menu) const {
    std::vector<MenuEntry> entries;
    const auto add = [this, &entries](int command) {
        const widgets::ctlPicBtn* button = buttons_.at(command);
        entries.push_back({command, CommandToolTip(command), button->isEnabled(),
                           button->IsCheckBox() && button->Value()});
    };
    for (const Group& group : groups_) {
        // The More menu lists the non-folding groups that were left out, and the wheel menu lists
        // the folding group. Each entry takes its command's tool tip, enabled state and pressed
        // state, with a separator before every group after the first.
        const bool wanted =
            menu == BarMenu::WheelMode ? group.folds : !group.folds && group.priority > limit_;
        if (!wanted)
            continue;
        if (!entries.empty())
            entries.push_back({SeparatorCommand, QStringLiteral("-"), false, false});
        for (const std::vector<int>& place : group.places)
            add(ShownCommand(place));
    }
    return entries;
}

void ControlBar::resizeEvent(QResizeEvent*) {
    LayOut();
}

// Tries each limit from the highest priority down to 1. For each limit it adds up whole groups, a
// folded group as one button, the volume slider after its group, and the More button when anything
// is left out. It returns the first limit whose total, with a GroupGap between pieces, fits inside
// the padding. Returning 0 means only the priority-0 groups are shown whole.
int ControlBar::FittingLimit() const {
    int highest = 0;
    for (const Group& group : groups_)
        highest = std::max(highest, group.priority);
    const int available = width() - 2 * Padding;
    for (int limit = highest; limit > 0; --limit) {
        int total = 0;
        int pieces = 0;
        bool anyLeftOut = false;
        for (const Group& group : groups_) {
            const bool whole = group.priority <= limit;
            if (!whole && !group.folds) {
                anyLeftOut = true;
                continue;
            }
            total += PiecesWidth(whole ? static_cast<int>(group.places.size()) : 1);
            ++pieces;
            if (whole && group.volumeAfter) {
                total += VolumeWidth;
                ++pieces;
            }
        }
        if (anyLeftOut) {
            total += ButtonSize;
            ++pieces;
        }
        // There is one GroupGap between each pair of neighbouring pieces, hence pieces - 1.
        if (total + (pieces - 1) * GroupGap <= available)
            return limit;
    }
    return 0;
}

void ControlBar::LayOut() {
    LayOutTopRow();
    // The limit must be computed before any button is placed, since it decides which groups are
    // whole.
    limit_ = FittingLimit();
    int x = Padding;
    const int y = BarHeight - ButtonSize - 7;
    bool anyLeftOut = false;
    for (const Group& group : groups_)
        anyLeftOut = anyLeftOut || (group.priority > limit_ && !group.folds);
    more_->setVisible(anyLeftOut);
    bool volumeShown = false;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const Group& group = groups_[g];
        const bool whole = group.priority <= limit_;
        const bool folded = !whole && group.folds;
        // The More button goes just before the last group, so Options and Exit stay at the right
        // end.
        if (g + 1 == groups_.size() && anyLeftOut) {
            more_->move(x, y);  // the last group before the window's own buttons
            x += ButtonSize + GroupGap;
        }
        for (const std::vector<int>& place : group.places) {
            const int shown = ShownCommand(place);
            // A folded group shows only the lit mode's button.
            const bool placed = whole || (folded && shown == LitWheelMode());
            for (const int command : place) {
                widgets::ctlPicBtn* button = buttons_.at(command);
                button->setVisible(placed && command == shown);
                if (placed && command == shown)
                    button->move(x, y);
            }
            if (placed)
                x += ButtonSize + Gap;
        }
        // The Gap after a group's last button is widened to a full GroupGap.
        if (whole || folded)
            x += GroupGap - Gap;
        if (whole && group.volumeAfter) {
            volume_->setGeometry(x, y + 5, VolumeWidth, 12);
            x += VolumeWidth + GroupGap;
            volumeShown = true;
        }
    }
    volume_->setVisible(volumeShown);
}

void ControlBar::LayOutTopRow() {
    // Pieces are placed right to left, and each one moves end leftwards.
    int end = width() - Padding;  // the right end of what is placed next
    if (length_->isVisibleTo(this)) {
        // The 2 extra pixels keep the text from being clipped at its edge.
        const int lengthWidth = length_->fontMetrics().horizontalAdvance(length_->text()) + 2;
        end -= lengthWidth;
        length_->setGeometry(end, TopRow, lengthWidth, widgets::ctlTicker::DisplayHeight);
        end -= Gap + 1;
    }
    const int tickerWidth = widgets::ctlTicker::DisplayWidth;
    const int tickerLeft = end - tickerWidth;
    ticker_->setGeometry(tickerLeft, TopRow, tickerWidth, widgets::ctlTicker::DisplayHeight);
    int right = tickerLeft - Padding;
    if (keySpeed_->isVisibleTo(this)) {
        const QFontMetrics metrics(keySpeed_->font());
        int textWidth = 0;
        for (const QString& line : keySpeed_->text().split(QLatin1Char('\n')))
            textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
        keySpeed_->setGeometry(right - textWidth, TopRow, textWidth,
                               widgets::ctlTicker::DisplayHeight);
        right -= textWidth + Padding;
    }
    // The slider takes whatever width is left, never less than zero on a very narrow bar.
    position_->setGeometry(Padding, TopRow + 6, std::max(0, right - Padding), 12);
}

bool ControlBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == length_ && (event->type() == QEvent::MouseButtonPress ||
                               event->type() == QEvent::MouseButtonRelease)) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            if (button == Qt::LeftButton) {
                timeLeft_ = !timeLeft_;
                ShowLength();
            } else if (button == Qt::RightButton) {
                emit PopupRequested();
            }
        }
        // Both press and release on the length label are consumed, so the label never passes them
        // on. A left release toggles between total length and time left, and a right release asks
        // for the popup menu.
        return true;
    }
    // The sliders take every button for a drag; a right click on one still opens the menu.
    // A disabled slider gets no mouse at all: the click goes on to the window, which opens
    // the menu itself.
    auto* slider = qobject_cast<widgets::ctlSlide*>(watched);
    if (slider != nullptr && slider->isEnabled() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        emit PopupRequested();
    }
    // The event is still passed on, so the slider handles its own right-button drag as well.
    return QWidget::eventFilter(watched, event);
}

void ControlBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The corners outside the rounded shape get the palette's window colour; the shape is inset by
    // half a pixel so its one-pixel outline lands on whole pixels.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(shape, BarColour);
    painter.setPen(QColor(60, 60, 76));
    painter.drawPath(shape);
}

}  // namespace player
