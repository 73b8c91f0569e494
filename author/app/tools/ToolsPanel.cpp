/*
 * Builds the Tools tab and runs its commands. Three path boxes, each with a pick button, feed
 * boxes_, and Create and Extract read their CD+G, WAV and BIN paths from it. A folder and a size
 * threshold drive the renaming between .cdg and .bin. Each command checks first, asks before
 * replacing files, runs the long work under a progress window and ends with one message box; a
 * cdg::Refused becomes its messages and a cdg::FileError a message with its path. The rename
 * folder is read from the settings at construction and written back whenever a new one is chosen.
 */
#include "author/app/tools/ToolsPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <optional>

#include "author/app/AuthorShell.h"
#include "author/app/FileDialogs.h"
#include "author/app/TabControls.h"
#include "author/app/TabMessages.h"
#include "author/app/progress/LongWork.h"
#include "author/tracks/TrackAudio.h"
#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/PackTime.h"
#include "cdg/TrackGeometry.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlCheck.h"
#include "widgets/controls/ctlFrame.h"
#include "widgets/controls/ctlRadio.h"
#include "widgets/dialogs/Questions.h"

namespace author {
namespace {

// One row per path box: button caption, button tip, file dialog title and the '|'-separated
// filter.
struct BoxInfo {
    const char* caption;
    const char* tip;
    const char* title;
    const char* filter;
};
// Indexed both by a tracks::TrackBox value and by k from 0 to 2 in LayOutCreateExtract, so the
// rows must keep the CD+G, WAV, BIN order of CdgCommand, WavCommand and BinCommand.
constexpr BoxInfo Boxes[] = {
    {"CD+G", "Select a CD+G File", "Select a CD+G file", "CD+G (*.cdg)|*.cdg"},
    {"WAV", "Select a WAV File", "Select a WAV file", "WAV (*.wav)|*.wav"},
    {"BIN", "Select a BIN File", "Select a BIN file", "BIN (*.bin)|*.bin"},
};

// Shown without an icon; every other refusal of this tab has the warning icon.
constexpr std::string_view PlainMessage =
    "Please select a valid CD+G File to add to your BIN file.";

// More files left alone than this go into the message's details.
constexpr qsizetype LeftAloneShown = 12;

// The box's filter; the WAV box also offers every sound the player plays, for Create.
QString BoxFilter(tracks::TrackBox box) {
    // Only the WAV row's filter is extended; the CD+G and BIN boxes get their row as it stands,
    // e.g. CD+G (*.cdg)|*.cdg.
    const QString filter = QString::fromLatin1(Boxes[static_cast<int>(box)].filter);
    return box == tracks::TrackBox::Wav ? filter + QLatin1Char('|') + AudioFilesFilter() : filter;
}

// The folder renaming starts in: the one last chosen while it is there, else the home
// folder (never the program's own).
QString StartFolder(const QString& remembered) {
    // A remembered folder that has since been removed or renamed falls back to home, not to a path
    // that no longer opens.
    return !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : QDir::homePath();
}

// "/x/song.bin  (4.0 MB, 03:12 : 000)": a file just written, with its size and length.
QString WrittenLine(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    // The length is worked out from the file size by its extension; any other extension leaves it
    // at zero packs.
    const std::string kind = cdg::GetExtension(path);
    const qint64 size = info.size();
    std::int64_t packs = 0;
    if (kind == "cdg") {
        packs = size / cdg::PackBytes;
    } else if (kind == "bin") {
        // A BIN is counted in whole sectors, so a trailing partial sector adds nothing.
        packs = size / cdg::SectorBytes * cdg::PacksPerSector;
    } else if (kind == "wav") {
        // The max keeps a WAV shorter than its header at zero packs instead of a negative length.
        packs = (std::max<qint64>(size, cdg::WavHeaderBytes) - cdg::WavHeaderBytes) /
                cdg::PackAudioBytes;
    }
    return info.filePath() + QStringLiteral("  (") + widgets::SizeText(size) +
           QStringLiteral(", ") + QString::fromStdString(cdg::PackTimeText(packs, "xyz")) +
           QLatin1Char(')');
}

}  // namespace

ToolsPanel::ToolsPanel(AuthorShell& shell, QWidget* parent)
    : TabPanel(shell, parent), folder_(StartFolder(shell.Settings().renamePath)) {
    LayOutCreateExtract();
    LayOutCompatibility();
    ShowPaths();
    // Ticking the box makes the paths share one name and redraws them; unticking only clears the
    // flag and leaves the paths as they are.
    connect(QuickIdentical_, &widgets::ctlCheck::Click, this, [this] {
        boxes_.identicalNames = QuickIdentical_->Value();
        if (boxes_.identicalNames) {
            boxes_.ShareLastName();
            ShowPaths();
        }
    });
}

void ToolsPanel::LayOutCreateExtract() {
    widgets::ctlFrame* frame =
        MakeFrame(this, QStringLiteral("Create / Extract"), QRect(8, 8, 628, 236));
    // Rows sit 30 pixels apart: k = 0, 1, 2 give tops of 24, 54 and 84.
    for (int k = 0; k < 3; ++k) {
        const int top = 24 + 30 * k;
        QCmd_[k] = MakeButton(frame, QString::fromLatin1(Boxes[k].caption),
                              QString::fromLatin1(Boxes[k].tip), QRect(12, top, 60, 24));
        auto* box = new QLineEdit(frame);
        box->setReadOnly(true);
        box->setGeometry(80, top + 1, 536, 22);
        QTxt_[static_cast<std::size_t>(k)] = box;
        // k is captured by value, so each button opens the dialog for its own box.
        connect(QCmd_[k], &widgets::ctlBtn::Click, this,
                [this, k] { ChoosePath(static_cast<tracks::TrackBox>(k)); });
    }
    QuickIdentical_ = new widgets::ctlCheck(frame);
    QuickIdentical_->SetCaption(QStringLiteral("Identical Filenames"));
    QuickIdentical_->setToolTip(QStringLiteral("CD+G, WAV and BIN files all share the same name"));
    QuickIdentical_->setGeometry(80, 116, 200, 17);

    widgets::ctlFrame* create =
        MakeFrame(frame, QStringLiteral("Create BIN File"), QRect(12, 140, 298, 84));
    // CreateBin casts the selected index straight to tracks::CombineMode, so the options must
    // follow that enum's order.
    FileCombine_ = MakeRadioGroup(
        create,
        {{"CDG + WAV >> BIN", "Create a BIN file by combining 2 files: CD+G and WAV"},
         {"CDG >> BIN", "Create a BIN file from a CD+G file (graphics only, no audio)"},
         {"WAV >> BIN", "Create a BIN file from a WAV file (audio only, no graphics)"}},
        QPoint(12, 22));
    QCmd_[CreateCommand] = MakeButton(create, QStringLiteral("Create"),
                                      QStringLiteral("Create BIN File"), QRect(200, 30, 84, 30));

    widgets::ctlFrame* extract =
        MakeFrame(frame, QStringLiteral("Extract Files"), QRect(318, 140, 298, 84));
    // ExtractBin casts the selected index straight to tracks::SplitMode, so the options must
    // follow that enum's order.
    FileSplit_ = MakeRadioGroup(extract,
                                {{"BIN >> CDG + WAV", "Extract CD+G and WAV data from a BIN file"},
                                 {"BIN >> CDG", "Extract CD+G data from a BIN file"},
                                 {"BIN >> WAV", "Extract WAV data from a BIN file"}},
                                QPoint(12, 22));
    QCmd_[ExtractCommand] = MakeButton(extract, QStringLiteral("Extract"),
                                       QStringLiteral("Extract File(s)"), QRect(200, 30, 84, 30));
    connect(QCmd_[CreateCommand], &widgets::ctlBtn::Click, this, [this] { CreateBin(); });
    connect(QCmd_[ExtractCommand], &widgets::ctlBtn::Click, this, [this] { ExtractBin(); });
}

void ToolsPanel::LayOutCompatibility() {
    widgets::ctlFrame* frame =
        MakeFrame(this, QStringLiteral("CD+G File Compatibility"), QRect(8, 252, 628, 166));
    QPath_ = MakePathLabel(frame, QRect(12, 24, 484, 24));
    QCmd_[FolderCommand] = MakeButton(
        frame, QStringLiteral("Select a Folder"),
        QStringLiteral("Select a folder where files will be transferred between Glowsmith and MTU"),
        QRect(504, 23, 112, 26));

    const QString thresholdTip =
        QStringLiteral("Files over this size are assumed to contain audio data");
    MakeLabel(frame, QStringLiteral("Threshold:"), QRect(12, 64, 70, 22))->setToolTip(thresholdTip);
    QThreshold_ = new QComboBox(frame);
    QThreshold_->setEditable(true);
    // NoInsert keeps typed values out of the 1 to 20 list; the text itself is checked on focus out
    // through the event filter installed below.
    QThreshold_->setInsertPolicy(QComboBox::NoInsert);
    for (int mb = 1; mb <= 20; ++mb) {
        QThreshold_->addItem(QString::number(mb));
    }
    QThreshold_->setEditText(QStringLiteral("4"));
    QThreshold_->setGeometry(84, 64, 60, 22);
    QThreshold_->setToolTip(thresholdTip);
    QThreshold_->installEventFilter(this);
    MakeLabel(frame, QStringLiteral("Mb"), QRect(150, 64, 30, 22))->setToolTip(thresholdTip);

    QCmd_[ToBinCommand] = MakeButton(
        frame, QString::fromLatin1(tracks::RenameTitle(tracks::RenameDirection::ToBin).data()),
        QStringLiteral("All .cdg files over the Threshold size are renamed to .bin files"),
        QRect(12, 104, 190, 40));
    QCmd_[ToCdgCommand] = MakeButton(
        frame, QString::fromLatin1(tracks::RenameTitle(tracks::RenameDirection::ToCdg).data()),
        QStringLiteral("All .bin files are renamed to .cdg files"), QRect(210, 104, 190, 40));

    connect(QCmd_[FolderCommand], &widgets::ctlBtn::Click, this, [this] { ChooseFolder(); });
    connect(QCmd_[ToBinCommand], &widgets::ctlBtn::Click, this,
            [this] { Rename(tracks::RenameDirection::ToBin); });
    connect(QCmd_[ToCdgCommand], &widgets::ctlBtn::Click, this,
            [this] { Rename(tracks::RenameDirection::ToCdg); });
}

bool ToolsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QThreshold_ && event->type() == QEvent::FocusOut) {
        // Not while its own list is open, nor when another window takes over.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            CheckThreshold();
        }
    }
    // The event is always passed on, so the combo box still handles its own focus change.
    return TabPanel::eventFilter(watched, event);
}

void ToolsPanel::ShowPaths() {
    for (std::size_t k = 0; k < QTxt_.size(); ++k) {
        QTxt_[k]->setText(QString::fromStdString(boxes_.paths[k]));
        // Set after the text so the beginning of a long path is what shows.
        QTxt_[k]->setCursorPosition(0);
    }
    SetPathText(QPath_, folder_);
}

void ToolsPanel::ShowRefusal(const std::vector<std::string>& messages) {
    for (const std::string& message : messages) {
        // A message is matched against PlainMessage by its exact text to pick the icon.
        ShowMessage(shell_.Window(), QString::fromStdString(message),
                    message == PlainMessage ? QMessageBox::NoIcon : QMessageBox::Warning);
    }
}

void ToolsPanel::ChoosePath(tracks::TrackBox box) {
    const BoxInfo& info = Boxes[static_cast<int>(box)];
    const std::string& current = boxes_.Path(box);
    // The dialog starts at the box's file only while that file still exists; otherwise an empty
    // start is passed.
    const QString start = !current.empty() && cdg::IsExistingFile(current)
                              ? QString::fromStdString(current)
                              : QString();
    const QString chosen = shell_.ShowFileDialog(QStringLiteral("OPENQUICK"), BoxFilter(box),
                                                 QString::fromLatin1(info.title), start);
    // An empty result means the dialog was cancelled; the boxes stay as they were.
    if (chosen.isEmpty()) {
        return;
    }
    // The checkbox state is copied in before Choose, so the choice follows what the box shows now.
    boxes_.identicalNames = QuickIdentical_->Value();
    try {
        boxes_.Choose(box, chosen.toStdString());
    } catch (const cdg::Refused& refused) {
        // On a refusal the path boxes are not redrawn.
        ShowRefusal(refused.Messages());
        return;
    }
    ShowPaths();
}

void ToolsPanel::CreateBin() {
    const auto mode = static_cast<tracks::CombineMode>(FileCombine_->Selected());
    const std::string& cdgPath = boxes_.Path(tracks::TrackBox::Cdg);
    const std::string& wavPath = boxes_.Path(tracks::TrackBox::Wav);
    const std::string& binPath = boxes_.Path(tracks::TrackBox::Bin);
    // Only CdgOnly goes without sound; the other modes read the WAV path.
    const bool withSound = mode != tracks::CombineMode::CdgOnly;
    bool converted = false;
    try {
        // The checks first, so a refusal shows no progress window.
        tracks::CheckCreateBin(mode, cdgPath, wavPath, binPath,
                               [](const std::string& path) { tracks::CheckTrackAudio(path); });
        // Declining to replace the BIN ends the command silently, before any progress window
        // opens.
        if (!widgets::AskToReplace(shell_.Window(), {QString::fromStdString(binPath)},
                                   QString::fromLatin1(MessageTitle))) {
            return;
        }
        // The work lambda captures by reference, so converted is set here for the final message.
        RunLongWork(shell_.Window(), [&](WorkProgress& progress) {
            // A sound other than a WAV of CD audio is converted first.
            std::optional<tracks::TrackAudio> sound;
            if (withSound) {
                // The TrackAudio is built inside the work so it reports to the same progress
                // window, and it lives until CreateBin below has used its WavPath.
                sound.emplace(wavPath, &progress);
                converted = sound->Converted();
            }
            // CreateBin is given the TrackAudio's WavPath rather than wavPath, and an empty path
            // when there is no sound.
            tracks::CreateBin(mode, cdgPath, sound ? sound->WavPath() : std::string(), binPath,
                              &progress);
        });
    } catch (const cdg::Refused& refused) {
        ShowRefusal(refused.Messages());
        return;
    } catch (const cdg::FileError& error) {
        ShowMessage(shell_.Window(), QString::fromLocal8Bit(cdg::MessageWithPath(error)));
        return;
    }
    QString text = QStringLiteral("BIN file created:\n") + WrittenLine(binPath);
    // The note is added only when the TrackAudio reported a conversion.
    if (converted) {
        text += QStringLiteral("\n\nIts audio was converted from ") +
                QFileInfo(QString::fromStdString(wavPath)).fileName() +
                QStringLiteral(" to 44100 Hz 16-bit stereo.");
    }
    ShowMessage(shell_.Window(), text, QMessageBox::Information);
}

void ToolsPanel::ExtractBin() {
    const auto mode = static_cast<tracks::SplitMode>(FileSplit_->Selected());
    const std::string& binPath = boxes_.Path(tracks::TrackBox::Bin);
    const std::string& cdgPath = boxes_.Path(tracks::TrackBox::Cdg);
    const std::string& wavPath = boxes_.Path(tracks::TrackBox::Wav);
    // The files this mode writes, used for the replace question and the final message: modes other
    // than WavOnly write the CD+G path, modes other than CdgOnly the WAV path, so the combined
    // mode lists both.
    std::vector<std::string> outputs;
    if (mode != tracks::SplitMode::WavOnly) {
        outputs.push_back(cdgPath);
    }
    if (mode != tracks::SplitMode::CdgOnly) {
        outputs.push_back(wavPath);
    }
    try {
        tracks::CheckExtractBin(mode, binPath, cdgPath, wavPath);
        QStringList named;
        for (const std::string& output : outputs) {
            named << QString::fromStdString(output);
        }
        // One question covers all outputs; declining writes nothing.
        if (!widgets::AskToReplace(shell_.Window(), named, QString::fromLatin1(MessageTitle))) {
            return;
        }
        RunLongWork(shell_.Window(), [&](WorkProgress& progress) {
            tracks::ExtractBin(mode, binPath, cdgPath, wavPath, &progress);
        });
    } catch (const cdg::Refused& refused) {
        ShowRefusal(refused.Messages());
        return;
    } catch (const cdg::FileError& error) {
        ShowMessage(shell_.Window(), QString::fromLocal8Bit(cdg::MessageWithPath(error)));
        return;
    }
    QStringList lines;
    for (const std::string& output : outputs) {
        lines << WrittenLine(output);
    }
    // The heading is singular for one output, plural for two.
    ShowMessage(shell_.Window(),
                (outputs.size() == 1 ? QStringLiteral("File extracted:\n")
                                     : QStringLiteral("Files extracted:\n")) +
                    lines.join(QLatin1Char('\n')),
                QMessageBox::Information);
}

void ToolsPanel::ChooseFolder() {
    const QString chosen = shell_.BrowseForFolder(QStringLiteral("Select a Folder"), folder_);
    // An empty result means the browse was cancelled; the folder stays as it was.
    if (chosen.isEmpty()) {
        return;
    }
    folder_ = chosen;
    // Saved so that StartFolder opens here the next time the tab is built.
    shell_.Settings().SetRenamePath(chosen);
    ShowPaths();
}

void ToolsPanel::CheckThreshold() {
    const tracks::ThresholdCheck checked =
        tracks::CheckThreshold(QThreshold_->currentText().toStdString());
    if (checked.beep) {
        QApplication::beep();
    }
    // The box is given the checked text whether or not it beeped.
    QThreshold_->setEditText(QString::fromStdString(checked.text));
}

void ToolsPanel::Rename(tracks::RenameDirection direction) {
    const QString title = QString::fromLatin1(tracks::RenameTitle(direction).data());
    // The threshold is parsed from the box text here as well, so a value typed without leaving the
    // box still counts; the box itself is not corrected.
    const double threshold =
        tracks::CheckThreshold(QThreshold_->currentText().toStdString()).megabytes;
    tracks::RenameOutcome outcome;
    try {
        outcome = tracks::RenameTracks(
            direction, folder_.toStdString(), threshold, [&](const std::string& question) {
                return AskOkCancel(shell_.Window(), QString::fromStdString(question), title);
            });
    } catch (const cdg::FileError& error) {
        ShowMessage(shell_.Window(), QString::fromLocal8Bit(cdg::MessageWithPath(error)),
                    QMessageBox::Warning, title);
        return;
    }
    // A cancelled rename shows nothing more.
    if (outcome.cancelled) {
        return;
    }
    // Every file left alone is named with why; a long list goes into the details.
    QString text = QString::fromStdString(outcome.message);
    const QString lines = QString::fromStdString(tracks::LeftAloneLines(outcome.leftAlone));
    const auto leftAlone = static_cast<qsizetype>(outcome.leftAlone.size());
    // Example: 5 files left alone are listed in the message; 13 give only their count, with the
    // list in the details.
    if (leftAlone > 0 && leftAlone <= LeftAloneShown) {
        text += QStringLiteral("\n\nLeft alone:\n") + lines;
    } else if (leftAlone > 0) {
        text += QStringLiteral("\n\n") +
                QString::fromStdString(tracks::FilesText(outcome.leftAlone.size())) +
                QStringLiteral(" left alone: see the details.");
    }
    // Information when at least one file was renamed, Warning when none was.
    QMessageBox box(outcome.renamed > 0 ? QMessageBox::Information : QMessageBox::Warning, title,
                    text, QMessageBox::Ok, shell_.Window());
    if (leftAlone > LeftAloneShown) {
        box.setDetailedText(lines);
    }
    box.exec();
}

}  // namespace author
