// Any bytes as a lyrics project: read with messages, never a crash or a hang; what is read
// holds to the model's rules and to the style's ranges, and written again it reads back as
// the same project.

#include <cstdlib>
#include <string_view>

#include "author/lyrics/LyricsProject.h"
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
    const lyrics::ProjectRead read = lyrics::ReadProject(text);
    for (const lyrics::Line& line : read.project.song.lines) {
        Check(!line.syllables.empty());
        for (const lyrics::Syllable& syllable : line.syllables) {
            Check(!syllable.text.empty());
            Check(syllable.text.find_first_of(" \t\r\n") == std::string::npos);
            Check(TimeHolds(syllable.start) && TimeHolds(syllable.end));
            Check((syllable.start == lyrics::NoTime) == (syllable.end == lyrics::NoTime));
            Check(syllable.start == lyrics::NoTime || syllable.end >= syllable.start);
        }
    }
    const lyrics::LyricsStyle& style = read.project.style;
    Check(style.size >= lyrics::MinFontSize && style.size <= lyrics::MaxFontSize);
    Check(style.lines >= 1 && style.lines <= lyrics::MaxLinesPerPage);
    Check(style.outline >= 0 && style.outline <= lyrics::MaxOutline);
    Check(style.breakLength >= lyrics::MinBreakLength);
    const lyrics::ProjectRead back = lyrics::ReadProject(lyrics::WriteProject(read.project));
    Check(back.messages.empty());
    Check(back.project == read.project);
    return 0;
}
