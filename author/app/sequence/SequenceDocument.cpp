// The sequence as a document: its history of edits (each keeps the whole sequence before
// and after it: a few lines of text), New and Load that ask before unsaved work is lost,
// Save into the sequence's own file, and the window's keys on this tab.

#include <algorithm>

#include "author/app/AuthorShell.h"
#include "author/app/sequence/SequencePanel.h"
#include "timeedit/TimeEditCalls.h"
#include "widgets/documents/StateEdit.h"

namespace author {
namespace {

// What a sequence file keeps, and the lengths the grid shows: the selected line and the
// lead-in are not part of it.
bool SameSequence(const tracks::SequenceModel& a, const tracks::SequenceModel& b) {
    const auto sameLine = [](const tracks::SequenceLine& x, const tracks::SequenceLine& y) {
        return x.gapPacks == y.gapPacks && x.lengthPacks == y.lengthPacks && x.audio == y.audio &&
               x.path == y.path;
    };
    return std::equal(a.Lines().begin(), a.Lines().end(), b.Lines().begin(), b.Lines().end(),
                      sameLine) &&
           a.Base().path == b.Base().path && a.Base().packs == b.Base().packs &&
           a.Parts() == b.Parts() && a.UsePalettes() == b.UsePalettes() &&
           a.UsePalettesEnabled() == b.UsePalettesEnabled();
}

}  // namespace

void SequencePanel::Edit(const QString& text, const std::function<void()>& edit) {
    widgets::RecordStateEdit(document_.UndoStack(), text, sequence_, edit, SameSequence,
                             [this](const tracks::SequenceModel& state) { Restore(state); });
}

void SequencePanel::Restore(const tracks::SequenceModel& state) {
    const std::int64_t leadIn = sequence_.LeadIn();
    sequence_ = state;
    sequence_.SetLeadIn(leadIn);
    ShowSequence();
}

void SequencePanel::NewSequence() {
    if (!SettleDocument()) {
        return;
    }
    sequence_.NewSequence();
    document_.Started();
    timeedit::SetVal(ctlLeadin_, static_cast<int>(sequence_.LeadIn()));
    ShowSequence();
}

void SequencePanel::DeleteLine() {
    // No question: the line comes back with Undo.
    Edit(QStringLiteral("Delete"), [this] { sequence_.SeqDeleteFile(sequence_.SelectedRow()); });
    ShowSequence();
}

bool SequencePanel::SaveDocument() {
    if (document_.Path().isEmpty()) {
        return SaveSequence();
    }
    shell_.Settings().projFile = document_.Path();
    return SaveSequenceTo(document_.Path());
}

bool SequencePanel::SettleDocument() {
    return Settle(document_, [this] { return SaveDocument(); });
}

void SequencePanel::RunKeyCommand(KeyCommand command) {
    switch (command) {
        case KeyCommand::New:
            NewSequence();
            break;
        case KeyCommand::Open:
            LoadSequence();
            break;
        case KeyCommand::Save:
            SaveDocument();
            break;
        case KeyCommand::Delete:
            DeleteLine();
            break;
    }
}

}  // namespace author
