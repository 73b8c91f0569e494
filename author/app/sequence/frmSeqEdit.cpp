/*
 * Shows one sequence line's gap, start and end in three time controls and lets the user change
 * them. A LineEditor built from the sequence and line holds the values and works out how the three
 * relate. Each control's change is passed to the editor, and the other two controls are then
 * re-read from it. Store writes the editor's values into the sequence and accepts the dialog.
 * Cancel only rejects the dialog and never calls the editor.
 */
#include "author/app/sequence/frmSeqEdit.h"

#include <QLabel>

#include "author/app/AuthorShell.h"
#include "author/app/TabControls.h"
#include "timeedit/TimeEditCalls.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlFrame.h"

namespace author {
namespace {

constexpr int Width = 430;
constexpr int Height = 178;
constexpr int FieldsLeft = 110;

// Narrows the editor's 64-bit pack counts to the int that the time controls take.
int Packs(std::int64_t packs) {
    return static_cast<int>(packs);
}

}  // namespace

// editor_ reads its values from the sequence here; sequence_ is kept only so that Store can write
// them back.
frmSeqEdit::frmSeqEdit(AuthorShell& shell, tracks::SequenceModel& sequence, int line)
    : QDialog(shell.Window(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      sequence_(sequence),
      editor_(sequence, line) {
    setWindowTitle(QStringLiteral("Amend File Position"));
    setFixedSize(Width, Height);

    widgets::ctlFrame* frame = MakeFrame(this, QString(), QRect(8, 4, Width - 108, Height - 12));
    frame->SetCaption(QStringLiteral(" "));
    MakeLabel(frame, QStringLiteral("File:"), QRect(10, 12, 90, 20));
    SetPathText(MakePathLabel(frame, QRect(FieldsLeft - 8, 12, Width - 228, 20)),
                QString::fromStdString(editor_.FileName()));
    MakeLabel(frame, QStringLiteral("Length:"), QRect(10, 38, 90, 20));
    MakeLabel(frame, QString::fromStdString(editor_.LengthText()),
              QRect(FieldsLeft - 5, 38, 150, 20));

    // Each entry places a caption and a time control at `top` and writes the new control through
    // `edit` into its member, so the connects below reach the created widgets.
    struct Field {
        const char* caption;
        const char* tip;
        QWidget** edit;
        int top;
    };
    const Field fields[] = {
        // 30 apart: each time control names its units under its box.
        {"Gap", "The gap between two files, or at the start of the sequence", &gapEdit_, 70},
        {"Start Time", "When this file starts playing", &startEdit_, 100},
        {"End Time", "When this file ends", &endEdit_, 130},
    };
    for (const Field& field : fields) {
        QLabel* label =
            MakeLabel(frame, QString::fromLatin1(field.caption), QRect(10, field.top, 90, 19));
        label->setToolTip(QString::fromLatin1(field.tip));
        // The shell makes the control, parented to the frame so that it is placed in frame
        // coordinates.
        QWidget* edit = shell.CreateTimeEdit(frame);
        edit->move(FieldsLeft - 8, field.top);
        edit->setToolTip(QString::fromLatin1(field.tip));
        *field.edit = edit;
    }
    // The first values are set before the connects, so setting them cannot reach the change slots.
    ShowGap();
    ShowStart();
    ShowEnd();
    // The change signal carries packs and seconds; the slots use only the packs.
    connect(gapEdit_, timeedit::ChangeSignal(), this, SLOT(GapChanged(int, int)));
    connect(startEdit_, timeedit::ChangeSignal(), this, SLOT(StartChanged(int, int)));
    connect(endEdit_, timeedit::ChangeSignal(), this, SLOT(EndChanged(int, int)));

    cmdStore_ = MakeButton(this, QStringLiteral("Store"),
                           QStringLiteral("Store these settings and adjust all other file times"),
                           QRect(Width - 90, 12, 80, 28));
    cmdCancel_ = MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("Ignore these settings"),
                            QRect(Width - 90, 46, 80, 28));
    connect(cmdStore_, &widgets::ctlBtn::Click, this, &frmSeqEdit::Store);
    connect(cmdCancel_, &widgets::ctlBtn::Click, this, &QDialog::reject);
}

void frmSeqEdit::ShowGap() {
    const tracks::TimeField gap = editor_.Gap();
    // The editor also supplies each field's minimum, so the control is given its lower bound along
    // with its value.
    timeedit::SetVal(gapEdit_, Packs(gap.value), Packs(gap.minimum));
}

void frmSeqEdit::ShowStart() {
    const tracks::TimeField start = editor_.Start();
    timeedit::SetVal(startEdit_, Packs(start.value), Packs(start.minimum));
}

void frmSeqEdit::ShowEnd() {
    const tracks::TimeField end = editor_.End();
    timeedit::SetVal(endEdit_, Packs(end.value), Packs(end.minimum));
}

// The gap control keeps the value just typed; only the two fields that may follow from it are
// refreshed.
void frmSeqEdit::GapChanged(int packs, int) {
    editor_.GapChanged(packs);
    ShowStart();
    ShowEnd();
}

void frmSeqEdit::StartChanged(int packs, int) {
    editor_.StartChanged(packs);
    ShowGap();
    ShowEnd();
}

void frmSeqEdit::EndChanged(int packs, int) {
    editor_.EndChanged(packs);
    ShowGap();
    ShowStart();
}

// The editor writes into the sequence before accept() closes the dialog with an accepted result.
void frmSeqEdit::Store() {
    editor_.Store(sequence_);
    accept();
}

}  // namespace author
