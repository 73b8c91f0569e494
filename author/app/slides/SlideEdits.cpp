/*
 * Undo history for edits to a range of slides in a slide list. A SlideEditRecorder copies the
 * range, the selection and the current slide before an edit. After the edit, Finish pushes a
 * SlideListEdit if any field changed. Each undo and redo swaps the stored slides and selection
 * with the live ones. Consecutive edits of the same non-single kind over the same range merge into
 * one step.
 */
#include "author/app/slides/SlideEdits.h"

#include <QUndoStack>
#include <algorithm>
#include <utility>

namespace author {
namespace {

// Compares only the fields' text, not the pictures, which follow from it.
bool SameFields(const slides::Slide& a, const slides::Slide& b) {
    for (int field = 0; field < slides::FieldCount; ++field) {
        if (a.Text(field) != b.Text(field)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool SameSlides(const slides::SlideList& list, int first,
                const std::vector<slides::Slide>& others) {
    const int count = static_cast<int>(others.size());
    // Example: in a list of 5, first 3 with 3 others needs slides 3 to 5, so 6 > 5 and the result
    // is false; an empty `others` with an in-range first is true.
    if (first < 0 || first + count > list.Count()) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!SameFields(list[first + i], others[static_cast<std::size_t>(i)])) {
            return false;
        }
    }
    return true;
}

SlideListEdit::SlideListEdit(const QString& text, SlideEditKind kind, slides::SlideList& list,
                             int first, int liveCount, std::vector<slides::Slide> kept,
                             std::vector<bool> keptSelection, int keptCurrent,
                             std::function<void()> shown)
    : QUndoCommand(text),
      kind_(kind),
      list_(list),
      first_(first),
      liveCount_(liveCount),
      kept_(std::move(kept)),
      keptSelection_(std::move(keptSelection)),
      keptCurrent_(keptCurrent),
      shown_(std::move(shown)) {}

// QUndoStack::push calls redo at once, but the list already holds the edit, so only later redos
// swap.
void SlideListEdit::redo() {
    if (made_) {
        Swap();
    }
    made_ = true;
}

// Swap is its own inverse. Example: 2 kept slides and 3 live ones: the 3 live slides are replaced
// by the 2, kept_ becomes those 3 and liveCount_ becomes 2. Selection and current are exchanged
// the same way.
void SlideListEdit::Swap() {
    std::vector<bool> selection = list_.Selection();
    const int current = list_.Current();
    const int keptCount = static_cast<int>(kept_.size());
    kept_ = list_.SwapSlides(first_, liveCount_, std::move(kept_));
    liveCount_ = keptCount;
    list_.RestoreSelection(std::move(keptSelection_), keptCurrent_);
    keptSelection_ = std::move(selection);
    keptCurrent_ = current;
    shown_();
}

// This command keeps its own kept_, the state before the first edit, while the list already holds
// the newest one, so the merged step spans both.
bool SlideListEdit::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const SlideListEdit*>(other);
    if (next == nullptr || next->kind_ != kind_ || kind_ == SlideEditKind::Single ||
        next->first_ != first_ || next->liveCount_ != liveCount_ ||
        next->kept_.size() != kept_.size() || next->keptSelection_ != keptSelection_) {
        return false;
    }
    // One step from what was before the first edit to what is now; none when they are the
    // same again.
    setObsolete(liveCount_ == static_cast<int>(kept_.size()) && SameSlides(list_, first_, kept_));
    return true;
}

// first is clamped into the list, and end into [first_, Count], so an out-of-range request records
// fewer slides rather than failing.
SlideEditRecorder::SlideEditRecorder(const slides::SlideList& list, int first, int end)
    : first_(std::clamp(first, 0, list.Count())),
      countBefore_(list.Count()),
      selection_(list.Selection()),
      current_(list.Current()) {
    const int last = std::clamp(end, first_, list.Count());
    for (int n = first_; n < last; ++n) {
        before_.push_back(list[n]);
    }
}

void SlideEditRecorder::Finish(QUndoStack& history, slides::SlideList& list, const QString& text,
                               SlideEditKind kind, std::function<void()> shown) {
    // Example: 2 slides recorded and the list grew from 10 to 11, so 3 slides now stand where the
    // 2 were.
    const int liveCount = static_cast<int>(before_.size()) + list.Count() - countBefore_;
    // A negative count, or one running past the end, means slides outside the recorded range were
    // removed.
    if (liveCount < 0 || first_ + liveCount > list.Count()) {
        return;  // not an edit of these slides
    }
    if (liveCount == static_cast<int>(before_.size()) && SameSlides(list, first_, before_)) {
        return;  // nothing changed
    }
    // The stack owns the command, and its first redo is the no-op one.
    history.push(new SlideListEdit(text, kind, list, first_, liveCount, std::move(before_),
                                   std::move(selection_), current_, std::move(shown)));
}

}  // namespace author
