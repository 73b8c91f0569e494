#pragma once
// The slide list as a one-column table: each row is a slide, its cell the thumbnail on the
// slide's border colour. The list stays the store of record; Refresh() tells the views what
// changed after the list was edited.

#include <QAbstractTableModel>

#include "author/slides/SlideList.h"

namespace author {

class SlideTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The cell's roles: the thumbnail (Qt::DecorationRole, a QImage of 72 x 48) and the border
    // colour behind it (Qt::BackgroundRole).
    explicit SlideTableModel(const slides::SlideList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // After any change of the list: rows added or taken at the end as the count changed,
    // every row's cell drawn again.
    void Refresh();
    // After one slide's pictures or border changed.
    void RefreshRow(int row);

private:
    const slides::SlideList& list_;
    int rows_ = 0;
};

}  // namespace author
