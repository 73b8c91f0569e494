#pragma once
// The player's numbered commands: every button, menu item and key ends in one of these.

#include <QString>

namespace player {

inline constexpr const char* ProgramTitle = "Glowsmith CDG Player";

enum Command : int {
    OpenCommand = 0,
    PlayCommand = 1,
    PauseCommand = 2,
    StopCommand = 3,
    Forward10Command = 4,
    Forward60Command = 5,
    QuickPlayCommand = 6,
    Zoom1Command = 7,
    Zoom2Command = 8,
    Zoom3Command = 9,
    FullScreenCommand = 10,
    CopyScreenCommand = 12,
    OptionsCommand = 14,
    AboutCommand = 15,
    ExitCommand = 16,
    RestoreScreenCommand = 20,
    Zoom4Command = 21,
    Zoom5Command = 22,
    Rewind10Command = 24,
    Rewind60Command = 25,
    MuteCommand = 26,
    WheelBalanceCommand = 31,
    WheelKeyCommand = 32,
    WheelTrackCommand = 33,
    WheelVolumeCommand = 34,
    WheelSpeedCommand = 35,
    ZoomUpCommand = 41,
    ZoomDownCommand = 42,
    WebSiteCommand = 44,
    HelpCommand = 45,  // the help pages, at the part for the window in use
    FirstDeviceCommand = 1000,
};

// The tool tip of a command's button, or empty when it has none.
QString CommandToolTip(int command);
// The caption of a command's popup menu item, or empty when it has none.
QString CommandMenuCaption(int command, bool fullScreen);

// Our project page, shown in the about panel and the menu.
inline constexpr const char* WebSite = "https://glowsmith.example.org/player";

}  // namespace player
