/*
 * Turns a Qt key and its modifiers into a KeyAction the main window carries out, without reading
 * any window state. MapKey chooses the action, EscapeCommand swaps Esc's command for one that
 * depends on full screen and the options window, and KeyRepeats tells the window which keys may
 * fire again while held. Most keys ignore modifiers: the jumps need none, Q and the digit keys
 * read Ctrl, and F4 reads Alt.
 */
#include "player/app/KeyMap.h"

#include "player/app/Commands.h"

namespace player {
namespace {

// A command action always carries scale 1.0; the scale is read only for Zoom actions.
KeyAction Run(int command) {
    return {KeyAction::Command, command, 1.0};
}

}  // namespace

// Keys not listed here and outside 1-5 give a default KeyAction of kind None, which the window
// ignores.
KeyAction MapKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    // Plain means none of Shift, Ctrl or Alt is held; other modifiers such as Meta do not count.
    const bool plain = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    switch (key) {
        case Qt::Key_O:
            return Run(OpenCommand);
        case Qt::Key_P:
        case Qt::Key_Space:
        case Qt::Key_Pause:
        case Qt::Key_MediaTogglePlayPause:
            return Run(PlayCommand);
        case Qt::Key_Period:
            return Run(StopCommand);
        case Qt::Key_Right:
            // Arrows and page keys with Shift, Ctrl or Alt do nothing, so those combinations stay
            // free.
            return plain ? Run(Forward10Command) : KeyAction{};
        case Qt::Key_PageDown:
            return plain ? Run(Forward60Command) : KeyAction{};
        case Qt::Key_Left:
            return plain ? Run(Rewind10Command) : KeyAction{};
        case Qt::Key_PageUp:
            return plain ? Run(Rewind60Command) : KeyAction{};
        case Qt::Key_Q:
            // Ctrl+Q exits; Q alone, or with Shift or Alt, toggles quick play.
            return Run(control ? ExitCommand : QuickPlayCommand);
        case Qt::Key_F4:
            return modifiers.testFlag(Qt::AltModifier) ? Run(ExitCommand) : KeyAction{};
        case Qt::Key_F:
        case Qt::Key_R:
        case Qt::Key_0:
        case Qt::Key_6:
            return Run(FullScreenCommand);
        case Qt::Key_C:
            return Run(CopyScreenCommand);
        // frmMain::DoKeyDown replaces this command with EscapeCommand's choice.
        case Qt::Key_Escape:
            return Run(OptionsCommand);
        case Qt::Key_I:
        case Qt::Key_A:
            return Run(AboutCommand);
        case Qt::Key_F1:
            return Run(HelpCommand);
        case Qt::Key_M:
            return Run(MuteCommand);
        case Qt::Key_B:
            // Wheel types are numbered 1 to 5 in the order B, K, T, V, S; frmMain::SetWheelType
            // rejects any other number.
            return {KeyAction::WheelType, 1, 1.0};
        case Qt::Key_K:
            return {KeyAction::WheelType, 2, 1.0};
        case Qt::Key_T:
            return {KeyAction::WheelType, 3, 1.0};
        case Qt::Key_V:
            return {KeyAction::WheelType, 4, 1.0};
        case Qt::Key_S:
            return {KeyAction::WheelType, 5, 1.0};
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return Run(ZoomUpCommand);
        case Qt::Key_Minus:
            return Run(ZoomDownCommand);
        case Qt::Key_Up:
            // One notch up or down; the window multiplies the value by 120, the delta of one
            // notch.
            return {KeyAction::WheelStep, 1, 1.0};
        case Qt::Key_Down:
            return {KeyAction::WheelStep, -1, 1.0};
        default:
            break;
    }
    // Key_0 and Key_6 were already taken above as full screen, so only 1-5 reach here. Qt's digit
    // codes are consecutive, so key - Key_0 gives zoom 1 to 5; for example, Ctrl+3 gives zoom 3
    // with scale 1.2.
    if (key >= Qt::Key_1 && key <= Qt::Key_5) {
        // With Ctrl the window grows by a little more than the step: 1.5, 2.5, 3.6, 4.5, 5.5 times.
        static constexpr double Scales[] = {1.5, 1.25, 1.2, 1.125, 1.1};
        const int zoom = key - Qt::Key_0;
        return {KeyAction::Zoom, zoom, control ? Scales[zoom - 1] : 1.0};
    }
    return {};
}

// Only full screen with the options window hidden gives RestoreScreenCommand; every other case
// toggles the options window.
int EscapeCommand(bool fullScreen, bool optionsShown) {
    return fullScreen && !optionsShown ? RestoreScreenCommand : OptionsCommand;
}

// The modifiers count as repeating so that pressing Ctrl or Shift does not set frmMain's keyHeld_
// flag, which would swallow the Ctrl+Q or Shift press that follows.
bool KeyRepeats(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_O:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
            return true;
        default:
            return false;
    }
}

}  // namespace player
