#pragma once
// The palette grid of the Tracks tab (PalGrid): colour cells keep their colour when they are
// the current cell (a frame marks it instead), a press on one colour cell released on another
// of the same row asks for the two to be swapped, and leaving the grid makes sure a row is
// current with the start time as the current column.

#include <QModelIndex>
#include <QTableView>

namespace author {

class PaletteTableModel;

class PaletteGrid : public QTableView {
    Q_OBJECT

public:
    PaletteGrid(PaletteTableModel& model, QWidget* parent);

    // The current row, made row 0 when none is current and rows exist; the start time
    // becomes the current column. -1 without rows.
    int EnsureCurrentRow();

signals:
    // A left press on colour cell `from` released on colour cell `to` of the same row.
    void ColourDragged(int row, int from, int to);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    PaletteTableModel& model_;
    QPersistentModelIndex pressed_;
};

}  // namespace author
