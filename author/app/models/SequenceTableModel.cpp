/*
 * Shows a sequence model, owned elsewhere and held by reference, as a grid. Grid rows count from 0
 * and sequence lines from 1, and every lookup converts through LineOf. Display text comes from the
 * line's own CellText, and the Audio column is shown only as a check state. A not-valid line
 * paints red across all its cells. Whether the Audio box exists at all depends on
 * AudioCanBeTicked, which refuses .cdg files. setData is the only edit path: it either goes
 * through the callback set by SetAudioEdit or writes to the sequence directly. Refresh rebuilds
 * the views after the sequence changed by other means.
 */
#include "author/app/models/SequenceTableModel.h"

#include <QColor>
#include <utility>

#include "cdg/FileKind.h"

namespace author {
namespace {

const QString NoAudioTip =
    QStringLiteral("A CD+G file has no audio: only the audio of a BIN file is used");

}  // namespace

SequenceTableModel::SequenceTableModel(tracks::SequenceModel& sequence, QObject* parent)
    : QAbstractTableModel(parent), sequence_(sequence) {}

int SequenceTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : sequence_.LineCount();
}

int SequenceTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : tracks::SequenceColumnCount;
}

QVariant SequenceTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= sequence_.LineCount()) {
        return {};
    }
    const tracks::SequenceLine& line = sequence_.Line(LineOf(index.row()));
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            if (column == tracks::AudioColumn) {
                // The Audio column gets no text so that only its check box is drawn.
                return {};
            }
            return QString::fromStdString(line.CellText(column));
        case Qt::CheckStateRole:
            if (column == tracks::AudioColumn) {
                // A .cdg line shows unchecked even when its stored audio flag is set, so the box
                // never claims audio such a file lacks.
                return line.audio && AudioCanBeTicked(LineOf(index.row())) ? Qt::Checked
                                                                           : Qt::Unchecked;
            }
            return {};
        case Qt::BackgroundRole:
            if (line.NotValid()) {
                const cdg::ColourValue red = tracks::NotValidLineColour;
                return QColor(cdg::RedOf(red), cdg::GreenOf(red), cdg::BlueOf(red));
            }
            return {};
        case Qt::TextAlignmentRole:
            return column == tracks::FilenameColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                    : QVariant(Qt::AlignCenter);
        case Qt::ToolTipRole:
            if (column == tracks::FilenameColumn) {
                return QString::fromStdString(line.path);
            }
            if (column == tracks::AudioColumn && !AudioCanBeTicked(LineOf(index.row()))) {
                return NoAudioTip;
            }
            return {};
        default:
            return {};
    }
}

QVariant SequenceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= tracks::SequenceColumnCount) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        const std::string_view caption =
            tracks::SequenceColumns[static_cast<std::size_t>(section)].caption;
        return QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
    }
    if (role == Qt::TextAlignmentRole) {
        return section == tracks::FilenameColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                 : QVariant(Qt::AlignCenter);
    }
    return {};
}

Qt::ItemFlags SequenceTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without the checkable flag a view draws no usable box, which is how a .cdg line's Audio cell
    // stays untickable.
    if (index.column() == tracks::AudioColumn && AudioCanBeTicked(LineOf(index.row()))) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

bool SequenceTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only an Audio check on an in-range line whose file can carry audio is accepted; every other
    // edit is refused with false.
    if (!index.isValid() || index.column() != tracks::AudioColumn || role != Qt::CheckStateRole ||
        index.row() >= sequence_.LineCount() || !AudioCanBeTicked(LineOf(index.row()))) {
        return false;
    }
    const bool audio = value.toInt() == Qt::Checked;
    // With an edit callback set, the change goes through it so the owner can record it; without
    // one the sequence is changed directly.
    if (audioEdit_) {
        audioEdit_(LineOf(index.row()), audio);
    } else {
        sequence_.SetLineAudio(LineOf(index.row()), audio);
    }
    // Only the check state of this one cell is announced as changed.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

void SequenceTableModel::SetAudioEdit(std::function<void(int line, bool audio)> edit) {
    audioEdit_ = std::move(edit);
}

bool SequenceTableModel::AudioCanBeTicked(int line) const {
    return line >= 1 && line <= sequence_.LineCount() &&
           cdg::GetExtension(sequence_.Line(line).path) != "cdg";
}

void SequenceTableModel::Refresh() {
    // The sequence has already changed by the time this runs, so an empty reset is enough to make
    // views drop everything and read again.
    beginResetModel();
    endResetModel();
}

}  // namespace author
