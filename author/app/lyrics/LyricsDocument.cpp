// The lyrics as a document: the history of edits (each keeps the whole project before and
// after it), New and Load that ask before unsaved work is lost, Save as a project or as
// enhanced LRC, the options, and the window's keys on this tab.

#include <QDir>
#include <QFileInfo>

#include "author/app/AuthorShell.h"
#include "author/app/TabMessages.h"
#include "author/app/lyrics/LyricsPanel.h"
#include "author/app/lyrics/frmLyricsOptions.h"
#include "author/lyrics/LyricsFile.h"
#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/Refused.h"
#include "widgets/documents/StateEdit.h"

namespace author {
namespace {

const QString LoadFilter = QStringLiteral(
    "Lyrics (*.gsl;*.lrc;*.ass;*.ssa;*.txt)|*.gsl;*.lrc;*.ass;*.ssa;*.txt|"
    "Glowsmith Lyrics (*.gsl)|*.gsl|LRC (*.lrc)|*.lrc|ASS (*.ass;*.ssa)|*.ass;*.ssa|"
    "UltraStar or Plain Text (*.txt)|*.txt");
const QString SaveFilter =
    QStringLiteral("Glowsmith Lyrics (*.gsl)|*.gsl|Enhanced LRC (*.lrc)|*.lrc");

// Files Save writes back in their own kind: a project, and the timed formats we write.
bool WrittenBack(const std::string& extension) {
    return extension == lyrics::ProjectExtension || extension == "lrc" || extension == "ass" ||
           extension == "ssa";
}

// The sound beside a lyrics file under its name, if there is one.
std::string SoundBeside(const QString& path) {
    const QFileInfo info(path);
    for (const char* extension : {"mp3", "ogg", "flac", "wav", "m4a", "opus"}) {
        const QString sound = info.dir().filePath(info.completeBaseName() + QLatin1Char('.') +
                                                  QString::fromLatin1(extension));
        if (QFileInfo(sound).isFile()) {
            return sound.toStdString();
        }
    }
    return {};
}

// Whether the file at `path` keeps the whole project: a project always does; LRC and ASS
// when every syllable is timed, the options are the usual ones and the sound is the one
// found beside the file.
bool KeptWhole(const lyrics::LyricsProject& project, const QString& path) {
    if (cdg::GetExtension(path.toStdString()) == lyrics::ProjectExtension) {
        return true;
    }
    return lyrics::FullyTimed(project.song) && project.style == lyrics::LyricsStyle{} &&
           project.sound == SoundBeside(path);
}

}  // namespace

void LyricsPanel::Edit(const QString& text, const std::function<void()>& edit) {
    widgets::RecordStateEdit(
        document_.UndoStack(), text, project_, edit,
        [](const lyrics::LyricsProject& a, const lyrics::LyricsProject& b) { return a == b; },
        [this](const lyrics::LyricsProject& state) { Restore(state); });
}

void LyricsPanel::Restore(const lyrics::LyricsProject& state) {
    EndTiming(false);
    project_ = state;
    ShowProject();
}

void LyricsPanel::NewLyrics() {
    TakeText();
    if (!SettleDocument()) {
        return;
    }
    StopTiming();
    StopPlaying();
    project_ = {};
    document_.Started();
    ShowProject();
    ShowStatus(QString());
}

void LyricsPanel::EditOptions() {
    TakeText();
    AskOptions(frmLyricsOptions::Purpose::Options);
}

bool LyricsPanel::AskOptions(frmLyricsOptions::Purpose purpose) {
    frmLyricsOptions options(shell_, project_.song.titleScreen, project_.style, purpose);
    if (options.exec() != QDialog::Accepted) {
        return false;
    }
    Edit(QStringLiteral("Options"), [&] {
        project_.song.titleScreen = options.Title();
        project_.style = options.Style();
    });
    ShowProject();
    return true;
}

bool LyricsPanel::SaveLyrics() {
    TakeText();
    const QString start = document_.Path().isEmpty()
                              ? QString()
                              : QFileInfo(document_.Path())
                                    .dir()
                                    .filePath(QFileInfo(document_.Path()).completeBaseName() +
                                              QStringLiteral(".gsl"));
    const QString chosen = shell_.ShowFileDialog(QStringLiteral("SAVE"), SaveFilter,
                                                 QStringLiteral("Save Lyrics"), start);
    if (chosen.isEmpty()) {
        return false;
    }
    return SaveTo(chosen);
}

bool LyricsPanel::SaveDocument() {
    TakeText();
    if (document_.Path().isEmpty()) {
        return SaveLyrics();
    }
    return SaveTo(document_.Path());
}

bool LyricsPanel::SaveTo(const QString& path) {
    try {
        if (cdg::GetExtension(path.toStdString()) == lyrics::ProjectExtension) {
            lyrics::WriteProjectFile(project_, path.toStdString());
        } else {
            lyrics::WriteLyricsFile(project_.song, path.toStdString());
        }
    } catch (const cdg::Refused& refused) {
        ShowMessages(refused.Messages());
        return false;
    } catch (const cdg::FileError& error) {
        ShowMessage(shell_.Window(), QString::fromLocal8Bit(cdg::MessageWithPath(error)));
        return false;
    }
    // LRC and ASS keep the timed lyrics only: what they leave out stays unsaved work, so
    // that it is not lost without a question.
    if (!KeptWhole(project_, path)) {
        ShowMessage(shell_.Window(),
                    QStringLiteral("The lyrics were saved as ") + QFileInfo(path).fileName() +
                        QStringLiteral(", which keeps only the timed lyrics.\n\nSave them as a "
                                       "lyrics project (.gsl) to keep the options, the sound and "
                                       "the syllables without times."),
                    QMessageBox::Information);
        return false;
    }
    document_.Saved(path);
    return true;
}

void LyricsPanel::LoadLyrics() {
    TakeText();
    if (!SettleDocument()) {
        return;
    }
    const QString chosen = shell_.ShowFileDialog(QStringLiteral("OPEN"), LoadFilter,
                                                 QStringLiteral("Load Lyrics"), document_.Path());
    if (!chosen.isEmpty()) {
        LoadLyricsFile(chosen);
    }
}

bool LyricsPanel::OpenFile(const QString& path) {
    const std::string extension = cdg::GetExtension(path.toStdString());
    // A .txt is ours only when it reads as UltraStar: plain text is typed or loaded here.
    if (extension != lyrics::ProjectExtension && extension != "lrc" && extension != "ass" &&
        extension != "ssa") {
        return false;
    }
    TakeText();
    if (SettleDocument()) {
        LoadLyricsFile(path);
    }
    return true;
}

void LyricsPanel::LoadLyricsFile(const QString& path) {
    StopTiming();
    StopPlaying();
    const std::string extension = cdg::GetExtension(path.toStdString());
    std::vector<std::string> messages;
    try {
        const BusyPointer busy;
        lyrics::LyricsProject project;
        std::vector<lyrics::ReadMessage> read;
        if (extension == lyrics::ProjectExtension) {
            lyrics::ProjectRead file = lyrics::ReadProjectFile(path.toStdString());
            project = std::move(file.project);
            read = std::move(file.messages);
        } else {
            lyrics::ReadResult file = lyrics::ReadLyricsFile(path.toStdString());
            project.song = std::move(file.song);
            project.sound = SoundBeside(path);
            read = std::move(file.messages);
        }
        for (const lyrics::ReadMessage& message : read) {
            messages.push_back(lyrics::MessageText(message));
        }
        project_ = std::move(project);
    } catch (const cdg::Refused& refused) {
        ShowMessages(refused.Messages());
        return;
    } catch (const cdg::FileError& error) {
        ShowMessage(shell_.Window(), QString::fromLocal8Bit(cdg::MessageWithPath(error)));
        return;
    }
    // A file read only in part is not that file's lyrics: saving must ask for a name.
    if (WrittenBack(extension) && messages.empty()) {
        document_.Opened(path);
    } else {
        document_.Started();
    }
    playhead_ = 0;
    ShowProject();
    ShowStatus(QString());
    ShowMessages(messages);
}

bool LyricsPanel::SettleDocument() {
    TakeText();
    return Settle(document_, [this] { return SaveDocument(); });
}

void LyricsPanel::RunKeyCommand(KeyCommand command) {
    switch (command) {
        case KeyCommand::New:
            NewLyrics();
            break;
        case KeyCommand::Open:
            LoadLyrics();
            break;
        case KeyCommand::Save:
            SaveDocument();
            break;
        case KeyCommand::Delete:
            break;
    }
}

}  // namespace author
