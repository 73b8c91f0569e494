#pragma once
// The player's main window: a skinned window without a system frame holding the CD+G
// picture, the control bar and the status panel. Every button, menu item, key and wheel
// turn ends in one numbered command; the transport does the work and reports back here.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "platform/audio/AudioPlayer.h"
#include "player/app/ControlBar.h"
#include "player/engine/Transport.h"
#include "player/engine/TransportHost.h"

class QLabel;

namespace shell {
class clsINI;
}
namespace widgets {
class ctlSkinner;
}

namespace player {

class PictureArea;
class frmOptions;

class frmMain final : public QWidget, private engine::TransportHost {
    Q_OBJECT

public:
    frmMain(audio::AudioPlayer& player, shell::clsINI& settings);
    ~frmMain() override;

    // The load sequence: settings, screen, zoom, saved device, then the command-line track.
    void Start(const QString& commandLineTrack);

    void MainPopup(int command);
    void DoKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void DoKeyUp(int key);
    void MouseWheel(int distance);
    // A turn of the wheel by `delta` (120 a notch) over the main or the options window.
    void WheelTurned(int delta);
    void SetWheelType(int type);
    void SetZoom(int zoom, double scale);
    int NearestZoom() override;
    void ShowPopMenu();
    // The main timer's work: the transport's tick, then every control mirrors the state.
    void OnTimer();
    void ShowDeviceMenu();
    // The menu of a button of the control bar, opened above it.
    void ShowBarMenu(ControlBar::BarMenu menu, QRect anchor);
    void ShowStatusText(const std::string& text) override;
    void SetAudioDevice(const std::string& name);
    // A track handed over by a second copy of the player (empty: just come to the front).
    // Returns why it could not be opened, or the empty text when it opened.
    QString OnHandOver(const QString& text);

    engine::Transport& Transport() { return transport_; }
    audio::AudioPlayer& Player() { return player_; }
    PictureArea& Picture() { return *picture_; }
    ControlBar& Bar() { return *bar_; }
    frmOptions& Options() { return *options_; }
    widgets::ctlSkinner& Skin() { return *skinner_; }
    bool IsFullScreen() const { return fullScreen_; }
    bool StatusVisible() const;
    QString StatusText() const;
    // The options window shown or hidden (forced: always shown with the options panel).
    void ToggleOptions(bool force);
    // Where the help pages are (the installation's, found at start).
    void SetHelpFolder(const QString& folder) { helpFolder_ = folder; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Host notifications of the transport.
    void ShowPosition(int milliseconds, bool playing, std::optional<int> rangeEnd) override;
    void ShowSoundValues(const engine::SoundValues& values) override;
    void ShowSettingText(engine::SoundSetting setting, const std::string& text) override;
    void TrackClosed() override;
    void PaintDisplay() override;
    void WaitForTrack(engine::TrackOpening& opening) override;

    void MirrorState();
    // The loaded track's name in the window's title and above the picture, its length
    // beside the time.
    void ShowTrack();
    // The help, at the part for the player's window or its options window.
    void OpenHelp();
    void LayoutWindow();
    void PlaceStatus();
    void ApplyBorderColour();
    void OpenWithDialog();
    QString OpenTrack(const QString& path);
    void CopyScreen();
    void ShowBars(bool show);
    // One row of our menus: a command, or a separator ("-").
    struct MenuRow {
        QString caption;
        int command;
        bool enabled = true;
        bool lit = false;  // drawn in the accent colour: the state in use
    };
    // Shows a menu at the pointer, or above `anchor` when it is given; the chosen command.
    int RunMenu(const std::vector<MenuRow>& rows, QRect anchor = {});

    audio::AudioPlayer& player_;
    engine::Transport transport_;
    PictureArea* picture_ = nullptr;
    ControlBar* bar_ = nullptr;
    QLabel* status_ = nullptr;
    widgets::ctlSkinner* skinner_ = nullptr;
    frmOptions* options_ = nullptr;
    QTimer timer_;
    QElapsedTimer statusShown_;
    bool keyHeld_ = false;
    bool fullScreen_ = false;
    QRect normalGeometry_;  // the window before full screen, to return to
    bool barsShown_ = true;
    int wheelRemainder_ = 0;
    QRgb borderColour_ = 0xFFFFFFFF;  // none yet
    QString helpFolder_;
    std::string namedFile_;  // the track whose name is shown
};

}  // namespace player
