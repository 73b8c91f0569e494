// The main window's rules as tables: keys, zoom sizes and steps, wheel steps, menus.

#include <gtest/gtest.h>

#include "player/app/Commands.h"
#include "player/app/KeyMap.h"
#include "player/app/PictureArea.h"
#include "player/app/WindowRules.h"

namespace {

using player::KeyAction;

// Each row gives a key, its modifiers and the action MapKey must return: a command id, a wheel
// type, a wheel step or a zoom with its scale. Rows of kind None expect value 0 and scale 1, so
// Shift+Right, Ctrl+PageUp, bare F4 and X map to nothing.
TEST(KeyMap, KeysRunTheirCommands) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        KeyAction::Kind kind;
        int value;
        // Scale is 1 in every row but the Ctrl+digit zooms, which expect 1.25 for Ctrl+2 and 1.1
        // for Ctrl+5.
        double scale;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Case cases[] = {
        {Qt::Key_O, none, KeyAction::Command, player::OpenCommand, 1},
        {Qt::Key_P, none, KeyAction::Command, player::PlayCommand, 1},
        {Qt::Key_Space, none, KeyAction::Command, player::PlayCommand, 1},
        {Qt::Key_Period, none, KeyAction::Command, player::StopCommand, 1},
        {Qt::Key_Right, none, KeyAction::Command, player::Forward10Command, 1},
        {Qt::Key_Right, Qt::ShiftModifier, KeyAction::None, 0, 1},  // shift: nothing
        {Qt::Key_PageDown, none, KeyAction::Command, player::Forward60Command, 1},
        {Qt::Key_Left, none, KeyAction::Command, player::Rewind10Command, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, KeyAction::None, 0, 1},
        {Qt::Key_Q, none, KeyAction::Command, player::QuickPlayCommand, 1},
        {Qt::Key_Q, Qt::ControlModifier, KeyAction::Command, player::ExitCommand, 1},
        {Qt::Key_F4, Qt::AltModifier, KeyAction::Command, player::ExitCommand, 1},
        {Qt::Key_F4, none, KeyAction::None, 0, 1},
        {Qt::Key_F, none, KeyAction::Command, player::FullScreenCommand, 1},
        {Qt::Key_6, none, KeyAction::Command, player::FullScreenCommand, 1},
        {Qt::Key_C, none, KeyAction::Command, player::CopyScreenCommand, 1},
        {Qt::Key_Escape, none, KeyAction::Command, player::OptionsCommand, 1},
        {Qt::Key_F1, none, KeyAction::Command, player::HelpCommand, 1},
        {Qt::Key_I, none, KeyAction::Command, player::AboutCommand, 1},
        {Qt::Key_A, none, KeyAction::Command, player::AboutCommand, 1},
        {Qt::Key_M, none, KeyAction::Command, player::MuteCommand, 1},
        {Qt::Key_K, none, KeyAction::WheelType, 2, 1},
        {Qt::Key_S, none, KeyAction::WheelType, 5, 1},
        {Qt::Key_Equal, none, KeyAction::Command, player::ZoomUpCommand, 1},
        {Qt::Key_Minus, Qt::KeypadModifier, KeyAction::Command, player::ZoomDownCommand, 1},
        {Qt::Key_Up, none, KeyAction::WheelStep, 1, 1},
        {Qt::Key_Down, none, KeyAction::WheelStep, -1, 1},
        {Qt::Key_3, none, KeyAction::Zoom, 3, 1},
        {Qt::Key_2, Qt::ControlModifier, KeyAction::Zoom, 2, 1.25},
        {Qt::Key_5, Qt::ControlModifier, KeyAction::Zoom, 5, 1.1},
        {Qt::Key_X, none, KeyAction::None, 0, 1},
    };
    // The key code is streamed in hex after each expectation so a failing row can be told apart;
    // EXPECT lets the loop go on through every row.
    for (const Case& c : cases) {
        const KeyAction action = player::MapKey(c.key, c.modifiers);
        EXPECT_EQ(action.kind, c.kind) << std::hex << c.key;
        EXPECT_EQ(action.value, c.value) << std::hex << c.key;
        EXPECT_DOUBLE_EQ(action.scale, c.scale) << std::hex << c.key;
    }
    // Esc in full screen leaves it, or first hides the options window over the picture.
    EXPECT_EQ(player::EscapeCommand(false, false), player::OptionsCommand);
    EXPECT_EQ(player::EscapeCommand(false, true), player::OptionsCommand);
    EXPECT_EQ(player::EscapeCommand(true, true), player::OptionsCommand);
    EXPECT_EQ(player::EscapeCommand(true, false), player::RestoreScreenCommand);
    // Held keys repeat only the arrows, O and the modifiers.
    EXPECT_FALSE(player::KeyRepeats(Qt::Key_P));
    EXPECT_TRUE(player::KeyRepeats(Qt::Key_Right));
}

TEST(WindowRules, ZoomSizesAndSteps) {
    const int bar = 50;
    // At zoom 1 and scale 1 the window is 288 + 50 wide and 192 + 50 + bar + 5 tall, so 338 x 297
    // with a 50-pixel bar.
    EXPECT_EQ(player::WindowSizeFor(1, 1, bar), QSize(288 + 50, 192 + 50 + bar + 5));
    // Ctrl+2: a picture area of 720 x 480, nearest to zoom 2 (221184 against 497664).
    const QSize window = player::WindowSizeFor(2, 1.25, bar);
    // PictureSpace is given the window and the bar height, and LargestPictureRect then fits the 3
    // : 2 picture into that space.
    const QRect picture = player::LargestPictureRect(player::PictureSpace(window, bar, false));
    EXPECT_EQ(picture.size(), QSize(720, 480));
    EXPECT_EQ(player::NearestZoomFor(picture.size()), 2);
    EXPECT_EQ(player::NearestZoomFor(QSize(288 * 3, 192 * 3)), 3);
    // An area smaller than zoom 1 still gives 1, the lowest zoom returned.
    EXPECT_EQ(player::NearestZoomFor(QSize(10, 10)), 1);
    // The steps wrap: up goes from 5 to 0 and from 0 to 1, down from 1 to 0 and from 0 to 5, so 0
    // sits between 5 and 1 in the cycle.
    EXPECT_EQ(player::ZoomStepUp(5), 0);
    EXPECT_EQ(player::ZoomStepUp(0), 1);
    EXPECT_EQ(player::ZoomStepDown(1), 0);
    EXPECT_EQ(player::ZoomStepDown(0), 5);
    // A space wider than 3 : 2 keeps its height; a taller one keeps its width.
    EXPECT_EQ(player::LargestPictureRect(QRect(0, 0, 1000, 200)), QRect(350, 0, 300, 200));
    EXPECT_EQ(player::LargestPictureRect(QRect(0, 0, 300, 1000)), QRect(0, 400, 300, 200));
}

TEST(WindowRules, WheelStepsByType) {
    // Types 1, 4 and 5 step by 2, type 2 by 1 and type 3 by 1000; MapKey sends K to type 2 and S
    // to type 5.
    EXPECT_EQ(player::WheelStepFor(1).amount, 2);
    EXPECT_EQ(player::WheelStepFor(2).amount, 1);
    EXPECT_EQ(player::WheelStepFor(3).amount, 1000);
    EXPECT_EQ(player::WheelStepFor(4).amount, 2);
    EXPECT_EQ(player::WheelStepFor(5).amount, 2);
}

TEST(WindowRules, PopupMenuFollowsTheState) {
    // Joins every entry's caption with "|", separators showing as "-", so one string comparison
    // checks order, trailing spaces and all.
    const auto captions = [](const player::MenuState& state) {
        QStringList list;
        for (const auto& entry : player::PopupMenuEntries(state)) {
            list << entry.caption;
        }
        return list.join("|");
    };
    const QString about = QString("About ") + player::ProgramTitle;
    const QString exit = QString("Exit ") + player::ProgramTitle;
    // Nothing loaded: no transport items and no jumps.
    EXPECT_EQ(
        captions({}),
        "Open |-|Copy Screen|-|Full Screen|Increase Display Size|Reduce Display Size|-|Options|"
        "Help|" +
            about + "|-|Go to the Glowsmith web site|" + exit);
    // Setting all four flags adds Pause and Stop after Open and a block of four jumps, and Restore
    // Screen Size takes the place of Full Screen.
    player::MenuState playing;
    playing.pauseEnabled = playing.stopEnabled = playing.jumpsEnabled = playing.fullScreen = true;
    EXPECT_EQ(captions(playing),
              "Open |Pause|Stop|-|Copy Screen|-|Forward +10 seconds |Forward +60 seconds |"
              "Rewind 10 seconds |Rewind 60 seconds |-|Restore Screen Size|Increase Display Size|"
              "Reduce Display Size|-|Options|Help|" +
                  about + "|-|Go to the Glowsmith web site|" + exit);
}

TEST(PictureArea, DropsOfferTheFirstPlayableFile) {
    // The extension match ignores case (.CDG), and a later .mp3 is not chosen; a name with spaces
    // and non-ASCII letters comes back unchanged, and a list with nothing playable gives an empty
    // result.
    EXPECT_EQ(player::FirstPlayableFile({"/a/notes.txt", "/a/Song.CDG", "/a/b.mp3"}),
              "/a/Song.CDG");
    EXPECT_EQ(player::FirstPlayableFile({"/a/notes.txt", "/a/ü ñ.ogg"}), "/a/ü ñ.ogg");
    EXPECT_EQ(player::FirstPlayableFile({"/a/notes.txt"}), "");
}

// On a 1280 x 800 desk the zoom 4 and 5 windows are larger than the screen: they are shrunk
// to it, so that the control bar along their bottom is whole.
TEST(WindowPlace, WindowsFitTheFreeAreaOfTheScreen) {
    const QRect desk(0, 30, 1280, 770);  // a panel along the top
    struct Case {
        int zoom;
        QRect placed;
    };
    // With a 60-pixel bar, zoom 1 is 338 x 307, centred at (1280 - 338) / 2 = 471 and 30 + (770 -
    // 307) / 2 = 261. Zoom 4 is 1202 wide but 883 tall, so its height is cut to 770 at the desk's
    // top. Zoom 5 is too large both ways and fills the desk.
    const Case cases[] = {
        {1, {471, 261, 338, 307}},
        {2, {327, 165, 626, 499}},
        {4, {39, 30, 1202, 770}},
        {5, {0, 30, 1280, 770}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(player::PlaceWindow(player::WindowSizeFor(c.zoom, 1, 60), desk), c.placed)
            << c.zoom;
    }
    // A window left partly off the screen comes back whole, as near as it can.
    EXPECT_EQ(player::KeepOnScreen(QRect(-50, 700, 400, 300), desk), QRect(0, 500, 400, 300));
    EXPECT_EQ(player::KeepOnScreen(QRect(100, 100, 2000, 300), desk), QRect(0, 100, 1280, 300));
    EXPECT_EQ(player::KeepOnScreen(QRect(100, 100, 400, 300), desk), QRect(100, 100, 400, 300));
}

}  // namespace
