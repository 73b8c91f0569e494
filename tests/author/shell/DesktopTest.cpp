// The main window as a desktop program: no unsaved work is lost without a question, the
// caption names the document and marks unsaved changes, the keys run the shown tab's
// commands, and the window can be made larger without changing at its design size.

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <QWindow>
#include <functional>

#include "author/app/TabPanel.h"
#include "author/app/frmMain.h"
#include "author/app/sequence/SequencePanel.h"
#include "author/app/slides/SlidePreview.h"
#include "author/app/slides/SlidesPanel.h"
#include "author/app/tracks/PaletteGrid.h"
#include "author/app/tracks/TracksPanel.h"
#include "author/slides/ShowFile.h"
#include "common/SettingsPaths.h"
#include "tests/author/ScriptedShell.h"
#include "tests/support/FileDialogAnswer.h"
#include "tests/support/Packs.h"
#include "tests/support/TestFiles.h"
#include "tests/tracks/TrackFixtures.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlTabs.h"
#include "widgets/documents/Document.h"
#include "widgets/skin/frmMenus.h"

namespace {

using author::SequencePanel;
using testing_support::MessageBoxes;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Chooses `path` in every file dialog that opens while it lives ("" cancels them), and
// counts them.
class FileDialogs {
public:
    explicit FileDialogs(QString path) : path_(std::move(path)) {
        timer_.callOnTimeout([this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(widget);
                if (dialog == nullptr || !dialog->isVisible()) {
                    continue;
                }
                ++shown;
                if (path_.isEmpty()) {
                    dialog->reject();
                } else {
                    testing_support::ChooseInFileDialog(*dialog, path_);
                }
            }
        });
        timer_.start(10);
    }
    int shown = 0;

private:
    QString path_;
    QTimer timer_;
};

// The main window with a slide show and a sequence, each read from its file, in a folder of
// the test's own.
struct Desktop {
    Desktop() : window(Folders()) {
        window.show();
        const std::string line = dir.File("line.bin");
        testing_support::WriteBytes(line, track_fixtures::BinOf(1, 40));
        const std::string text = "[Sequence]\r\n\r\n1/0/0/0\r\n1\r\n0/1/" + line + "\r\n";
        testing_support::WriteBytes(sequenceFile, testing_support::Bytes(text.begin(), text.end()));
        Sequence().LoadSequenceFile(Q(sequenceFile));
        slides::SlideList show;
        show.AddSlide(true);
        slides::SaveShow(show, showFile);
        Slides().LoadShow(Q(showFile));
    }

    static author::AppFolders Folders() {
        common::CreateSettingsFolder();
        return {QStringLiteral("/opt/gs/"), common::SettingsFolder(), QStringLiteral("/opt/gs/FX/"),
                QStringLiteral("/opt/gs/help/")};
    }

    author::SlidesPanel& Slides() { return *qobject_cast<author::SlidesPanel*>(window.Panel(1)); }
    SequencePanel& Sequence() { return *qobject_cast<SequencePanel*>(window.Panel(2)); }
    author::TracksPanel& Tracks() { return *qobject_cast<author::TracksPanel*>(window.Panel(3)); }
    // A change to each document, unsaved: one more slide; the sequence line's Audio box off.
    void ChangeSlides() { Slides().NewSlide(); }
    void ChangeSequence() {
        QAbstractItemModel* grid = Sequence().Grid()->model();
        grid->setData(grid->index(0, tracks::AudioColumn), Qt::Unchecked, Qt::CheckStateRole);
    }
    std::string FileText(const std::string& path) {
        const testing_support::Bytes bytes = testing_support::ReadBytes(path);
        return {bytes.begin(), bytes.end()};
    }
    // A key pressed in the window, which is active again after a message box or a dialog.
    void Key(int key, Qt::KeyboardModifiers with = Qt::ControlModifier) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, static_cast<Qt::Key>(key), with);
    }

    testing_support::TempDir dir;
    const std::string showFile = dir.File("show.shw");
    const std::string sequenceFile = dir.File("show.seq");
    author::frmMain window;
};

// Each command that would set unsaved work aside asks first; Cancel keeps everything, Discard
// goes on without saving, Save writes the document into its file and goes on. Without
// unsaved work nothing is asked.
TEST(Desktop, UnsavedWorkIsAskedAboutBeforeItIsLost) {
    enum Outcome { Closes, Starts, Opens };
    const struct {
        const char* command;
        int tab;  // the tab whose document has the unsaved change
        std::function<void(Desktop&)> run;
        Outcome outcome;
    } commands[] = {
        {"Exit", 1, [](Desktop& d) { d.window.Button(3)->Click(); }, Closes},
        {"the close button", 2, [](Desktop& d) { d.window.close(); }, Closes},
        {"Slides New", 1, [](Desktop& d) { d.Slides().Controls().newShow->Click(); }, Starts},
        {"Slides Load", 1, [](Desktop& d) { d.Slides().Controls().loadShow->Click(); }, Opens},
        {"Sequence New", 2,
         [](Desktop& d) { d.Sequence().Button(SequencePanel::NewCommand)->Click(); }, Starts},
        {"Sequence Load", 2,
         [](Desktop& d) { d.Sequence().Button(SequencePanel::LoadCommand)->Click(); }, Opens},
    };
    const QMessageBox::StandardButton answers[] = {QMessageBox::Cancel, QMessageBox::Discard,
                                                   QMessageBox::Save, QMessageBox::NoButton};
    for (const auto& c : commands) {
        for (const QMessageBox::StandardButton answer : answers) {
            const bool changed = answer != QMessageBox::NoButton;  // NoButton: nothing unsaved
            SCOPED_TRACE(std::string(c.command) + " answered " + std::to_string(answer));
            Desktop d;
            const bool slides = c.tab == 1;
            const std::string file = slides ? d.showFile : d.sequenceFile;
            const std::string before = d.FileText(file);
            if (changed) {
                slides ? d.ChangeSlides() : d.ChangeSequence();
            }
            d.window.Tabs()->SetSelectedTab(slides ? 4 : 1);  // the question shows its tab
            {
                // The open dialog, when there is one, reads the document's own file again.
                FileDialogs dialogs(Q(file));
                MessageBoxes boxes(changed ? answer : QMessageBox::Ok);
                c.run(d);
                QTest::qWait(30);
                std::vector<QString> asked;
                for (const QString& text : boxes.Texts()) {
                    if (text.startsWith(QStringLiteral("Save changes"))) {
                        asked.push_back(text);
                    }
                }
                if (changed) {
                    EXPECT_EQ(asked,
                              std::vector<QString>{
                                  QStringLiteral("Save changes to %1?")
                                      .arg(QString::fromLatin1(slides ? "show.shw" : "show.seq"))});
                    EXPECT_EQ(boxes.shown.front().title, "Glowsmith Classic");
                } else {
                    EXPECT_TRUE(asked.empty());
                }
                EXPECT_EQ(dialogs.shown,
                          c.outcome == Opens && answer != QMessageBox::Cancel ? 1 : 0);
            }
            if (c.outcome == Closes && changed) {
                EXPECT_EQ(d.window.Tabs()->SelectedTab(), c.tab);
            }
            const widgets::Document& document = *d.window.Panel(c.tab)->EditedDocument();
            if (answer == QMessageBox::Cancel) {
                EXPECT_TRUE(d.window.isVisible());
                EXPECT_TRUE(document.IsModified());
                if (slides) {
                    EXPECT_EQ(d.Slides().Slides().Count(), 3);
                } else {
                    EXPECT_FALSE(d.Sequence().Sequence().Line(1).audio);
                }
                EXPECT_EQ(d.FileText(file), before);
                continue;
            }
            // Saved into its file, or the file as it was.
            const bool saved = answer == QMessageBox::Save;
            EXPECT_EQ(d.FileText(file) == before, !saved);
            EXPECT_EQ(d.window.isVisible(), c.outcome != Closes);
            if (c.outcome == Closes) {
                continue;
            }
            EXPECT_FALSE(document.IsModified());
            if (c.outcome == Starts) {
                EXPECT_EQ(document.Name(), slides ? "Untitled Slide Show" : "Untitled Sequence");
                EXPECT_EQ(
                    slides ? d.Slides().Slides().Count() : d.Sequence().Sequence().LineCount(),
                    slides ? 1 : 0);
            } else {
                EXPECT_EQ(document.Name(), slides ? "show.shw" : "show.seq");
                if (slides) {
                    EXPECT_EQ(d.Slides().Slides().Count(), saved ? 3 : 2);
                } else {
                    EXPECT_EQ(d.Sequence().Sequence().Line(1).audio, !saved);
                }
            }
        }
    }
}

// The caption names the shown tab's document and marks it while it holds unsaved changes.
TEST(Desktop, TheCaptionNamesTheDocumentAndMarksUnsavedChanges) {
    Desktop d;
    author::frmMain& window = d.window;
    const QString version = author::MainWindowCaption(0, 0, 0).section(QLatin1Char(' '), 0, 1);
    const auto caption = [&] { return window.windowHandle()->title(); };
    EXPECT_TRUE(caption().startsWith("show.shw - " + version)) << caption().toStdString();
    d.ChangeSlides();
    EXPECT_TRUE(caption().startsWith("show.shw* - ")) << caption().toStdString();
    d.Slides().EditedDocument()->UndoStack().undo();
    EXPECT_TRUE(caption().startsWith("show.shw - "));
    window.SwitchTab(QStringLiteral("SEQUENCE"));
    EXPECT_TRUE(caption().startsWith("show.seq - "));
    d.Sequence().Button(SequencePanel::NewCommand)->Click();
    EXPECT_TRUE(caption().startsWith("Untitled Sequence - "));
    window.SwitchTab(QStringLiteral("TOOLS"));
    EXPECT_TRUE(caption().startsWith(version)) << caption().toStdString();
}

// Ctrl+1 to 4 choose the tabs; Ctrl+N, Ctrl+O, Ctrl+S and Delete run the shown tab's New,
// Load, Save and delete; Ctrl+Z and Ctrl+Shift+Z (or Ctrl+Y) take back and make again the
// shown tab's edits; Ctrl+Q is Exit.
TEST(Desktop, KeysRunTheShownTabsCommands) {
    Desktop desktop;
    desktop.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&desktop.window));
    const std::string saved = desktop.dir.File("keys.shw");
    const struct {
        const char* keys;
        std::function<void(Desktop&)> press;
        std::function<void(Desktop&)> check;
    } steps[] = {
        {"Ctrl+3", [](Desktop& d) { d.Key(Qt::Key_3); },
         [](Desktop& d) { EXPECT_EQ(d.window.Tabs()->SelectedTab(), 3); }},
        {"Ctrl+1", [](Desktop& d) { d.Key(Qt::Key_1); },
         [](Desktop& d) { EXPECT_EQ(d.window.Tabs()->SelectedTab(), 1); }},
        {"Delete", [](Desktop& d) { d.Key(Qt::Key_Delete, {}); },
         [](Desktop& d) { EXPECT_EQ(d.Slides().Slides().Count(), 1); }},
        {"Ctrl+Z", [](Desktop& d) { d.Key(Qt::Key_Z); },
         [](Desktop& d) { EXPECT_EQ(d.Slides().Slides().Count(), 2); }},
        {"Ctrl+Shift+Z",
         [](Desktop& d) { d.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); },
         [](Desktop& d) { EXPECT_EQ(d.Slides().Slides().Count(), 1); }},
        {"Ctrl+Z", [](Desktop& d) { d.Key(Qt::Key_Z); },
         [](Desktop& d) { EXPECT_EQ(d.Slides().Slides().Count(), 2); }},
        {"Ctrl+Y", [](Desktop& d) { d.Key(Qt::Key_Y); },
         [](Desktop& d) { EXPECT_EQ(d.Slides().Slides().Count(), 1); }},
        // The design's question on a show kept in its file, answered OK.
        {"Ctrl+N",
         [](Desktop& d) {
             d.Slides().SaveShow(Q(d.showFile));
             MessageBoxes ok(QMessageBox::Ok);
             d.Key(Qt::Key_N);
             ASSERT_EQ(ok.Texts().size(), 1u);
         },
         [](Desktop& d) { EXPECT_EQ(d.Slides().EditedDocument()->Name(), "Untitled Slide Show"); }},
        // Untitled: Save asks for the file; then Save writes into it without asking.
        {"Ctrl+S",
         [saved](Desktop& d) {
             FileDialogs dialogs(Q(saved));
             d.Key(Qt::Key_S);
             EXPECT_EQ(dialogs.shown, 1);
         },
         [](Desktop& d) { EXPECT_EQ(d.Slides().EditedDocument()->Name(), "keys.shw"); }},
        {"Ctrl+S",
         [](Desktop& d) {
             d.ChangeSlides();
             FileDialogs dialogs(QString{});
             d.Key(Qt::Key_S);
             EXPECT_EQ(dialogs.shown, 0);
         },
         [saved](Desktop& d) {
             EXPECT_FALSE(d.Slides().EditedDocument()->IsModified());
             EXPECT_EQ(d.FileText(saved).substr(0, 16), "[Slideshow]\r\n2\r\n");
         }},
        {"Ctrl+2, Ctrl+O",
         [](Desktop& d) {
             d.Key(Qt::Key_2);
             d.Sequence().Button(SequencePanel::NewCommand)->Click();
             FileDialogs dialogs(Q(d.sequenceFile));
             d.Key(Qt::Key_O);
             EXPECT_EQ(dialogs.shown, 1);
         },
         [](Desktop& d) { EXPECT_EQ(d.Sequence().Sequence().LineCount(), 1); }},
        {"Delete", [](Desktop& d) { d.Key(Qt::Key_Delete, {}); },
         [](Desktop& d) { EXPECT_EQ(d.Sequence().Sequence().LineCount(), 0); }},
        {"Ctrl+Z", [](Desktop& d) { d.Key(Qt::Key_Z); },
         [](Desktop& d) {
             EXPECT_EQ(d.Sequence().Sequence().LineCount(), 1);
             EXPECT_EQ(d.Slides().Slides().Count(), 2);  // the other tab's history stays
         }},
        // The Tracks tab's palettes, as "Edit Palette >>" hands them over, and back.
        {"Ctrl+Z on Tracks",
         [](Desktop& d) {
             d.window.EditPaletteInTracks({});
             d.Key(Qt::Key_Z);
         },
         [](Desktop& d) { EXPECT_TRUE(d.window.TrackPalettes().empty()); }},
        {"Ctrl+Q", [](Desktop& d) { d.Key(Qt::Key_Q); },
         [](Desktop& d) { EXPECT_FALSE(d.window.isVisible()); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.keys);
        step.press(desktop);
        step.check(desktop);
    }
}

// Chooses row `row` of every popup menu that opens while it lives (0: closes it with Esc).
class MenuRows {
public:
    explicit MenuRows(int row) {
        timer_.callOnTimeout([this, row] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* menu = qobject_cast<widgets::frmMenus*>(widget);
                if (menu == nullptr || !menu->isVisible() || menu->IsFinished()) {
                    continue;
                }
                ++shown;
                if (row == 0) {
                    QTest::keyClick(menu, Qt::Key_Escape);
                } else {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->RowRect(row).center());
                }
            }
        });
        timer_.start(10);
    }
    int shown = 0;

private:
    QTimer timer_;
};

// A right click on an opener offers the file the settings keep for it and opens it as the
// opener would, asking first about unsaved work; a file that has gone is not offered.
TEST(Desktop, OpenersOfferTheirRecentFile) {
    Desktop d;
    const std::string track = d.dir.File("palettes.cdg");
    testing_support::Bytes packs(24 * 20, 0);
    const cdg::Pack palette = testing_support::GraphicsPack(30, {0x3F, 0x00});
    std::copy(palette.begin(), palette.end(), packs.begin() + 24 * 5);
    testing_support::WriteBytes(track, packs);
    const std::string trk = d.dir.File("two.trk");
    const std::string text =
        "[TrackData]\r\n2\r\n4095/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/600\r\n"
        "4095/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/900\r\n0\r\n0\r\n";
    testing_support::WriteBytes(trk, testing_support::Bytes(text.begin(), text.end()));
    author::AuthorSettings& settings = d.window.Settings();
    const auto rows = [&] { return d.window.TrackPalettes().size(); };
    const struct {
        const char* opener;
        std::function<void()> before;  // what the opener then offers
        QWidget* button;
        int row;
        std::function<bool()> opened;
    } cases[] = {
        // A new show with a change: the question comes first, then the show kept in the
        // settings (read when the window was made).
        {"Slides Load", [&] { d.ChangeSlides(); }, d.Slides().Controls().loadShow, 1,
         [&] {
             return d.Slides().EditedDocument()->Name() == "show.shw" &&
                    d.Slides().Slides().Count() == 2;
         }},
        {"Sequence Load", [&] { d.Sequence().Button(SequencePanel::NewCommand)->Click(); },
         d.Sequence().Button(SequencePanel::LoadCommand), 1,
         [&] { return d.Sequence().EditedDocument()->Name() == "show.seq"; }},
        {"Tracks Read", [&] { settings.tmBaseFile = Q(track); }, d.Tracks().Button(0), 1,
         [&] { return rows() == 1; }},
        {"Track Data Load", [&] { settings.trackFile = Q(trk); }, d.Tracks().Button(3), 1,
         [&] { return rows() == 2; }},
        {"a file that has gone", [&] { settings.trackFile = Q(d.dir.File("gone.trk")); },
         d.Tracks().Button(3), 0, [&] { return rows() == 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        c.before();
        MessageBoxes discard(QMessageBox::Discard);
        MenuRows choose(c.row);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5),
                               c.button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(c.button, &menu);
        EXPECT_EQ(choose.shown, 1);
        EXPECT_TRUE(c.opened());
        EXPECT_EQ(discard.shown.size(), std::string(c.opener) == "Slides Load" ? 1u : 0u);
    }
}

// Larger than its design size, the window gives the room to the lists, the grids and the
// preview (in the screen's proportions); back at its design size everything is where it was.
TEST(Desktop, MadeLargerTheListsAndThePreviewGrow) {
    Desktop d;
    author::frmMain& window = d.window;
    // Each tab takes its size when it is shown.
    const auto showEveryTab = [&] {
        for (const char* tab : {"TOOLS", "TRACKS", "SEQUENCE", "SLIDES"}) {
            window.SwitchTab(QString::fromLatin1(tab));
            QApplication::processEvents();
        }
    };
    const auto places = [&] {
        std::vector<QRect> all;
        for (const QWidget* widget : window.findChildren<QWidget*>()) {
            all.push_back(widget->geometry());
        }
        return all;
    };
    showEveryTab();
    ASSERT_EQ(window.size(), QSize(738, 442));
    EXPECT_EQ(d.Slides().size(), author::TabPanel::DesignSize);
    const std::vector<QRect> designed = places();
    author::SlidePreview& preview = *d.Slides().Controls().preview;
    EXPECT_EQ(preview.size(), preview.sizeHint());

    const QSize growth(400, 300);
    const QSize list = d.Slides().Controls().vs->size();
    const QSize grid = d.Sequence().Grid()->size();
    const QSize palettes = d.Tracks().PalGrid()->size();
    window.resize(window.size() + growth);
    showEveryTab();
    EXPECT_EQ(d.Slides().size(), author::TabPanel::DesignSize + growth);
    EXPECT_EQ(d.Slides().Controls().vs->size(), list + QSize(0, growth.height()));
    EXPECT_EQ(d.Sequence().Grid()->size(), grid + growth);
    EXPECT_GT(d.Tracks().PalGrid()->height(), palettes.height());
    EXPECT_GT(d.Tracks().PalGrid()->width(), palettes.width());
    // The preview's picture in 3:2, larger; its pixels map back to the screen's.
    const QRect picture =
        preview.rect().adjusted(author::SlidePreview::Border, author::SlidePreview::Border,
                                -author::SlidePreview::Border, -author::SlidePreview::Border);
    EXPECT_GT(picture.height(), 192);
    EXPECT_EQ(picture.width() * 2, picture.height() * 3);
    const QImage& shown = preview.Picture();
    EXPECT_EQ(preview.IndexAt(picture.bottomRight()), shown.pixelIndex(287, 191));
    EXPECT_EQ(preview.IndexAt(picture.bottomRight() + QPoint(1, 1)), -1);
    EXPECT_LE(preview.geometry().right(), d.Slides().Controls().imageFrame->x());

    window.resize(window.minimumSize());
    showEveryTab();
    EXPECT_EQ(places(), designed);
}

}  // namespace
