#pragma once
// The options window: balance, key, speed and volume with their read-outs and presets,
// the audio device, the remember-device switch, the live spectrum, and the about panel.
// It keeps no audio state: every control calls the main window, which writes back.

#include <QWidget>
#include <array>

#include "player/engine/TransportHost.h"

class QLabel;

namespace widgets {
class ctlPicBtn;
class ctlSlide;
class ctlSkinner;
}  // namespace widgets

namespace player {

class frmMain;
class SpectrumView;

class frmOptions final : public QWidget {
    Q_OBJECT

public:
    static constexpr int WindowWidth = 412;
    static constexpr int WindowHeight = 220;

    explicit frmOptions(frmMain& main);

    // "OPTIONS" shows the options panel, "NONE" hides the window, anything else shows the
    // about panel.
    void ShowForm(const QString& mode);
    QString Mode() const;
    // Stays above other windows; the main window lifts this while its menu or dialog is open.
    void SetOnTop(bool onTop);

    void ShowSoundValues(const engine::SoundValues& values);
    void SetValueLabel(engine::SoundSetting setting, const QString& text);
    void SetDeviceName(const QString& name);
    void SetRememberDevice(bool remember);
    // A sound plays: the spectrum moves while it is shown.
    void WakeSpectrum();

    QString ValueLabel(engine::SoundSetting setting) const;
    widgets::ctlSlide& Slider(engine::SoundSetting setting) const;
    widgets::ctlPicBtn& PresetButton(engine::SoundSetting setting) const;
    widgets::ctlPicBtn& RememberButton() const { return *remember_; }
    widgets::ctlPicBtn& DeviceButton() const { return *device_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildOptionsPanel();
    void BuildAboutPanel();
    void OnSliderMoved(engine::SoundSetting setting);
    QLabel* MakeLabel(QWidget* parent, QRect twips, const QString& text, Qt::Alignment alignment);
    widgets::ctlPicBtn* MakeButton(QWidget* parent, QRect twips, int picture, const QString& tip);

    frmMain& main_;
    widgets::ctlSkinner* optionsPanel_ = nullptr;
    widgets::ctlSkinner* aboutPanel_ = nullptr;
    std::array<widgets::ctlSlide*, 4> sliders_{};
    std::array<QLabel*, 4> valueLabels_{};
    std::array<widgets::ctlPicBtn*, 4> presets_{};
    widgets::ctlPicBtn* device_ = nullptr;
    widgets::ctlPicBtn* remember_ = nullptr;
    SpectrumView* spectrum_ = nullptr;
    bool aboutInFront_ = false;
};

}  // namespace player
