// Any bytes as lyrics of one format (LYRICS_READER names the reader): read with messages,
// never a crash or a hang, and what is read holds to the model's rules: no empty syllable,
// none holding a space, every time within 24 hours with its end not before its start, and
// the lyrics written as LRC read back with the same syllables.

#include <cstdlib>
#include <string_view>

#include "author/lyrics/Readers.h"
#include "author/lyrics/Writers.h"
#include "cdg/TrackGeometry.h"

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool TimeHolds(std::int64_t packs) {
    return packs == lyrics::NoTime || (packs >= 0 && packs <= cdg::MaxTrackPacks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const lyrics::ReadResult read = lyrics::LYRICS_READER(text);
    std::size_t timed = 0;
    for (const lyrics::Line& line : read.song.lines) {
        Check(!line.syllables.empty());
        for (const lyrics::Syllable& syllable : line.syllables) {
            Check(!syllable.text.empty());
            Check(syllable.text.find_first_of(" \t\r\n") == std::string::npos);
            Check(TimeHolds(syllable.start) && TimeHolds(syllable.end));
            Check((syllable.start == lyrics::NoTime) == (syllable.end == lyrics::NoTime));
            Check(syllable.start == lyrics::NoTime || syllable.end >= syllable.start);
            timed += syllable.Timed() ? 1 : 0;
        }
    }
    // Text that looks like LRC's own tags may read back differently; the count of timed
    // syllables of plain words must not change.
    const bool plainWords = text.find_first_of("[]<>:") == std::string_view::npos;
    if (plainWords) {
        const lyrics::ReadResult back = lyrics::ReadLrc(lyrics::WriteLrc(read.song));
        std::size_t again = 0;
        for (const lyrics::Line& line : back.song.lines) {
            again += line.syllables.size();
        }
        Check(again == timed);
    }
    return 0;
}
