#pragma once
// The player's own pictures: button faces in their four states, the time display's digits,
// caps and titles, the about picture and the program icon. Everything is drawn from vector
// sources at the size and device pixel ratio asked for, so it stays sharp on any screen.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <optional>

namespace player::artwork {

// The symbol on a button.
enum class ButtonId {
    Open,
    Play,
    Pause,
    Stop,
    Rewind10,
    Rewind60,
    Forward10,
    Forward60,
    QuickPlay,
    Zoom1,
    Zoom2,
    Zoom3,
    Zoom4,
    Zoom5,
    FullScreen,
    RestoreScreen,
    CopyScreen,
    Options,
    Exit,
    Minimise,
    Mute,
    Balance,
    KeyPitch,
    TrackPosition,
    Volume,
    Speed,
    ZoomIn,
    ZoomOut,
    About,
    Close,
    Back,
    Switch,  // the lamp of an on/off switch with a caption beside it
    More,    // opens a menu of the commands a narrow bar has no room for
};

// The four looks of a picture button.
enum class ButtonState { Normal, Over, Down, Disabled };

// The button of a player command number (open, play, ... wheel types), if it has one.
std::optional<ButtonId> ButtonForCommand(int command);
// A stable name of each button, such as "play" or "zoom3".
QString ButtonName(ButtonId id);

// The face of a button in one state, `size` in logical pixels.
QPixmap ButtonPicture(ButtonId id, ButtonState state, QSize size, qreal dpr);
// All four faces in one icon, at ratios 1 and 2: Normal/Off is normal, Active is the mouse
// over it, Normal/On is pressed, Disabled is disabled.
QIcon ButtonIcon(ButtonId id, QSize size = QSize(24, 24));
// The bare symbol in one colour on a clear ground, for menus.
QIcon GlyphIcon(ButtonId id, const QColor& color, QSize size = QSize(16, 16));

// Named pictures: "digit0" .. "digit9", "capLeft", "capRight", "colon", "titleIdle",
// "titleOpening" (the time display), "about" (the about panel), "icon" (the program icon).
// An unknown name gives a null pixmap. Its signature fits widgets::ctlTicker::PictureSource.
QPixmap Picture(const QString& name, QSize size, qreal dpr);
// The size a named picture is designed for, in logical pixels; empty for unknown names.
QSize PictureSize(const QString& name);
// The program icon at the usual sizes.
QIcon ProgramIcon();

}  // namespace player::artwork
