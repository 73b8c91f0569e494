#pragma once
// A song is one artist and title as folded (NameKey), whatever disc or vendor a track of it
// comes from. Its id is a hash of the two keys, so it stays the same for as long as the song
// exists and comes back the same when it does. The word index carries a word for each of the
// two keys and for the song, which no typed word can be (typed words hold no "_"), so that
// exact artist and title matches are looked up in the index like any word.

#include <cstdint>
#include <string>
#include <string_view>

namespace library {

// A positive 63-bit id.
std::int64_t SongId(std::string_view artistKey, std::string_view titleKey);

std::string SongWord(std::int64_t songId);
std::string TitleWord(std::string_view titleKey);
std::string ArtistWord(std::string_view artistKey);

// True for the index's own words above.
inline bool IsKeyWord(std::string_view word) {
    return !word.empty() && word.front() == '_';
}

}  // namespace library
