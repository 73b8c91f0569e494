/*
 * Runs the phone request server for the host window and moves approved requests into the show.
 * StartRequests parses the listen address, reuses or makes a stored PIN, and builds a
 * RequestService over the request book and the library path. On success it shows the panel, checks
 * the menu item and redraws up next, and StopRequests undoes those steps. The menu toggle and the
 * address dialog both start the server with remember set, so settings keep the address and the on
 * flag. OnRequestsChanged drains approved requests from the book, queues each one through Change,
 * and marks it queued or declined.
 */
#include "host/app/HostWindow.h"

#include <QAction>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>

// The songs singers ask for from their phones: the server the phones talk to, turned on and
// off by the host, and an approved request's way into its singer's queue (the singer joins
// the rotation when new), at the key asked for or the one remembered.

namespace host {

// Returns an empty string on success and a message for the host otherwise. The address and the on
// flag are written to settings only when remember is set, and only after the server has started.
QString HostWindow::StartRequests(const QString& where, bool remember) {
    std::string error;
    const std::optional<requests::ListenAddress> listen =
        requests::ParseListenAddress(where.trimmed().toStdString(), error);
    // A bad address returns before anything is reset, so a running server keeps running.
    if (!listen) {
        return QStringLiteral("Requests from phones: %1.").arg(QString::fromStdString(error));
    }
    // The PIN is made once and kept in settings, so later starts reuse the same PIN.
    QString pin = settings_.value(QStringLiteral("requests/pin")).toString();
    if (pin.isEmpty()) {
        pin = QString::fromStdString(requests::MakePin());
        settings_.setValue(QStringLiteral("requests/pin"), pin);
    }
    // Any running service is dropped first, so at most one RequestService exists at a time.
    phones_.reset();
    try {
        phones_ = std::make_unique<requests::RequestService>(requestBook_, library_.Path(),
                                                             pin.toStdString());
        // Start returns an empty string on success. The constructor or Start may also throw, and
        // both kinds of failure end up in error.
        error = phones_->Start(*listen);
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    if (!error.empty()) {
        // On failure the half-built service is dropped, and StopRequests clears the panel,
        // unchecks the menu item and redraws up next.
        phones_.reset();
        StopRequests();
        return QStringLiteral("Requests from phones cannot be taken: %1.")
            .arg(QString::fromStdString(error));
    }
    if (remember) {
        settings_.setValue(QStringLiteral("requests/on"), true);
        settings_.setValue(QStringLiteral("requests/address"), where.trimmed());
    }
    requestsPanel_->ShowServer(RequestsAddress(), pin);
    requestsPanel_->show();
    if (requestsAction_ != nullptr) {
        // The blocker keeps setChecked from firing toggled, which would otherwise run the menu
        // handler and call StartRequests again.
        const QSignalBlocker quiet(requestsAction_);
        requestsAction_->setChecked(true);
    }
    ShowUpNext();
    return {};
}

void HostWindow::StopRequests() {
    phones_.reset();
    requestsPanel_->ShowServer({}, {});
    if (requestsAction_ != nullptr) {
        const QSignalBlocker quiet(requestsAction_);
        requestsAction_->setChecked(false);
    }
    ShowUpNext();
}

// Empty while no server is running.
QString HostWindow::RequestsAddress() const {
    return phones_ ? QString::fromStdString(phones_->Address()) : QString();
}

void HostWindow::BuildRequestsMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Requests"));
    requestsAction_ = menu->addAction(QStringLiteral("Take &Requests from Phones"));
    requestsAction_->setCheckable(true);
    // Unchecking stops the server and records it as off. Checking starts it at the saved address,
    // or at DefaultRequestsAddress, and shows any failure in a warning box. By then StartRequests
    // has already unchecked the item through StopRequests.
    connect(requestsAction_, &QAction::toggled, this, [this](bool on) {
        if (!on) {
            StopRequests();
            settings_.setValue(QStringLiteral("requests/on"), false);
            return;
        }
        const QString error = StartRequests(
            settings_.value(QStringLiteral("requests/address"), DefaultRequestsAddress).toString(),
            true);
        if (!error.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), error);
        }
    });
    menu->addAction(QStringLiteral("Requests &Address..."), this,
                    &HostWindow::ChooseRequestsAddress);
    // Only toggles the panel's visibility; the server is not touched.
    menu->addAction(QStringLiteral("Show Requests &List"), this, [this] {
        requestsPanel_->setVisible(!requestsPanel_->isVisible());
    });
}

// Cancelling changes nothing. Accepting restarts the server at the new address even if it was off,
// and saves the address once the server starts.
void HostWindow::ChooseRequestsAddress() {
    bool ok = false;
    const QString where = QInputDialog::getText(
        this, windowTitle(),
        QStringLiteral("Address and port the phones reach (0.0.0.0 is every network):"),
        QLineEdit::Normal,
        settings_.value(QStringLiteral("requests/address"), DefaultRequestsAddress).toString(),
        &ok);
    if (!ok) {
        return;
    }
    const QString error = StartRequests(where, true);
    if (!error.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), error);
    }
}

void HostWindow::OnRequestsChanged() {
    // Every request that TakeApproved returns leaves this loop marked either queued or declined.
    for (const requests::SongRequest& request : requestBook_.TakeApproved()) {
        std::optional<library::SearchHit> hit;
        // A library error is reported, hit stays empty, and the request is declined like a missing
        // track.
        try {
            hit = library_.Track(request.song.trackId);
        } catch (const std::exception& error) {
            Say(QString::fromStdString(error.what()));
        }
        if (!hit) {
            requestBook_.Decline(request.id);
            Say(QStringLiteral("%1 asked for a song the library no longer has.")
                    .arg(QString::fromStdString(request.singer)));
            continue;
        }
        const show::SongRef song{hit->trackId, hit->songId, hit->path,
                                 hit->member,  hit->artist, hit->title};
        std::int64_t entry = 0;
        // In Home mode the song goes to the home queue through QueueSong. Otherwise QueueSongFor
        // files it under the request's singer name. Both use the key from the request.
        const bool queued = Change([&] {
            entry = show_.State().mode == show::Mode::Home
                        ? show_.QueueSong(0, song, request.key)
                        : show_.QueueSongFor(request.singer, song, request.key);
        });
        if (queued) {
            // The new show entry id is recorded against the request, and the track is handed to
            // the loudness queue ahead of its turn.
            requestBook_.SetQueued(request.id, entry);
            loudness_->Add(song.path);
        } else {
            // A throw inside Change was already reported on the status bar, and the request is
            // declined rather than tried again.
            requestBook_.Decline(request.id);
        }
    }
    // Runs once after the loop, even when nothing was approved.
    requestBook_.Follow(show_.State(), show_.Order());
    requestsPanel_->Refresh();
}

}  // namespace host
