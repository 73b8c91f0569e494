#include "host/app/HostWindow.h"

// The songs singers ask for from their phones: an approved request joins its singer's queue
// (the singer joins the rotation when new), at the key asked for or the one remembered.

namespace host {

void HostWindow::OnRequestsChanged() {
    for (const requests::SongRequest& request : requestBook_.TakeApproved()) {
        std::optional<library::SearchHit> hit;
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
        const bool queued = Change([&] {
            entry = show_.State().mode == show::Mode::Home
                        ? show_.QueueSong(0, song, request.key)
                        : show_.QueueSongFor(request.singer, song, request.key);
        });
        if (queued) {
            requestBook_.SetQueued(request.id, entry);
            loudness_->Add(song.path);
        } else {
            requestBook_.Decline(request.id);
        }
    }
    requestBook_.Follow(show_.State(), show_.Order());
    requestsPanel_->Refresh();
}

}  // namespace host
