// The main window around the tabs: its caption, switching tabs by name, the remembered
// paths, the dialogs' modes, finding the player, long work off the window's thread, and the
// time control made by its class name.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <thread>

#include <csignal>

#include "author/app/FileDialogs.h"
#include "author/app/PlayerLauncher.h"
#include "author/app/TabPanel.h"
#include "author/app/frmMain.h"
#include "author/app/progress/LongWork.h"
#include "author/app/progress/frmProgress.h"
#include "author/app/slides/SlidesPanel.h"
#include "author/slides/ShowFile.h"
#include "cdg/Refused.h"
#include "common/SettingsPaths.h"
#include "common/SharedProfile.h"
#include "tests/support/FileDialogAnswer.h"
#include "tests/support/TestFiles.h"
#include "timeedit/TimeEditCalls.h"
#include "widgets/controls/ctlTabs.h"

namespace {

// Creates the settings folder before any window reads it, then gives the folders in the order
// frmMain takes them: program, settings, FX and help.
author::AppFolders Folders() {
    common::CreateSettingsFolder();
    return {QStringLiteral("/opt/gs/"), common::SettingsFolder(), QStringLiteral("/opt/gs/FX/"),
            QStringLiteral("/opt/gs/help/")};
}

// Runs `action` on the next modal dialog of type T once it is shown.
template <typename T>
void OnDialog(const std::function<void(T&)>& action) {
    // A zero-delay timer fires once the event loop turns, which happens inside the modal dialog's
    // own exec. So OnDialog must be called before the call that opens the dialog, because that
    // call blocks. The action is captured by copy because the lambda outlives this call.
    QTimer::singleShot(0, [action] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<T*>(widget); dialog != nullptr && dialog->isVisible()) {
                action(*dialog);
                return;
            }
        }
        // Each retry is a fresh timer event rather than a deeper call, so this polls until a
        // visible T appears and never gives up.
        OnDialog<T>(action);  // not shown yet
    });
}

TEST(AuthorShell, CaptionCarriesTheVersionWithTwoDigitRevision) {
    // The revision is padded to two digits: 0 becomes "00", while 60 stays "60".
    EXPECT_EQ(author::MainWindowCaption(2, 1, 60), "Glowsmith Classic 2.1.60");
    EXPECT_EQ(author::MainWindowCaption(0, 1, 0), "Glowsmith Classic 0.1.00");
}

TEST(AuthorShell, SwitchingByNameShowsExactlyThatPanel) {
    author::frmMain window(Folders());
    window.show();
    // Lists every tab from 1 to 4 whose panel is visible, so each check below proves that exactly
    // one panel shows.
    const auto visible = [&] {
        std::vector<int> shown;
        for (int tab = 1; tab <= 4; ++tab) {
            if (window.Panel(tab)->isVisible()) {
                shown.push_back(tab);
            }
        }
        return shown;
    };
    EXPECT_EQ(visible(), std::vector<int>{1});  // it opens on the Slides tab
    window.SwitchTab(QStringLiteral("TRACKS"));
    EXPECT_EQ(window.Tabs()->SelectedTab(), 3);
    EXPECT_EQ(visible(), std::vector<int>{3});
    // An unknown name leaves the current tab and panel as they were.
    window.SwitchTab(QStringLiteral("NOTHING"));
    EXPECT_EQ(visible(), std::vector<int>{3});
    // Selecting on the tab control alone must also switch the panel, just as SwitchTab does.
    window.Tabs()->SetSelectedTab(4);  // as a click does
    EXPECT_EQ(visible(), std::vector<int>{4});
    EXPECT_EQ(window.Tabs()->TabTip(2),
              "Create a sequence of slide shows, or replace parts of a CD+G track");
}

TEST(AuthorShell, RemembersPathsInTheClassicSection) {
    // Removing the shared profile first keeps values from earlier runs out. picFile is then seeded
    // to show that keys the window never sets survive its save.
    QFile::remove(common::SharedProfilePath());
    ASSERT_TRUE(common::PutClassicValue(QStringLiteral("picFile"), QStringLiteral("/p/old.png")));
    {
        author::frmMain window(Folders());
        EXPECT_TRUE(window.Settings().renamePath.isEmpty());  // none until one is chosen
        EXPECT_TRUE(window.Settings().showFile.isEmpty());
        window.Settings().showFile = QStringLiteral("/shows/trip.shw");
        window.Settings().seqFile = QStringLiteral("/out/seq.bin");
        // Only the rename path goes through a setter. The other fields are assigned directly and
        // reach the file only on close, as the two checks below show.
        window.Settings().SetRenamePath(QStringLiteral("/karaoke"));
        // The rename folder is kept at once, the rest when the window closes.
        EXPECT_EQ(common::GetClassicValue(QStringLiteral("RenamePath"), {}), "/karaoke");
        EXPECT_TRUE(common::GetClassicValue(QStringLiteral("showFile"), {}).isEmpty());
        // The window leaves scope after closing, so the file is read only after it has saved and
        // been destroyed.
        window.close();
    }
    QFile file(common::SharedProfilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Written in the order of the keys.
    EXPECT_LT(text.indexOf(QStringLiteral("picFile=")), text.indexOf(QStringLiteral("showFile=")));
    EXPECT_LT(text.indexOf(QStringLiteral("showFile=")), text.indexOf(QStringLiteral("seqFile=")));
    // A fresh window must read back both the values saved on close and the value saved at once.
    author::frmMain again(Folders());
    EXPECT_EQ(again.Settings().showFile, "/shows/trip.shw");
    EXPECT_EQ(again.Settings().renamePath, "/karaoke");
    EXPECT_EQ(again.Settings().picFile, "/p/old.png");  // carried over unchanged
}

TEST(AuthorShell, FileDialogModes) {
    const struct {
        QString mode;
        QFileDialog::AcceptMode accept;
        QFileDialog::FileMode files;
    } cases[] = {
        {"OPEN", QFileDialog::AcceptOpen, QFileDialog::ExistingFile},
        {"openpic", QFileDialog::AcceptOpen, QFileDialog::ExistingFiles},
        {"OPENMULTI", QFileDialog::AcceptOpen, QFileDialog::ExistingFiles},
        {"OPENQUICK", QFileDialog::AcceptOpen, QFileDialog::AnyFile},
        {"save", QFileDialog::AcceptSave, QFileDialog::AnyFile},
    };
    for (const auto& c : cases) {
        // These zero values equal AcceptOpen and AnyFile. The title check is what proves the
        // dialog really appeared.
        QFileDialog::AcceptMode accept{};
        QFileDialog::FileMode files{};
        QString title;
        OnDialog<QFileDialog>([&](QFileDialog& dialog) {
            accept = dialog.acceptMode();
            files = dialog.fileMode();
            title = dialog.windowTitle();
            dialog.reject();
        });
        // The mode is matched without regard to case ("openpic", "save"). A rejected dialog
        // returns an empty string. The filter uses the "description|pattern" form.
        EXPECT_EQ(author::ShowFileDialog(nullptr, c.mode, QStringLiteral("SEQ (*.seq)|*.seq"),
                                         QStringLiteral("Select a Sequence file"), QString()),
                  QString())
            << c.mode.toStdString();
        EXPECT_EQ(accept, c.accept) << c.mode.toStdString();
        EXPECT_EQ(files, c.files) << c.mode.toStdString();
        EXPECT_EQ(title, "Select a Sequence file");
    }
    // A name typed without an extension comes back with the filter's: the file written is
    // one the programs open.
    QTemporaryDir folder;
    const struct {
        QString mode, filter, named;
    } typed[] = {
        {"SAVE", "BIN (*.bin)|*.bin", "tripshow.bin"},
        {"OPENQUICK", "WAV (*.wav)|*.wav", "tripshow.wav"},
    };
    for (const auto& c : typed) {
        // The name "tripshow" is typed with no extension. For example, with the filter "*.bin" the
        // result is folder/tripshow.bin.
        OnDialog<QFileDialog>([&](QFileDialog& dialog) {
            testing_support::ChooseInFileDialog(dialog, folder.filePath("tripshow"));
        });
        EXPECT_EQ(author::ShowFileDialog(nullptr, c.mode, c.filter, QStringLiteral("Name"),
                                         folder.filePath("start")),
                  folder.filePath(c.named));
    }

    // A multi-selection comes as the folder followed by each name, separated by NUL characters.
    // SelectedPaths joins each name to the folder. A plain path is returned as a one-item list,
    // and an empty string gives an empty list.
    const QString several = QStringLiteral("/x") + QChar(0) + QStringLiteral("a.cdg") + QChar(0) +
                            QStringLiteral("b.cdg");
    EXPECT_EQ(author::SelectedPaths(several), QStringList({"/x/a.cdg", "/x/b.cdg"}));
    EXPECT_EQ(author::SelectedPaths(QStringLiteral("/x/a.cdg")), QStringList({"/x/a.cdg"}));
    EXPECT_EQ(author::SelectedPaths(QString()), QStringList());
}

TEST(AuthorShell, ColourDialogInCdgModeKeepsTheLowBitsSet) {
    for (const auto& [chosen, cdgMode, expected] :
         {std::tuple{QColor(0, 0, 0), true, cdg::Rgb(15, 15, 15)},
          std::tuple{QColor(255, 255, 255), true, cdg::Rgb(255, 255, 255)},
          std::tuple{QColor(0, 0, 0), false, cdg::Rgb(0, 0, 0)}}) {
        QColor started;
        // The init-capture copies the structured binding into the lambda.
        OnDialog<QColorDialog>([&, chosen = chosen](QColorDialog& dialog) {
            started = dialog.currentColor();
            dialog.setCurrentColor(chosen);
            dialog.accept();
        });
        // In CDG mode every channel keeps its low four bits set. Black comes back as 15,15,15,
        // white stays 255, and the starting 16,32,48 opens as 31,47,63 (16|15, 32|15, 48|15). A
        // cancelled dialog gives -1.
        EXPECT_EQ(author::ChooseColour(nullptr, cdg::Rgb(16, 32, 48), cdgMode, {}),
                  static_cast<std::int64_t>(expected));
        EXPECT_EQ(started, cdgMode ? QColor(31, 47, 63) : QColor(16, 32, 48));
    }
    OnDialog<QColorDialog>([](QColorDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(author::ChooseColour(nullptr, 0, true, {}), -1);
}

TEST(AuthorShell, ThePlayerIsFoundWhereItWasRecordedOrBesideTheProgram) {
    QTemporaryDir folder;
    const QString program = folder.path() + QLatin1Char('/');
    // The recorded player path lives in the "Player" section under "PlayerPath". Here it points at
    // a file that does not exist yet.
    common::PutProfileValue(QStringLiteral("Player"), QStringLiteral("PlayerPath"),
                            program + QStringLiteral("elsewhere/gsplayer"));
    EXPECT_EQ(author::FindPlayer(program), QString());  // neither exists
    QFile beside(program + QStringLiteral("gsplayer"));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    EXPECT_EQ(author::FindPlayer(program), program + QStringLiteral("gsplayer"));
    // Once the recorded file exists, it wins over the one beside the program.
    QDir(program).mkdir(QStringLiteral("elsewhere"));
    QFile recorded(program + QStringLiteral("elsewhere/gsplayer"));
    ASSERT_TRUE(recorded.open(QIODevice::WriteOnly));
    recorded.close();
    EXPECT_EQ(author::FindPlayer(program), program + QStringLiteral("elsewhere/gsplayer"));

    // No player at all: the message, and nothing started.
    QString title;
    QString text;
    OnDialog<QMessageBox>([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        box.accept();
    });
    // Clearing the record and passing a program folder with no player leaves nothing to find.
    // LaunchPlayer then shows the message and returns false.
    common::PutProfileValue(QStringLiteral("Player"), QStringLiteral("PlayerPath"), QString());
    EXPECT_FALSE(author::LaunchPlayer(nullptr, QStringLiteral("/nonexistent/"), QString()));
    EXPECT_EQ(title, "Glowsmith Player Not Found");
    EXPECT_TRUE(text.startsWith("The Player could not be found.")) << text.toStdString();
}

TEST(AuthorShell, LongWorkRunsOffTheWindowThreadAndReportsBack) {
    QWidget owner;
    owner.show();
    std::thread::id workThread;
    QString shownSource;
    int shownBar = -1;
    // RunLongWork blocks until the work returns. The work itself runs on another thread while a
    // progress window is shown.
    author::RunLongWork(&owner, [&](author::WorkProgress& progress) {
        workThread = std::this_thread::get_id();
        progress.ShowSource("/songs/base.bin");
        // The range is 300 to 1299 and the value is 800, so the bar gets (800 − 300) / 999 × 10000
        // = 5005.005, which shows as 5005.
        progress.SetRange(std::int64_t{300}, std::int64_t{1299});
        progress.SetValue(std::int64_t{800});
        // Long enough for the window to look at what was reported.
        QThread::msleep(300);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<author::frmProgress*>(widget)) {
                // The widget is read inside a call on its own thread instead of from the work
                // thread. The second sleep leaves time for that call to run before the work ends.
                QMetaObject::invokeMethod(window, [&, window] {
                    shownSource = window->Source();
                    shownBar = window->BarValue();
                });
            }
        }
        QThread::msleep(200);
    });
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_EQ(shownSource, "/songs/base.bin");
    EXPECT_EQ(shownBar, 5005);  // 500 of 999 packs on a bar of 10000 steps

    // An exception thrown by the work reaches the caller as the same type.
    EXPECT_THROW(author::RunLongWork(
                     &owner, [](author::WorkProgress&) { throw cdg::Refused("Not a Valid File"); }),
                 cdg::Refused);
}

TEST(AuthorShell, TheTimeControlIsMadeByItsClassName) {
    author::frmMain window(Folders());
    QWidget* edit = window.CreateTimeEdit(&window);
    ASSERT_NE(edit, nullptr);
    // The packed string splits 16650 as 55 × 300 + 150, which gives "00:55:150".
    timeedit::SetVal(edit, 16650);
    EXPECT_EQ(timeedit::GetVal(edit), 16650);
    EXPECT_EQ(timeedit::PackString(edit, 16650), "00:55:150");
}

}  // namespace

namespace {

TEST(AuthorShell, AFileFromTheCommandLineOpensInItsTab) {
    testing_support::TempDir dir;
    author::frmMain window(Folders());
    window.show();
    const std::string trk = dir.File("song.trk");
    const std::string row =
        "4095/4095/4095/4095/4095/4095/4095/4095/4095/4095/4095/4095/4095/"
        "4095/4095/4095/300";
    // Writes one track entry whose last field, 300, must come back as the palette's startPack. The
    // file uses CRLF line ends.
    const std::string text = "[TrackData]\r\n1\r\n" + row + "\r\n0\r\n0\r\n";
    testing_support::WriteBytes(trk, testing_support::Bytes(text.begin(), text.end()));
    window.OpenFile(QString::fromStdString(trk));
    EXPECT_EQ(window.Tabs()->SelectedTab(), 3);
    ASSERT_EQ(window.TrackPalettes().size(), 1u);
    EXPECT_EQ(window.TrackPalettes()[0].startPack, 300);

    QString refusal;
    OnDialog<QMessageBox>([&](QMessageBox& box) {
        refusal = box.text();
        box.accept();
    });
    // A file of an unknown kind brings a refusal with the path on its own line. The selected tab
    // stays as it was.
    window.OpenFile(QStringLiteral("/music/notes.txt"));
    EXPECT_EQ(refusal, "Not a Valid File:\n/music/notes.txt");
    EXPECT_EQ(window.Tabs()->SelectedTab(), 3);

    // A slide show goes to the Slides tab, with all its slides.
    slides::SlideList show;
    show.AddSlide(true);
    show.AddSlide(true);
    const std::string shw = dir.File("show.shw");
    slides::SaveShow(show, shw);
    // A .shw file switches to tab 1. Its slide count is compared with the saved list's count
    // rather than with a fixed number.
    window.OpenFile(QString::fromStdString(shw));
    EXPECT_EQ(window.Tabs()->SelectedTab(), 1);
    const auto* slidesTab = dynamic_cast<const author::SlidesPanel*>(window.Panel(1));
    ASSERT_NE(slidesTab, nullptr);
    EXPECT_EQ(slidesTab->Slides().Count(), show.Count());

    // Dropped on the window, a file opens the same way.
    QMimeData dragged;
    dragged.setUrls({QUrl::fromLocalFile(QString::fromStdString(trk))});
    // The drop is sent only after the drag-enter is accepted, as a real drag needs. Before the
    // drop the Slides tab is selected, so landing on tab 3 proves the drop opened the track file.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The tab is checked after pending events run, so an open queued by the drop still counts.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Tabs()->SelectedTab(), 3);
}

}  // namespace

namespace {

TEST(AuthorShell, AKillOrTheEndOfTheSessionKeepsThePaths) {
    testing_support::TempDir settings;
    QProcess author;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // APPDATA points the settings at a temporary folder, and the offscreen platform lets the
    // program run with no display.
    environment.insert(QStringLiteral("APPDATA"), QString::fromStdString(settings.File("")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    author.setProcessEnvironment(environment);
    author.start(QStringLiteral(GS_BIN_DIR "/gsauthor"), {});
    ASSERT_TRUE(author.waitForStarted());
    // Waits a fixed time for the program to start up before sending SIGTERM.
    QThread::msleep(1500);  // the window is up
    ::kill(static_cast<pid_t>(author.processId()), SIGTERM);
    ASSERT_TRUE(author.waitForFinished(10000));
    // SIGTERM must end the program normally with code 0. Its settings file must then already hold
    // showFile=, written on the way out.
    EXPECT_EQ(author.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(author.exitCode(), 0);
    const auto ini = testing_support::ReadBytes(settings.File("Glowsmith/gs.ini"));
    EXPECT_NE(std::string(ini.begin(), ini.end()).find("showFile="), std::string::npos);
}

}  // namespace
