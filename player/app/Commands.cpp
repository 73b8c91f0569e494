/*
 * Maps the player's command numbers to the text users see. A button's tool tip names its shortcut
 * key in parentheses, and a popup menu caption leaves the key out. Both functions return an empty
 * string for a command they have no text for, which callers can take as "no tool tip" or "no menu
 * item".
 */
#include "player/app/Commands.h"

namespace player {

QString CommandToolTip(int command) {
    switch (command) {
        case OpenCommand:
            return "Open (O)";
        case PlayCommand:
            return "Play (P)";
        case PauseCommand:
            // Play and Pause name the same key, as do Full Screen and Restore Screen, because each
            // pair shares one button place on the control bar.
            return "Pause (P)";
        case StopCommand:
            return "Stop (.)";
        case Forward10Command:
            return "Forward 10 seconds (Right Arrow)";
        case Forward60Command:
            return "Forward 60 seconds (Page Down)";
        case QuickPlayCommand:
            return "Custom Speed/Quick Play (Q)";
        case Zoom1Command:
            return "View at 1x size (1)";
        case Zoom2Command:
            return "View at 2x size (2)";
        case Zoom3Command:
            return "View at 3x size (3)";
        case Zoom4Command:
            return "View at 4x size (4)";
        case Zoom5Command:
            return "View at 5x size (5)";
        case FullScreenCommand:
            return "Full Screen (F)";
        case RestoreScreenCommand:
            return "Restore Screen (F)";
        case CopyScreenCommand:
            return "Copy Screen to ClipBoard (C)";
        case OptionsCommand:
            return "Options (ESC)";
        case ExitCommand:
            return "Exit (Alt+F4)";
        case Rewind10Command:
            return "Rewind 10 seconds (Left Arrow)";
        case Rewind60Command:
            return "Rewind 60 seconds (Page Up)";
        case MuteCommand:
            return "Mute/Restore Audio (M)";
        case WheelBalanceCommand:
            return "Balance (B) - Adjust With Wheel";
        case WheelKeyCommand:
            return "Key / Pitch (K) - Adjust With Wheel";
        case WheelTrackCommand:
            return "Track (T) - Adjust With Wheel";
        case WheelVolumeCommand:
            return "Volume (V) - Adjust With Wheel";
        case WheelSpeedCommand:
            return "Speed (S) - Adjust With Wheel";
        case ZoomUpCommand:
            return "Increase Display Size (+)";
        case ZoomDownCommand:
            return "Reduce Display Size (-)";
        // About, Web Site, Help, device commands from FirstDeviceCommand on, and any unknown
        // number all end here.
        default:
            return {};
    }
}

// fullScreen changes only the Full Screen item's caption, so one menu item serves both states;
// RestoreScreenCommand itself has no caption. Some captions keep a trailing space as they stand.
QString CommandMenuCaption(int command, bool fullScreen) {
    switch (command) {
        case OpenCommand:
            return "Open ";
        case PlayCommand:
            return "Play";
        case PauseCommand:
            return "Pause";
        case StopCommand:
            return "Stop";
        case Forward10Command:
            return "Forward +10 seconds ";
        case Forward60Command:
            return "Forward +60 seconds ";
        case FullScreenCommand:
            return fullScreen ? "Restore Screen Size" : "Full Screen";
        case CopyScreenCommand:
            return "Copy Screen";
        case OptionsCommand:
            return "Options";
        case AboutCommand:
            // The program title is appended at run time; it is a plain C string, so the QString
            // makes the concatenation work.
            return QString("About ") + ProgramTitle;
        case ExitCommand:
            return QString("Exit ") + ProgramTitle;
        case Rewind10Command:
            return "Rewind 10 seconds ";
        case Rewind60Command:
            return "Rewind 60 seconds ";
        case ZoomUpCommand:
            return "Increase Display Size";
        case ZoomDownCommand:
            return "Reduce Display Size";
        case WebSiteCommand:
            return "Go to the Glowsmith web site";
        case HelpCommand:
            return "Help";
        // Commands that only have buttons or keys, such as Quick Play, the zoom steps, Mute and
        // the wheel modes, have no menu caption.
        default:
            return {};
    }
}

}  // namespace player
