/*
 * Turns the host's list actions into calls on the show, each wrapped in Change, and runs the
 * follow-up step only when Change returns true. Follow-up steps include choosing a new singer,
 * reselecting a moved row and handing a queued path to the loudness pass. Singer actions go
 * through ChosenSinger, which reads 0 in Home mode. Song actions go through the queue view's
 * current row, which the queue model turns into null when it is -1 or past the end.
 */
#include "host/app/HostWindow.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>

// The host's lists at work: the library's results queued for the chosen singer, singers added,
// held, moved and removed, and the chosen queue's songs moved, removed and given their key.

namespace host {

// ---- the library ----------------------------------------------------------------------

void HostWindow::Search(const QString& text) {
    library::SearchOptions options;
    options.limit = SearchResultsShown;
    std::vector<library::SearchHit> hits;
    // Blank text clears the results without asking the library. A thrown error is reported, and
    // hits stays empty.
    try {
        hits = text.trimmed().isEmpty() ? std::vector<library::SearchHit>{}
                                        : library_.Search(text.toStdString(), options);
    } catch (const std::exception& error) {
        Say(QString::fromStdString(error.what()));
    }
    // Runs in every case, so a failed search shows an empty list rather than the previous results.
    resultsModel_->SetHits(std::move(hits));
}

void HostWindow::QueueResult(int row) {
    // Null for a row outside the results, such as -1 when no row is current.
    const library::SearchHit* hit = resultsModel_->Hit(row);
    if (hit == nullptr) {
        return;
    }
    QueueSong(
        show::SongRef{hit->trackId, hit->songId, hit->path, hit->member, hit->artist, hit->title});
}

void HostWindow::QueueSong(const show::SongRef& song) {
    const std::int64_t singer = ChosenSinger();
    // In Home mode ChosenSinger is 0 and the song is passed on with singer 0, as Handle also does
    // there. Only Host mode requires a chosen singer.
    if (show_.State().mode == show::Mode::Host && singer == 0) {
        Say(QStringLiteral("Choose a singer first, or add one (Ctrl+N)."));
        return;
    }
    if (Change([&] { show_.QueueSong(singer, song); })) {
        // The loudness pass gets the path only after the show accepted the song.
        loudness_->Add(song.path);
        Say(QStringLiteral("Queued %1 \u2013 %2")
                .arg(QString::fromStdString(song.artist), QString::fromStdString(song.title)));
    }
}

std::int64_t HostWindow::ChosenSinger() const {
    // chosenSinger_ is kept while in Home mode, so the same singer is chosen again after switching
    // back to Host.
    return show_.State().mode == show::Mode::Home ? 0 : chosenSinger_;
}

void HostWindow::ChooseSinger(std::int64_t singerId) {
    // Choosing the singer who is already chosen does not refresh.
    if (chosenSinger_ != singerId) {
        chosenSinger_ = singerId;
        Refresh();
    }
}

// ---- singers and queues ---------------------------------------------------------------

void HostWindow::AddSinger() {
    if (show_.State().mode == show::Mode::Home) {
        return;
    }
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, QStringLiteral("Add Singer"), QStringLiteral("Singer's name:"),
                              QLineEdit::Normal, QString(), &ok);
    // A cancelled dialog or a blank name adds nothing. A name that is not blank is passed on
    // untrimmed.
    if (!ok || name.trimmed().isEmpty()) {
        return;
    }
    std::int64_t id = 0;
    if (Change([&] { id = show_.AddSinger(name.toStdString()); })) {
        // The new singer becomes the chosen one, and focus moves to the search box so a song can
        // be typed for them at once.
        chosenSinger_ = id;
        Refresh();
        search_->setFocus();
    }
}

void HostWindow::RemoveSinger() {
    const show::Singer* singer = show_.State().FindSinger(ChosenSinger());
    if (singer == nullptr) {
        return;
    }
    const QString name = QString::fromStdString(singer->name);
    // The count reads "1 song" or "N songs", with 0 giving "0 songs".
    if (QMessageBox::question(
            this, QStringLiteral("Remove Singer"),
            QStringLiteral("Remove %1 and their %2 queued?")
                .arg(name, singer->queue.size() == 1
                               ? QStringLiteral("1 song")
                               : QStringLiteral("%1 songs").arg(singer->queue.size()))) !=
        QMessageBox::Yes) {
        return;
    }
    // Copy the id first, because singer points into the show's state, which the removal changes.
    const std::int64_t id = singer->id;
    if (Change([&] { show_.RemoveSinger(id); })) {
        // The removed singer can no longer be chosen.
        chosenSinger_ = 0;
        Refresh();
    }
}

void HostWindow::ToggleHeld() {
    const show::Singer* singer = show_.State().FindSinger(ChosenSinger());
    if (singer != nullptr) {
        const std::int64_t id = singer->id;
        const bool held = !singer->held;
        Change([&] { show_.SetHeld(id, held); });
    }
}

void HostWindow::MoveSinger(int by) {
    const std::vector<std::int64_t> order = show_.Order();
    // Moves do not wrap around. With order [5, 8, 9] and singer 8 chosen, by = -1 moves them to
    // index 0, while by = +2 gives 3, which is out of range, so nothing happens.
    const auto at = std::find(order.begin(), order.end(), ChosenSinger());
    if (at == order.end()) {
        return;
    }
    const auto index = static_cast<std::ptrdiff_t>(at - order.begin()) + by;
    if (index >= 0 && index < static_cast<std::ptrdiff_t>(order.size())) {
        Change([&] { show_.MoveSinger(*at, static_cast<std::size_t>(index)); });
    }
}

void HostWindow::RemoveSong() {
    const show::QueuedSong* entry = queueModel_->Entry(CurrentRow(queue_));
    if (entry != nullptr) {
        const std::int64_t id = entry->id;
        Change([&] { show_.RemoveSong(id); });
    }
}

void HostWindow::MoveSong(int by) {
    const int row = CurrentRow(queue_);
    const show::QueuedSong* entry = queueModel_->Entry(row);
    // Keeps the target inside the queue. With 4 rows and row 3 current, by = +1 would give 4, so
    // nothing happens.
    if (entry == nullptr || row + by < 0 || row + by >= queueModel_->rowCount()) {
        return;
    }
    const std::int64_t id = entry->id;
    if (Change([&] { show_.MoveSong(id, static_cast<std::size_t>(row + by)); })) {
        // The selection follows the moved song to its new row.
        queue_->selectRow(row + by);
    }
}

void HostWindow::ChangeKey(int by) {
    const int row = CurrentRow(queue_);
    const show::QueuedSong* entry = queueModel_->Entry(row);
    if (entry == nullptr) {
        return;
    }
    // At the limit the key stays the same, but it is still set through Change.
    const int key = std::clamp(entry->key + by, audio::MinKey, audio::MaxKey);
    const std::int64_t id = entry->id;
    if (Change([&] { show_.SetSongKey(id, key); })) {
        queue_->selectRow(row);
    }
}

}  // namespace host
