/*
 * Shows the request book to the host and lets the host decide on requests. Refresh copies the
 * book's list into RequestsModel, which sorts it and turns each request into cells. The panel
 * keeps the current row on the same request across each rebuild. Approve, Decline, Enter and
 * Delete send a decision for the current row's id back to the book. The automatic checkbox and the
 * limit spin box write straight into the book, and Refresh sets them back from the book with their
 * signals blocked.
 */
#include "host/app/RequestsPanel.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "host/app/HostModels.h"

namespace host {

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QString StateText(const requests::SongRequest& request) {
    switch (request.state) {
        case requests::RequestState::Waiting:
            return QStringLiteral("New: waiting");
        case requests::RequestState::Approved:
            return QStringLiteral("Approved");
        case requests::RequestState::Queued:
            // A known place of 3 reads "Queued (3 before)"; without one, just "Queued".
            return request.place ? QStringLiteral("Queued (%1 before)").arg(*request.place)
                                 : QStringLiteral("Queued");
        case requests::RequestState::Sung:
            return QStringLiteral("Sung");
        case requests::RequestState::Removed:
            return QStringLiteral("Taken out");
        case requests::RequestState::Declined:
            return QStringLiteral("Declined");
    }
    // Reached only for a state value outside the enum; the cell stays empty.
    return {};
}

}  // namespace

void RequestsModel::SetRequests(std::vector<requests::SongRequest> all) {
    // The book gives them newest first: the waiting ones go first, oldest first.
    std::stable_partition(all.begin(), all.end(), [](const requests::SongRequest& r) {
        return r.state == requests::RequestState::Waiting;
    });
    // After the partition, this is the end of the waiting block.
    const auto waiting = std::find_if(all.begin(), all.end(), [](const requests::SongRequest& r) {
        return r.state != requests::RequestState::Waiting;
    });
    // Reverses only the waiting block: W3, W1, A2 becomes W1, W3, A2. The rest keep their incoming
    // order.
    std::reverse(all.begin(), waiting);
    // The whole list is replaced, so the views are reset instead of told row by row.
    beginResetModel();
    rows_ = std::move(all);
    endResetModel();
}

// Gives nullptr for any row outside the list, such as a negative one, so callers can pass the
// current row as it is. The pointer lasts only until the next SetRequests.
const requests::SongRequest* RequestsModel::Request(int row) const {
    return row >= 0 && row < static_cast<int>(rows_.size()) ? &rows_[static_cast<std::size_t>(row)]
                                                            : nullptr;
}

int RequestsModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the root has rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RequestsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RequestsModel::data(const QModelIndex& index, int role) const {
    const requests::SongRequest* request = Request(index.row());
    if (request == nullptr) {
        return {};
    }
    const bool waiting = request->state == requests::RequestState::Waiting;
    if (role == Qt::FontRole && waiting) {
        QFont font;
        font.setBold(true);
        return font;
    }
    // Settled requests (approved, sung, taken out, declined) are greyed. Waiting and queued ones
    // keep the normal colour.
    if (role == Qt::ForegroundRole && !waiting &&
        request->state != requests::RequestState::Queued) {
        return QColor(130, 130, 130);
    }
    // The tooltip gives the same text as the cell, so a cell cut short can still be read in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    switch (index.column()) {
        case SingerColumn:
            return Text(request->singer);
        case SongColumn:
            return Text(request->song.artist) + QStringLiteral(" – ") + Text(request->song.title);
        case VersionColumn:
            return Text(request->song.version);
        case KeyColumn:
            // A key of 2 shows "+2", and -1 shows "-1". With no key, the request keeps the song's
            // key as before.
            return request->key ? (*request->key > 0 ? QStringLiteral("+%1").arg(*request->key)
                                                     : QString::number(*request->key))
                                : QStringLiteral("as before");
        case StateColumn:
            return StateText(*request);
        default:
            return {};
    }
}

QVariant RequestsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
        case SingerColumn:
            return QStringLiteral("Singer");
        case SongColumn:
            return QStringLiteral("Song");
        case VersionColumn:
            return QStringLiteral("Version");
        case KeyColumn:
            return QStringLiteral("Key");
        case StateColumn:
            return QStringLiteral("State");
        default:
            return {};
    }
}

RequestsPanel::RequestsPanel(requests::RequestBook& book, QWidget* parent)
    : QWidget(parent), book_(book) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    // Its text comes from Refresh, which counts the waiting requests.
    heading_ = Heading({}, this);
    server_ = new QLabel(this);
    // The address is shown as plain text and can be selected, so it can be copied.
    server_->setTextFormat(Qt::PlainText);
    server_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(heading_);
    top->addStretch(1);
    top->addWidget(server_);
    layout->addLayout(top);

    model_ = new RequestsModel(this);
    table_ = MakeTable(model_, this);
    table_->horizontalHeader()->setSectionResizeMode(RequestsModel::SongColumn,
                                                     QHeaderView::Stretch);
    for (const int column : {RequestsModel::SingerColumn, RequestsModel::VersionColumn,
                             RequestsModel::KeyColumn, RequestsModel::StateColumn}) {
        table_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    table_->setToolTip(
        QStringLiteral("Enter: approve (the song joins the singer's queue); "
                       "Delete: decline"));
    layout->addWidget(table_, 1);

    auto* buttons = new QHBoxLayout;
    auto* approve = new QPushButton(QStringLiteral("A&pprove"), this);
    auto* decline = new QPushButton(QStringLiteral("&Decline"), this);
    automatic_ = new QCheckBox(QStringLiteral("Approve a&utomatically"), this);
    limit_ = new QSpinBox(this);
    limit_->setRange(1, 100);
    limit_->setPrefix(QStringLiteral("At most "));
    limit_->setSuffix(QStringLiteral(" open per singer"));
    limit_->setToolTip(QStringLiteral("Requests a singer may have waiting or queued at once"));
    buttons->addWidget(approve);
    buttons->addWidget(decline);
    buttons->addStretch(1);
    buttons->addWidget(automatic_);
    buttons->addWidget(limit_);
    layout->addLayout(buttons);

    connect(approve, &QPushButton::clicked, this, &RequestsPanel::ApproveCurrent);
    connect(decline, &QPushButton::clicked, this, &RequestsPanel::DeclineCurrent);
    // Activating a row (Enter) approves it, like the Approve button.
    connect(table_, &QTableView::activated, this, [this] { ApproveCurrent(); });
    auto* remove =
        new QShortcut(QKeySequence(Qt::Key_Delete), table_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, &RequestsPanel::DeclineCurrent);
    connect(automatic_, &QCheckBox::toggled, this, [this](bool on) { book_.SetAutoApprove(on); });
    connect(limit_, &QSpinBox::valueChanged, this,
            [this](int limit) { book_.SetPerSingerLimit(limit); });
    // The panel starts out saying that requests are off, until the window reports a server.
    ShowServer({}, {});
    Refresh();
}

void RequestsPanel::ShowServer(const QString& address, const QString& pin) {
    server_->setText(address.isEmpty()
                         ? QStringLiteral("Requests from phones are off")
                         : QStringLiteral("Phones: %1    Host PIN: %2").arg(address, pin));
}

void RequestsPanel::Refresh() {
    // Only the id is copied, because SetRequests replaces the rows this pointer points into.
    const requests::SongRequest* current = model_->Request(CurrentRow(table_));
    const std::string currentId = current != nullptr ? current->id : std::string();
    model_->SetRequests(book_.All());
    int row = 0;
    for (int i = 0; i < model_->rowCount(); ++i) {
        // When the request is no longer there, the first row becomes current.
        if (model_->Request(i)->id == currentId) {
            row = i;
        }
    }
    // An empty table has no index to make current.
    if (model_->rowCount() > 0) {
        table_->setCurrentIndex(model_->index(row, 0));
    }
    const std::size_t waiting = book_.WaitingCount();
    heading_->setText(waiting == 0 ? QStringLiteral("Requests")
                                   : QStringLiteral("Requests: %1 new").arg(waiting));
    // Amber while requests are waiting, the default colour otherwise.
    heading_->setStyleSheet(waiting == 0 ? QString() : QStringLiteral("color: #b07800;"));
    // Blocked, so that showing the book's setting does not write it back into the book.
    const QSignalBlocker blockAutomatic(automatic_);
    automatic_->setChecked(book_.AutoApprove());
    const QSignalBlocker blockLimit(limit_);
    limit_->setValue(book_.PerSingerLimit());
}

void RequestsPanel::ApproveCurrent() {
    if (const requests::SongRequest* request = model_->Request(CurrentRow(table_))) {
        // Only the book is told here. The list changes when Refresh is next called.
        book_.Decide(request->id, true);
    }
}

void RequestsPanel::DeclineCurrent() {
    if (const requests::SongRequest* request = model_->Request(CurrentRow(table_))) {
        book_.Decide(request->id, false);
    }
}

}  // namespace host
