// Filter texts as the file dialog reads them, and the dialog set up for opening and saving.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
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
    EXPECT_EQ(save.defaultSuffix(), "cdg");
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
