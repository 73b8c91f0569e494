// The player's main and options windows, offscreen, over a scripted audio component.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>

#include "player/app/Commands.h"
#include "player/app/ControlBar.h"
#include "player/app/PictureArea.h"
#include "player/app/frmMain.h"
#include "player/app/frmOptions.h"
#include "player/shell/Ini.h"
#include "player/shell/SettingsPaths.h"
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
        shell::CreateSettingsFolder();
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
