// The slide show as a whole: loading and saving the slide show file from the tab, and
// building it from the window into the same track gstool builds from the same file.

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMessageBox>
#include <QTableView>
#include <fstream>

#include "author/app/FileDialogs.h"
#include "author/app/frmMain.h"
#include "author/app/slides/SlidesPanel.h"
#include "author/slides/ShowCompiler.h"
#include "cdg/WavFile.h"
#include "common/SettingsPaths.h"
#include "tests/author/slides/SlidesFixture.h"
#include "tests/gstool/GstoolRun.h"
#include "tests/support/FileDialogAnswer.h"
#include "timeedit/TimeEditCalls.h"
#include "widgets/controls/ctlRadio.h"

namespace {

using slides_tests::MessageAnswers;
using slides_tests::SlidesTab;
using slides_tests::WindowAnswer;
using testing_support::Gstool;

// A slide show file of `slides` slides of 40 fields whose lines are `fields`, cut off after
// `lines` field lines when that is smaller.
void WriteShow(const std::string& path, const std::string& header, int slides,
               std::size_t lines = SIZE_MAX) {
    // Binary mode writes each "\r\n" exactly as given, with no newline translation.
    std::ofstream show(path, std::ios::binary);
    show << header << "\r\n" << slides << "\r\n40\r\n";
    for (std::size_t line = 0; line < std::min<std::size_t>(lines, slides * 40u); ++line) {
        const int field = static_cast<int>(line % 40);
        // The background field gets 4210752, the effect field gets "Fade", and every other field
        // gets "0".
        show << (field == slides::BackgroundField ? "4210752"
                 : field == slides::EffectField   ? "Fade"
                                                  : "0")
             << "\r\n";
    }
}

class SlideShowFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Each row holds the converter arguments without the output path, which the loop appends.
        const std::vector<std::vector<std::string>> pictures = {
            {"-seed", "1", "-size", "320x240", "plasma:"},
            {"-size", "200x300", "gradient:yellow-navy"},
            {"-seed", "2", "-size", "500x250", "plasma:"},
        };
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            // Index 1 is written as .gif and the others as .png: image0.png, image1.gif and
            // image2.png.
            images.push_back(dir.File("image" + std::to_string(i) + (i == 1 ? ".gif" : ".png")));
            std::vector<std::string> args = pictures[i];
            args.push_back(images.back());
            ASSERT_TRUE(slides_tests::Convert(args));
        }
    }

    // A show made by gstool from the images, with an effect of the library.
    void MakeShow() {
        std::vector<std::string> args = {"show", "new"};
        args.insert(args.end(), images.begin(), images.end());
        // The show file gets the library effect "Spiral In" and a viewing time of 450 for the new
        // slides.
        args.insert(args.end(), {"-o", show, "--effect", "Spiral In", "--view", "450"});
        const testing_support::ProcessResult made = Gstool(args);
        // On failure, gstool's stderr goes into the assertion message.
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }

    // dir is declared before show so that it is already constructed when show's initializer calls
    // dir.File. Members initialise in declaration order.
    testing_support::TempDir dir;
    std::vector<std::string> images;
    std::string show = dir.File("show.shw");
};

TEST_F(SlideShowFile, LoadingReplacesTheSlidesOrRefuses) {
    const struct {
        const char* header;
        int slides;
        std::size_t lines;
        int count;                // slides afterwards
        std::int32_t background;  // slide 0's afterwards
        const char* message;
    } cases[] = {
        {"[SLIDESHOW]", 1, SIZE_MAX, 1, 4210752, nullptr},
        {"[slideshow]", 3, SIZE_MAX, 3, 4210752, nullptr},
        // The list as it was.
        {"[Slide show]", 3, SIZE_MAX, 2, 0x123456, "Not a Valid File"},
        // The slides read whole, not the one the file ends inside.
        {"[Slideshow]", 3, 90, 2, 4210752, "Not a Valid File"},
        // Ends after two of nine slides: the two stay.
        {"[Slideshow]", 9, 80, 2, 4210752, "Not a Valid File"},
        // Ends before slide 0's background: nothing of the show before stays.
        {"[Slideshow]", 9, 10, 1, 0, "Not a Valid File"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh tab, so a refused load is judged against the same starting show.
        SlidesTab tab;
        tab.panel->SelectSlides({0});
        tab.shell.colourAnswer = 0x123456;
        // Gives slide 0 background 0x123456 and leaves two slides. A load that keeps the old list
        // is therefore seen as count 2 with that background, as in the "[Slide show]" case.
        tab.panel->ChooseBackground();  // the show before: slide 0 on its own background
        tab.panel->SelectSlides({1});
        const std::string path = dir.File("case.shw");
        WriteShow(path, c.header, c.slides, c.lines);
        MessageAnswers answers;
        // The three headers that differ only in letter case load, while "[Slide show]" is refused.
        // A file cut short keeps only the slides read whole: 90 lines give 2, 80 give 2. Ten lines
        // end before slide 0's background, which leaves one slide with background 0.
        tab.panel->LoadShow(QString::fromStdString(path));
        const slides::SlideList& list = tab.panel->Slides();
        EXPECT_EQ(list.Count(), c.count) << c.header << " " << c.lines;
        EXPECT_EQ(tab.panel->Controls().vs->model()->rowCount(), c.count);
        // After every load, refused or not, the last slide is current.
        EXPECT_EQ(list.Current(), list.Last());
        EXPECT_EQ(list[0].Number(slides::BackgroundField), c.background) << c.lines;
        if (c.message == nullptr) {
            EXPECT_TRUE(answers.messages.empty());
            EXPECT_EQ(list[0].Number(slides::BackgroundField), 4210752);
            EXPECT_EQ(list[list.Last()].Effect(), "Fade");
        } else {
            ASSERT_EQ(answers.messages.size(), 1u) << c.header;
            // The message text is the message, then ":\n", then the path.
            EXPECT_EQ(answers.messages[0].text,
                      c.message + QStringLiteral(":\n") + QString::fromStdString(path));
        }
        // The setting records the path even when the file was refused.
        EXPECT_EQ(tab.shell.Settings().showFile, QString::fromStdString(path));
    }

    SlidesTab tab;
    tab.shell.fileAnswers = {QString::fromStdString(dir.File("notes.txt"))};
    MessageAnswers answers;
    // notes.txt is never written as a show, so the load is refused and the new tab's two slides
    // stay.
    tab.panel->LoadShowFrom();
    EXPECT_EQ(tab.shell.asked.back().title, "Select a Slide Show file");
    EXPECT_EQ(tab.shell.asked.back().filter, "SHW (*.shw)|*.shw");
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].text,
              "Not a Valid File:\n" + QString::fromStdString(dir.File("notes.txt")));
    EXPECT_EQ(tab.panel->Slides().Count(), 2);
}

TEST_F(SlideShowFile, SavedShowLoadsBackTheSame) {
    MakeShow();
    SlidesTab tab;
    tab.panel->LoadShow(QString::fromStdString(show));
    ASSERT_EQ(tab.panel->Slides().Count(), 4);
    tab.panel->SelectSlides({2});
    tab.panel->ApplyEffect(QStringLiteral("Checkerboard"), true);
    const std::string saved = dir.File("saved.shw");
    tab.shell.fileAnswers = {QString::fromStdString(saved)};
    tab.panel->SaveShowAs();
    EXPECT_EQ(tab.shell.asked.back().title, "Save Slide Show");
    EXPECT_EQ(tab.shell.Settings().showFile, QString::fromStdString(saved));

    // A second tab loads the saved file, and its slides are compared field by field and pixel by
    // pixel with the first tab's.
    SlidesTab again;
    again.panel->LoadShow(QString::fromStdString(saved));
    const slides::SlideList& a = tab.panel->Slides();
    const slides::SlideList& b = again.panel->Slides();
    ASSERT_EQ(b.Count(), a.Count());
    for (int n = 0; n < a.Count(); ++n) {
        for (int field = 0; field < slides::FieldCount; ++field) {
            EXPECT_EQ(b[n].Text(field), a[n].Text(field)) << n << ":" << field;
        }
        EXPECT_EQ(b[n].pictures.reduced.pixels, a[n].pictures.reduced.pixels) << n;
    }
    EXPECT_EQ(b[2].Effect(), "Checkerboard");
    // The images lie beside the show: the file names them without their folder.
    std::ifstream text(saved);
    const std::string content((std::istreambuf_iterator<char>(text)), {});
    // CRLF on both sides means the line holds just the bare file name, with no folder before it.
    EXPECT_NE(content.find("\r\nimage0.png\r\n"), std::string::npos);
}

// Build Show in the real window, its dialogs answered as a user would: the same bytes as
// gstool's build of the same file with the same lead-in and size.
TEST_F(SlideShowFile, BuiltFromTheWindowEqualsGstool) {
    MakeShow();
    // The settings folder is created before the window, whose constructor is given its path.
    common::CreateSettingsFolder();
    author::frmMain window({QStringLiteral(GS_BIN_DIR "/"), common::SettingsFolder(),
                            slides_tests::EffectsFolder(), QString()});
    window.show();
    // Panel 1 must be the Slides panel. If it is not, the assertion stops the test before any null
    // pointer is used.
    auto* panel = qobject_cast<author::SlidesPanel*>(window.Panel(1));
    ASSERT_NE(panel, nullptr);

    const auto answerFile = [](const std::string& path) {
        // The returned object lives only as long as its block, so each dialog answer applies to
        // one command.
        return std::make_unique<WindowAnswer<QFileDialog>>([path](QFileDialog& dialog) {
            testing_support::ChooseInFileDialog(dialog, QString::fromStdString(path));
        });
    };
    {
        auto answer = answerFile(show);
        panel->LoadShowFrom();
    }
    ASSERT_EQ(panel->Slides().Count(), 4);
    timeedit::SetVal(panel->Controls().ICLeadin, 300);
    // Lead-in 300 and size option 1 match "--leadin 300" and "--size add" in the gstool run below.
    panel->Controls().OptSize->SetSelected(1);

    const std::string built = dir.File("window.cdg");
    QString summary;
    {
        auto answer = answerFile(built);
        // Cancel answers the build summary question. The output file is still compared below, so
        // cancelling here does not undo the build.
        MessageAnswers cancel(QMessageBox::Cancel);
        panel->BuildShowAs();
        ASSERT_EQ(cancel.messages.size(), 1u);
        summary = cancel.messages[0].text;
        EXPECT_EQ(cancel.messages[0].icon, QMessageBox::Question);
        EXPECT_EQ(cancel.messages[0].title, "Glowsmith Classic");
    }
    EXPECT_EQ(window.Settings().cdgFile, QString::fromStdString(built));

    const std::string reference = dir.File("gstool.cdg");
    const testing_support::ProcessResult made =
        Gstool({"show", "build", show, "-o", reference, "--leadin", "300", "--size", "add"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const testing_support::Bytes expected = testing_support::ReadBytes(reference);
    EXPECT_TRUE(testing_support::ReadBytes(built) == expected);
    EXPECT_EQ(summary.toStdString(),
              slides::BuildSummary(static_cast<std::uint32_t>(expected.size() / 24)));
}

// Audio Show: the WAV, then the .bin; the offer to play starts the player with it.
TEST_F(SlideShowFile, AudioShowBuildsTheBinAndOffersToPlayIt) {
    MakeShow();
    // 700 full 2352-byte CD audio sectors plus 100 extra bytes, so the audio does not end on a
    // sector boundary.
    const testing_support::Bytes audio = testing_support::AudioPattern(2352 * 700 + 100);
    const std::string wav = dir.File("song.wav");
    testing_support::WriteBytes(wav, testing_support::WavFileBytes(audio));
    // 100 bytes of 7 with no WAV header, for the reader to refuse.
    testing_support::WriteBytes(dir.File("bad.wav"), testing_support::Bytes(100, 7));

    SlidesTab tab;
    tab.panel->LoadShow(QString::fromStdString(show));
    {
        // A WAV the reader refuses: its message, and nothing more is asked.
        tab.shell.fileAnswers = {QString::fromStdString(dir.File("bad.wav"))};
        MessageAnswers answers;
        tab.panel->AudioShow();
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(answers.messages[0].text.toStdString(),
                  std::string(cdg::WavFormatMessage) + "\n" + dir.File("bad.wav"));
        // Only the WAV was asked for, so no save dialog followed the refusal.
        EXPECT_EQ(tab.shell.asked.size(), 1u);
    }
    const std::string built = dir.File("window.bin");
    tab.shell.fileAnswers = {QString::fromStdString(wav), QString::fromStdString(built)};
    // The save dialog is expected to start from this earlier output, as checked by startName
    // below.
    tab.shell.Settings().cdgFile = QStringLiteral("/old/show.bin");
    {
        MessageAnswers ok;
        tab.panel->AudioShow();
        // The one message is the offer to play. Answering it with OK launches the player with the
        // .bin.
        ASSERT_EQ(ok.messages.size(), 1u);
    }
    // Three dialogs in all: one from the refused run, then the WAV and the .bin.
    ASSERT_EQ(tab.shell.asked.size(), 3u);
    EXPECT_EQ(tab.shell.asked[1].title, "Select a WAV File");
    EXPECT_EQ(tab.shell.asked[1].filter, author::AudioFilesFilter() + "|WAV (*.wav)|*.wav");
    EXPECT_EQ(tab.shell.asked[2].title, "Save Merged WAV as a .bin File");
    EXPECT_EQ(tab.shell.asked[2].filter, "BIN (*.bin)|*.bin");
    EXPECT_EQ(tab.shell.asked[2].startName, "/old/show.bin");
    EXPECT_EQ(tab.shell.launched, std::vector<QString>{QString::fromStdString(built)});
    EXPECT_EQ(tab.shell.Settings().wavFile, QString::fromStdString(wav));

    const std::string reference = dir.File("gstool.bin");
    // gstool builds from the same show and WAV, and the panel's .bin must match it byte for byte.
    ASSERT_EQ(Gstool({"show", "build", show, "-o", reference, "--wav", wav}).exitCode, 0);
    EXPECT_TRUE(testing_support::ReadBytes(built) == testing_support::ReadBytes(reference));

    // Any other sound the player plays goes in as gstool's audio render converts it.
    ASSERT_TRUE(testing_support::MakeSine(dir.File("song.flac"), 440, 4));
    tab.shell.fileAnswers = {QString::fromStdString(dir.File("song.flac")),
                             QString::fromStdString(dir.File("flac.bin"))};
    {
        MessageAnswers ok;
        tab.panel->AudioShow();
        ASSERT_EQ(ok.messages.size(), 1u);
    }
    // The FLAC is converted with gstool's audio render first, then built like the WAV. The panel's
    // result must equal that two-step output.
    ASSERT_EQ(
        Gstool({"audio", "render", dir.File("song.flac"), "-o", dir.File("flac.wav")}).exitCode, 0);
    ASSERT_EQ(
        Gstool({"show", "build", show, "-o", reference, "--wav", dir.File("flac.wav")}).exitCode,
        0);
    EXPECT_TRUE(testing_support::ReadBytes(dir.File("flac.bin")) ==
                testing_support::ReadBytes(reference));

    // Build Show proposes the last output and its kind.
    tab.shell.fileAnswers = {};
    // No dialog answer is queued, so the test only checks what the save dialog proposed.
    tab.panel->BuildShowAs();
    EXPECT_EQ(tab.shell.asked.back().title, "Save CD+G File");
    // Filter index 2 is the kind of the last output, which was a .bin.
    EXPECT_EQ(tab.shell.asked.back().filterIndex, 2);
    EXPECT_EQ(tab.shell.asked.back().startName, QString::fromStdString(dir.File("flac.bin")));
}

}  // namespace
