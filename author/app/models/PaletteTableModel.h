#pragma once
// The palette list of the Tracks tab as a grid: one row per palette, sixteen colour cells
// painted in the palette's colours ("X" in the cells of a half the row did not load), the
// start time, and the start pack in a hidden column. The list itself stays the tab's; the
// model shows it and makes the edits the grid offers.

#include <QAbstractTableModel>

#include "cdg/PaletteList.h"

namespace author {

class PaletteTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int ColourColumns = 16;
    static constexpr int StartTimeColumn = 16;
    static constexpr int PackColumn = 17;  // hidden

    PaletteTableModel(cdg::PaletteList& rows, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The list becomes `rows`.
    void Replace(cdg::PaletteList rows);
    // A row changed in place (a palette file loaded into it).
    void RowChanged(int row);
    // Rows and columns count from 0 here. A cell of a half the row does not hold is left
    // alone: false.
    bool SetColour(int row, int column, cdg::ColourValue colour);
    bool SwapColours(int row, int first, int second);
    bool IsColourCell(int row, int column) const;
    // Holds a colour: a colour cell of a half the row loaded.
    bool HoldsColour(int row, int column) const;

private:
    cdg::PaletteList& rows_;
};

}  // namespace author
