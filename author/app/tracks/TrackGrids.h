#pragma once
// How the Tracks tab's grids look: no row numbers, one current cell, no editing in place,
// headers in the normal weight, columns as wide as given in twips, hidden columns for the
// pack numbers the lists also hold.

#include <vector>

class QTableView;

namespace author {

struct GridColumn {
    int widthTwips;
    bool shown;
};

// Call once the grid has its model.
void SetUpTrackGrid(QTableView& grid, const std::vector<GridColumn>& columns);

}  // namespace author
