/*
 * Gives each track grid the same look: fixed-height rows with no row header, single-cell selection
 * without editing, a fixed non-clickable header, and the caller's column widths and visibility,
 * which are applied again after every model reset.
 */
#include "author/app/tracks/TrackGrids.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <vector>

#include "widgets/controls/Twips.h"

namespace author {

void SetUpTrackGrid(QTableView& grid, const std::vector<GridColumn>& columns) {
    grid.verticalHeader()->hide();
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Example: a font 13 pixels high gives rows of 17, one 16 pixels high gives rows of 20.
    grid.verticalHeader()->setDefaultSectionSize(std::max(17, grid.fontMetrics().height() + 4));
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setSelectionBehavior(QAbstractItemView::SelectItems);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setWordWrap(false);
    grid.setCornerButtonEnabled(false);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    QHeaderView* header = grid.horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(1);
    QFont font = header->font();
    font.setBold(false);
    header->setFont(font);
    // Copied so the lambda owns the column list after the caller's vector is gone.
    const std::vector<GridColumn> kept = columns;
    const auto applyColumns = [&grid, kept] {
        for (std::size_t column = 0; column < kept.size(); ++column) {
            const int c = static_cast<int>(column);
            grid.horizontalHeader()->resizeSection(c,
                                                   widgets::TwipsToPixels(kept[column].widthTwips));
            grid.setColumnHidden(c, !kept[column].shown);
        }
    };
    // Applied now and again on each modelReset of the model the grid has at this call, so the grid
    // must already have its model; a model set afterwards is not covered, and the grid as context
    // ends the connection when it is destroyed.
    applyColumns();
    // A header may forget its sections when its model is reset.
    QObject::connect(grid.model(), &QAbstractItemModel::modelReset, &grid, applyColumns);
}

}  // namespace author
