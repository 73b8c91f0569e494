#include "host/show/ShowModel.h"

#include <algorithm>
#include <utility>

namespace show {

std::string SongRef::MemoryKey() const {
    // Every version of a song shares its key; a track the library does not know is its file.
    return songId != 0 ? "song:" + std::to_string(songId) : "file:" + Location();
}

const Singer* ShowState::FindSinger(std::int64_t id) const {
    const auto found =
        std::find_if(singers.begin(), singers.end(), [id](const Singer& s) { return s.id == id; });
    return found == singers.end() ? nullptr : &*found;
}

Singer* ShowState::FindSinger(std::int64_t id) {
    return const_cast<Singer*>(std::as_const(*this).FindSinger(id));
}

}  // namespace show
