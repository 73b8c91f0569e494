/*
 * A dialog for choosing a slide's special effect. It lists the effects found in the effects
 * folder, previews the highlighted block effect from the previous picture to the current one, and
 * keeps the chosen name and Reverse state. Moving the list's current row runs RowChosen, which
 * runs PreviewEffect. OK, Enter, a double-click, Cancel, Esc and the close button all end in
 * ChosenPic. The flags loading_ and closing_ gate the previews: none runs while loading_ is set or
 * once the dialog is closing.
 */
#include "author/app/slides/frmFXSelect.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStringListModel>
#include <QTableView>
#include <QTimer>

#include "author/app/slides/BlockPreview.h"
#include "author/slides/BlockOrder.h"
#include "cdg/BinaryFile.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlCheck.h"

namespace author {
namespace {

// Rows 0 to 5 are the effects that do not draw blocks ("Clear Screen" to "Smooth Scroll
// (Horizontal)"); "Reverse" means something from row 2 on.
constexpr int FirstBlockRow = 6;
// Every row number is a position in the list, so it depends on the order in which ListEffects
// returns the names.
constexpr int FirstReverseRow = 2;

// These are layout sizes in pixels.
constexpr int Margin = 8;
constexpr int ListWidth = 190;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 26;

}  // namespace

frmFXSelect::frmFXSelect(QWidget* owner, const std::filesystem::path& effectsFolder,
                         const QString& effect, bool reverse, const QImage& previous,
                         const QImage& current)
    : QDialog(owner), effectsFolder_(effectsFolder), previous_(previous), current_(current) {
    setWindowTitle(QStringLiteral("Special Effect"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    QStringList names;
    for (const std::string& name : slides::ListEffects(effectsFolder_)) {
        names << QString::fromStdString(name);
    }
    names_ = new QStringListModel(names, this);
    list_ = new QTableView(this);
    list_->setModel(names_);
    list_->horizontalHeader()->hide();
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    // Each row is the font's height plus 4 pixels.
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
    list_->setShowGrid(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setTabKeyNavigation(false);
    // The filter lets Enter in the list accept the dialog (see eventFilter).
    list_->installEventFilter(this);

    preview_ = new BlockPreview(this);
    // The current picture is shown still until a preview starts.
    preview_->SetStill(current_);

    reverse_ = new widgets::ctlCheck(this);
    reverse_->SetCaption(QStringLiteral("Reverse"));
    reverse_->SetValue(reverse);
    ok_ = new widgets::ctlBtn(this);
    ok_->SetCaption(QStringLiteral("OK"));
    cancel_ = new widgets::ctlBtn(this);
    cancel_->SetCaption(QStringLiteral("Cancel"));
    // The buttons never keep the focus: Enter and the arrows always reach the list.
    for (QWidget* button : {static_cast<QWidget*>(ok_), static_cast<QWidget*>(cancel_),
                            static_cast<QWidget*>(reverse_)}) {
        button->setFocusPolicy(Qt::NoFocus);
    }

    // The list runs down to the bottom of the buttons, the buttons sit right-aligned under the
    // preview, and the window is 8 pixels wider than the preview's right edge. For example, a 300
    // x 216 preview gives previewLeft 206, bottomRow 232 and a 514 x 266 window.
    const QSize shown = preview_->sizeHint();
    const int previewLeft = Margin + ListWidth + Margin;
    const int bottomRow = Margin + shown.height() + Margin;
    list_->setGeometry(Margin, Margin, ListWidth, bottomRow + ButtonHeight - Margin);
    preview_->move(previewLeft, Margin);
    reverse_->setGeometry(previewLeft + 2, bottomRow + 5, 90, 17);
    const int right = previewLeft + shown.width();
    cancel_->setGeometry(right - ButtonWidth, bottomRow, ButtonWidth, ButtonHeight);
    ok_->setGeometry(right - 2 * ButtonWidth - Margin, bottomRow, ButtonWidth, ButtonHeight);
    setFixedSize(right + Margin, bottomRow + ButtonHeight + Margin);

    // The slide's effect, else "Clear Screen".
    int row = 0;
    // Names are matched without regard to case. With no match, row 0 stays selected.
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(effect, Qt::CaseInsensitive) == 0) {
            row = i;
            break;
        }
    }
    // The row is selected before the signals are connected, so no preview starts here. Reverse is
    // therefore shown or hidden directly.
    SelectRow(row);
    chosenName_ = names.value(row);
    reverse_->setVisible(row >= FirstReverseRow);

    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { RowChosen(); });
    connect(list_, &QTableView::doubleClicked, this, [this] { ChosenPic(true); });
    connect(reverse_, &widgets::ctlCheck::Click, this, [this] { PreviewEffect(); });
    connect(ok_, &widgets::ctlBtn::Click, this, [this] { ChosenPic(true); });
    connect(cancel_, &widgets::ctlBtn::Click, this, [this] { ChosenPic(false); });
}

QStringList frmFXSelect::Names() const {
    return names_->stringList();
}

int frmFXSelect::SelectedRow() const {
    // Returns -1 when there is no current row. names.value(-1) then yields an empty string.
    return list_->currentIndex().isValid() ? list_->currentIndex().row() : -1;
}

void frmFXSelect::SelectRow(int row) {
    const QModelIndex index = names_->index(row, 0);
    list_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void frmFXSelect::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    list_->setFocus();
    list_->scrollTo(list_->currentIndex(), QAbstractItemView::PositionAtCenter);
    if (loading_) {
        // Loading ends once the window is up; then the chosen row previews.
        QTimer::singleShot(0, this, [this] {
            loading_ = false;
            RowChosen();
        });
    }
}

void frmFXSelect::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) {
        return;
    }
    // Losing activation is only noted. When the dialog becomes active again, the preview restarts
    // from the current row.
    if (!isActiveWindow()) {
        wasInactive_ = true;
    } else if (wasInactive_) {
        wasInactive_ = false;
        RowChosen();
    }
}

bool frmFXSelect::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter accepts the dialog, and returning true keeps the table from handling the key.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ChosenPic(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFXSelect::reject() {
    ChosenPic(false);  // Esc, and the window's close button
}

void frmFXSelect::RowChosen() {
    if (loading_ || closing_) {
        return;
    }
    const int row = SelectedRow();
    chosenName_ = names_->stringList().value(row);
    reverse_->setVisible(row >= FirstReverseRow);
    PreviewEffect();
}

void frmFXSelect::PreviewEffect() {
    StopPreview();
    // The old animation always stops first. Rows below FirstBlockRow, and -1 for no row, have no
    // blocks to preview.
    if (loading_ || closing_ || SelectedRow() < FirstBlockRow) {
        return;
    }
    slides::BlockOrder order{};
    try {
        order = slides::ReadBlockOrder(effectsFolder_, chosenName_.toStdString());
    } catch (const cdg::FileError&) {
        return;  // an effect file that cannot be read has nothing to show
    }
    // The last argument is the inverse of the Reverse box.
    preview_->Start(previous_, current_, order, !reverse_->Value());
}

void frmFXSelect::StopPreview() {
    preview_->Stop();
}

void frmFXSelect::ChosenPic(bool accept) {
    // The first close wins: any later OK, Cancel or reject does nothing.
    if (closing_) {
        return;
    }
    if (accept) {
        // The name is read from the current row at the moment of accepting. chosen_ is set only on
        // accept.
        chosenName_ = names_->stringList().value(SelectedRow());
        chosenReverse_ = reverse_->Value();
        chosen_ = true;
    }
    StopPreview();
    // closing_ is set before accept or reject, so any row change or Reverse click that fires while
    // closing starts no preview.
    closing_ = true;
    if (accept) {
        QDialog::accept();
    } else {
        QDialog::reject();
    }
}

}  // namespace author
