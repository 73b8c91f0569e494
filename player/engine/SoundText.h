#pragma once
// The texts of the four sound settings, and numbers in their shortest plain form.

#include <string>

#include "player/engine/TransportHost.h"

namespace engine {

// "12.5", "20", "-3": no trailing zeros, a dot for decimals.
std::string PlainNumber(double value);

// "MUTE" / "80%"; "DEFAULT" / "+15" / "-20"; "DEFAULT" / "+2"; "DEFAULT" / "+20%".
std::string SettingText(SoundSetting setting, double value);

// "Volume: ", "Balance: ", "Key / Pitch: ", "Speed: ".
std::string SettingLabel(SoundSetting setting);

// The leading number of a stored text ("12abc" gives 12, "x" gives 0), as settings files
// are read.
double LeadingNumber(const std::string& text);

// Round half to even, as stored values are rounded.
int RoundHalfEven(double value);

}  // namespace engine
