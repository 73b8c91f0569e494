/*
 * Holds the Sequence tab's lines, base file and settings, and keeps their derived values in step.
 * SeqRecalc turns gaps and lengths into each line's start and end, and the changes to lines, gaps
 * and lengths call it. A chosen or held file goes through CheckChosenFile, which gives a length
 * and kind or throws cdg::Refused; the Seq* entry points return those messages and leave the
 * refused line or base as it was. The base's kind decides which base parts, and whether the
 * palettes box, can be chosen.
 */
#include "author/tracks/SequenceModel.h"

#include <algorithm>
#include <stdexcept>

#include "author/tracks/FileChecks.h"
#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/PackTime.h"
#include "cdg/Refused.h"

namespace tracks {
namespace {

std::string TimeText(std::int64_t packs) {
    return cdg::PackTimeText(packs, "-");
}

}  // namespace

std::string SequenceLine::CellText(int column) const {
    switch (column) {
        case GapColumn:
            return TimeText(gapPacks);
        case GapPacksColumn:
            return std::to_string(gapPacks);
        case StartTimeColumn:
            return TimeText(startPacks);
        case StartPacksColumn:
            return std::to_string(startPacks);
        case LengthColumn:
            return TimeText(lengthPacks);
        case LengthPacksColumn:
            return std::to_string(lengthPacks);
        case EndTimeColumn:
            return TimeText(endPacks);
        case EndPacksColumn:
            return std::to_string(endPacks);
        case FilenameColumn:
            return path;
        default:
            return {};  // the Audio column is a check box
    }
}

SequenceModel::SequenceModel() {
    SeqClearBase();
}

const SequenceLine& SequenceModel::Line(int row) const {
    if (!ValidRow(row)) {
        throw std::out_of_range("no sequence line " + std::to_string(row));
    }
    // Rows count from 1, so row 1 is lines_[0].
    return lines_[static_cast<std::size_t>(row - 1)];
}

bool SequenceModel::PartEnabled(BaseParts part) const {
    // The BaseParts values 0 to 2 index the three flags directly.
    return partEnabled_[static_cast<std::size_t>(part)];
}

void SequenceModel::SetParts(BaseParts part) {
    if (PartEnabled(part)) {
        parts_ = part;
    }
}

std::string SequenceModel::BaseNameCaption() const {
    return HasBase() ? base_.path : std::string(NoBaseCaption);
}

std::string SequenceModel::BaseLengthCaption() const {
    return HasBase() ? "Length: " + cdg::PackTimeText(base_.packs, "xyz") : std::string();
}

void SequenceModel::SetUsePalettes(bool on) {
    if (usePalettesEnabled_) {
        usePalettes_ = on;
    }
}

void SequenceModel::SetLeadIn(std::int64_t packs) {
    leadIn_ = std::max<std::int64_t>(packs, 0);
}

void SequenceModel::SetLineAudio(int row, bool audio) {
    if (ValidRow(row)) {
        MutableLine(row).audio = audio;
    }
}

void SequenceModel::SeqRecalc() {
    // Each start is the previous end plus the gap. Gaps of 100 and 50 with lengths of 1000 and
    // 2000 give starts of 100 and 1150 and ends of 1100 and 3150.
    std::int64_t running = 0;
    for (SequenceLine& line : lines_) {
        line.startPacks = running + line.gapPacks;
        running += line.gapPacks + line.lengthPacks;
        line.endPacks = running;
    }
}

void SequenceModel::SeqSelectRow(int row) {
    selected_ = ValidRow(row) ? row : 0;
}

void SequenceModel::SeqDeleteFile(int row) {
    if (!ValidRow(row)) {
        return;
    }
    lines_.erase(lines_.begin() + (row - 1));
    SeqRecalc();
    // Selects the row that slid into the deleted row's place, or the new last row; an empty list
    // selects 0.
    SeqSelectRow(std::min(row, LineCount()));
}

void SequenceModel::seqMoveLine(int direction, int row) {
    // Any direction other than 0 moves down. The lines swap whole, gaps included, so the times are
    // recalculated afterwards.
    const int other = direction == 0 ? row - 1 : row + 1;
    if (!ValidRow(row) || !ValidRow(other)) {
        return;
    }
    seqSwapLines(row, other);
    SeqRecalc();
    SeqSelectRow(other);
}

void SequenceModel::seqSwapLines(int first, int second) {
    if (ValidRow(first) && ValidRow(second)) {
        std::swap(MutableLine(first), MutableLine(second));
    }
}

void SequenceModel::NewSequence() {
    lines_.clear();
    selected_ = 0;
    // SeqClearBase leaves parts_ as it was; the lead-in goes back to DefaultLeadIn.
    SeqClearBase();
    leadIn_ = DefaultLeadIn;
}

void SequenceModel::SeqClearBase() {
    base_ = BaseFile{};
    partEnabled_ = {false, false, false};
    usePalettes_ = false;
    usePalettesEnabled_ = false;
}

void SequenceModel::CheckLineFile(int row, const std::string& path, bool fromDialog) {
    // The check comes before any change, so a refused file leaves the line as it was. Only a
    // dialog's choice turns the Audio box on; a recheck keeps the box as it is.
    const CheckedFile checked = CheckChosenFile(FileRole::SequenceLine, path);
    SequenceLine& line = MutableLine(row);
    line.lengthPacks = checked.packs;
    line.path = path;
    if (fromDialog) {
        line.audio = true;
    }
}

void SequenceModel::ApplyLineFile(int row, const std::string& path, bool fromDialog) {
    CheckLineFile(row, path, fromDialog);
    SeqRecalc();
    SeqSelectRow(row);
}

void SequenceModel::ApplyBaseFile(const std::string& path) {
    if (path.empty()) {
        SeqClearBase();
        return;
    }
    const CheckedFile checked = CheckChosenFile(FileRole::BaseFile, path);
    base_ = BaseFile{path, checked.kind, checked.packs};
    if (checked.kind == "cdg") {
        partEnabled_ = {true, false, false};
        parts_ = BaseParts::Graphics;
        usePalettesEnabled_ = true;
    } else if (checked.kind == "wav") {
        partEnabled_ = {false, true, false};
        parts_ = BaseParts::Audio;
        usePalettesEnabled_ = false;
    } else if (checked.kind == "bin") {
        // A .bin allows all three parts and keeps the current choice, which may come from a loaded
        // sequence file.
        partEnabled_ = {true, true, true};
        usePalettesEnabled_ = true;
    } else {
        // Any other kind disables every part and turns the palettes box off.
        partEnabled_ = {false, false, false};
        usePalettes_ = false;
        usePalettesEnabled_ = false;
    }
}

std::vector<std::string> SequenceModel::SeqSelectFile(int rowCode,
                                                      const std::vector<std::string>& chosen) {
    if (chosen.empty()) {
        return {};  // a cancelled dialog
    }
    // Several files skip the one-by-one check: each is appended unchecked with no gap and audio
    // on, then everything is verified and its messages are returned.
    if (rowCode == SeveralFilesRow || (rowCode == AddLinesRow && chosen.size() > 1)) {
        for (const std::string& path : chosen) {
            AppendUncheckedLine(0, true, path);
        }
        return VerifySequenceData();
    }
    try {
        if (rowCode == AddLinesRow) {
            // A single added file is checked first, so a refused file adds no line.
            const CheckedFile checked = CheckChosenFile(FileRole::SequenceLine, chosen.front());
            lines_.push_back(SequenceLine{0, 0, checked.packs, 0, true, chosen.front()});
            SeqRecalc();
            SeqSelectRow(LineCount());
        } else if (rowCode == BaseFileRow) {
            ApplyBaseFile(chosen.front());
        } else if (ValidRow(rowCode)) {
            ApplyLineFile(rowCode, chosen.front(), true);
        }
    } catch (const cdg::Refused& refused) {
        return refused.Messages();
    }
    return {};
}

std::vector<std::string> SequenceModel::SeqCheckFile(int rowCode) {
    try {
        if (rowCode == BaseFileRow) {
            ApplyBaseFile(base_.path);
        } else if (ValidRow(rowCode)) {
            ApplyLineFile(rowCode, Line(rowCode).path, false);
        }
    } catch (const cdg::Refused& refused) {
        return refused.Messages();
    }
    return {};
}

std::vector<std::string> SequenceModel::VerifySequenceData() {
    std::vector<std::string> messages = SeqCheckFile(BaseFileRow);
    // A base that is refused because its file is gone is dropped, with its message kept; a base
    // refused for another reason stays.
    if (HasBase() && !cdg::IsExistingFile(base_.path)) {
        SeqClearBase();
    }
    // Each line is checked as SeqCheckFile would, and the times follow once at the end:
    // recalculating after every line made a long sequence load in quadratic time.
    int checkedRow = 0;
    for (int row = 1; row <= LineCount(); ++row) {
        try {
            CheckLineFile(row, Line(row).path, false);
            checkedRow = row;
        } catch (const cdg::Refused& refused) {
            // A refused line keeps its earlier length, which is 0 for a line just read from a
            // file, so it counts as NotValid.
            messages.insert(messages.end(), refused.Messages().begin(), refused.Messages().end());
        }
    }
    SeqRecalc();
    // The selection ends on the last line that passed; if none passed, it is left as it was.
    if (checkedRow > 0) {
        SeqSelectRow(checkedRow);
    }
    return messages;
}

void SequenceModel::StoreLineGap(int row, std::int64_t gapPacks) {
    if (ValidRow(row)) {
        // A negative gap is stored as 0.
        MutableLine(row).gapPacks = std::max<std::int64_t>(gapPacks, 0);
        SeqRecalc();
    }
}

void SequenceModel::AppendUncheckedLine(std::int64_t gapPacks, bool audio, std::string path) {
    // A line at the end moves nothing above it: its times follow from the last line's end.
    const std::int64_t previousEnd = lines_.empty() ? 0 : lines_.back().endPacks;
    const std::int64_t gap = std::max<std::int64_t>(gapPacks, 0);
    // The length is 0 until a check, so start and end are equal: after a line ending at 1100, a
    // gap of 50 gives 1150 for both.
    lines_.push_back(
        SequenceLine{gap, previousEnd + gap, 0, previousEnd + gap, audio, std::move(path)});
}

void SequenceModel::SetUncheckedBase(std::string path, BaseParts parts, bool usePalettes) {
    SeqClearBase();
    // The kind comes from the extension alone, and the enabled flags stay off until ApplyBaseFile
    // checks the file.
    base_.kind = cdg::GetExtension(path);
    base_.path = std::move(path);
    parts_ = parts;
    usePalettes_ = usePalettes;
}

}  // namespace tracks
