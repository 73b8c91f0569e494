#pragma once
// The line editor ("Amend File Position"): gap, start and end of one sequence line, kept
// linked. The start can't come before the previous line's end and the end can't come
// before that end plus the file's length.

#include <cstdint>
#include <string>

#include "author/tracks/SequenceModel.h"

namespace tracks {

// The largest time a time field takes (99:59 : 299).
inline constexpr std::int64_t TimeFieldMaximum = 1799999;

struct TimeField {
    std::int64_t value = 0;
    std::int64_t minimum = 0;
};

class LineEditor {
public:
    LineEditor(const SequenceModel& sequence, int row);

    int Row() const { return row_; }
    const std::string& FileName() const { return fileName_; }
    // The file's length, zero shown as 00:00 : 000.
    std::string LengthText() const;

    TimeField Gap() const { return {gap_, 0}; }
    TimeField Start() const { return {earliestStart_ + gap_, earliestStart_}; }
    TimeField End() const { return {earliestStart_ + gap_ + length_, earliestStart_ + length_}; }

    // A new value in one field; the other two follow. A value below the field's minimum
    // (or above the largest time) is taken as that bound, as the field itself would.
    void GapChanged(std::int64_t packs);
    void StartChanged(std::int64_t packs);
    void EndChanged(std::int64_t packs);

    // "Store": the line gets the new gap and every later line moves with it.
    void Store(SequenceModel& sequence) const;

private:
    int row_;
    std::string fileName_;
    std::int64_t earliestStart_;  // the previous line's end
    std::int64_t length_;
    std::int64_t gap_;
};

}  // namespace tracks
