#include "player/app/ControlBar.h"

#include <QPainter>
#include <QPainterPath>

#include "player/app/ButtonArt.h"
#include "player/app/Commands.h"
#include "player/ui/artwork/Artwork.h"
#include "widgets/controls/ctlPicBtn.h"
#include "widgets/controls/ctlSlide.h"
#include "widgets/skin/ctlTicker.h"

namespace player {

namespace {

constexpr int Gap = 4;        // between buttons
constexpr int GroupGap = 10;  // between groups
constexpr int VolumeWidth = 70;
const QColor BarColour(24, 24, 32);
const QColor Accent(0xFF, 0xAB, 0x08);

}  // namespace

ControlBar::ControlBar(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);

    position_ = new widgets::ctlSlide(this);
    position_->SetBackColor(BarColour);
    position_->SetSliderColor(Accent);
    position_->SetSliderBack(QColor(0x40, 0x40, 0x40));
    position_->SetValues(0, 0, 0);
    position_->setEnabled(false);
    connect(position_, &widgets::ctlSlide::Scroll, this,
            [this] { emit PositionMoved(position_->Value()); });

    volume_ = new widgets::ctlSlide(this);
    volume_->SetBackColor(BarColour);
    volume_->SetSliderColor(Accent);
    volume_->SetSliderBack(QColor(0x40, 0x40, 0x40));
    volume_->SetValues(0, 100, 100);
    volume_->setToolTip(QStringLiteral("Volume"));
    connect(volume_, &widgets::ctlSlide::Scroll, this,
            [this] { emit VolumeMoved(volume_->Value()); });

    ticker_ = new widgets::ctlTicker(this);
    ticker_->SetPictureSource(&artwork::Picture);
    ticker_->SetTicker(0, false);

    // Most needed first: these groups stay longest in a narrow window.
    groups_ = {
        {{OpenCommand}, 0},
        {{PlayCommand, PauseCommand}, 0, true},
        {{StopCommand}, 0},
        {{Rewind60Command, Rewind10Command, Forward10Command, Forward60Command}, 1},
        {{QuickPlayCommand, MuteCommand}, 2},
        {{WheelBalanceCommand, WheelKeyCommand, WheelTrackCommand, WheelVolumeCommand,
          WheelSpeedCommand},
         5},
        {{Zoom1Command, Zoom2Command, Zoom3Command, Zoom4Command, Zoom5Command}, 6},
        {{ZoomDownCommand, ZoomUpCommand}, 4},
        {{FullScreenCommand, RestoreScreenCommand}, 1, true},
        {{CopyScreenCommand}, 3},
        {{OptionsCommand, ExitCommand}, 0},
    };
    for (const Group& group : groups_) {
        for (const int command : group.commands)
            AddButton(command);
    }
}

void ControlBar::AddButton(int command) {
    const auto id = artwork::ButtonForCommand(command);
    auto* button = new widgets::ctlPicBtn(this);
    if (id) {
        const QSize size(ButtonSize, ButtonSize);
        SetButtonPictures(*button, *id, size);
    }
    button->SetBackColor(BarColour);
    button->setToolTip(CommandToolTip(command));
    button->setFocusPolicy(Qt::NoFocus);  // keys belong to the window
    button->resize(ButtonSize, ButtonSize);
    connect(button, &widgets::ctlPicBtn::Click, this,
            [this, command] { emit CommandClicked(command); });
    buttons_[command] = button;
}

widgets::ctlPicBtn* ControlBar::Button(int command) const {
    const auto found = buttons_.find(command);
    return found == buttons_.end() ? nullptr : found->second;
}

void ControlBar::SetCommandState(int command, bool enabled, bool visible, bool pressed) {
    widgets::ctlPicBtn* button = Button(command);
    if (button == nullptr)
        return;
    button->setEnabled(enabled);
    const bool shared = command == PlayCommand || command == PauseCommand ||
                        command == FullScreenCommand || command == RestoreScreenCommand;
    if (shared && button->property("shown").toBool() != visible) {
        button->setProperty("shown", visible);
        LayOut();
    }
    if (button->IsCheckBox() != pressed || button->Value() != pressed) {
        // The value first: a button that leaves its two-state mode is then drawn as it now
        // stands, not in the pressed look it had.
        button->SetValue(pressed);
        button->SetIsCheckBox(pressed);
    }
}

void ControlBar::SetPositionRange(int maximum) {
    if (maximum < 0) {
        position_->SetValues(0, 0, 0);
        position_->setEnabled(false);
        return;
    }
    position_->SetValues(0, maximum, 0);
    position_->setEnabled(true);
}

void ControlBar::SetPosition(int milliseconds) {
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
}

void ControlBar::resizeEvent(QResizeEvent*) {
    LayOut();
}

void ControlBar::LayOut() {
    const int rowTop = 6;
    const int tickerWidth = widgets::ctlTicker::DisplayWidth;
    ticker_->setGeometry(width() - tickerWidth - 8, rowTop, tickerWidth,
                         widgets::ctlTicker::DisplayHeight);
    position_->setGeometry(8, rowTop + 6, std::max(0, width() - tickerWidth - 24), 12);

    // The second row: leave out the groups of the highest priority numbers until it fits.
    const auto groupWidth = [](const Group& group) {
        const int count = group.sharedSlot ? 1 : static_cast<int>(group.commands.size());
        return count * ButtonSize + (count - 1) * Gap;
    };
    int limit = 6;
    const int available = width() - 16 - VolumeWidth - GroupGap;
    for (; limit > 0; --limit) {
        int total = 0;
        for (const Group& group : groups_) {
            if (group.priority <= limit)
                total += groupWidth(group) + GroupGap;
        }
        if (total <= available)
            break;
    }
    int x = 8;
    const int y = BarHeight - ButtonSize - 6;
    for (const Group& group : groups_) {
        const bool shown = group.priority <= limit;
        for (const int command : group.commands) {
            widgets::ctlPicBtn* button = buttons_.at(command);
            const bool slotShown = !group.sharedSlot || button->property("shown").toBool();
            button->setVisible(shown && slotShown);
            if (shown && slotShown) {
                button->move(x, y);
                if (!group.sharedSlot)
                    x += ButtonSize + Gap;
            }
        }
        if (shown)
            x += (group.sharedSlot ? ButtonSize + Gap : 0) + GroupGap - Gap;
        // Volume sits after the mute button's group.
        if (shown && group.commands.front() == QuickPlayCommand) {
            volume_->setGeometry(x, y + 6, VolumeWidth, 12);
            x += VolumeWidth + GroupGap;
        }
    }
    volume_->setVisible(limit >= 2);
}

void ControlBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(shape, BarColour);
    painter.setPen(QColor(60, 60, 76));
    painter.drawPath(shape);
}

}  // namespace player
