// "Build Sequence": the output chosen, the build on a worker thread with the progress
// window, then the offer to play what was built.

#include <QFileInfo>

#include "author/app/AuthorShell.h"
#include "author/app/TabMessages.h"
#include "author/app/progress/LongWork.h"
#include "author/app/sequence/SequenceDialogs.h"
#include "author/app/sequence/SequencePanel.h"
#include "author/tracks/PaletteFiles.h"
#include "author/tracks/SequenceBuilder.h"
#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/Pack.h"
#include "cdg/PackTime.h"
#include "cdg/Refused.h"
#include "cdg/TrackGeometry.h"

namespace author {
namespace {

// The packs of a built track, from its size.
std::int64_t BuiltPacks(const QString& output) {
    // A missing file gives a size of 0 and hence 0 packs.
    const std::int64_t bytes = QFileInfo(output).size();
    if (cdg::GetExtension(output.toStdString()) == "bin") {
        // For a BIN file, whole sectors are counted and each is worth PacksPerSector packs; a
        // trailing partial sector is dropped by the integer division.
        return bytes / static_cast<std::int64_t>(cdg::SectorBytes) * cdg::PacksPerSector;
    }
    return bytes / static_cast<std::int64_t>(cdg::PackBytes);
}

QString PlayQuestion(std::int64_t packs) {
    return QStringLiteral("Length : %1 (%2 packs)\n\nDo you wish to play this Sequence?")
        .arg(QString::fromStdString(cdg::PackTimeText(packs, "xyz")))
        .arg(packs);
}

}  // namespace

void SequencePanel::BuildSequence() {
    try {
        tracks::CheckSequenceHasFiles(sequence_);
    } catch (const cdg::Refused& refused) {
        ShowMessages(refused.Messages());
        return;
    }
    AuthorSettings& settings = shell_.Settings();
    // The dialog opens on the second filter when the last output ended in .bin, and otherwise on
    // the first.
    const int filterIndex =
        settings.seqFile.endsWith(QStringLiteral(".bin"), Qt::CaseInsensitive) ? 2 : 1;
    const QString output = shell_.ShowFileDialog(QStringLiteral("SAVE"), BuildOutputFilter,
                                                 BuildOutputTitle, settings.seqFile, filterIndex);
    if (output.isEmpty()) {
        return;
    }
    // The chosen path is remembered before the build, so it stays even if the build then fails.
    settings.seqFile = output;

    // The worker builds from its own copy while the window keeps painting this one.
    const tracks::SequenceModel sequence = sequence_;
    cdg::PaletteList palettes;
    // Palettes are passed only when the option is both enabled and on; otherwise the builder
    // receives an empty list.
    if (sequence.UsePalettesEnabled() && sequence.UsePalettes()) {
        palettes = shell_.TrackPalettes();
    }
    std::vector<int> skipped;
    try {
        // The builder returns the sequence rows it skipped, which are reported after the build
        // instead of stopping it.
        RunLongWork(shell_.Window(), [&](WorkProgress& progress) {
            skipped = tracks::SequenceBuilder(sequence, palettes, output.toStdString(), &progress);
        });
    } catch (const cdg::Refused& refused) {
        ShowMessages(refused.Messages());
        return;
    } catch (const cdg::FileError& error) {
        ShowMessage(shell_.Window(), QString::fromLocal8Bit(cdg::MessageWithPath(error)));
        return;
    }
    if (!skipped.empty()) {
        ShowMessage(shell_.Window(), QString::fromStdString(tracks::SkippedRowsMessage(skipped)));
    }
    // The length offered is read back from the file just written, not taken from the sequence.
    if (AskOkCancel(shell_.Window(), PlayQuestion(BuiltPacks(output)))) {
        shell_.LaunchPlayer(output);
    }
}

}  // namespace author
