/*
 * Drives the night's playback. NextSinger ends any current song and tries the show's next songs
 * until one opens. OpenSong is the only step that hands an entry to the player. SongStarted sets
 * the levelling gain and switches the singer screen to its picture. ShowUpNext builds the
 * next-singer text for the window and, between songs, for the singer screen. Files given from
 * outside are checked by TrackProblem, named by FileSong, and queued through QueueFiles or
 * Handle's Add. Handle refreshes the window after every request.
 */
#include "host/app/HostWindow.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "host/control/ControlMessage.h"
#include "library/NamePattern.h"
#include "player/engine/TrackPaths.h"

// Running the night: the next singer's song, its end, "Up next" between songs, a song that
// was playing when the host last ended, and the requests that come from outside.

namespace host {

namespace {

QString SongText(const show::SongRef& song) {
    // Reads "Artist – Title".
    return QString::fromStdString(song.artist) + QStringLiteral(" \u2013 ") +
           QString::fromStdString(song.title);
}

// A file given from outside, as the show keeps it: named by its file name as the library
// names a file of a folder added without a pattern.
show::SongRef FileSong(const QString& path) {
    const QFileInfo file(path);
    show::SongRef song;
    // The path is stored absolute, so it does not depend on the working directory.
    song.path = file.absoluteFilePath().toStdString();
    const std::string stem = file.completeBaseName().toStdString();
    // The default pattern is parsed once, on first use.
    static const library::NamePattern pattern =
        library::NamePattern::Parse(library::NamePattern::Default);
    if (const std::optional<library::TrackName> name = pattern.Apply(stem)) {
        song.artist = name->artist;
        song.title = name->title;
    } else {
        // When the pattern does not match, the cleaned stem becomes the title and the artist stays
        // empty.
        song.title = library::CleanName(stem);
    }
    return song;
}

// Why a file cannot be queued, or "" when it is a track the player opens.
QString TrackProblem(const QString& path) {
    const QFileInfo file(path);
    // The checks run in order: the file exists, it is a regular file and not a folder, and one of
    // the engine's two track checks accepts its name.
    if (!file.exists()) {
        return QStringLiteral("File not found: ") + path;
    }
    if (!file.isFile()) {
        return QStringLiteral("Not a track: ") + path;
    }
    const std::string name = path.toStdString();
    if (!engine::IsKaraokeFile(name) && !engine::IsAudioFile(name)) {
        return QStringLiteral("Not a karaoke track: ") + path;
    }
    return {};
}

}  // namespace

void HostWindow::Start() {
    show();
    singerScreen_->show();
    // Place runs after show.
    singerScreen_->Place();
    activateWindow();
    if (const std::optional<show::NowPlaying> playing = show_.State().playing) {
        // The host ended while this song played: it waits, paused where it was.
        if (OpenSong(playing->entry, static_cast<int>(playing->positionMs))) {
            player_->PlayPause();
            SongStarted();
            Say(QStringLiteral("Paused where the night stopped: F6 plays on."));
        } else {
            Change([&] { show_.FinishSong(); });
        }
    }
    if (settings_.value(QStringLiteral("requests/on"), false).toBool()) {
        // A failure to restart requests is only reported, and startup goes on.
        const QString error = StartRequests(
            settings_.value(QStringLiteral("requests/address"), DefaultRequestsAddress).toString(),
            false);
        if (!error.isEmpty()) {
            Say(error);
        }
    }
    Refresh();
    search_->setFocus();
}

void HostWindow::NextSinger() {
    // The current song is stopped and finished before another is picked.
    if (show_.State().playing) {
        player_->Stop();
        Change([&] { show_.FinishSong(); });
    }
    // A track that does not open leaves the queue without counting as sung: the singer's
    // next song, or the next singer's, is tried at once.
    for (;;) {
        const std::optional<show::QueuedSong> next = show_.NextSong();
        if (!next) {
            Say(QStringLiteral("Nobody has a song queued."));
            ShowUpNext();
            StartBreakMusic();
            return;
        }
        if (!OpenSong(*next, 0)) {
            // If the removal itself fails, stop, so the loop does not keep trying the same entry.
            if (!Change([&] { show_.RemoveSong(next->id); })) {
                return;
            }
            continue;
        }
        // The player is stopped when the show does not record the start, so nothing plays that the
        // show does not know about.
        if (!Change([&] { show_.StartNext(); })) {
            player_->Stop();
            return;
        }
        SongStarted();
        return;
    }
}

bool HostWindow::OpenSong(const show::QueuedSong& entry, int startMs) {
    // An empty message means the song opened.
    const std::string message = player_->Play(entry.song.path, entry.key, entry.speed, startMs);
    if (!message.empty()) {
        Say(QStringLiteral("%1 cannot play: %2")
                .arg(SongText(entry.song), QString::fromStdString(message)));
        return false;
    }
    return true;
}

void HostWindow::SongStarted() {
    StopBreakMusic();
    // This requires state.playing to be set, which both callers ensure first.
    const std::string& path = show_.State().playing->entry.song.path;
    // A gain of 0 dB is used when levelling is off or the file's gain is not known.
    player_->SetGainDb(Levelling() ? GainOf(path).value_or(0) : 0);
    FindSongEnd();
    singerScreen_->ShowPicture();
    RefreshNowPlaying();
}

void HostWindow::PauseOrResume() {
    player_->PlayPause();
    RefreshNowPlaying();
}

void HostWindow::EndSong() {
    if (!show_.State().playing) {
        return;
    }
    // The player stops before the show finishes the song.
    player_->Stop();
    OnSongEnded();
}

void HostWindow::OnSongEnded() {
    Change([&] { show_.FinishSong(); });
    ShowUpNext();
    StartBreakMusic();
}

void HostWindow::OnPosition(int milliseconds, int lengthMs, bool) {
    // A negative position clears the label.
    if (milliseconds < 0) {
        position_->clear();
        return;
    }
    // Position 0 is raised to 1 ms so it shows "0:00", because MinutesText returns empty for 0.
    position_->setText(MinutesText(std::max(milliseconds, 1)) + QStringLiteral(" / ") +
                       MinutesText(lengthMs));
    RefreshNowPlaying();
}

void HostWindow::ShowUpNext() {
    const show::ShowState& state = show_.State();
    UpNext upNext;
    upNext.message = settings_.value(QStringLiteral("message")).toString();
    upNext.requestsAddress = RequestsAddress();
    // In Home mode the first two queued songs fill the up-next text.
    if (state.mode == show::Mode::Home) {
        if (!state.homeQueue.empty()) {
            upNext.singer = SongText(state.homeQueue.front().song);
            if (state.homeQueue.size() > 1) {
                upNext.thenSinger = SongText(state.homeQueue[1].song);
            }
        }
    } else if (const show::Singer* next = state.FindSinger(show_.NextSinger())) {
        upNext.singer = QString::fromStdString(next->name);
        upNext.song = SongText(next->queue.front().song);
        const std::vector<std::int64_t> order = show_.Order();
        const auto at = std::find(order.begin(), order.end(), next->id);
        // Walks the order in a circle, starting after the next singer. With order [3, 7, 9] and 7
        // next, it checks 9 and then 3. The first active singer among them is shown as "then", and
        // the walk never comes back to 7.
        for (std::size_t step = 1; at != order.end() && step < order.size(); ++step) {
            const std::size_t index =
                (static_cast<std::size_t>(at - order.begin()) + step) % order.size();
            const show::Singer* then = state.FindSinger(order[index]);
            if (then != nullptr && then->Active()) {
                upNext.thenSinger = QString::fromStdString(then->name);
                break;
            }
        }
    }
    upNextLabel_->setText(upNext.singer.isEmpty() ? QStringLiteral("Up next: nobody")
                                                  : QStringLiteral("Up next: ") + upNext.singer);
    // The singer screen changes only between songs, while the window label always does.
    if (!state.playing) {
        singerScreen_->ShowUpNext(upNext);
    }
}

void HostWindow::QueueFiles(const QStringList& paths) {
    // Each path is checked on its own, and a bad one is reported and skipped.
    for (const QString& path : paths) {
        const QString problem = TrackProblem(path);
        if (!problem.isEmpty()) {
            Say(problem);
            continue;
        }
        QueueSong(FileSong(path));
    }
}

control::ControlReply HostWindow::Handle(const control::ControlRequest& request) {
    control::ControlReply reply;
    const auto refuse = [&reply](const QString& error) {
        reply.ok = false;
        reply.error = error.toStdString();
    };
    try {
        switch (request.verb) {
            case control::Verb::Add: {
                const QString path = QString::fromStdString(request.track);
                const QString problem = TrackProblem(path);
                if (!problem.isEmpty()) {
                    refuse(problem);
                    break;
                }
                const show::SongRef song = FileSong(path);
                // Add calls the show directly, not through Change. A thrown error is caught below
                // and becomes a refusal.
                if (show_.State().mode == show::Mode::Home) {
                    show_.QueueSong(0, song, request.key);
                } else {
                    show_.QueueSongFor(request.singer, song, request.key);
                }
                loudness_->Add(song.path);
                break;
            }
            case control::Verb::Next:
                NextSinger();
                // If no song is playing after NextSinger, no queued song could be started.
                if (!show_.State().playing) {
                    refuse(QStringLiteral("Nobody has a song queued."));
                }
                break;
            case control::Verb::Pause:
                if (!player_->HasSong()) {
                    refuse(QStringLiteral("No song is playing."));
                    break;
                }
                PauseOrResume();
                break;
            case control::Verb::Status: {
                const int position = player_->PositionMs();
                control::RequestsStatus phones;
                phones.page = RequestsAddress().toStdString();
                // Only requests that are waiting or approved are listed.
                for (const requests::SongRequest& request : requestBook_.All()) {
                    if (request.state == requests::RequestState::Waiting ||
                        request.state == requests::RequestState::Approved) {
                        phones.pending.push_back(
                            {request.id, request.singer, request.song.artist, request.song.title,
                             request.song.version, request.key,
                             std::string(requests::StateName(request.state))});
                    }
                }
                // A negative position is reported as no position.
                reply.status = control::StatusJson(
                    show_, position >= 0 ? std::optional<std::int64_t>(position) : std::nullopt,
                    phones);
                break;
            }
        }
    } catch (const std::exception& error) {
        refuse(QString::fromStdString(error.what()));
    }
    // Runs after every request, including refused ones.
    Refresh();
    return reply;
}

}  // namespace host
