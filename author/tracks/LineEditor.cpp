/*
 * Keeps only the gap as the free value: start and end are worked out from it, the previous line's
 * end and the file's length, and each change is turned back into a gap.
 */
#include "author/tracks/LineEditor.h"

#include <algorithm>

#include "cdg/PackTime.h"

namespace tracks {
namespace {

std::int64_t Bound(std::int64_t packs, std::int64_t minimum) {
    if (packs < minimum) {
        return minimum;
    }
    // When the minimum itself exceeds TimeFieldMaximum, the minimum wins.
    return packs > TimeFieldMaximum ? std::max(TimeFieldMaximum, minimum) : packs;
}

}  // namespace

LineEditor::LineEditor(const SequenceModel& sequence, int row) : row_(row) {
    const SequenceLine& line = sequence.Line(row);
    fileName_ = line.path;
    earliestStart_ = line.startPacks - line.gapPacks;
    length_ = line.lengthPacks;
    gap_ = line.gapPacks;
}

std::string LineEditor::LengthText() const {
    return cdg::PackTimeText(length_, "xyz");
}

void LineEditor::GapChanged(std::int64_t packs) {
    gap_ = Bound(packs, 0);
}

void LineEditor::StartChanged(std::int64_t packs) {
    // Example: with earliestStart 1000, a start of 900 is raised to 1000, giving a gap of 0.
    gap_ = Bound(packs, Start().minimum) - earliestStart_;
}

void LineEditor::EndChanged(std::int64_t packs) {
    // Example: with earliestStart 1000 and length 500, an end of 2000 gives a gap of 500.
    gap_ = Bound(packs, End().minimum) - length_ - earliestStart_;
}

void LineEditor::Store(SequenceModel& sequence) const {
    sequence.StoreLineGap(row_, gap_);
}

}  // namespace tracks
