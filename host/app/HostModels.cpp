/*
 * Implements the three table models behind the host's lists, along with helpers that build the
 * list views and read their current row. SetHits, SetRotation and SetQueue each replace a model's
 * rows within a begin/end reset. The row lookups Hit, SingerId and Entry return null or 0 outside
 * the range, and data() goes through the same bounds, so a stale index yields an empty value.
 * RotationModel can update its wait column alone, without a reset. QueueModel's drags carry the
 * entry id, and a drop emits MoveRequested instead of changing the model's rows.
 */
#include "host/app/HostModels.h"

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QMimeData>
#include <map>

namespace host {

namespace {

// A format of its own, so the model accepts only drops that its own drags produced.
constexpr const char* EntryMime = "application/x-glowsmith-queue-entry";

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QString SignedNumber(int value) {
    // 2 gives "+2", 0 gives "0" and -3 gives "-3".
    return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
}

}  // namespace

QString MinutesText(std::int64_t milliseconds) {
    // Zero or a negative length shows as empty.
    if (milliseconds <= 0) {
        return {};
    }
    const std::int64_t seconds = milliseconds / 1000;
    // 187500 ms is 187 s and shows as "3:07". Part seconds are dropped, and minutes are not
    // capped, so 3600000 ms shows as "60:00".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QTableView* MakeTable(QAbstractItemModel* model, QWidget* parent) {
    auto* table = new QTableView(parent);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    // The row height is the font's line height plus 8 pixels.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->horizontalHeader()->setHighlightSections(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    return table;
}

QLabel* Heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

int CurrentRow(const QAbstractItemView* view) {
    const QModelIndex index = view->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// ---- search results -------------------------------------------------------------------

void SearchResultsModel::SetHits(std::vector<library::SearchHit> hits) {
    beginResetModel();
    hits_ = std::move(hits);
    versionText_.clear();
    // Counts the hits seen so far for each songId, so the numbers follow the order of the results.
    // If a song with 3 versions appears twice, its hits read "(1 of 3)" and "(2 of 3)", even when
    // the third version is not among the hits shown.
    std::map<std::int64_t, int> seen;
    for (const library::SearchHit& hit : hits_) {
        // The disc is used when it is known, otherwise the vendor.
        QString text = Text(hit.disc.empty() ? hit.vendor : hit.disc);
        if (hit.versions > 1) {
            const int number = ++seen[hit.songId];
            text += QStringLiteral(" (%1 of %2)").arg(number).arg(hit.versions);
        }
        versionText_.push_back(text);
    }
    // The reset ends only after versionText_ matches hits_ row for row, so data() never reads past
    // it.
    endResetModel();
}

const library::SearchHit* SearchResultsModel::Hit(int row) const {
    return row >= 0 && row < static_cast<int>(hits_.size()) ? &hits_[row] : nullptr;
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(hits_.size());
}

int SearchResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const {
    const library::SearchHit* hit = Hit(index.row());
    if (hit == nullptr) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case ArtistColumn:
                return Text(hit->artist);
            case TitleColumn:
                return Text(hit->title);
            case VersionColumn:
                return versionText_[index.row()];
            case LengthColumn:
                return MinutesText(hit->lengthMs);
        }
    }
    if (role == Qt::ToolTipRole) {
        // The tooltip is the same on every column.
        return Text(hit->Location());
    }
    if (role == Qt::TextAlignmentRole && index.column() == LengthColumn) {
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // Sections follow the Column enum order.
    static const char* const names[] = {"Artist", "Title", "Version", "Length"};
    return QString::fromLatin1(names[section]);
}

// ---- the rotation ---------------------------------------------------------------------

void RotationModel::SetRotation(const show::ShowState& state,
                                const std::vector<std::int64_t>& order, std::int64_t next,
                                std::int64_t nowMs) {
    beginResetModel();
    rows_.clear();
    for (const std::int64_t id : order) {
        // Ids in the order that have no singer in the state are skipped, so rows can be fewer than
        // the order.
        const show::Singer* singer = state.FindSinger(id);
        if (singer == nullptr) {
            continue;
        }
        const bool singing = state.playing && state.playing->singerId == id;
        // Each row keeps its own copy of the singer. The wait is clamped at 0, so a waitingSinceMs
        // later than nowMs shows as 0.
        rows_.push_back(Row{*singer, id == next, singing,
                            std::max<std::int64_t>(0, nowMs - singer->waitingSinceMs)});
    }
    endResetModel();
}

void RotationModel::UpdateWaits(std::int64_t nowMs) {
    for (Row& row : rows_) {
        // Recomputed from the copied singer. Only the wait column is reported changed, so the view
        // keeps its selection and any drag in progress.
        row.waitMs = std::max<std::int64_t>(0, nowMs - row.singer.waitingSinceMs);
    }
    // With no rows, rowCount() - 1 would be -1 and give an invalid index, so nothing is reported.
    if (!rows_.empty()) {
        emit dataChanged(index(0, WaitColumn), index(rowCount() - 1, WaitColumn));
    }
}

std::int64_t RotationModel::SingerId(int row) const {
    // 0 when the row holds no singer.
    return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[row].singer.id : 0;
}

int RotationModel::RowOf(std::int64_t singerId) const {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].singer.id == singerId) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

int RotationModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RotationModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RotationModel::data(const QModelIndex& index, int role) const {
    if (index.row() < 0 || index.row() >= static_cast<int>(rows_.size())) {
        return {};
    }
    const Row& row = rows_[index.row()];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case MarkColumn:
                // Singing takes precedence over Next, and Next over Held.
                return row.singing       ? QStringLiteral("Singing")
                       : row.next        ? QStringLiteral("Next")
                       : row.singer.held ? QStringLiteral("Held")
                                         : QString();
            case NameColumn:
                return Text(row.singer.name);
            case QueuedColumn:
                return static_cast<int>(row.singer.queue.size());
            case SungColumn:
                return static_cast<qlonglong>(row.singer.sung);
            case WaitColumn:
                // Whole minutes only, so 179999 ms shows as "2 min". The column is blank while the
                // singer is singing.
                return row.singing ? QString() : QStringLiteral("%1 min").arg(row.waitMs / 60000);
        }
    }
    if (role == Qt::FontRole && (row.next || row.singing)) {
        QFont font;
        font.setBold(true);
        return font;
    }
    if (role == Qt::ForegroundRole && row.singer.held) {
        return QColor(130, 130, 130);
    }
    return {};
}

QVariant RotationModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    static const char* const names[] = {"", "Singer", "Queued", "Sung", "Waiting"};
    return QString::fromLatin1(names[section]);
}

// ---- one queue ------------------------------------------------------------------------

void QueueModel::SetQueue(std::vector<show::QueuedSong> queue) {
    beginResetModel();
    queue_ = std::move(queue);
    endResetModel();
}

const show::QueuedSong* QueueModel::Entry(int row) const {
    return row >= 0 && row < static_cast<int>(queue_.size()) ? &queue_[row] : nullptr;
}

int QueueModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(queue_.size());
}

int QueueModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant QueueModel::data(const QModelIndex& index, int role) const {
    const show::QueuedSong* entry = Entry(index.row());
    if (entry == nullptr) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case ArtistColumn:
                return Text(entry->song.artist);
            case TitleColumn:
                return Text(entry->song.title);
            case KeyColumn:
                return SignedNumber(entry->key);
            case SpeedColumn:
                // A speed of 0 shows blank, and 5 shows as "+5%".
                return entry->speed == 0 ? QString() : SignedNumber(entry->speed) + "%";
        }
    }
    if (role == Qt::ToolTipRole) {
        return Text(entry->song.Location());
    }
    return {};
}

QVariant QueueModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    static const char* const names[] = {"Artist", "Title", "Key", "Speed"};
    return QString::fromLatin1(names[section]);
}

Qt::ItemFlags QueueModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = QAbstractTableModel::flags(index);
    // Rows can be dragged. Only the space outside the items accepts drops, so an entry lands
    // between rows rather than onto one.
    return index.isValid() ? base | Qt::ItemIsDragEnabled : base | Qt::ItemIsDropEnabled;
}

QStringList QueueModel::mimeTypes() const {
    return {QString::fromLatin1(EntryMime)};
}

QMimeData* QueueModel::mimeData(const QModelIndexList& indexes) const {
    // With whole-row selection the indexes are the columns of one row, so the first index gives
    // the row.
    if (indexes.isEmpty() || Entry(indexes.front().row()) == nullptr) {
        return nullptr;
    }
    auto* data = new QMimeData;  // owned by the drag
    data->setData(QString::fromLatin1(EntryMime),
                  QByteArray::number(static_cast<qlonglong>(Entry(indexes.front().row())->id)));
    return data;
}

bool QueueModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                              const QModelIndex& parent) {
    if (action != Qt::MoveAction || data == nullptr ||
        !data->hasFormat(QString::fromLatin1(EntryMime))) {
        return false;
    }
    bool ok = false;
    // Text that is not a number is rejected.
    const qlonglong id = data->data(QString::fromLatin1(EntryMime)).toLongLong(&ok);
    if (!ok) {
        return false;
    }
    // A drop before a row uses that row. A drop onto an item uses that item's row, and otherwise
    // the target is the end. A drop below the last of 4 rows gives 4.
    const int target = row >= 0 ? row : parent.isValid() ? parent.row() : rowCount();
    emit MoveRequested(id, target);
    // The window moves the entry in the show and gives the queue again: the view must not
    // remove the dragged row itself.
    return false;
}

}  // namespace host
