/*
 * Implements the shared list dialog: a delegate draws the rows with tab-separated columns, and the
 * four command buttons and the OK/Apply box call the subclass's hooks. Each command first changes
 * the subclass's data through InsertDefault, Remove or Swap. It then rebuilds the whole list with
 * ShowLines, which selects the new or moved line. While the list is rebuilt, loading_ stops
 * currentRowChanged from reloading the editors for every row; the final selection change reloads
 * them once.
 */
#include "widgets/pages/ListPage.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/controls/ctlBtn.h"

namespace widgets {

namespace {

// Lines are columns parted by tab characters; these columns are narrower than the usual tab.
class ColumnsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the background and selection with the text removed; the text is then drawn
    // here so that its tab stops can be set.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        // Cleared so the style does not also paint the text with the usual tab width.
        item.text.clear();
        QStyle* style = item.widget != nullptr ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        QTextOption columns(Qt::AlignLeft | Qt::AlignVCenter);
        columns.setTabStopDistance(kColumn);
        columns.setWrapMode(QTextOption::NoWrap);
        painter->save();
        // Selected rows use HighlightedText so the text stays readable on the highlight.
        painter->setPen(item.palette.color(QPalette::Normal, (item.state & QStyle::State_Selected)
                                                                 ? QPalette::HighlightedText
                                                                 : QPalette::Text));
        // Inset 3 pixels on each side and kept on one line, since wrapping is off.
        painter->drawText(QRectF(item.rect.adjusted(3, 0, -3, 0)), text, columns);
        painter->restore();
    }

private:
    // Tab stop distance in pixels: each tab advances to the next multiple of 36, so a column wider
    // than 36 pushes the next column to a later stop.
    static constexpr qreal kColumn = 36;
};

}  // namespace

ListPage::ListPage(const QString& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    auto* layout = new QGridLayout(this);
    list_ = new QListWidget(this);
    // Parented to the list, so it is deleted with it.
    list_->setItemDelegate(new ColumnsDelegate(list_));
    // Lines are never wrapped or scrolled sideways, so a long line is cut at the right edge.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(list_, 0, 0);
    auto* buttons = new QVBoxLayout;
    const struct {
        const char* caption;
        void (ListPage::*run)();
    } commands[] = {{"Add", &ListPage::Add},
                    {"Delete", &ListPage::Delete},
                    {"Up", &ListPage::MoveUp},
                    {"Down", &ListPage::MoveDown}};
    for (const auto& command : commands) {
        auto* button = new ctlBtn(this);
        // The caption also serves as the object name, so each button can be found by its caption.
        button->setObjectName(QString::fromLatin1(command.caption));
        button->SetCaption(QString::fromLatin1(command.caption));
        button->setFixedSize(button->sizeHint());
        connect(button, &ctlBtn::Click, this, command.run);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons, 0, 1);
    editors_ = new QGridLayout;
    // The editors' grid spans both columns below the list and the buttons.
    layout->addLayout(editors_, 1, 0, 1, 2);
    auto* box = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    layout->addWidget(box, 2, 0, 1, 2);
    // OK applies before closing; Cancel closes without applying, so unapplied edits remain only in
    // the subclass's own lines.
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        ApplyToControl();
        accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Apply writes to the control and keeps the dialog open.
    connect(box->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            [this] { ApplyToControl(); });
    connect(list_, &QListWidget::currentRowChanged, this, &ListPage::Selected);
}

int ListPage::SelectedLine() const {
    return list_->currentRow();
}

void ListPage::SelectLine(int line) {
    list_->setCurrentRow(line);
}

int ListPage::LineCount() const {
    return list_->count();
}

QString ListPage::LineText(int line) const {
    const QListWidgetItem* item = list_->item(line);
    return item != nullptr ? item->text() : QString();
}

void ListPage::ShowLines(int select) {
    loading_ = true;
    list_->clear();
    for (int line = 0; line < Lines(); ++line) {
        list_->addItem(TextOf(line));
    }
    loading_ = false;
    // Setting the row to -1 first means the next setCurrentRow always emits currentRowChanged,
    // even when the row number is unchanged, so the editors are reloaded from the new data.
    list_->setCurrentRow(-1);
    list_->setCurrentRow(std::min(select, Lines() - 1));
}

void ListPage::RefreshSelected() {
    const int line = SelectedLine();
    // With no selection (-1) there is no item, so nothing is redrawn.
    if (QListWidgetItem* item = list_->item(line)) {
        item->setText(TextOf(line));
    }
}

void ListPage::Selected(int row) {
    if (!loading_) {
        LoadEditors(row);
    }
}

void ListPage::Add() {
    // With nothing selected (-1), the new line goes at the top; otherwise it goes just below the
    // selection.
    const int at = SelectedLine() + 1;
    InsertDefault(at);
    ShowLines(at);
}

void ListPage::Delete() {
    const int line = SelectedLine();
    // The last remaining line is never deleted, and nothing happens without a selection.
    if (Lines() <= 1 || line < 0) {
        return;
    }
    Remove(line);
    ShowLines(std::min(line, Lines() - 1));
}

void ListPage::MoveUp() {
    const int line = SelectedLine();
    // Both the top line and no selection (-1) are ignored.
    if (line <= 0) {
        return;
    }
    Swap(line, line - 1);
    ShowLines(line - 1);
}

void ListPage::MoveDown() {
    const int line = SelectedLine();
    // No selection, or the bottom line, leaves nothing to swap with.
    if (line < 0 || line + 1 >= Lines()) {
        return;
    }
    Swap(line, line + 1);
    ShowLines(line + 1);
}

}  // namespace widgets
