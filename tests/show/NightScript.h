#pragma once
// Random karaoke nights for tests: one step at a time, the kind of thing a host does, chosen
// by a seeded generator from what the show holds now. Two shows in the same state given the
// same seed take the same steps, so a night can be replayed to find where another stopped.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/show/Show.h"

namespace showtest {

struct ScriptOptions {
    bool moves = true;          // the host moves singers
    bool policyChanges = true;  // and switches policies and modes, starts new nights
};

// A song of a small library whose names need care in CSV and SQL.
inline show::SongRef TestSong(int n) {
    static const char* const artists[] = {"Queen",   "Abba, The",      "Bj\xC3\xB6rk",
                                          "=Sum(1)", "He said \"hi\"", "O'Neill"};
    show::SongRef song;
    song.trackId = 100 + n;
    song.songId = 1 + n % 9;  // some songs come in two versions
    song.path = "/songs/Disc " + std::to_string(n) + ".zip";
    song.artist = artists[n % 6];
    song.title = "Song " + std::to_string(n % 9);
    return song;
}

// The clock of a night's step: a minute a step from the night's base.
inline std::int64_t StepClock(std::int64_t base, std::int64_t step) {
    return base + step * 60000;
}

struct StepResult {
    std::string what;
    bool refused = false;  // the show said no (ShowError)
    std::optional<show::NowPlaying> started;
};

class NightScript {
public:
    NightScript(std::uint64_t seed, ScriptOptions options) : random_(seed), options_(options) {}

    StepResult Step(show::Show& show) {
        StepResult result;
        try {
            Do(show, result);
        } catch (const show::ShowError& error) {
            result.refused = true;
            result.what += std::string(" refused: ") + error.what();
        }
        return result;
    }

private:
    int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    std::int64_t SomeSinger(const show::ShowState& state) {
        // Now and then an id that is not there, which the show must refuse.
        if (state.singers.empty() || Pick(20) == 0) {
            return 999999;
        }
        return state.singers[static_cast<std::size_t>(Pick(static_cast<int>(state.singers.size())))]
            .id;
    }

    std::int64_t SomeEntry(const show::ShowState& state) {
        std::vector<std::int64_t> ids;
        for (const auto& singer : state.singers) {
            for (const auto& entry : singer.queue) {
                ids.push_back(entry.id);
            }
        }
        for (const auto& entry : state.homeQueue) {
            ids.push_back(entry.id);
        }
        if (ids.empty() || Pick(20) == 0) {
            return 999999;
        }
        return ids[static_cast<std::size_t>(Pick(static_cast<int>(ids.size())))];
    }

    void Do(show::Show& show, StepResult& result) {
        const show::ShowState& state = show.State();
        const int roll = Pick(100);
        if (roll < 10) {
            const std::string name = "Singer " + std::to_string(Pick(40));
            result.what = "add " + name;
            show.AddSinger(name);
        } else if (roll < 35) {
            const std::int64_t singer = state.mode == show::Mode::Home ? 0 : SomeSinger(state);
            std::optional<int> key;
            if (Pick(3) == 0) {
                key = Pick(25) - 12;  // now and then out of range
            }
            const show::SongRef song = TestSong(Pick(30));
            const int speed = Pick(5) == 0 ? Pick(41) - 20 : 0;
            result.what = "queue for " + std::to_string(singer);
            show.QueueSong(singer, song, key, speed);
        } else if (roll < 55) {
            result.what = "next";
            result.started = show.StartNext();
        } else if (roll < 62) {
            result.what = "finish";
            show.FinishSong();
        } else if (roll < 68) {
            const std::int64_t singer = SomeSinger(state);
            const bool held = Pick(2) == 0;
            result.what = "hold";
            show.SetHeld(singer, held);
        } else if (roll < 71) {
            result.what = "remove singer";
            show.RemoveSinger(SomeSinger(state));
        } else if (roll < 75) {
            result.what = "remove song";
            show.RemoveSong(SomeEntry(state));
        } else if (roll < 79) {
            const std::int64_t entry = SomeEntry(state);
            const auto index = static_cast<std::size_t>(Pick(4));
            result.what = "move song";
            show.MoveSong(entry, index);
        } else if (roll < 83) {
            const std::int64_t entry = SomeEntry(state);
            const int key = Pick(21) - 10;
            result.what = "song key";
            show.SetSongKey(entry, key);
        } else if (roll < 90) {
            result.what = "position";
            show.SavePosition(Pick(240000));
        } else if (roll < 92) {
            result.what = "playing key";
            show.SetPlayingKey(Pick(21) - 10);
        } else if (roll < 94) {
            const std::int64_t singer = SomeSinger(state);
            const std::string name = "Singer " + std::to_string(Pick(40));
            result.what = "rename";
            show.RenameSinger(singer, name);
        } else if (roll < 97) {
            if (options_.moves) {
                const std::int64_t singer = SomeSinger(state);
                const auto index = static_cast<std::size_t>(Pick(12));
                result.what = "move singer";
                show.MoveSinger(singer, index);
            }
        } else if (options_.policyChanges) {
            const int what = Pick(10);
            if (what < 6) {
                result.what = "policy";
                show.SetPolicy(Pick(2) == 0 ? show::Policy::Fair : show::Policy::InOrder);
            } else if (what < 9) {
                result.what = "mode";
                show.SetMode(Pick(3) == 0 ? show::Mode::Home : show::Mode::Host);
            } else {
                result.what = "new night";
                show.NewNight();
            }
        }
    }

    std::mt19937_64 random_;
    ScriptOptions options_;
};

}  // namespace showtest
