#include "author/lyrics/TextMerge.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "author/lyrics/Readers.h"
#include "author/lyrics/Writers.h"

namespace lyrics {

namespace {

// Past this many cells the longest common subsequence is not worth its table: matches are
// taken in order instead.
constexpr std::size_t MostCells = std::size_t{1} << 20;

// Pairs of equal items of two lists, in order, as many as can be found (the longest common
// subsequence); each pair is (index in a, index in b).
template <typename Item>
std::vector<std::pair<std::size_t, std::size_t>> CommonItems(const std::vector<Item>& a,
                                                             const std::vector<Item>& b) {
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    if (n == 0 || m == 0) {
        return pairs;
    }
    if ((n + 1) * (m + 1) > MostCells) {
        // Each item of b takes the first equal item of a after the last one taken.
        std::map<Item, std::vector<std::size_t>> where;
        for (std::size_t i = 0; i < n; ++i) {
            where[a[i]].push_back(i);
        }
        std::size_t from = 0;
        for (std::size_t j = 0; j < m; ++j) {
            const auto found = where.find(b[j]);
            if (found == where.end()) {
                continue;
            }
            const auto at = std::lower_bound(found->second.begin(), found->second.end(), from);
            if (at != found->second.end()) {
                pairs.emplace_back(*at, j);
                from = *at + 1;
            }
        }
        return pairs;
    }
    // length[i][j]: the longest common subsequence of a[i..] and b[j..].
    std::vector<std::uint32_t> length((n + 1) * (m + 1), 0);
    const auto at = [m](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            length[at(i, j)] = a[i] == b[j] ? length[at(i + 1, j + 1)] + 1
                                            : std::max(length[at(i + 1, j)], length[at(i, j + 1)]);
        }
    }
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (a[i] == b[j]) {
            pairs.emplace_back(i, j);
            ++i;
            ++j;
        } else if (length[at(i + 1, j)] >= length[at(i, j + 1)]) {
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}

// The typed line with the times of the old line's syllables whose text it still holds.
void TakeTimes(const Line& old, Line& typed) {
    std::vector<std::string> before;
    std::vector<std::string> after;
    for (const Syllable& syllable : old.syllables) {
        before.push_back(syllable.text);
    }
    for (const Syllable& syllable : typed.syllables) {
        after.push_back(syllable.text);
    }
    for (const auto& [o, t] : CommonItems(before, after)) {
        typed.syllables[t].start = old.syllables[o].start;
        typed.syllables[t].end = old.syllables[o].end;
    }
}

}  // namespace

ReadResult ReplaceText(const Song& song, std::string_view text) {
    ReadResult typed = ReadPlainText(text);
    typed.song.titleScreen = song.titleScreen;
    std::vector<std::string> before;
    std::vector<std::string> after;
    for (const Line& line : song.lines) {
        before.push_back(PlainTextLine(line));
    }
    for (const Line& line : typed.song.lines) {
        after.push_back(PlainTextLine(line));
    }
    const auto same = CommonItems(before, after);
    // Lines that read the same are the old lines; between two of them, the lines typed over
    // pair up with the old ones in order.
    std::size_t oldFrom = 0;
    std::size_t newFrom = 0;
    const auto pairGap = [&](std::size_t oldTo, std::size_t newTo) {
        for (std::size_t k = 0; oldFrom + k < oldTo && newFrom + k < newTo; ++k) {
            TakeTimes(song.lines[oldFrom + k], typed.song.lines[newFrom + k]);
        }
    };
    for (const auto& [o, t] : same) {
        pairGap(o, t);
        const bool newPage = typed.song.lines[t].newPage;
        typed.song.lines[t] = song.lines[o];
        typed.song.lines[t].newPage = newPage;
        oldFrom = o + 1;
        newFrom = t + 1;
    }
    pairGap(song.lines.size(), typed.song.lines.size());
    return typed;
}

}  // namespace lyrics
