#pragma once
// The main window's control bar: the position bar and the time display on top, the
// command buttons and the volume bar below. Groups of buttons that do not fit a narrow
// window are left out (their keys and menu items still work).

#include <QWidget>
#include <map>
#include <vector>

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
    static constexpr int ButtonSize = 24;

    explicit ControlBar(QWidget* parent);

    void SetCommandState(int command, bool enabled, bool visible, bool pressed);
    // The position bar's range 0 .. maximum ms; -1 empties it (no track).
    void SetPositionRange(int maximum);
    void SetPosition(int milliseconds);
    void SetVolume(int volume);
    void SetTime(int seconds, bool playing);

    widgets::ctlPicBtn* Button(int command) const;
    widgets::ctlSlide& PositionBar() const { return *position_; }
    widgets::ctlSlide& VolumeBar() const { return *volume_; }
    widgets::ctlTicker& Ticker() const { return *ticker_; }

signals:
    void CommandClicked(int command);
    void PositionMoved(int milliseconds);
    void VolumeMoved(int volume);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Group {
        std::vector<int> commands;  // commands; a slot of two commands shows one at a time
        int priority;               // groups of the highest numbers are left out first
        bool sharedSlot = false;
    };
    void AddButton(int command);
    void LayOut();

    std::map<int, widgets::ctlPicBtn*> buttons_;
    std::vector<Group> groups_;
    widgets::ctlSlide* position_ = nullptr;
    widgets::ctlSlide* volume_ = nullptr;
    widgets::ctlTicker* ticker_ = nullptr;
};

}  // namespace player
