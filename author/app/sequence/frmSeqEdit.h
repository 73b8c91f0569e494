#pragma once
// The line editor ("Amend File Position"): the gap, start and end of one sequence line in
// three linked time controls. "Store" keeps the new gap, and every later line moves with
// it; "Cancel" changes nothing.

#include <QDialog>

#include "author/tracks/LineEditor.h"

class QLabel;

namespace widgets {
class ctlBtn;
}

namespace author {

class AuthorShell;

class frmSeqEdit : public QDialog {
    Q_OBJECT

public:
    frmSeqEdit(AuthorShell& shell, tracks::SequenceModel& sequence, int line);

    // The three time controls (TimeEditGS.TimeEdit) and the two buttons, for tests.
    QWidget* GapEdit() const { return gapEdit_; }
    QWidget* StartEdit() const { return startEdit_; }
    QWidget* EndEdit() const { return endEdit_; }
    widgets::ctlBtn* StoreButton() const { return cmdStore_; }
    widgets::ctlBtn* CancelButton() const { return cmdCancel_; }

private slots:
    void GapChanged(int packs, int seconds);
    void StartChanged(int packs, int seconds);
    void EndChanged(int packs, int seconds);

private:
    void ShowGap();
    void ShowStart();
    void ShowEnd();
    void Store();

    tracks::SequenceModel& sequence_;
    tracks::LineEditor editor_;
    QWidget* gapEdit_ = nullptr;
    QWidget* startEdit_ = nullptr;
    QWidget* endEdit_ = nullptr;
    widgets::ctlBtn* cmdStore_ = nullptr;
    widgets::ctlBtn* cmdCancel_ = nullptr;
};

}  // namespace author
