// The Slides tab's commands on the whole show: a new show, saving and loading the slide show
// file, and building the show as a CD+G track, with or without the audio of a WAV file.

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTableView>
#include <optional>

#include "author/app/FileDialogs.h"
#include "author/app/progress/LongWork.h"
#include "author/app/slides/PictureWork.h"
#include "author/app/slides/SlidesPanel.h"
#include "author/slides/ShowCompiler.h"
#include "author/slides/ShowFile.h"
#include "author/tracks/TrackAudio.h"
#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/Refused.h"
#include "cdg/WavFile.h"

namespace author {
namespace {

// Each filter is a list of caption and pattern pairs, all joined by bars, and is passed to
// ShowFileDialog as it is.
const QString ShowFilter = QStringLiteral("SHW (*.shw)|*.shw");
// CD+G is the first entry and BIN the second; BuildShowAs uses these positions to start the dialog
// on the kind of file last built.
const QString OutputFilter = QStringLiteral("CD+G (*.cdg)|*.cdg|BIN (*.bin)|*.bin");

// Every sound the player plays first, then WAV files alone.
QString AudioShowFilter() {
    // The WAV entry is joined to the player's own list with a bar, so it appears after every entry
    // that list holds.
    return AudioFilesFilter() + QStringLiteral("|WAV (*.wav)|*.wav");
}

// The busy pointer for work short enough to stay on the window's thread.
class BusyPointer {
public:
    // The cursor is set for the object's lifetime and restored when it is destroyed, including
    // when an exception leaves the scope; copying is deleted because a copy would restore the
    // cursor a second time for a single set.
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace

void SlidesPanel::NewShow() {
    // Unsaved work is asked about; a show kept in its file only needs the word to go.
    if (document_.IsModified()) {
        if (!SettleDocument()) {
            return;
        }
    } else {
        // Cancel is the default button, so pressing Enter by mistake does not wipe the show.
        QMessageBox question(
            QMessageBox::Warning, QStringLiteral("New Show"),
            QStringLiteral("This action will remove all existing slides. Do you wish to continue?"),
            QMessageBox::Ok | QMessageBox::Cancel, Owner());
        question.setDefaultButton(QMessageBox::Cancel);
        if (question.exec() != QMessageBox::Ok) {
            return;
        }
    }
    // After SelectAll, RemoveSelected clears the show the same way Del does; Started then marks
    // the document as a new show and the current slide is drawn again.
    list_.SelectAll();
    list_.RemoveSelected();
    document_.Started();
    ShowSlide(list_.Current(), StoredPicture);
}

bool SlidesPanel::SaveShowAs() {
    const QString path =
        shell_.ShowFileDialog(QStringLiteral("SAVE"), ShowFilter, QStringLiteral("Save Slide Show"),
                              shell_.Settings().showFile);
    // An empty path means the dialog was cancelled: nothing is written and false goes back to
    // callers such as SaveDocument.
    return !path.isEmpty() && SaveShow(path);
}

bool SlidesPanel::SaveShow(const QString& path) {
    // The setting is recorded before the save is tried, so the next dialog starts at this path
    // even if the save fails.
    shell_.Settings().showFile = path;
    try {
        // The busy pointer lives only inside the try block, so it is gone before the catch block
        // shows its warning.
        const BusyPointer busy;
        slides::SaveShow(list_, path.toStdString());
    } catch (const cdg::FileError& error) {
        Warn(QString::fromLocal8Bit(cdg::MessageWithPath(error)));
        return false;
    }
    // Saved runs only after a successful write, so a failed save leaves the document marked as
    // modified.
    document_.Saved(path);
    return true;
}

bool SlidesPanel::SaveDocument() {
    // A show that has no file yet goes through the Save As dialog; one that has a file is written
    // back to it.
    return document_.Path().isEmpty() ? SaveShowAs() : SaveShow(document_.Path());
}

bool SlidesPanel::SettleDocument() {
    // SaveDocument is passed in as the way to save; a false result makes callers such as NewShow
    // and LoadShowFrom stop.
    return Settle(document_, [this] { return SaveDocument(); });
}

void SlidesPanel::RunKeyCommand(KeyCommand command) {
    switch (command) {
        case KeyCommand::New:
            NewShow();
            break;
        case KeyCommand::Open:
            LoadShowFrom();
            break;
        case KeyCommand::Save:
            // The result is dropped here because SaveShow has already warned about any failure.
            SaveDocument();
            break;
        case KeyCommand::Delete:
            // Del's "Slide", which can be taken back.
            if (list_.SelectedFrom(1).empty()) {
                QApplication::beep();
            } else {
                DeleteSlides();
            }
            break;
    }
}

void SlidesPanel::LoadShowFrom() {
    // Settling happens before the file dialog, so cancelling at either step leaves the show
    // untouched.
    if (!SettleDocument()) {
        return;
    }
    const QString path = shell_.ShowFileDialog(QStringLiteral("OPEN"), ShowFilter,
                                               QStringLiteral("Select a Slide Show file"),
                                               shell_.Settings().showFile);
    if (path.isEmpty()) {
        return;
    }
    // Only .shw paths are read; any other choice gets a warning before the show is changed.
    if (cdg::GetExtension(path.toStdString()) != "shw") {
        Warn(QStringLiteral("Not a Valid File:\n") + path);
        return;
    }
    LoadShow(path);
}

bool SlidesPanel::OpenFile(const QString& path) {
    // False tells the caller that the path is not a slide show; true means the path was taken,
    // even when settling was cancelled and nothing was loaded.
    if (cdg::GetExtension(path.toStdString()) != "shw") {
        return false;
    }
    if (SettleDocument()) {
        LoadShow(path);
    }
    return true;
}

void SlidesPanel::LoadShow(const QString& path) {
    shell_.Settings().showFile = path;
    // A file refused at its first line leaves the show as it was; one that ends early
    // leaves the slides read so far, which are not that file's show.
    bool replaced = false;
    const auto refused = [&](const std::vector<std::string>& messages) {
        if (replaced) {
            // The slides read so far stay in the list, but the document is reset to a new show, so
            // they are never taken for the file's contents.
            document_.Started();
        }
        ShowSlide(list_.Current(), StoredPicture);
        for (const std::string& message : messages) {
            Warn(QString::fromStdString(message));
        }
    };
    try {
        // For each slide number n it is given, the callback refreshes that row and scrolls to the
        // bottom, so the list follows the loading.
        LoadShowFile(Owner(), list_, path.toStdString(), [this, &replaced](int n) {
            replaced = true;
            RefreshView(n);
            c_.vs->scrollToBottom();
        });
    } catch (const cdg::Refused& refusal) {
        refused(refusal.Messages());
        return;
    } catch (const cdg::FileError& error) {
        refused({cdg::MessageWithPath(error)});
        return;
    }
    // Opened runs only after the whole file has been read without a refusal or a file error.
    document_.Opened(path);
    ShowSlide(list_.Current(), StoredPicture);
}

void SlidesPanel::BuildShowAs() {
    const QString start = shell_.Settings().cdgFile;
    // Dialog filter positions start at 1; for example, a last output of "show.bin" opens on BIN
    // (2), and any other extension opens on CD+G (1).
    const int filterIndex = cdg::GetExtension(start.toStdString()) == "bin" ? 2 : 1;
    const QString path = shell_.ShowFileDialog(
        QStringLiteral("SAVE"), OutputFilter, QStringLiteral("Save CD+G File"), start, filterIndex);
    if (!path.isEmpty()) {
        // An empty WAV path builds a show with images only.
        BuildShow(path, QString());
    }
}

void SlidesPanel::AudioShow() {
    AuthorSettings& settings = shell_.Settings();
    // Any sound the player plays; one that is not a WAV of CD audio is converted to one.
    const QString wav =
        shell_.ShowFileDialog(QStringLiteral("OPEN"), AudioShowFilter(),
                              QStringLiteral("Select a WAV File"), settings.wavFile);
    if (wav.isEmpty()) {
        return;
    }
    // The chosen sound is remembered even if the check below rejects it.
    settings.wavFile = wav;
    try {
        // The sound is checked before the output dialog, so an unusable file stops the command
        // before the user picks a destination.
        tracks::CheckTrackAudio(wav.toStdString());
    } catch (const cdg::FileError& error) {
        Warn(QString::fromLocal8Bit(cdg::MessageWithPath(error)));
        return;
    }
    const QString path =
        shell_.ShowFileDialog(QStringLiteral("SAVE"), QStringLiteral("BIN (*.bin)|*.bin"),
                              QStringLiteral("Save Merged WAV as a .bin File"), settings.cdgFile);
    if (!path.isEmpty()) {
        BuildShow(path, wav);
    }
}

void SlidesPanel::BuildShow(const QString& output, const QString& wav) {
    // The output path is recorded before the build, so it is kept even when the build fails.
    shell_.Settings().cdgFile = output;
    const slides::ShowSettings settings = ShowSettings();
    // Filled in inside the work lambda by slides::BuildShow and read once RunLongWork has
    // returned, for the summary.
    std::uint32_t packs = 0;
    try {
        RunLongWork(Owner(), [&](WorkProgress& progress) {
            // The sound is created inside the work with the same progress object, so its
            // preparation shows on the same progress display; it lives until the lambda ends,
            // which keeps WavPath valid for the whole build.
            std::optional<tracks::TrackAudio> sound;
            if (!wav.isEmpty()) {
                sound.emplace(wav.toStdString(), &progress);
            }
            packs = slides::BuildShow(list_, settings, output.toStdString(),
                                      sound ? sound->WavPath() : std::string(), &progress);
        });
    } catch (const cdg::Refused& refused) {
        // A refusal can carry several messages, and each one is shown in its own warning.
        for (const std::string& message : refused.Messages()) {
            Warn(QString::fromStdString(message));
        }
        return;
    } catch (const cdg::FileError& error) {
        Warn(QString::fromLocal8Bit(cdg::MessageWithPath(error)));
        return;
    }
    // The summary comes from the pack count; OK opens the player on the new file, and Cancel only
    // closes the box.
    QMessageBox summary(QMessageBox::Question, QStringLiteral("Glowsmith Classic"),
                        QString::fromStdString(slides::BuildSummary(packs)),
                        QMessageBox::Ok | QMessageBox::Cancel, Owner());
    if (summary.exec() == QMessageBox::Ok) {
        shell_.LaunchPlayer(output);
    }
}

}  // namespace author
