#pragma once
// The main window's control bar: the position bar, the key and speed read-out, the time
// display and the track's length (or the time left) on top, the command buttons and the volume bar
// below. A narrow window keeps every command: the wheel-mode group folds into the button of the
// mode in use, which opens a menu of the five, and the groups that do not fit go into the menu of a
// "more" button.

#include <QWidget>
#include <map>
#include <optional>
#include <vector>

#include "player/ui/artwork/Artwork.h"

class QLabel;

namespace widgets {
class ctlPicBtn;
class ctlSlide;
class ctlTicker;
}  // namespace widgets

namespace player {

class ControlBar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int BarHeight = 60;
    static constexpr int ButtonSize = 22;

    // The two buttons that open a menu of commands.
    enum class BarMenu { WheelMode, More };
    struct MenuEntry {
        int command;  // SeparatorCommand for a line between groups
        QString caption;
        bool enabled = true;
        bool lit = false;  // the button is pressed: the mode in use, muted, quick play
    };
    static constexpr int SeparatorCommand = -1;

    explicit ControlBar(QWidget* parent);

    void SetCommandState(int command, bool enabled, bool visible, bool pressed);
    // The position bar's range 0 .. maximum ms; -1 empties it (no track).
    void SetPositionRange(int maximum);
    void SetPosition(int milliseconds);
    void SetVolume(int volume);
    void SetTime(int seconds, bool playing);
    // The track's length in ms, shown beside the time; -1 hides it (no track). A click on it
    // shows the time left instead, another the length again.
    void SetLength(int milliseconds);
    // Key in semitones and speed in percent: shown beside the time while either is not 0.
    // No speed keeps the one shown (it is held at 0 while a track loads or jumps).
    void SetKeyAndSpeed(int key, std::optional<int> speed);

    widgets::ctlPicBtn* Button(int command) const;
    widgets::ctlSlide& PositionBar() const { return *position_; }
    widgets::ctlSlide& VolumeBar() const { return *volume_; }
    widgets::ctlTicker& Ticker() const { return *ticker_; }
    QLabel& KeyAndSpeed() const { return *keySpeed_; }
    QLabel& Length() const { return *length_; }
    bool ShowsTimeLeft() const { return timeLeft_; }
    // The button that opens a menu, or null while that menu is not offered (every command
    // of it has its own button).
    widgets::ctlPicBtn* MenuButton(BarMenu menu) const;
    // What the menu offers now.
    std::vector<MenuEntry> MenuEntries(BarMenu menu) const;

signals:
    void CommandClicked(int command);
    void PositionMoved(int milliseconds);
    void VolumeMoved(int volume);
    // A menu button was clicked; `anchor` is the button in global coordinates.
    void MenuRequested(player::ControlBar::BarMenu menu, QRect anchor);
    // The right button was released over a control of the bar.
    void PopupRequested();
    // The left button was pressed on the time display: it moves the window.
    void MoveRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Group {
        std::vector<std::vector<int>> places;  // a place of two commands shows one at a time
        int priority;                          // groups of the highest numbers leave the bar first
        bool folds = false;                    // instead of leaving, shows only its lit button
        bool volumeAfter = false;              // the volume bar follows it
    };
    // A button of the bar; a right click on it opens the window's menu.
    widgets::ctlPicBtn* MakeButton(std::optional<artwork::ButtonId> picture,
                                   const QString& toolTip);
    void AddButton(int command);
    // The command a place shows now.
    int ShownCommand(const std::vector<int>& place) const;
    bool WheelFolded() const;
    int LitWheelMode() const;
    // The highest priority whose groups fit in the bar's width.
    int FittingLimit() const;
    void LayOut();
    void LayOutTopRow();
    void ShowLength();

    std::map<int, widgets::ctlPicBtn*> buttons_;
    std::vector<Group> groups_;
    widgets::ctlPicBtn* more_ = nullptr;
    widgets::ctlSlide* position_ = nullptr;
    widgets::ctlSlide* volume_ = nullptr;
    widgets::ctlTicker* ticker_ = nullptr;
    QLabel* keySpeed_ = nullptr;
    QLabel* length_ = nullptr;
    int lengthMs_ = -1;
    int seconds_ = 0;  // the time shown, for the time left
    bool timeLeft_ = false;
    int limit_ = 0;       // the groups of priority above it are in the "more" menu
    int wheelMode_ = -1;  // the lit wheel-mode command
    int speed_ = 0;
};

}  // namespace player
