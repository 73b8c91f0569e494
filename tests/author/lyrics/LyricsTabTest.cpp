// The Lyrics tab as a user drives it: lyrics typed, timed by tapping keys while the sound
// plays (the sound's place scripted), a wipe's edge moved on the timeline, the screen drawn
// as the track will be, the project saved and loaded with the unsaved-changes question, and
// a build with its offer to play.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <filesystem>
#include <functional>

#include "author/app/lyrics/LyricsPanel.h"
#include "author/app/lyrics/LyricsTimeline.h"
#include "author/app/lyrics/TrackScreen.h"
#include "author/app/lyrics/frmLyricsOptions.h"
#include "author/lyrics/LyricsTrack.h"
#include "author/lyrics/TrackPreview.h"
#include "tests/author/ScriptedShell.h"
#include "tests/support/FakeAudioPlayer.h"
#include "tests/support/TestFiles.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlCheck.h"
#include "widgets/controls/ctlSpin.h"
#include "widgets/documents/Document.h"

namespace {

using author::LyricsPanel;
using testing_support::MessageBoxes;
using testing_support::ScriptedShell;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

struct Times {
    std::string text;
    std::int64_t start;
    std::int64_t end;
    bool operator==(const Times&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Times& times) {
    return out << times.text << " " << times.start << "-" << times.end;
}

std::vector<Times> AllTimes(const lyrics::Song& song) {
    std::vector<Times> all;
    for (const lyrics::Line& line : song.lines) {
        for (const lyrics::Syllable& syllable : line.syllables) {
            all.push_back({syllable.text, syllable.start, syllable.end});
        }
    }
    return all;
}

constexpr std::int64_t No = lyrics::NoTime;

// Runs `action` on the options once they are open.
void OnOptions(const std::function<void(author::frmLyricsOptions&)>& action) {
    QTimer::singleShot(0, [action] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* options = qobject_cast<author::frmLyricsOptions*>(widget);
                options != nullptr && options->isVisible()) {
                action(*options);
                return;
            }
        }
        ADD_FAILURE() << "the options did not open";
    });
}

class LyricsTab : public ::testing::Test {
protected:
    LyricsTab() {
        auto fake = std::make_unique<testing_support::FakeAudioPlayer>();
        player = fake.get();
        panel = std::make_unique<LyricsPanel>(shell, &shell.window, std::move(fake));
        shell.window.resize(660, 440);
        panel->resize(LyricsPanel::DesignSize);
        shell.window.show();
        sound = dir.File("song.wav");
        player->fileDurations[sound] = 10000;
    }
    ~LyricsTab() override { panel.reset(); }

    void Click(LyricsPanel::Command command) {
        QTest::mouseClick(panel->Button(command), Qt::LeftButton);
    }
    // The text typed over what was there, then taken into the song as a pause in typing
    // would.
    void Type(const QString& text) {
        panel->TextBox()->setFocus();
        panel->TextBox()->selectAll();
        panel->TextBox()->insertPlainText(text);
        panel->TakeText();
    }
    void ChooseSound() {
        shell.answers = {Q(sound)};
        Click(LyricsPanel::SoundCommand);
    }
    // A key at the millisecond of the sound being heard.
    void KeyAt(int ms, Qt::Key key) {
        player->position = ms;
        QTest::keyClick(panel->TextBox(), key);
    }
    QUndoStack& History() { return panel->EditedDocument()->UndoStack(); }
    // Types two lines and times them by tapping.
    void TypeAndTime() {
        Type(QStringLiteral("Hel/lo world\nsec/ond"));
        ChooseSound();
        Click(LyricsPanel::TimeCommand);
        KeyAt(1000, Qt::Key_Space);
        KeyAt(1500, Qt::Key_Space);
        KeyAt(2000, Qt::Key_Space);
        KeyAt(2600, Qt::Key_Return);
        KeyAt(3000, Qt::Key_Space);
        KeyAt(3500, Qt::Key_Space);
        KeyAt(4000, Qt::Key_Escape);
    }

    testing_support::TempDir dir;
    ScriptedShell shell;
    testing_support::FakeAudioPlayer* player = nullptr;
    std::unique_ptr<LyricsPanel> panel;
    std::string sound;
};

TEST_F(LyricsTab, TypedLyricsAreTimedByTapsWhileTheSoundPlaysSlower) {
    Type(QStringLiteral("Hel/lo world\nP2: sec/ond"));
    EXPECT_EQ(
        AllTimes(panel->Project().song),
        (std::vector<Times>{
            {"Hel", No, No}, {"lo", No, No}, {"world", No, No}, {"sec", No, No}, {"ond", No, No}}));
    EXPECT_EQ(panel->Project().song.lines[1].singer, lyrics::Singer::Two);

    // Without a sound there is nothing to time to.
    Click(LyricsPanel::TimeCommand);
    EXPECT_FALSE(panel->Timing());
    EXPECT_FALSE(panel->Button(LyricsPanel::TimeCommand)->Value());

    ChooseSound();
    EXPECT_EQ(panel->Project().sound, sound);
    panel->Speed()->SetValue(LyricsPanel::SlowestSpeed);
    player->calls.clear();
    Click(LyricsPanel::TimeCommand);
    ASSERT_TRUE(panel->Timing());
    EXPECT_EQ(player->calls, (std::vector<std::string>{"SetSpeed -50", "Seek 0", "Play"}));
    EXPECT_TRUE(panel->TextBox()->isReadOnly());

    // Space starts the next syllable and ends the one before; Enter ends a line; Backspace
    // takes the last tap back and plays again from a little before it.
    KeyAt(1000, Qt::Key_Space);
    KeyAt(1500, Qt::Key_Space);
    KeyAt(2000, Qt::Key_Space);
    KeyAt(2600, Qt::Key_Return);
    KeyAt(3000, Qt::Key_Space);
    KeyAt(3300, Qt::Key_Space);
    player->calls.clear();
    KeyAt(3400, Qt::Key_Backspace);
    EXPECT_EQ(player->calls, (std::vector<std::string>{"SetSpeed -50", "Seek 1300", "Play"}));
    KeyAt(3500, Qt::Key_Space);
    // The syllable being sung reaches the place heard on the timeline until it is ended.
    author::LyricsTimeline* timeline = panel->Timeline();
    timeline->SetPlayhead(1100, false);
    EXPECT_EQ(timeline->BlockRect({1, 1}).left(), timeline->XOf(1050));
    EXPECT_EQ(timeline->BlockRect({1, 1}).right() + 1, timeline->XOf(1100));
    // Esc ends the session; the last syllable is held until then.
    KeyAt(4000, Qt::Key_Escape);
    EXPECT_FALSE(panel->Timing());
    EXPECT_FALSE(panel->TextBox()->isReadOnly());
    EXPECT_EQ(player->status, audio::StatusStopped);

    const std::vector<Times> timed{{"Hel", 300, 450},
                                   {"lo", 450, 600},
                                   {"world", 600, 780},
                                   {"sec", 900, 1050},
                                   {"ond", 1050, 1200}};
    EXPECT_EQ(AllTimes(panel->Project().song), timed);
    // The keys went to the timing, not into the text.
    EXPECT_EQ(panel->TextBox()->toPlainText().toStdString(), "Hel/lo world\nP2: sec/ond");

    // The whole session is one edit.
    EXPECT_TRUE(panel->EditedDocument()->IsModified());
    EXPECT_EQ(History().undoText(), QStringLiteral("Timing"));
    History().undo();
    EXPECT_EQ(AllTimes(panel->Project().song)[0], (Times{"Hel", No, No}));
    History().redo();
    EXPECT_EQ(AllTimes(panel->Project().song), timed);
}

TEST_F(LyricsTab, TimingGoesOnFromTheFirstUntimedSyllable) {
    TypeAndTime();
    // Retyped, the second line is new and untimed; the first keeps its times.
    Type(QStringLiteral("Hel/lo world\nthird"));
    EXPECT_EQ(AllTimes(panel->Project().song)[3], (Times{"third", No, No}));
    player->calls.clear();
    Click(LyricsPanel::TimeCommand);
    // Playing starts a run-up before the end of what is timed.
    EXPECT_EQ(player->calls[1], "Seek 600");
    KeyAt(5000, Qt::Key_Space);
    KeyAt(5600, Qt::Key_Escape);
    EXPECT_EQ(
        AllTimes(panel->Project().song),
        (std::vector<Times>{
            {"Hel", 300, 450}, {"lo", 450, 600}, {"world", 600, 780}, {"third", 1500, 1680}}));
}

TEST_F(LyricsTab, AnEdgeMovedOnTheTimelineMovesTheSharedEdgeWithIt) {
    TypeAndTime();
    author::LyricsTimeline* timeline = panel->Timeline();
    // The start of "lo" is the end of "Hel": Right moves both a pack, Shift+Right ten.
    timeline->SelectEdge(author::EdgeRef{{0, 1}, lyrics::Edge::Start});
    QTest::keyClick(timeline, Qt::Key_Right);
    QTest::keyClick(timeline, Qt::Key_Right, Qt::ShiftModifier);
    std::vector<Times> times = AllTimes(panel->Project().song);
    EXPECT_EQ(times[0], (Times{"Hel", 300, 461}));
    EXPECT_EQ(times[1], (Times{"lo", 461, 600}));
    // Each nudge is an edit of its own.
    History().undo();
    EXPECT_EQ(AllTimes(panel->Project().song)[1], (Times{"lo", 451, 600}));

    // A drag of the end of "world" (nothing shares it) to where the mouse lets go.
    const QRect block = timeline->BlockRect({0, 2});
    ASSERT_FALSE(block.isEmpty());
    const QPoint from(block.right(), block.center().y());
    const QPoint to(timeline->XOf(840), block.center().y());
    QTest::mousePress(timeline, Qt::LeftButton, {}, from);
    QTest::mouseMove(timeline, to);
    QTest::mouseRelease(timeline, Qt::LeftButton, {}, to);
    times = AllTimes(panel->Project().song);
    EXPECT_NEAR(static_cast<double>(times[2].end), 840.0, timeline->PacksPerPixel() + 1);
    EXPECT_EQ(times[3].start, 900);
}

TEST_F(LyricsTab, TheScreenIsTheTracksAtThePlaceShown) {
    TypeAndTime();
    panel->FinishWork();
    panel->PlayFrom(700);  // "world" is being wiped
    panel->FinishWork();
    lyrics::TrackPreview track(
        lyrics::BuildLyricsTrack(panel->Project().song, panel->Project().style, 3000).packs);
    const cdg::RgbImage expected = track.PictureAt(700);
    const QImage shown = panel->Screen()->Picture();
    ASSERT_EQ(shown.width(), expected.width);
    ASSERT_EQ(shown.height(), expected.height);
    EXPECT_EQ(QImage(expected.rgb.data(), expected.width, expected.height, expected.width * 3,
                     QImage::Format_RGB888),
              shown);
}

TEST_F(LyricsTab, TheProjectIsSavedAndLoadedBackWithNothingLost) {
    TypeAndTime();
    // Enhanced LRC keeps the words and their times (within a pack), not the sound (no file
    // of that name is beside it): the lyrics stay unsaved work.
    const std::string lrc = dir.File("song.lrc");
    shell.answers = {Q(lrc)};
    {
        MessageBoxes boxes;
        Click(LyricsPanel::SaveCommand);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("keeps only the timed lyrics")));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(lrc));
    EXPECT_TRUE(panel->EditedDocument()->IsModified());
    EXPECT_TRUE(panel->EditedDocument()->Path().isEmpty());

    // The project keeps everything.
    const std::string project = dir.File("song.gsl");
    shell.answers = {Q(project)};
    Click(LyricsPanel::SaveCommand);
    EXPECT_FALSE(panel->EditedDocument()->IsModified());
    EXPECT_EQ(panel->EditedDocument()->Path(), Q(project));
    const lyrics::LyricsProject saved = panel->Project();

    Click(LyricsPanel::NewCommand);
    EXPECT_TRUE(panel->Project().song.lines.empty());
    panel->LoadLyricsFile(Q(lrc));
    EXPECT_EQ(AllTimes(panel->Project().song), AllTimes(saved.song));

    panel->LoadLyricsFile(Q(project));
    EXPECT_EQ(panel->Project(), saved);
    EXPECT_FALSE(panel->EditedDocument()->IsModified());
}

TEST_F(LyricsTab, UnsavedLyricsAreAskedAboutBeforeTheyAreReplaced) {
    // Typed a moment ago, before the pause that takes it into the song.
    panel->TextBox()->insertPlainText(QStringLiteral("keep me"));
    EXPECT_TRUE(panel->EditedDocument()->IsModified());
    {
        MessageBoxes boxes(QMessageBox::Cancel);
        Click(LyricsPanel::NewCommand);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_TRUE(boxes.Texts()[0].startsWith(QStringLiteral("Save changes to")));
    }
    EXPECT_EQ(panel->Project().song.lines.size(), 1u);
    {
        MessageBoxes boxes(QMessageBox::Discard);
        Click(LyricsPanel::NewCommand);
    }
    EXPECT_TRUE(panel->Project().song.lines.empty());
    EXPECT_FALSE(panel->EditedDocument()->IsModified());
}

TEST_F(LyricsTab, OptionsAreOneEditAndCancelChangesNothing) {
    Type(QStringLiteral("Hel/lo"));
    const lyrics::LyricsProject before = panel->Project();
    for (const bool ok : {false, true}) {
        OnOptions([ok](author::frmLyricsOptions& options) {
            options.TitleBox()->setText(QStringLiteral("  Title  "));
            options.SizeBox()->SetValue(lyrics::MaxFontSize);
            options.LinesBox()->SetValue(2);
            options.AutoLeadIn()->SetValue(false);
            if (ok) {
                QTest::mouseClick(options.OkButton(), Qt::LeftButton);
            } else {
                options.reject();
            }
        });
        Click(LyricsPanel::OptionsCommand);
        if (!ok) {
            EXPECT_EQ(panel->Project(), before);
        }
    }
    EXPECT_EQ(panel->Project().song.titleScreen.title, "Title");
    EXPECT_EQ(panel->Project().style.size, lyrics::MaxFontSize);
    EXPECT_EQ(panel->Project().style.lines, 2);
    EXPECT_EQ(panel->Project().style.leadIn, 0);
    History().undo();
    EXPECT_EQ(panel->Project(), before);
}

TEST_F(LyricsTab, ABuildWritesTheTrackAndOffersToPlayIt) {
    ASSERT_TRUE(testing_support::MakeSine(sound, 440, 10));
    TypeAndTime();
    const std::string output = dir.File("song.zip");
    shell.answers = {Q(output)};
    // The options come first, as Build.
    OnOptions([](author::frmLyricsOptions& options) {
        options.TitleBox()->setText(QStringLiteral("Song"));
        QTest::mouseClick(options.OkButton(), Qt::LeftButton);
    });
    MessageBoxes boxes(QMessageBox::Ok);
    Click(LyricsPanel::BuildCommand);
    EXPECT_EQ(panel->Project().song.titleScreen.title, "Song");
    EXPECT_TRUE(std::filesystem::is_regular_file(output));
    ASSERT_FALSE(boxes.Texts().empty());
    EXPECT_TRUE(boxes.Texts().back().startsWith(QStringLiteral("5 syllables")));
    EXPECT_TRUE(boxes.Texts().back().endsWith(QStringLiteral("play this track?")));
    EXPECT_EQ(shell.launched, std::vector<QString>{Q(output)});
}

}  // namespace
