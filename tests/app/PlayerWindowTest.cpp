// The player's main and options windows, offscreen, over a scripted audio component.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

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
#include "widgets/skin/frmMenus.h"

namespace {

using engine::SoundSetting;
using player::ControlBar;

// Answers each of our popup menus as it opens: notes its rows, then clicks the row
// `choose`, or closes the menu with Escape when there is no such row.
class MenuAnswer {
public:
    explicit MenuAnswer(QString choose = {}) : choose_(std::move(choose)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(10);
    }
    std::vector<QStringList> menus;  // the rows of every menu shown, in order

private:
    void Answer() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<widgets::frmMenus*>(widget);
            if (menu == nullptr || !menu->isVisible() || menu->IsFinished())
                continue;
            QStringList rows;
            for (const widgets::MenuItem& item : menu->Items())
                rows << item.caption;
            menus.push_back(rows);
            const int row = static_cast<int>(rows.indexOf(choose_)) + 1;
            if (row > 0) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->RowRect(row).center());
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        }
    }
    QString choose_;
    QTimer timer_;
};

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

// At every size every command of the bar has a button on it or a row in the menu of one of
// its buttons, the buttons lie whole on the bar without covering each other, and the
// wheel's mode is shown by its lit button.
TEST_F(PlayerWindowTest, EveryCommandIsReachableAtEverySize) {
    using namespace player;
    const std::vector<std::vector<int>> commands = {
        {OpenCommand},        {PlayCommand, PauseCommand},
        {StopCommand},        {Rewind60Command},
        {Rewind10Command},    {Forward10Command},
        {Forward60Command},   {QuickPlayCommand},
        {MuteCommand},        {WheelBalanceCommand},
        {WheelKeyCommand},    {WheelTrackCommand},
        {WheelVolumeCommand}, {WheelSpeedCommand},
        {Zoom1Command},       {Zoom2Command},
        {Zoom3Command},       {Zoom4Command},
        {Zoom5Command},       {ZoomDownCommand},
        {ZoomUpCommand},      {FullScreenCommand, RestoreScreenCommand},
        {CopyScreenCommand},  {OptionsCommand},
        {ExitCommand},
    };
    window.Start(QString::fromLatin1(DemoTrack));
    window.MainPopup(WheelKeyCommand);
    ControlBar& bar = window.Bar();
    for (const int zoom : {1, 2, 3, 4, 5, 0}) {
        window.SetZoom(zoom == 0 ? 3 : zoom, 1);
        if (zoom == 0)
            window.SetZoom(0, 1);  // full screen, where the bar shows at the bottom edge
        window.OnTimer();
        std::set<int> reachable;
        std::vector<QRect> taken;
        for (const auto& place : commands) {
            for (const int command : place) {
                const widgets::ctlPicBtn* button = bar.Button(command);
                if (!button->isVisibleTo(&bar))
                    continue;
                reachable.insert(command);
                EXPECT_TRUE(bar.rect().contains(button->geometry())) << zoom << " " << command;
                taken.push_back(button->geometry());
            }
        }
        for (const ControlBar::BarMenu menu :
             {ControlBar::BarMenu::WheelMode, ControlBar::BarMenu::More}) {
            if (const widgets::ctlPicBtn* opener = bar.MenuButton(menu)) {
                ASSERT_TRUE(opener->isVisibleTo(&bar)) << zoom;
                if (menu == ControlBar::BarMenu::More)
                    taken.push_back(opener->geometry());
                for (const ControlBar::MenuEntry& entry : bar.MenuEntries(menu))
                    reachable.insert(entry.command);
            }
        }
        if (bar.VolumeBar().isVisibleTo(&bar))
            taken.push_back(bar.VolumeBar().geometry());
        for (const auto& place : commands) {
            EXPECT_TRUE(std::any_of(place.begin(), place.end(),
                                    [&](int command) { return reachable.count(command) > 0; }))
                << "size " << zoom << ": command " << place.front() << " cannot be reached";
        }
        for (std::size_t i = 0; i < taken.size(); ++i) {
            for (std::size_t j = i + 1; j < taken.size(); ++j)
                EXPECT_FALSE(taken[i].intersects(taken[j])) << zoom << ": " << i << ", " << j;
        }
        const widgets::ctlPicBtn* mode = bar.Button(WheelKeyCommand);
        EXPECT_TRUE(mode->isVisibleTo(&bar)) << zoom;
        EXPECT_EQ(mode->ShownLook(), widgets::PushControl::Look::Pressed) << zoom;
    }
    window.SetZoom(0, 1);
}

// The menus of the bar's buttons at the smallest size run what is chosen in them; the
// folded wheel-mode button lights the mode in use among the five.
TEST_F(PlayerWindowTest, TheBarsMenusRunTheirCommands) {
    window.Start(QString::fromLatin1(DemoTrack));
    window.SetZoom(1, 1);
    ControlBar& bar = window.Bar();
    std::vector<bool> lit;
    for (const ControlBar::MenuEntry& entry : bar.MenuEntries(ControlBar::BarMenu::WheelMode))
        lit.push_back(entry.lit);
    EXPECT_EQ(lit, (std::vector<bool>{false, false, false, true, false}));  // volume at start

    struct Case {
        ControlBar::BarMenu menu;
        QString choose;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {ControlBar::BarMenu::More, "Mute/Restore Audio (M)", [&] { return player.Volume() == 0; }},
        {ControlBar::BarMenu::WheelMode, "Key / Pitch (K) - Adjust With Wheel",
         [&] { return window.Transport().Wheel() == engine::WheelType::Key; }},
        {ControlBar::BarMenu::More, "View at 3x size (3)",
         [&] { return window.NearestZoom() == 3; }},
    };
    for (const Case& c : cases) {
        widgets::ctlPicBtn* opener = bar.MenuButton(c.menu);
        ASSERT_NE(opener, nullptr) << c.choose.toStdString();
        MenuAnswer answer(c.choose);
        QTest::mouseClick(opener, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(answer.menus.size(), 1u) << c.choose.toStdString();
        EXPECT_TRUE(answer.menus[0].contains(c.choose)) << answer.menus[0].join("|").toStdString();
        EXPECT_TRUE(c.done()) << c.choose.toStdString();
    }
    // Folded, the group shows the new mode's button, lit.
    window.SetZoom(1, 1);
    EXPECT_TRUE(bar.Button(player::WheelKeyCommand)->isVisible());
    EXPECT_FALSE(bar.Button(player::WheelVolumeCommand)->isVisible());
}

// A right click on any control of the bar opens the window's menu, once, as on the picture;
// disabled controls too.
TEST_F(PlayerWindowTest, ARightClickOnTheBarOpensTheMenu) {
    window.Start(QString());  // no track: Play and the position bar are disabled
    ControlBar& bar = window.Bar();
    QWidget* const targets[] = {
        &bar.Ticker(),
        bar.Button(player::OpenCommand),
        bar.Button(player::PlayCommand),
        &bar.PositionBar(),
        &bar.VolumeBar(),
        bar.MenuButton(ControlBar::BarMenu::More),
        &bar,
    };
    for (QWidget* target : targets) {
        ASSERT_NE(target, nullptr);
        MenuAnswer answer;
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(3, 3));
        ASSERT_EQ(answer.menus.size(), 1u) << target->metaObject()->className();
        EXPECT_EQ(answer.menus[0].front(), QStringLiteral("Open "));
    }
    EXPECT_FALSE(bar.VolumeBar().IsDragging());
}

// Key and speed, what a singer changes most, stay in sight beside the time while they are
// not 0, after the status text has gone.
TEST_F(PlayerWindowTest, KeyAndSpeedStayInSight) {
    window.Start(QString::fromLatin1(DemoTrack));
    window.SetZoom(1, 1);
    ControlBar& bar = window.Bar();
    struct Case {
        int key;
        double speed;
        QString shown;
    };
    const Case cases[] = {
        {2, 0, "Key +2"},
        {0, -10, "Speed -10%"},
        {-3, 20, "Key -3\nSpeed +20%"},
        {0, 0, ""},
    };
    for (const Case& c : cases) {
        window.Transport().SetPitch(c.key, true);
        window.Transport().SetSpeed(c.speed, true);
        window.OnTimer();
        window.ShowStatusText("");
        const QLabel& label = bar.KeyAndSpeed();
        EXPECT_EQ(label.isVisible() ? label.text() : QString(), c.shown);
        if (label.isVisible()) {
            EXPECT_FALSE(label.geometry().intersects(bar.Ticker().geometry()));
            EXPECT_FALSE(label.geometry().intersects(bar.PositionBar().geometry()));
        }
    }
}

// What some commands say in the status text for about three seconds.
TEST_F(PlayerWindowTest, CommandsReportInTheStatusText) {
    window.Start(QString::fromLatin1(DemoTrack));
    struct Case {
        int command;
        QString text;
    };
    const Case cases[] = {
        {player::CopyScreenCommand, "Screen Copied to Clipboard"},
        {player::WheelTrackCommand, "Track Position"},
        {player::WheelKeyCommand, "Key / Pitch: DEFAULT"},
    };
    for (const Case& c : cases) {
        window.ShowStatusText("");
        window.MainPopup(c.command);
        EXPECT_TRUE(window.StatusVisible()) << c.command;
        EXPECT_EQ(window.StatusText(), c.text);
    }
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(288, 192));
}

// The options window names the device sounds play on: the remembered one while it is
// there, else the system's default, and the one chosen from the device menu.
TEST_F(PlayerWindowTest, TheOptionsWindowNamesTheDeviceInUse) {
    struct Case {
        std::string remembered;  // empty: none
        std::vector<std::string> devices;
        std::string shown;
    };
    const Case cases[] = {
        {"", {"Speakers", "USB Box"}, "Speakers"},
        {"USB Box", {"Speakers", "USB Box"}, "USB Box"},
        {"Gone Box", {"Speakers", "USB Box"}, "Speakers"},
    };
    for (const Case& c : cases) {
        testing_support::FakeAudioPlayer audio;
        audio.devices = c.devices;
        settings.SetSetting("AudioSave", c.remembered.empty() ? "" : "Y");
        settings.SetSetting("AudioDevice", c.remembered);
        player::frmMain main(audio, settings);
        main.Start(QString());
        EXPECT_EQ(main.Options().DeviceButton().Caption().toStdString(), c.shown) << c.remembered;
        main.MainPopup(player::FirstDeviceCommand + 1);
        EXPECT_EQ(main.Options().DeviceButton().Caption(), QStringLiteral("USB Box"));
        main.close();
    }
}

}  // namespace
