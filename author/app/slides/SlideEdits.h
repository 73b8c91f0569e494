#pragma once
// The Slides tab's history: each edit keeps only the slides it changed, as they were, with
// their pictures (so taking an edit back is immediate, without reading an image again), and
// the selection of that moment. Undo and redo swap those slides with the ones in the list.

#include <QString>
#include <QUndoCommand>
#include <functional>
#include <vector>

#include "author/slides/SlideList.h"

class QUndoStack;

namespace author {

// Edits whose consecutive steps make one undo step (typing a time digit by digit).
enum class SlideEditKind { Single = -1, ViewingTime = 1, FadeDuration = 2 };

class SlideListEdit final : public QUndoCommand {
public:
    // `kept` were slides `first` on before the edit, which are `liveCount` slides now.
    // `shown` shows the list again after an undo or redo.
    SlideListEdit(const QString& text, SlideEditKind kind, slides::SlideList& list, int first,
                  int liveCount, std::vector<slides::Slide> kept, std::vector<bool> keptSelection,
                  int keptCurrent, std::function<void()> shown);

    void undo() override { Swap(); }
    void redo() override;
    int id() const override { return static_cast<int>(kind_); }
    bool mergeWith(const QUndoCommand* other) override;

private:
    void Swap();

    SlideEditKind kind_;
    slides::SlideList& list_;
    int first_;
    int liveCount_;
    std::vector<slides::Slide> kept_;
    std::vector<bool> keptSelection_;
    int keptCurrent_;
    std::function<void()> shown_;
    bool made_ = false;  // the first redo is the edit the user has just made
};

// Made before an edit that changes at most slides `first` to `end` - 1 (adding or removing
// slides there; the slides after them keep theirs); Finish() after it keeps the edit in the
// history when any slide's fields changed.
class SlideEditRecorder {
public:
    SlideEditRecorder(const slides::SlideList& list, int first, int end);

    void Finish(QUndoStack& history, slides::SlideList& list, const QString& text,
                SlideEditKind kind, std::function<void()> shown);

private:
    int first_;
    int countBefore_;
    std::vector<slides::Slide> before_;
    std::vector<bool> selection_;
    int current_;
};

// The slides hold the same fields (their pictures follow from them).
bool SameSlides(const slides::SlideList& list, int first, const std::vector<slides::Slide>& others);

}  // namespace author
