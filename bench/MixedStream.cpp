/*
 * Builds the benchmark stream page by page, every page drawing in turn on one seeded generator, so
 * the whole stream repeats exactly and any extra draw shifts all later pages. Each PageBuilder
 * lays out random lyric tiles and the XOR packs that wipe them, schedules timed events, then fills
 * exactly PagePacks slots: a due event's packs first, otherwise an empty pack or the next lyric or
 * wipe pack. CountPacks tallies a stream by kind.
 */
#include "bench/MixedStream.h"

#include <algorithm>
#include <random>
#include <string_view>
#include <utility>

#include "cdg/Colour.h"
#include "cdg/PackSink.h"
#include "cdg/PackWriters.h"

namespace bench {
namespace {

using cdg::Pack;
using Glyph = std::array<std::uint8_t, cdg::TileHeight>;

// A new page of lyrics every 20 seconds: clear screen, palette, lines drawn, then wiped.
constexpr int PagePacks = 20 * cdg::PacksPerSecond;
// 300 s over 20 s pages gives 15 pages, and as each page writes exactly PagePacks packs the stream
// reaches MixedStreamPacks.
constexpr int Pages = MixedStreamPacks / PagePacks;
constexpr int LyricLines = 4;
constexpr int ColourLoadsPerPage = 13;
// Colour indices; the wipe XORs text pixels with 1 ^ 2 = 3, turning index 1 into 2, and a second
// pass turns 2 back into 1.
constexpr int Background = 0;
constexpr int TextColour = 1;
constexpr int SungColour = 2;

// std::mt19937's output is fixed by the standard; its distributions are not, so the
// stream takes plain remainders.
class Random {
public:
    int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
    bool Coin() { return (engine_() & 1) != 0; }

private:
    std::mt19937 engine_{20240611};
};

Pack TilePack(cdg::Instruction instruction, int colour0, int colour1, int row, int column,
              const Glyph& lines) {
    Pack pack{};
    pack[0] = cdg::GraphicsCommand;
    pack[1] = instruction;
    pack[cdg::DataOffset + 0] = static_cast<std::uint8_t>(colour0);
    pack[cdg::DataOffset + 1] = static_cast<std::uint8_t>(colour1);
    pack[cdg::DataOffset + 2] = static_cast<std::uint8_t>(row);
    pack[cdg::DataOffset + 3] = static_cast<std::uint8_t>(column);
    std::copy(lines.begin(), lines.end(), pack.begin() + cdg::DataOffset + 4);
    return pack;
}

struct LyricTile {
    int row = 0;
    int column = 0;
    Glyph glyph{};
};

// Packs that must appear together from a given place in the page on.
struct Event {
    // Place in the page where the event's packs may start; they go out back to back from the first
    // free slot at or after it.
    int offset = 0;
    std::vector<Pack> packs;
};

class PageBuilder {
public:
    PageBuilder(Random& random, int page) : random_(random), page_(page) {}

    void Build(std::vector<Pack>& stream) {
        LayOutLyrics();
        ScheduleEvents();
        std::size_t next = 0;
        std::size_t drawn = 0;
        std::size_t wiped = 0;
        int offset = 0;
        while (offset < PagePacks) {
            // Events win over filler; a due event goes out even if an earlier one pushed it late,
            // and packs that would run past the page end are dropped.
            if (next < events_.size() && events_[next].offset <= offset) {
                for (const Pack& pack : events_[next].packs) {
                    if (offset < PagePacks) {
                        stream.push_back(pack);
                        ++offset;
                    }
                }
                ++next;
                continue;
            }
            // About half the slots stay empty; the rest draw every lyric tile in layout order
            // before the first wipe pack.
            if (random_.Coin()) {
                stream.push_back(cdg::EmptyPack);
            } else if (drawn < lyrics_.size()) {
                const LyricTile& tile = lyrics_[drawn++];
                stream.push_back(TilePack(cdg::Instruction::TileBlock, Background, TextColour,
                                          tile.row, tile.column, tile.glyph));
            } else {
                // Once every word is sung the wipe starts again, which XOR turns back.
                stream.push_back(wipe_[wiped++ % wipe_.size()]);
            }
            ++offset;
        }
    }

private:
    // Each line is two tile rows of text, centred, with its wipe running left to right
    // one pixel column at a time over both rows.
    void LayOutLyrics() {
        for (int line = 0; line < LyricLines; ++line) {
            const int top = 2 + 4 * line;
            // Lengths run 20 to 44 tiles, and first = 1 + (TileColumns - 2 - length) / 2 centres
            // the line by integer division.
            const int length = 20 + random_.Below(25);
            const int first = 1 + (cdg::TileColumns - 2 - length) / 2;
            // Tiles go in column by column with both halves adjacent, so column c, half h sits at
            // lineStart + 2 * c + h, as the wipe below expects.
            const std::size_t lineStart = lyrics_.size();
            for (int c = 0; c < length; ++c) {
                for (int half = 0; half < 2; ++half) {
                    LyricTile tile{top + half, first + c, {}};
                    // Glyphs leave the first and last pixel line blank.
                    for (int k = 1; k < cdg::TileHeight - 1; ++k) {
                        // Values 0 to 63 set only the six low bits, the ones the wipe walks.
                        tile.glyph[static_cast<std::size_t>(k)] =
                            static_cast<std::uint8_t>(random_.Below(64));
                    }
                    lyrics_.push_back(tile);
                }
            }
            for (int c = 0; c < length; ++c) {
                // Each wipe pack carries one bit of the glyph, so a line of length L gives 6 * 2 *
                // L packs.
                for (int bit = 5; bit >= 0; --bit) {
                    for (int half = 0; half < 2; ++half) {
                        const LyricTile& tile = lyrics_[lineStart + 2 * c + half];
                        Glyph lines{};
                        for (std::size_t k = 0; k < lines.size(); ++k) {
                            lines[k] = static_cast<std::uint8_t>(tile.glyph[k] & (1 << bit));
                        }
                        wipe_.push_back(TilePack(cdg::Instruction::TileBlockXor, 0,
                                                 TextColour ^ SungColour, tile.row, tile.column,
                                                 lines));
                    }
                }
            }
        }
    }

    void ScheduleEvents() {
        cdg::PackCollector start;
        cdg::Create_Pack_CLS(start, Background);
        // Borders on pages 0, 4, 8 and 12; transparency off only on the first page.
        if (page_ % 4 == 0) {
            cdg::Create_Pack_Border(start, static_cast<std::uint8_t>(Background));
        }
        if (page_ == 0) {
            cdg::Create_Pack_Transparency_Off(start);
        }
        cdg::Create_Pack_Colours(start, cdg::PictureSource, NextPalette());
        events_.push_back({0, std::move(start.packs)});

        // The sung colour changes a little at a time through the page.
        for (int i = 1; i < ColourLoadsPerPage; ++i) {
            cdg::PackCollector load;
            cdg::Create_Pack_Colours(load, cdg::PictureSource, NextPalette());
            events_.push_back(
                {PagePacks / 10 + random_.Below(PagePacks * 9 / 10 - 50), std::move(load.packs)});
        }

        // Two pages move their text: one scrolls it up, the other shifts it left.
        if (page_ == 7 || page_ == 11) {
            for (int i = 0; i < 3; ++i) {
                cdg::PackCollector scroll;
                if (page_ == 7) {
                    cdg::Create_Pack_Scroll(scroll, "U", false, 0, 0);
                } else {
                    cdg::Create_Pack_Scroll(scroll, "L", true, 0, 0);
                }
                events_.push_back({PagePacks / 2 + 30 * i, std::move(scroll.packs)});
            }
        }
        // A stable sort keeps events with equal offsets in the order pushed, so ties cannot come
        // out differently between libraries.
        std::stable_sort(events_.begin(), events_.end(),
                         [](const Event& a, const Event& b) { return a.offset < b.offset; });
    }

    cdg::PaletteSources NextPalette() {
        cdg::PaletteSources sources;
        for (auto& colour : sources.picture) {
            colour = cdg::Rgb(random_.Below(256), random_.Below(256), random_.Below(256));
        }
        return sources;
    }

    Random& random_;
    int page_;
    std::vector<LyricTile> lyrics_;
    std::vector<Pack> wipe_;
    std::vector<Event> events_;
};

}  // namespace

std::vector<Pack> MakeMixedStream() {
    std::vector<Pack> stream;
    stream.reserve(MixedStreamPacks);
    Random random;
    for (int page = 0; page < Pages; ++page) {
        PageBuilder(random, page).Build(stream);
    }
    return stream;
}

PackMix CountPacks(const std::vector<Pack>& packs) {
    PackMix mix{};
    for (const Pack& pack : packs) {
        // Empty packs are tested first; graphics packs with instruction 0 and other commands count
        // nowhere, and the 0x3F mask keeps the index within the 64 entries.
        if (pack == cdg::EmptyPack) {
            ++mix[0];
        } else if ((pack[0] & 0x3F) == cdg::GraphicsCommand && (pack[1] & 0x3F) != 0) {
            ++mix[pack[1] & 0x3F];
        }
    }
    return mix;
}

}  // namespace bench
