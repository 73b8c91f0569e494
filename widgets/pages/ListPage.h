#pragma once
// What the design-time pages of the tab strip and the radio group share: a list with one line
// per item, boxes that edit the selected line, "Add", "Delete", "Up" and "Down", and OK,
// Cancel and Apply, which hand the list to the control.

#include <QDialog>
#include <QGridLayout>
#include <QListWidget>
#include <QPointer>

namespace widgets {

class ListPage : public QDialog {
    Q_OBJECT

public:
    int SelectedLine() const;
    void SelectLine(int line);
    int LineCount() const;
    QString LineText(int line) const;

    // The list commands, as their buttons run them.
    void Add();
    // Only while more than one line is left.
    void Delete();
    void MoveUp();
    void MoveDown();
    // Hands the list to the control.
    void Apply() { ApplyToControl(); }

protected:
    ListPage(const QString& title, QWidget* parent);

    // The editing boxes go here, below the list and beside the buttons.
    QGridLayout* Editors() const { return editors_; }
    // Fills the list from the lines and selects one.
    void ShowLines(int select);
    // The selected line's text again, after an editing box changed it.
    void RefreshSelected();
    // Changes the selected line of `lines` (when there is one) and shows it again.
    template <typename Lines, typename Change>
    void EditSelected(Lines& lines, Change change) {
        const int line = SelectedLine();
        if (line >= 0 && line < static_cast<int>(lines.size())) {
            change(lines[static_cast<std::size_t>(line)]);
            RefreshSelected();
        }
    }

    virtual int Lines() const = 0;
    virtual QString TextOf(int line) const = 0;
    virtual void InsertDefault(int at) = 0;
    virtual void Remove(int line) = 0;
    virtual void Swap(int a, int b) = 0;
    // Shows the line in the editing boxes (-1: none).
    virtual void LoadEditors(int line) = 0;
    virtual void ApplyToControl() = 0;

private:
    void Selected(int row);

    QPointer<QListWidget> list_;
    QPointer<QGridLayout> editors_;
    bool loading_ = false;
};

}  // namespace widgets
