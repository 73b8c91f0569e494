// Filter texts as the file dialog reads them, and the dialog set up for opening and saving.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "tests/support/FileDialogAnswer.h"
#include "widgets/dialogs/OpenSaveDialog.h"

namespace {

TEST(OpenSaveDialog, FilterTextsBecomeNameFilters) {
    const struct {
        QString filter;
        QStringList nameFilters;
    } cases[] = {
        {"Text|*.txt", {"Text (*.txt)"}},
        {"CDG / BIN / ZIP|*.cdg;*.bin;*.zip|Audio Files|*.mp3;*.wav",
         {"CDG / BIN / ZIP (*.cdg *.bin *.zip)", "Audio Files (*.mp3 *.wav)"}},
        // "*.*" means every file, names without a dot too.
        {"All Files (*.*)|*.*", {"All Files (*)"}},
        {"Images (*.png;*.bmp)|*.png;*.bmp", {"Images (*.png *.bmp)"}},
        // Brackets that name other patterns are part of the description.
        {"Tracks (karaoke)|*.cdg", {"Tracks (karaoke) (*.cdg)"}},
        {" Text |  *.txt ; ;*.log ", {"Text (*.txt *.log)"}},
        {"|*.cdg", {"*.cdg"}},
        // Incomplete pairs and pairs without a pattern are left out.
        {"Text|*.txt|", {"Text (*.txt)"}},
        {"Text|*.txt|Lonely", {"Text (*.txt)"}},
        {"Empty||Text|*.txt", {"Text (*.txt)"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        EXPECT_EQ(widgets::NameFiltersFromFilter(c.filter), c.nameFilters);
    }
}

TEST(OpenSaveDialog, SetsUpOpenAndSaveDialogs) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    widgets::OpenSaveDialog settings;
    settings.SetFilter("CDG|*.cdg|BIN|*.bin");
    EXPECT_EQ(settings.Filter(), "CDG|*.cdg|BIN|*.bin");
    settings.SetFilterIndex(2);
    settings.SetDialogTitle("Save Track");
    settings.SetInitDir(folder.path());
    settings.SetFileName("song");
    settings.SetDefaultExt("cdg");

    QFileDialog save;
    settings.Configure(save, true);
    EXPECT_EQ(save.windowTitle(), "Save Track");
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save.fileMode(), QFileDialog::AnyFile);
    EXPECT_FALSE(save.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(save.defaultSuffix(), "bin");  // the selected pair's, before the default
    EXPECT_EQ(save.nameFilters(), QStringList({"CDG (*.cdg)", "BIN (*.bin)"}));
    EXPECT_EQ(save.selectedNameFilter(), "BIN (*.bin)");
    EXPECT_EQ(save.directory().absolutePath(), QDir(folder.path()).absolutePath());

    QFileDialog open;
    settings.SetFilterIndex(7);  // out of range: the first pair
    settings.Configure(open, false);
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
    EXPECT_TRUE(open.defaultSuffix().isEmpty());
    EXPECT_EQ(open.selectedNameFilter(), "CDG (*.cdg)");
}

// Answers the next modal file dialog: chooses `name`, or cancels when it is empty.
void AnswerDialog(const QString& name) {
    QTimer::singleShot(0, [name] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        testing_support::ChooseInFileDialog(*dialog, name);
    });
}

TEST(OpenSaveDialog, NamesGetTheExtensionOfTheSelectedFilter) {
    const QString player = "CDG / BIN / ZIP|*.cdg;*.bin;*.zip|All Files (*.*)|*.*";
    const struct {
        QString filter;
        int index;
        QString typed;
        QString named;
    } cases[] = {
        {"CD+G (*.cdg)|*.cdg|BIN (*.bin)|*.bin", 2, "tripshow", "tripshow.bin"},
        {"CD+G (*.cdg)|*.cdg|BIN (*.bin)|*.bin", 1, "tripshow", "tripshow.cdg"},
        {"CD+G (*.cdg)|*.cdg|BIN (*.bin)|*.bin", 1, "tripshow.BIN", "tripshow.BIN"},
        {"BIN (*.bin)|*.bin", 1, "trip.v2", "trip.v2.bin"},
        {"BIN (*.bin)|*.bin", 1, "song.wav", "song.wav.bin"},
        {"BIN (*.bin)|*.bin", 1, "song.", "song.bin"},
        {"SHW (*.shw)|*.shw", 1, "Mr. Brightside", "Mr. Brightside.shw"},
        {"All Formats|*.cdg;*.bin|CD+G (*.cdg)|*.cdg", 1, "/x/seq", "/x/seq.cdg"},
        // Under "All Files" only a name without any extension gets the default one.
        {player, 2, "song", "song.cdg"},
        {player, 2, "notes.txt", "notes.txt"},
        {"", 1, "song", "song.cdg"},
        {"BIN (*.bin)|*.bin", 1, "/x/", "/x/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.filter + " " + c.typed).toStdString());
        EXPECT_EQ(widgets::WithDefaultExtension(c.typed, c.filter, c.index, "cdg"), c.named);
    }
}

// Answers the next modal file dialog as a user would: selects the filter pair `pair` (from
// 1) when given, then types `name`; a question about replacing a file is recorded and
// answered with Yes (refused when it has no Yes).
void TypeInDialog(const QString& name, int pair, QString* question) {
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (pair > 0) {
            dialog->selectNameFilter(dialog->nameFilters()[pair - 1]);
        }
        QTimer::singleShot(50, [=] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                *question = box->text();
                if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                    yes->click();
                } else {
                    box->reject();
                }
            }
        });
        testing_support::ChooseInFileDialog(*dialog, name);
    });
}

TEST(OpenSaveDialog, ATypedNameComesBackAsTheFileOfItsKind) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto make = [&](const QString& name) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    make("song.cdg");
    make("notes");
    make("take 2.1.bin");
    const QString tracks = "CD+G (*.cdg)|*.cdg|BIN (*.bin)|*.bin";
    enum Mode { Save, Open, OpenNew };
    const struct {
        Mode mode;
        QString typed;
        int pair;
        QString named;
        bool asked;
    } cases[] = {
        {Save, "show", 0, "show.cdg", false},
        {Save, "show", 2, "show.bin", false},
        {Save, "Mr. Brightside", 2, "Mr. Brightside.bin", false},
        // The question about replacing a file asks about the file that will be written.
        {Save, "take 2.1", 2, "take 2.1.bin", true},
        {Open, "song", 0, "song.cdg", false},
        {Open, "notes", 0, "notes", false},
        {OpenNew, "new", 2, "new.bin", false},
        {OpenNew, "notes", 2, "notes", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        widgets::OpenSaveDialog dialog;
        dialog.SetFilter(tracks);
        dialog.SetInitDir(folder.path());
        dialog.SetMustExist(c.mode != OpenNew);
        QString question;
        TypeInDialog(c.typed, c.pair, &question);
        ASSERT_TRUE(c.mode == Save ? dialog.ShowSave(nullptr) : dialog.ShowOpen(nullptr));
        EXPECT_EQ(dialog.FileName(), folder.filePath(c.named));
        EXPECT_EQ(!question.isEmpty(), c.asked) << question.toStdString();
        if (c.asked) {
            EXPECT_TRUE(question.startsWith(c.named)) << question.toStdString();
        }
    }
}

TEST(OpenSaveDialog, ReturnsTheChosenPathOrTheEmptyTextOnCancel) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString start = folder.filePath("start.cdg");

    AnswerDialog("show");
    EXPECT_EQ(widgets::ShowFileDialog(nullptr, "cdg", "CDG|*.cdg", "Save", start, true),
              folder.filePath("show.cdg"));

    AnswerDialog(QString());
    EXPECT_EQ(widgets::ShowFileDialog(nullptr, "cdg", "CDG|*.cdg", "Save", start, true), QString());
}

}  // namespace

int main(int argc, char* argv[]) {
    // Listing the tests happens without a display too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
