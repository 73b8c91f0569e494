/*
 * Turns the values of the four sound settings into the texts the player shows, and reads and
 * rounds the numbers stored for them.
 */
#include "player/engine/SoundText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

std::string PlainNumber(double value) {
    if (value == 0) {
        return "0";  // never "-0"
    }
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same value:
    // 12.5 gives "12.5", 20.0 gives "20".
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::string SettingText(SoundSetting setting, double value) {
    if (setting == SoundSetting::Volume) {
        // Volume carries no sign; the others put '+' before positive values, and only Speed adds
        // '%': Speed 20 gives "+20%", Balance -20 gives "-20".
        return value == 0 ? "MUTE" : PlainNumber(value) + "%";
    }
    if (value == 0) {
        return "DEFAULT";
    }
    std::string text = PlainNumber(value);
    if (value > 0) {
        text.insert(0, 1, '+');
    }
    return setting == SoundSetting::Speed ? text + "%" : text;
}

std::string SettingLabel(SoundSetting setting) {
    switch (setting) {
        case SoundSetting::Balance:
            return "Balance: ";
        case SoundSetting::Key:
            return "Key / Pitch: ";
        case SoundSetting::Speed:
            return "Speed: ";
        case SoundSetting::Volume:
            break;
    }
    return "Volume: ";
}

double LeadingNumber(const std::string& text) {
    const char* start = text.c_str();
    while (*start == ' ') {
        ++start;
    }
    if (*start == '+') {
        ++start;  // from_chars takes no plus sign
    }
    double value = 0;
    const auto [end, error] = std::from_chars(start, text.c_str() + text.size(), value);
    // No number at all, and an infinity or NaN read from the text, give 0.
    if (error != std::errc() || !std::isfinite(value)) {
        return 0;
    }
    return value;
}

int RoundHalfEven(double value) {
    // In the default rounding mode, nearbyint takes ties to the even neighbour: 2.5 gives 2, 3.5
    // gives 4.
    const double rounded = std::nearbyint(value);
    // NaN fails both comparisons and gives 0, as do values at or beyond these limits.
    if (!(rounded > -2147483648.0 && rounded < 2147483647.0)) {
        return 0;
    }
    return static_cast<int>(rounded);
}

}  // namespace engine
