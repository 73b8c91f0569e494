/*
 * Plays break music: a shuffled round of files on one player, under the states Off, FadingIn,
 * Playing and FadingOut. Start and Stop only choose the direction of the fade; Tick moves `level_`
 * on by the time elapsed over BreakFadeMs, sets the player's volume to `volume_ * level_`, pauses
 * at silence, and moves to the next file once the player's end handler has set `ended_`. PlayNext
 * takes files from `order_`, shuffling anew when a round is used up and skipping files that do not
 * load.
 */
#include "host/sound/BreakMusic.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "player/engine/TrackPaths.h"

namespace hostsound {

BreakMusic::BreakMusic(audio::AudioPlayer& player, std::uint32_t seed)
    : player_(player), random_(seed) {
    player_.SetEventHandler([this] { ended_ = true; });
}

void BreakMusic::SetFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code error;
    // The error_code form does not throw for a missing or unreadable folder, and folders below
    // that cannot be opened are skipped.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    // The walk stops at the first error; files found before it are kept.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && engine::IsAudioFile(it->path().string())) {
            files.push_back(it->path().string());
        }
    }
    // Sorted so that a given seed gives the same shuffled order whatever order the folder lists
    // them in.
    std::sort(files.begin(), files.end());
    SetFiles(std::move(files));
    // After SetFiles, which clears `problem_`.
    if (error) {
        problem_ = folder + ": " + error.message();
    } else if (files_.empty()) {
        problem_ = folder + ": no audio files";
    }
}

void BreakMusic::SetFiles(std::vector<std::string> files) {
    files_ = std::move(files);
    problem_.clear();
    Shuffle();
}

void BreakMusic::Shuffle() {
    const std::size_t count = files_.size();
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) {
        order[i] = i;
    }
    std::shuffle(order.begin(), order.end(), random_);
    // A new round does not begin with the file the last one ended on.
    if (count > 1 && !lastPlayed_.empty() && files_[order.front()] == lastPlayed_) {
        std::swap(order.front(), order.back());
    }
    order_ = std::move(order);
    next_ = 0;
}

void BreakMusic::SetVolume(double volume) {
    volume_ = std::clamp(volume, audio::MinVolume, audio::MaxVolume);
    ApplyLevel();
}

void BreakMusic::SetLevelling(std::function<std::optional<double>(const std::string&)> gainDb) {
    gainDb_ = std::move(gainDb);
}

bool BreakMusic::PlayNext() {
    // Each file is tried once at most: when none plays, the music stays off.
    for (std::size_t tried = 0; tried < files_.size(); ++tried) {
        if (next_ >= order_.size()) {
            Shuffle();
        }
        const std::string& file = files_[order_[next_++]];
        current_ = file;
        ended_ = false;
        if (!player_.LoadFile(file)) {
            continue;
        }
        lastPlayed_ = file;
        const std::optional<double> gain = gainDb_ ? gainDb_(file) : std::nullopt;
        // A file not measured yet plays at 0 dB.
        player_.SetGainDb(gain.value_or(0));
        ApplyLevel();
        player_.Play();
        return true;
    }
    current_.clear();
    return false;
}

void BreakMusic::ApplyLevel() {
    // The volume is the square root of the amplitude (audio::GainsFor), so a volume moving in
    // a straight line gives a fade that sounds even from silence to full.
    player_.SetVolume(volume_ * level_);
}

void BreakMusic::Start(std::int64_t nowMs) {
    // Set before any return, so the next Tick's step counts from now and not from a stale time.
    lastTickMs_ = nowMs;
    if (state_ == State::FadingIn || state_ == State::Playing) {
        return;
    }
    // From FadingOut the state only turns round, going up from the level reached without loading
    // anything.
    if (state_ == State::Off) {
        level_ = 0;
        ApplyLevel();
        const bool resumed = !current_.empty() && player_.Status() == audio::StatusPaused;
        if (resumed) {
            player_.Play();
        } else if (!PlayNext()) {
            // No file plays: the state stays Off.
            return;
        }
    }
    state_ = State::FadingIn;
}

void BreakMusic::Stop(std::int64_t nowMs) {
    if (state_ == State::Off || state_ == State::FadingOut) {
        return;
    }
    // Brings a fade-in up to now first, so the fade-out starts from the level actually reached.
    Tick(nowMs);
    state_ = State::FadingOut;
}

void BreakMusic::Tick(std::int64_t nowMs) {
    // 40 ms since the last tick gives a step of 40 / 800 = 0.05; a clock going back gives 0.
    const double step =
        static_cast<double>(std::max<std::int64_t>(0, nowMs - lastTickMs_)) / BreakFadeMs;
    lastTickMs_ = nowMs;
    if (state_ == State::Off) {
        return;
    }
    player_.PollEvents();
    if (state_ == State::FadingIn) {
        level_ = std::min(1.0, level_ + step);
        if (level_ >= 1) {
            state_ = State::Playing;
        }
    } else if (state_ == State::FadingOut) {
        level_ = std::max(0.0, level_ - step);
        if (level_ <= 0) {
            player_.Pause();
            state_ = State::Off;
        }
    }
    ApplyLevel();
    // A file that ends while fading out is followed by the next, which goes on fading out from the
    // same level.
    if (ended_ && state_ != State::Off) {
        // The next file comes in at the level reached: no fade between files.
        if (!PlayNext()) {
            // Silence, with the level at 0 so that a later Start fades in from nothing.
            state_ = State::Off;
            level_ = 0;
            ApplyLevel();
        }
    }
}

std::string BreakMusic::StatusText() const {
    // Also off while Start has found nothing to play.
    if (state_ == State::Off || current_.empty()) {
        return "Break music: off";
    }
    const std::string title = std::filesystem::path(current_).stem().string();
    const char* what = state_ == State::FadingIn  ? "fading in"
                       : state_ == State::Playing ? "playing"
                                                  : "fading out";
    return "Break music: " + title + " \u2013 " + what;
}

}  // namespace hostsound
