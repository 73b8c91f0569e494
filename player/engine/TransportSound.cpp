// The four sound settings of the transport, their toggles, and the player's stored
// settings.

#include <algorithm>
#include <cmath>

#include "player/engine/SoundText.h"
#include "player/engine/Transport.h"

namespace engine {

void Transport::SetVolume(double volume, bool show) {
    // The value is clamped first, so the control and the status show the value passed to the
    // component.
    volume = std::clamp(volume, audio::MinVolume, audio::MaxVolume);
    player_.SetVolume(volume);
    const std::string text = SettingText(SoundSetting::Volume, volume);
    // The host's control always follows; the status line shows only when asked, which LoadSettings
    // never does.
    host_.ShowSettingText(SoundSetting::Volume, text);
    if (show) {
        host_.ShowStatusText(SettingLabel(SoundSetting::Volume) + text);
    }
}

void Transport::SetBalance(double balance, bool show) {
    balance = std::clamp(balance, audio::MinBalance, audio::MaxBalance);
    player_.SetBalance(balance);
    const std::string text = SettingText(SoundSetting::Balance, balance);
    host_.ShowSettingText(SoundSetting::Balance, text);
    if (show) {
        host_.ShowStatusText(SettingLabel(SoundSetting::Balance) + text);
    }
}

void Transport::SetPitch(int semitones, bool show) {
    semitones = std::clamp(semitones, audio::MinKey, audio::MaxKey);
    player_.SetKey(semitones);
    const std::string text = SettingText(SoundSetting::Key, semitones);
    host_.ShowSettingText(SoundSetting::Key, text);
    if (show) {
        host_.ShowStatusText(SettingLabel(SoundSetting::Key) + text);
    }
}

void Transport::SetSpeed(double percent, bool show) {
    percent = std::clamp(percent, audio::MinSpeed, audio::MaxSpeed);
    player_.SetSpeed(percent);
    const std::string text = SettingText(SoundSetting::Speed, percent);
    host_.ShowSettingText(SoundSetting::Speed, text);
    if (show) {
        host_.ShowStatusText(SettingLabel(SoundSetting::Speed) + text);
    }
}

// Each toggle switches between normal and the remembered custom value; a value set by
// hand becomes the custom value when the toggle returns to normal.
void Transport::ToggleVolume() {
    // The test uses the rounded value, so a volume of 0.4 counts as off and the toggle restores
    // it. A custom value of 0 would toggle nothing, so it falls back to 100.
    if (RoundHalfEven(player_.Volume()) == 0) {
        SetVolume(customVolume_ == 0 ? 100 : customVolume_, true);
    } else {
        // The value in use is kept before muting, so a volume set by hand becomes the one the
        // toggle restores.
        customVolume_ = player_.Volume();
        SetVolume(0, true);
    }
    wheel_ = WheelType::Volume;
}

void Transport::ToggleSpeed() {
    if (RoundHalfEven(player_.Speed()) == 0) {
        SetSpeed(customSpeed_ == 0 ? 20 : customSpeed_, true);
    } else {
        customSpeed_ = player_.Speed();
        SetSpeed(0, true);
    }
    wheel_ = WheelType::Speed;
}

void Transport::TogglePitch() {
    // The key is whole semitones and is compared as it is. A custom key of 0 falls back to -2.
    if (player_.Key() == 0) {
        SetPitch(customKey_ == 0 ? -2 : customKey_, true);
    } else {
        customKey_ = player_.Key();
        SetPitch(0, true);
    }
    wheel_ = WheelType::Key;
}

void Transport::ToggleBalance() {
    if (RoundHalfEven(player_.Balance()) == 0) {
        // Here a custom balance of 0 falls back to 50, while the member starts at -50.
        SetBalance(customBalance_ == 0 ? 50 : customBalance_, true);
    } else {
        customBalance_ = player_.Balance();
        SetBalance(0, true);
    }
    wheel_ = WheelType::Balance;
}

void Transport::LoadSettings() {
    if (settings_ == nullptr) {
        return;
    }
    SettingsStore& s = *settings_;
    // The last file is only remembered here; nothing is opened.
    currentFile_ = s.GetSetting("LastPlayed", "");
    // Anything outside the zoom steps 0 to 5 reverts to 2.
    zoom_ = static_cast<int>(LeadingNumber(s.GetSetting("Zoom", "2")));
    if (zoom_ < 0 || zoom_ > 5) {
        zoom_ = 2;
    }
    // Each value goes through its setter's clamp without a status line. The key is rounded half to
    // even, so "2.5" gives 2.
    SetBalance(LeadingNumber(s.GetSetting("Balance", "0")), false);
    SetPitch(RoundHalfEven(LeadingNumber(s.GetSetting("KeyPitch", "0"))), false);
    SetSpeed(LeadingNumber(s.GetSetting("Speed", "0")), false);
    SetVolume(LeadingNumber(s.GetSetting("Volume", "100")), false);
    customBalance_ = LeadingNumber(s.GetSetting("Custom_Balance", "-50"));
    customKey_ = RoundHalfEven(LeadingNumber(s.GetSetting("Custom_KeyPitch", "-2")));
    customSpeed_ = LeadingNumber(s.GetSetting("Custom_Speed", "20"));
    customVolume_ = LeadingNumber(s.GetSetting("Custom_Volume", "100"));
    // Any non-empty AudioSave turns remembering on, and the device name is read only then.
    rememberDevice_ = !s.GetSetting("AudioSave", "").empty();
    deviceName_ = rememberDevice_ ? s.GetSetting("AudioDevice", "") : "";
    host_.ShowStatusText("");
}

void Transport::SaveSettings() {
    if (settings_ == nullptr) {
        return;
    }
    SettingsStore& s = *settings_;
    // The zoom stored is the host's step nearest the window, not zoom_.
    s.SetSetting("Zoom", std::to_string(host_.NearestZoom()));
    // The current values are stored as rounded integers, while PlainNumber keeps the custom values
    // as they are.
    s.SetSetting("Balance", std::to_string(RoundHalfEven(player_.Balance())));
    s.SetSetting("KeyPitch", std::to_string(player_.Key()));
    s.SetSetting("Speed", std::to_string(RoundHalfEven(player_.Speed())));
    s.SetSetting("Volume", std::to_string(RoundHalfEven(player_.Volume())));
    s.SetSetting("Custom_Balance", PlainNumber(customBalance_));
    s.SetSetting("Custom_KeyPitch", std::to_string(customKey_));
    s.SetSetting("Custom_Speed", PlainNumber(customSpeed_));
    s.SetSetting("Custom_Volume", PlainNumber(customVolume_));
    // "Y" or "" matches LoadSettings' test for a non-empty value.
    s.SetSetting("AudioSave", rememberDevice_ ? "Y" : "");
    s.SetSetting("AudioDevice", rememberDevice_ ? deviceName_ : "");
    // The store is written only after every value is set.
    s.SaveSettings();
}

}  // namespace engine
