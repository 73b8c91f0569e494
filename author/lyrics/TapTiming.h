#pragma once
// Timing lyrics by ear: while the sound plays, a tap marks where the next syllable starts
// (and ends the one before it), a line end marks where the syllable being sung ends, and a
// step back takes the last tap back. The session edits the song it is given at each call;
// it keeps only where it stands and what each tap changed.

#include <cstdint>
#include <optional>
#include <vector>

#include "author/lyrics/Song.h"

namespace lyrics {

class TapTiming {
public:
    // The first tap starts `from` (a syllable of the song).
    explicit TapTiming(SyllableRef from);

    // The syllable the next tap starts; none once every syllable has been tapped.
    std::optional<SyllableRef> Next() const { return next_; }
    // The syllable started and not yet ended.
    std::optional<SyllableRef> Open() const { return open_; }

    // At `packs`: ends the open syllable and starts the next one (which ends where it starts
    // until it is ended). Past the last syllable it only ends the open one. False when there
    // was nothing to do.
    bool Tap(Song& song, std::int64_t packs);
    // At `packs`: ends the open syllable, so that the next tap starts the next one without
    // ending anything. False when no syllable was open.
    bool EndLine(Song& song, std::int64_t packs);
    // Takes back the last tap (and a line end after it): the syllables it changed get their
    // times back, and it is the next one again. Returns where that tap was; nullopt when no
    // tap is left to take back.
    std::optional<std::int64_t> StepBack(Song& song);
    // Ends the session at `packs`: a syllable still open is held until then, at most as long
    // as a syllable of its length is held when a file gives only its start.
    void Finish(Song& song, std::int64_t packs);

private:
    struct Change {
        SyllableRef ref;
        Syllable before;
    };
    struct Step {
        bool tap = false;
        std::int64_t packs = 0;
        std::optional<SyllableRef> next;
        std::optional<SyllableRef> open;
        std::vector<Change> changes;
    };

    // Ends the open syllable at `packs`, recording the change in `step`.
    void EndOpen(Song& song, std::int64_t packs, Step& step);

    std::optional<SyllableRef> next_;
    std::optional<SyllableRef> open_;
    std::vector<Step> steps_;
};

}  // namespace lyrics
