/*
 * Drives playback from the audio clock. Each Tick reads the component's position, turns it into a
 * due pack, and has PlayOps feed packs up to it into the decoder, which calls back PaintDisplay
 * and SaveCheckpoint. A track's segments share one timeline through their startMs values. Jump
 * finds the segment that holds a time, loads it only when it changes and seeks inside it, while
 * OnSoundEvent chains one segment to the next when the sound stops. OpenTrack loads on a
 * TrackOpening thread and replaces the media only after a successful load.
 */
#include "player/engine/Transport.h"

#include <algorithm>
#include <filesystem>

#include "player/engine/SoundText.h"
#include "player/engine/TrackOpening.h"
#include "player/engine/TrackPaths.h"

namespace engine {

Transport::Transport(audio::AudioPlayer& player, TransportHost& host, SettingsStore* settings)
    : player_(player), host_(host), settings_(settings), decoder_(display_, this) {
    player_.SetEventHandler([this] { OnSoundEvent(); }, {});
}

Transport::~Transport() {
    player_.SetEventHandler({}, {});
}

void Transport::PaintDisplay() {
    host_.PaintDisplay();
    display_.changed = false;
}

void Transport::ShowCode(std::int64_t packNumber) {
    // Pack 0 shows cdg::EmptyPack and is not counted. The int32 cast holds a day of packs:
    // 24·60·60·300 = 25,920,000.
    const cdg::Pack pack = packNumber >= 1 ? media_.packs.At(packNumber - 1) : cdg::EmptyPack;
    decoder_.ShowCode(static_cast<std::int32_t>(packNumber), pack);
    if (packNumber > 0) {
        ++packsDecoded_;
    }
}

std::string Transport::OpenTrack(const std::string& path) {
    const std::string file = NormaliseTrackPath(path);
    if (file.empty()) {
        return {};  // an empty path loads nothing
    }
    if (loading_) {
        // One track opens at a time: a request that comes meanwhile (another hand-over, a
        // media key) is refused, and the track opening goes on.
        return "Still opening " + openingText_ + ": " + file + " was not opened";
    }
    // loading_ is set before WaitForTrack, because the host keeps its events running there, so a
    // nested OpenTrack or Tick sees it.
    loading_ = true;
    openingText_ = std::filesystem::path(file).filename().string();
    host_.ShowPosition(-1, false, std::nullopt);
    ReportOpening();
    // The new track is loaded on its own thread into media of its own; what plays now plays
    // on until it has loaded, and the host's window stays alive.
    TrackOpening opening(player_, file);
    host_.WaitForTrack(opening);
    // A host that returns early still cannot reach the results before the thread ends; once the
    // thread is joined, Wait does nothing.
    opening.Wait();
    const std::string message = opening.Message();
    if (message.empty()) {
        // CloseTrack clears the old media, player and checkpoints before the new media moves in.
        CloseTrack();
        currentFile_ = file;
        media_ = std::move(opening.Media());
        Start();
        host_.ShowStatusText(opening.Notice());  // or, empty, hides "Opening"
    } else {
        // The track that plays goes on. The file name is dropped only when nothing is loaded, so
        // PlayPause then opens an empty path instead of retrying the failed file.
        if (media_.segments.empty()) {
            currentFile_.clear();
        }
        host_.ShowStatusText(message);
    }
    loading_ = false;
    openingText_.clear();
    return message;
}

void Transport::ReportOpening() {
    host_.ShowStatusText("Opening " + openingText_);
    // Status texts last about 3 seconds, so Tick shows "Opening" again every second from this
    // time.
    openingShown_ = std::chrono::steady_clock::now();
}

void Transport::OpenMedia(TrackMedia media, const std::string& path) {
    loading_ = true;
    host_.ShowPosition(-1, false, std::nullopt);
    CloseTrack();
    currentFile_ = path;
    media_ = std::move(media);
    Start();
    loading_ = false;
}

void Transport::Start() {
    if (settings_ != nullptr) {
        settings_->SetSetting("LastPlayed", currentFile_);
    }
    // The range ends 1 ms before the end and never below 0: totalMs 180000 gives 0 .. 179999.
    host_.ShowPosition(0, false, std::max(media_.totalMs - 1, 0));
    Play(0);
}

void Transport::CloseTrack() {
    display_.originX = cdg::RestOriginX;
    display_.originY = cdg::RestOriginY;
    host_.TrackClosed();
    player_.Close();
    media_.Clear();
    FreeCheckpoints();
    currentSegment_ = 0;
    lastPack_ = 0;
    ShowCode(0);
}

void Transport::Tick() {
    player_.PollEvents();
    const int position = GetPlayerPos();
    const bool playing = GetPlayerState() == StatePlaying;
    if (loading_) {
        host_.ShowPosition(-1, false, std::nullopt);
        // However long it takes, the status says what is opening.
        if (std::chrono::steady_clock::now() - openingShown_ >= std::chrono::seconds(1)) {
            ReportOpening();
        }
    } else if (position >= 0) {
        host_.ShowPosition(position, playing, std::nullopt);
    }
    // While another track loads, the one playing keeps its graphics in step with its sound.
    if (position >= 0) {
        // 300 packs per second: 12345 ms gives 37035 / 10 = pack 3703. This runs even while
        // another track loads.
        PlayOps(3 * static_cast<std::int64_t>(position) / 10);
    }
    ReportSoundValues();
}

void Transport::ReportSoundValues() {
    SoundValues values;
    // The speed is left out while held, so the host never shows the 0 that Jump sets for a moment.
    values.balance = RoundHalfEven(player_.Balance());
    values.key = player_.Key();
    if (!speedHold_) {
        values.speed = RoundHalfEven(player_.Speed());
    }
    values.volume = RoundHalfEven(player_.Volume());
    host_.ShowSoundValues(values);
}

int Transport::GetPlayerPos() {
    if (currentSegment_ == 0) {
        return 0;
    }
    // Example: segments of 60000 and 45000 ms. In segment 2 (startMs 60000), a component position
    // of 1500 gives 61500. A negative position counts as 0.
    return std::max(player_.Position(), 0) + media_.segments[currentSegment_ - 1].startMs;
}

std::string Transport::GetPlayerState() {
    switch (player_.Status()) {
        case audio::StatusPlaying:
            return StatePlaying;
        case audio::StatusPaused:
            return StatePaused;
        default:
            return StateStopped;
    }
}

void Transport::PlayOps(std::int64_t target) {
    if (target == lastPack_) {
        return;
    }
    // Moving backwards rebuilds from pack 1 or from a checkpoint. Jumps of more than 300 packs
    // (one second) are decoded in catch-up mode.
    if (target < lastPack_) {
        lastPack_ = 0;  // the screen is rebuilt
    }
    target = std::min(target, media_.PackCount());
    // Many packs at once are decoded without repaints until the end.
    decoder_.SetCatchUp(target - lastPack_ > 300);
    if (!checkpoints_.empty()) {
        // Example: target 7500 with interval 3000 gives k = 2. k is capped at the last stored
        // entry, and null entries are skipped. The state is restored only when it is ahead of
        // lastPack_. With k = 0 nothing is restored, and decoding starts at pack 1.
        auto k = static_cast<std::size_t>(target / cdg::CheckpointInterval);
        k = std::min(k, checkpoints_.size() - 1);
        while (k > 0 && !checkpoints_[k]) {
            --k;
        }
        const std::int64_t restorePack = static_cast<std::int64_t>(k) * cdg::CheckpointInterval;
        if (k > 0 && lastPack_ < restorePack) {
            checkpoints_[k]->Restore(display_);
            lastPack_ = restorePack;
        }
    }
    for (std::int64_t p = lastPack_ + 1; p <= target; ++p) {
        ShowCode(p);
    }
    lastPack_ = target;
    decoder_.SetCatchUp(false);
    // A paused or stopped screen is painted here at once.
    if (player_.Status() != audio::StatusPlaying) {
        PaintDisplay();
    }
}

void Transport::SaveCheckpoint(std::int32_t packNumber) {
    const auto k = static_cast<std::size_t>(packNumber / cdg::CheckpointInterval);
    // A pack beyond the stored range grows the vector and leaves any entries skipped over as null:
    // with size 1, pack 9000 resizes to 4 and leaves 1 and 2 empty.
    if (checkpoints_.size() > k) {
        return;  // the state after this pack is the same on every pass
    }
    checkpoints_.resize(k + 1);
    checkpoints_[k] = std::make_unique<cdg::Checkpoint>(cdg::Checkpoint::Take(display_));
}

void Transport::FreeCheckpoints() {
    checkpoints_.clear();
}

std::size_t Transport::CheckpointCount() const {
    return static_cast<std::size_t>(
        std::count_if(checkpoints_.begin(), checkpoints_.end(),
                      [](const auto& checkpoint) { return checkpoint != nullptr; }));
}

bool Transport::LoadSegment(std::size_t number) {
    // number counts from 1.
    const MediaSegment& segment = media_.segments[number - 1];
    if (segment.kind == FileSegment) {
        return player_.LoadFile(segment.path);
    }
    return player_.LoadMemory(segment.data);
}

void Transport::Jump(int milliseconds, bool forcePlay) {
    const std::string noted = GetPlayerState();
    // k ends at the last segment whose startMs is at most the time. With starts 0 and 60000, 75000
    // ms gives segment 2 at offset 15000. A negative time finds none and changes nothing.
    std::size_t k = media_.segments.size();
    while (k > 0 && media_.segments[k - 1].startMs > milliseconds) {
        --k;
    }
    if (k == 0) {
        return;
    }
    // The component is loaded and moved at normal speed; the tick leaves the speed alone.
    speedHold_ = true;
    const double speed = player_.Speed();
    player_.SetSpeed(0);
    const int offset = milliseconds - media_.segments[k - 1].startMs;
    bool ready = true;
    if (k != currentSegment_) {
        currentSegment_ = k;
        ready = LoadSegment(k);
    }
    // A failed load skips the seek and play, but the speed is still restored below.
    if (ready) {
        player_.Seek(offset);
        if (forcePlay || noted == StatePlaying) {
            player_.Play();
        }
        const int status = player_.Status();
        // Any other status stops the track. stopping_ breaks the cycle, because StopPlaying comes
        // back here through JumpBy.
        if (status != audio::StatusPlaying && status != audio::StatusPaused &&
            status != audio::StatusStopped && !stopping_) {
            StopPlaying();
        }
    }
    player_.SetSpeed(speed);
    speedHold_ = false;
}

void Transport::PlayPause() {
    // With no media, the last file (for example LastPlayed) is opened again. currentSegment_ 0
    // means the media are loaded but not started.
    if (media_.segments.empty()) {
        OpenTrack(currentFile_);
    } else if (currentSegment_ == 0) {
        Play(0);
    } else if (GetPlayerState() == StatePlaying) {
        player_.Pause();
        PaintDisplay();
    } else {
        player_.Play();
    }
}

void Transport::JumpBy(int milliseconds) {
    int target = GetPlayerPos() + milliseconds;
    // A target out of range in either direction becomes 0. Going forward past the end stops the
    // player first, so Jump finds it stopped and does not start it again. Exactly totalMs is still
    // in range.
    if (target < 0 || target > media_.totalMs) {
        target = 0;
        if (milliseconds > 0) {
            player_.Stop();
        }
    }
    Jump(target, false);
    Tick();
    // At 0 the screen is cleared through the empty pack; otherwise it is painted as it stands.
    if (target == 0) {
        ShowCode(0);
    } else {
        PaintDisplay();
    }
}

void Transport::StopPlaying() {
    // A component that reports no sound even after the rewind must not loop here.
    stopping_ = true;
    // totalMs + 1 is always past the end, so JumpBy rewinds to 0 and stays stopped.
    JumpBy(media_.totalMs + 1);
    stopping_ = false;
}

void Transport::SeekBySlider(int milliseconds) {
    Jump(milliseconds, false);
    Tick();
    if (milliseconds == 0) {
        ShowCode(0);
    } else {
        PaintDisplay();
    }
    wheel_ = WheelType::Position;
}

// The end of a sound plays the next segment, or ends the track after the last.
void Transport::OnSoundEvent() {
    if (player_.Status() != audio::StatusStopped) {
        return;
    }
    // currentSegment_ counts from 1, so segments[currentSegment_] is the next segment, played from
    // its start.
    if (currentSegment_ == 0 || currentSegment_ >= media_.segments.size()) {
        StopPlaying();
    } else {
        Play(media_.segments[currentSegment_].startMs);
    }
}

}  // namespace engine
