#pragma once
// The player's keys: what a key press does, as data the window carries out.

#include <Qt>

namespace player {

struct KeyAction {
    enum Kind { None, Command, Zoom, WheelStep, WheelType } kind = None;
    int value = 0;       // command number, zoom step, wheel direction (+1 / -1) or type
    double scale = 1.0;  // for Zoom
};

// The action of a key with its modifiers (Qt key codes).
KeyAction MapKey(int key, Qt::KeyboardModifiers modifiers);

// Esc: the options window shown or hidden. In full screen it never opens that window over
// the audience's picture: it hides the window when shown, else leaves full screen.
int EscapeCommand(bool fullScreen, bool optionsShown);

// A held key does not repeat its command, except the arrows, O and the modifiers.
bool KeyRepeats(int key);

}  // namespace player
