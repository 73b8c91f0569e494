// The player's main and options windows, offscreen, over a scripted audio component.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <QScreen>

#include "common/SettingsPaths.h"
#include "player/app/Commands.h"
#include "player/app/ControlBar.h"
#include "player/app/PictureArea.h"
#include "player/app/WindowRules.h"
#include "player/app/frmMain.h"
#include "player/app/frmOptions.h"
#include "player/shell/Ini.h"
#include "tests/support/FakeAudioPlayer.h"
#include "tests/support/TestFiles.h"
#include "widgets/controls/ctlPicBtn.h"
#include "widgets/controls/ctlSlide.h"
#include "widgets/skin/ctlTicker.h"

namespace {

using engine::SoundSetting;

class PlayerWindowTest : public ::testing::Test {
protected:
    PlayerWindowTest() {
        setenv("APPDATA", dir.Path().c_str(), 1);
        common::CreateSettingsFolder();
        settings.LoadSettings("player");
        player.fileDurations[DemoTrack] = 0;
    }

    static constexpr const char* DemoTrack = GS_DEMO_BIN;
    testing_support::TempDir dir;
    testing_support::FakeAudioPlayer player;
    shell::clsINI settings{[](const QString&, const QString&) {}};
    player::frmMain window{player, settings};
};

TEST_F(PlayerWindowTest, ZoomStepsSizeThePicture) {
    window.Start(QString());
    window.SetZoom(2, 1.25);  // Ctrl+2
    EXPECT_EQ(window.Picture().size(), QSize(720, 480));
    EXPECT_EQ(window.NearestZoom(), 2);
    window.MainPopup(player::Zoom3Command);
    EXPECT_EQ(window.Picture().size(), QSize(864, 576));
    window.MainPopup(player::ZoomDownCommand);
    EXPECT_EQ(window.NearestZoom(), 2);
    window.SetZoom(1, 1);
    window.MainPopup(player::ZoomDownCommand);  // 1 steps down to full screen
    EXPECT_TRUE(window.IsFullScreen());
    EXPECT_EQ(window.NearestZoom(), 0);
    window.MainPopup(player::RestoreScreenCommand);
    EXPECT_FALSE(window.IsFullScreen());
}

// Leaving full screen gives the window back its size and place, also where no window
// manager does it (as here); every size keeps the control bar whole on the screen.
TEST_F(PlayerWindowTest, FullScreenReturnsToTheWindowItLeft) {
    window.Start(QString());
    window.SetZoom(3, 1);
    window.move(window.pos() + QPoint(40, -30));
    const QRect before = window.geometry();
    window.MainPopup(player::FullScreenCommand);
    ASSERT_TRUE(window.IsFullScreen());
    EXPECT_EQ(window.size(), window.screen()->size());
    window.MainPopup(player::RestoreScreenCommand);
    EXPECT_EQ(window.geometry(), before);
    EXPECT_EQ(window.NearestZoom(), 3);

    const QRect desk = window.screen()->availableGeometry();
    for (int zoom = 1; zoom <= 5; ++zoom) {
        window.SetZoom(zoom, 1);
        const QRect bar(window.Bar().mapToGlobal(QPoint(0, 0)), window.Bar().size());
        EXPECT_TRUE(desk.contains(bar)) << zoom;
        EXPECT_EQ(window.geometry(),
                  player::PlaceWindow(player::WindowSizeFor(zoom, 1, player::ControlBar::BarHeight),
                                      desk))
            << zoom;
    }
}

// The wheel-mode buttons show at once which one is chosen, and only that one.
TEST_F(PlayerWindowTest, OneWheelModeButtonIsLit) {
    window.Start(QString());
    const int keys[] = {Qt::Key_K, Qt::Key_B, Qt::Key_S, Qt::Key_T, Qt::Key_V};
    const int chosen[] = {player::WheelKeyCommand, player::WheelBalanceCommand,
                          player::WheelSpeedCommand, player::WheelTrackCommand,
                          player::WheelVolumeCommand};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        window.DoKeyDown(keys[i], Qt::NoModifier);
        window.DoKeyUp(keys[i]);
        for (int command = player::WheelBalanceCommand; command <= player::WheelSpeedCommand;
             ++command) {
            const bool lit =
                window.Bar().Button(command)->ShownLook() == widgets::PushControl::Look::Pressed;
            EXPECT_EQ(lit, command == chosen[i]) << "after key " << i << ", button " << command;
        }
    }
}

// A track handed over that cannot be opened is refused with its reason, shown in the
// player, and the playing track plays on.
TEST_F(PlayerWindowTest, AFailedHandOverLeavesThePlayingTrackPlaying) {
    window.Start(QString::fromLatin1(DemoTrack));
    player.position = 4000;
    window.OnTimer();
    const QString missing = QString::fromStdString(dir.File("missing.cdg"));
    EXPECT_EQ(window.OnHandOver(missing), QStringLiteral("File not found: ") + missing);
    EXPECT_TRUE(window.StatusVisible());
    EXPECT_EQ(window.StatusText(), QStringLiteral("File not found: ") + missing);
    EXPECT_EQ(window.Transport().GetPlayerState(), engine::StatePlaying);
    EXPECT_EQ(window.Transport().CurrentFile(), DemoTrack);
    EXPECT_EQ(window.Transport().GetPlayerPos(), 4000);
    EXPECT_EQ(window.OnHandOver(QString::fromLatin1(DemoTrack)), QString());
}

// A track that takes long to load loads on a thread of its own: the window's event loop
// runs on meanwhile, and the status says what is opening. A second track asked for then
// (hand-overs wait in their socket; anything else that reaches the window) is refused
// rather than waited on.
TEST_F(PlayerWindowTest, ASlowLoadLeavesTheWindowRunning) {
    window.Start(QString::fromLatin1(DemoTrack));
    const QString slow = QString::fromStdString(dir.File("slow.cdg"));
    testing_support::WriteBytes(dir.File("slow.cdg"), testing_support::Bytes(24 * 300));
    testing_support::WriteBytes(dir.File("slow.ogg"), testing_support::Bytes(100));
    player.fileDurations[dir.File("slow.ogg")] = 5000;
    // The sound's measure ends only once the window's own loop has run a timer, or after
    // five seconds when nothing runs it.
    std::atomic<bool> loopRan{false};
    player.whileMeasuring = [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!loopRan && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    QString statusMeanwhile;
    QString secondAnswer;
    QTimer::singleShot(50, &window, [&] {
        statusMeanwhile = window.StatusText();
        secondAnswer = window.OnHandOver(QString::fromLatin1(DemoTrack));
        loopRan = true;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(window.OnHandOver(slow), QString());
    EXPECT_TRUE(loopRan) << "the window's loop stood still while the track loaded";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(statusMeanwhile, QStringLiteral("Opening slow.cdg"));
    EXPECT_EQ(secondAnswer, QStringLiteral("Still opening slow.cdg: ") +
                                QString::fromLatin1(DemoTrack) + QStringLiteral(" was not opened"));
    EXPECT_EQ(window.Transport().CurrentFile(), slow.toStdString());
    EXPECT_EQ(window.Transport().GetPlayerState(), engine::StatePlaying);
    EXPECT_FALSE(window.StatusVisible());  // "Opening" goes once the track has opened
}

TEST_F(PlayerWindowTest, HeldKeysDoNotRepeatButArrowsDo) {
    window.Start(QString::fromLatin1(DemoTrack));
    ASSERT_EQ(window.Transport().GetPlayerState(), engine::StatePlaying);
    window.DoKeyDown(Qt::Key_P, Qt::NoModifier);
    window.DoKeyDown(Qt::Key_P, Qt::NoModifier);  // auto-repeat of the held key
    EXPECT_EQ(window.Transport().GetPlayerState(), engine::StatePaused);
    window.DoKeyUp(Qt::Key_P);
    window.DoKeyDown(Qt::Key_P, Qt::NoModifier);
    EXPECT_EQ(window.Transport().GetPlayerState(), engine::StatePlaying);
    window.DoKeyUp(Qt::Key_P);

    window.DoKeyDown(Qt::Key_Right, Qt::NoModifier);
    window.DoKeyDown(Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(window.Transport().GetPlayerPos(), 20000);
    window.DoKeyDown(Qt::Key_Right, Qt::ShiftModifier);  // shift: nothing
    EXPECT_EQ(window.Transport().GetPlayerPos(), 20000);
}

TEST_F(PlayerWindowTest, ButtonsMirrorThePlayerState) {
    window.Start(QString());
    player::ControlBar& bar = window.Bar();
    EXPECT_FALSE(bar.Button(player::PlayCommand)->isEnabled());  // no track yet
    EXPECT_FALSE(bar.Button(player::Forward10Command)->isEnabled());
    EXPECT_EQ(bar.Ticker().CurrentFace(), widgets::ctlTicker::Face::Idle);

    window.OnHandOver(QString::fromLatin1(DemoTrack));
    player.position = 3725;
    window.OnTimer();
    EXPECT_TRUE(bar.Button(player::PauseCommand)->isEnabled());
    EXPECT_FALSE(bar.Button(player::PlayCommand)->isEnabled());
    EXPECT_TRUE(bar.Button(player::Forward10Command)->isEnabled());
    EXPECT_EQ(bar.PositionBar().Value(), 3725);
    EXPECT_EQ(bar.PositionBar().Max(), window.Transport().Media().totalMs - 1);
    EXPECT_EQ(bar.Ticker().Text(), QStringLiteral("00:03"));

    window.MainPopup(player::WheelSpeedCommand);
    EXPECT_TRUE(bar.Button(player::WheelSpeedCommand)->Value());
    EXPECT_FALSE(bar.Button(player::WheelVolumeCommand)->Value());
    window.MouseWheel(120);
    EXPECT_EQ(player.Speed(), 2);
    EXPECT_TRUE(window.StatusVisible());

    window.MainPopup(player::MuteCommand);
    EXPECT_TRUE(bar.Button(player::MuteCommand)->Value());
    EXPECT_EQ(window.Options().ValueLabel(SoundSetting::Volume), QStringLiteral("MUTE"));
    EXPECT_TRUE(window.Options().PresetButton(SoundSetting::Volume).Value());
}

TEST_F(PlayerWindowTest, OptionsWindowShowsAndHides) {
    window.Start(QString());
    player::frmOptions& options = window.Options();
    EXPECT_EQ(options.Mode(), QStringLiteral("NONE"));
    window.MainPopup(player::OptionsCommand);
    EXPECT_EQ(options.Mode(), QStringLiteral("OPTIONS"));
    window.MainPopup(player::AboutCommand);
    EXPECT_EQ(options.Mode(), QStringLiteral("ABOUT"));
    window.MainPopup(player::OptionsCommand);  // shown: the command hides it
    EXPECT_EQ(options.Mode(), QStringLiteral("NONE"));
    window.ToggleOptions(true);
    EXPECT_EQ(options.Mode(), QStringLiteral("OPTIONS"));

    window.Transport().SetSpeed(-90, true);
    EXPECT_EQ(options.ValueLabel(SoundSetting::Speed), QStringLiteral("-90%"));
    window.OnTimer();
    EXPECT_EQ(options.Slider(SoundSetting::Speed).Value(), -90);
    window.Transport().SetSpeed(0, true);
    EXPECT_EQ(options.ValueLabel(SoundSetting::Speed), QStringLiteral("DEFAULT"));
}

TEST_F(PlayerWindowTest, PictureAtZoomTwoMatchesTheRenderer) {
    window.Start(QString::fromLatin1(DemoTrack));
    window.SetZoom(2, 1);
    player.position = 5000;
    window.OnTimer();
    const QImage shown = window.Picture().grab().toImage().convertToFormat(QImage::Format_RGB32);

    const std::string png = dir.File("at5.png");
    const auto run = testing_support::Run(
        GSTOOL_PATH, {"render", DemoTrack, "--time", "5", "--zoom", "2", "-o", png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage rendered =
        QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), rendered.size());
    EXPECT_TRUE(shown == rendered);
}

TEST_F(PlayerWindowTest, ClosingSavesTheSettings) {
    window.Start(QString());
    window.SetZoom(3, 1);
    window.Transport().SetVolume(40, false);
    window.close();
    shell::clsINI reread;
    reread.LoadSettings("player");
    EXPECT_EQ(reread.GetSetting("zoom", ""), "3");
    EXPECT_EQ(reread.GetSetting("volume", ""), "40");
}

}  // namespace
