// What the player's window tells without being asked: the track's name in the window's title
// and above the picture, its length (or the time left) beside the time at every size; Esc in
// full screen; F1 and the help.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <cstdlib>

#include "common/SettingsPaths.h"
#include "player/app/Commands.h"
#include "player/app/ControlBar.h"
#include "player/app/PictureArea.h"
#include "player/app/TrackTitle.h"
#include "player/app/frmMain.h"
#include "player/app/frmOptions.h"
#include "player/shell/Ini.h"
#include "tests/support/FakeAudioPlayer.h"
#include "tests/support/FakeHelpLauncher.h"
#include "tests/support/TestFiles.h"
#include "widgets/controls/ctlSlide.h"
#include "widgets/skin/ctlSkinner.h"
#include "widgets/skin/ctlTicker.h"

namespace {

class PlayerTrackInfo : public ::testing::Test {
protected:
    PlayerTrackInfo() {
        setenv("APPDATA", dir.Path().c_str(), 1);
        common::CreateSettingsFolder();
        settings.LoadSettings("player");
        player.fileDurations[GS_DEMO_BIN] = 0;
        window.SetHelpFolder(QStringLiteral(GS_BIN_DIR "/help/"));
    }

    // NAME.cdg (one second of empty packs) and its sound NAME.EXTENSION with these tags,
    // `ms` long; the path of the .cdg.
    QString MakeTrack(const std::string& name, const std::string& extension,
                      const std::string& title, const std::string& artist, int ms = 225400) {
        testing_support::WriteBytes(dir.File(name + ".cdg"), testing_support::Bytes(24 * 300));
        std::vector<std::string> args = {"-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo",
                                         "-t", "0.2"};
        for (const auto& [key, value] : {std::pair{"title", title}, {"artist", artist}}) {
            if (!value.empty())
                args.insert(args.end(), {"-metadata", std::string(key) + "=" + value});
        }
        args.push_back(dir.File(name + "." + extension));
        EXPECT_TRUE(testing_support::Ffmpeg(args));
        player.fileDurations[dir.File(name + "." + extension)] = ms;
        return QString::fromStdString(dir.File(name + ".cdg"));
    }

    testing_support::TempDir dir;
    testing_support::FakeAudioPlayer player;
    shell::clsINI settings{[](const QString&, const QString&) {}};
    player::frmMain window{player, settings};
};

TEST_F(PlayerTrackInfo, TheTrackIsNamedInTheTitleAndAboveThePicture) {
    window.Start(QString());
    const QString program = player::WindowTitle(QString());
    EXPECT_TRUE(program.startsWith(QStringLiteral("Glowsmith CDG Player ")));
    EXPECT_EQ(window.windowTitle(), program);
    EXPECT_FALSE(window.Skin().CaptionBand()->isVisible());
    struct Case {
        QString track;
        QString name;
    } cases[] = {
        {MakeTrack("tagged", "mp3", "Glow All Night", "The Wicks"), "The Wicks - Glow All Night"},
        {MakeTrack("titled", "ogg", "Only\nA Title", ""), "Only A Title"},
        {MakeTrack("plain song", "mp3", "", "Nobody"), "plain song"},  // no title: the file
        {QStringLiteral(GS_DEMO_BIN), "demo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track.toStdString());
        ASSERT_EQ(window.OnHandOver(c.track), QString());
        window.OnTimer();
        EXPECT_EQ(window.windowTitle(), c.name + " - Glowsmith CDG Player");
        EXPECT_EQ(window.Skin().Caption(), " " + c.name);
        EXPECT_TRUE(window.Skin().CaptionBand()->isVisible());
        // The band stays in the margin above the picture.
        EXPECT_LE(window.Skin().CaptionBand()->geometry().bottom(), window.Picture().y());
    }
    window.SetZoom(0, 1);  // the audience's screen: no frame, no band
    EXPECT_FALSE(window.Skin().CaptionBand()->isVisible());
    window.SetZoom(0, 1);
}

// The length fits beside the time at every size, with the key and speed shown too; a click
// shows the time left, counting down with the time, and another the length again.
TEST_F(PlayerTrackInfo, TheLengthOrTheTimeLeftStandsBesideTheTime) {
    window.Start(QString());
    player::ControlBar& bar = window.Bar();
    EXPECT_FALSE(bar.Length().isVisible());
    window.OnHandOver(MakeTrack("song", "mp3", "", ""));
    window.Transport().SetPitch(2, true);
    window.Transport().SetSpeed(-10, true);
    window.OnTimer();
    for (const int zoom : {1, 2, 3, 4, 5}) {
        window.SetZoom(zoom, 1);
        SCOPED_TRACE(zoom);
        const QLabel& length = bar.Length();
        EXPECT_TRUE(length.isVisible());
        EXPECT_EQ(length.text(), "/ 03:45");
        EXPECT_LE(length.fontMetrics().horizontalAdvance(length.text()), length.width());
        EXPECT_TRUE(bar.rect().contains(length.geometry()));
        for (const QWidget* other : {static_cast<const QWidget*>(&bar.Ticker()),
                                     static_cast<const QWidget*>(&bar.KeyAndSpeed()),
                                     static_cast<const QWidget*>(&bar.PositionBar())}) {
            EXPECT_FALSE(length.geometry().intersects(other->geometry()))
                << other->metaObject()->className();
        }
        EXPECT_GE(bar.PositionBar().width(), 60);
    }
    const struct {
        int position;
        bool click;
        QString shown;
    } steps[] = {
        {0, true, "-03:45"},       {100500, false, "-02:05"}, {225399, false, "-00:00"},
        {100500, true, "/ 03:45"}, {100500, true, "-02:05"},
    };
    for (const auto& step : steps) {
        player.position = step.position;
        window.OnTimer();
        if (step.click)
            QTest::mouseClick(&bar.Length(), Qt::LeftButton);
        EXPECT_EQ(bar.Length().text(), step.shown) << step.position;
    }
    window.OnHandOver(QString::fromLatin1(GS_DEMO_BIN));  // another track: its own length
    window.OnTimer();
    EXPECT_EQ(bar.Length().text().size(), QStringLiteral("-00:00").size());
    EXPECT_NE(bar.Length().text(), "-00:00");
}

// Esc never opens the options window over the audience's picture: in full screen it hides
// that window when it is shown, else leaves full screen.
TEST_F(PlayerTrackInfo, EscapeInFullScreenLeavesIt) {
    window.Start(QString());
    player::frmOptions& options = window.Options();
    const auto escape = [&] {
        window.DoKeyDown(Qt::Key_Escape, Qt::NoModifier);
        window.DoKeyUp(Qt::Key_Escape);
    };
    escape();  // windowed: shown, then hidden, as ever
    EXPECT_EQ(options.Mode(), "OPTIONS");
    escape();
    EXPECT_EQ(options.Mode(), "NONE");

    window.SetZoom(0, 1);
    escape();
    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_EQ(options.Mode(), "NONE");

    window.SetZoom(0, 1);
    window.MainPopup(player::OptionsCommand);
    escape();
    EXPECT_TRUE(window.IsFullScreen());
    EXPECT_EQ(options.Mode(), "NONE");
    escape();
    EXPECT_FALSE(window.IsFullScreen());
}

// F1 opens the help at the player's part, or at the options window's when that is in use;
// I and A still show the about panel; the menu has Help too.
TEST_F(PlayerTrackInfo, F1OpensTheHelpForTheWindowInUse) {
    window.Start(QString());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    testing_support::FakeHelpLauncher launcher;
    const QString sections = QStringLiteral(GS_BIN_DIR "/help/sections/");
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(launcher.Opened(1), QStringList{sections + "player.html"});

    window.MainPopup(player::OptionsCommand);
    window.Options().activateWindow();  // the user clicks on it
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::activeWindow() == &window.Options(); }, 5000));
    QTest::keyClick(&window.Options(), Qt::Key_F1);
    EXPECT_EQ(launcher.Opened(2).value(1).toStdString(),
              (sections + "player-options.html").toStdString());

    for (const int key : {Qt::Key_I, Qt::Key_A}) {
        window.ToggleOptions(true);
        window.DoKeyDown(key, Qt::NoModifier);
        window.DoKeyUp(key);
        EXPECT_EQ(window.Options().Mode(), "ABOUT") << key;
    }
    EXPECT_EQ(testing_support::TakeHelpMessage(200), QString());
}

}  // namespace
