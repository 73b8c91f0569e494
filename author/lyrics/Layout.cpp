/*
 * Lays a song out as CD+G pages. Each line is split into words and wrapped into as few and as even
 * screen lines as fit. Each screen line is then drawn into the picture of one slot of a page, with
 * every syllable's horizontal span and ink columns recorded. A bar tile row sits above the slots.
 * Pages turn when the slots run out, when a line asks for a new page, or after a long pause. A
 * title screen is drawn separately when the song has one, and problems that do not stop the layout
 * become warnings.
 */
#include "author/lyrics/Layout.h"

#include <algorithm>
#include <cstdio>

#include "cdg/Pack.h"
#include "cdg/Refused.h"

namespace lyrics {

namespace {

// Both the left margin and each side margin of wrapping are one tile wide.
constexpr int Margin = cdg::TileWidth;
constexpr int TitleGap = 6;  // pixels between the title screen's lines

struct Word {
    std::size_t first = 0;  // syllables [first, end) of the line
    std::size_t end = 0;
    int width = 0;
};

std::u32string SyllableText(const Line& line, std::size_t first, std::size_t end) {
    std::string text;
    for (std::size_t i = first; i < end; ++i) {
        text += line.syllables[i].text;
    }
    return ToU32(text);
}

// The line's words; a word wider than the screen line is broken between syllables.
std::vector<Word> Words(const Line& line, std::size_t number, TextPen& pen, int maxWidth,
                        std::vector<std::string>& warnings) {
    std::vector<Word> words;
    std::size_t first = 0;
    // A word closes at a syllable marked wordEnd or at the line's last syllable, so the last word
    // needs no mark.
    for (std::size_t i = 0; i < line.syllables.size(); ++i) {
        if (!line.syllables[i].wordEnd && i + 1 < line.syllables.size()) {
            continue;
        }
        Word word{first, i + 1, pen.Measure(SyllableText(line, first, i + 1))};
        if (word.width > maxWidth) {
            std::string text;
            for (std::size_t k = first; k <= i; ++k) {
                text += line.syllables[k].text;
            }
            warnings.push_back("line " + std::to_string(number + 1) + ": \"" + text +
                               "\" is wider than a screen line; it is broken between syllables");
            // Greedy split: a piece grows while adding the next syllable keeps it within maxWidth.
            // If each syllable measures 60 and any two together 120, with maxWidth 100 three
            // syllables give three pieces. A single syllable wider than maxWidth still stands
            // alone, unbroken.
            std::size_t from = first;
            for (std::size_t k = first + 1; k <= i + 1; ++k) {
                const bool last = k == i + 1;
                if (last || pen.Measure(SyllableText(line, from, k + 1)) > maxWidth) {
                    words.push_back({from, k, pen.Measure(SyllableText(line, from, k))});
                    from = k;
                }
            }
        } else {
            words.push_back(word);
        }
        first = i + 1;
    }
    return words;
}

// Words [first, end) of each screen line, filled up to `width`.
std::vector<std::pair<std::size_t, std::size_t>> Fill(const std::vector<Word>& words, int width,
                                                      int space) {
    std::vector<std::pair<std::size_t, std::size_t>> rows;
    std::size_t first = 0;
    int used = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A row's first word is always taken, even when wider than width, so every row holds at
        // least one word.
        const int wider = i == first ? words[i].width : used + space + words[i].width;
        if (i > first && wider > width) {
            rows.emplace_back(first, i);
            first = i;
            used = words[i].width;
        } else {
            used = wider;
        }
    }
    // No words give no rows.
    if (first < words.size()) {
        rows.emplace_back(first, words.size());
    }
    return rows;
}

// As few screen lines as the width allows, made as even as they can be.
std::vector<std::pair<std::size_t, std::size_t>> Wrap(const std::vector<Word>& words, int maxWidth,
                                                      int space) {
    // Binary search for the narrowest width, from the widest word up, at which greedy filling
    // needs no more rows than at maxWidth. Four 100-pixel words with a 10-pixel space and maxWidth
    // 400 fill as three plus one. The narrowest width keeping two rows is 210, which gives two
    // plus two.
    const std::size_t count = Fill(words, maxWidth, space).size();
    int low = 0;
    for (const Word& word : words) {
        low = std::max(low, word.width);
    }
    // high is at least the widest word, so the range is never empty, even when a word is wider
    // than maxWidth.
    int high = std::max(low, maxWidth);
    while (low < high) {
        const int middle = (low + high) / 2;
        if (Fill(words, middle, space).size() <= count) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return Fill(words, high, space);
}

int RowWidth(const std::vector<Word>& words, std::size_t first, std::size_t end, int space) {
    int width = 0;
    for (std::size_t i = first; i < end; ++i) {
        width += words[i].width + (i > first ? space : 0);
    }
    return width;
}

// An outline of the background's colour is left undrawn: it looks the same, and a tile
// of two colours takes one pack to draw where one of three takes two.
int DrawnOutline(const LyricsStyle& style) {
    return NearestCdgColour(style.outlineColour) == NearestCdgColour(style.background)
               ? 0
               : style.outline;
}

// Any alignment other than Left is centred on the visible width.
int RowLeft(int width, const LyricsStyle& style) {
    if (style.alignment == Alignment::Left) {
        return Margin + style.outline;
    }
    return (cdg::VisibleWidth - width) / 2;
}

// Draws words [first, end) of a line on its slot's picture and places its syllables.
void DrawRow(ScreenLine& row, const Line& line, const std::vector<Word>& words, std::size_t first,
             std::size_t end, TextPen& pen, int baseline, const LyricsStyle& style) {
    const int space = pen.SpaceWidth();
    int x = RowLeft(RowWidth(words, first, end, space), style);
    for (std::size_t w = first; w < end; ++w) {
        if (w > first) {
            x += space;
        }
        // Kerning applies only within a word: previous is reset at each word.
        char32_t previous = 0;
        for (std::size_t s = words[w].first; s < words[w].end; ++s) {
            SyllablePlace place;
            place.ref = {row.line, s};
            // Each span runs from where its syllable is drawn to where the next one starts. The
            // row's first span begins at 0 and its last ends at VisibleWidth, so together they
            // cover the whole width without gaps.
            place.from = row.syllables.empty() ? 0 : x;
            const std::u32string text = ToU32(line.syllables[s].text);
            x = pen.Draw(row.picture, text, x, baseline, UnsungInk, previous);
            previous = text.empty() ? previous : text.back();
            if (!row.syllables.empty()) {
                row.syllables.back().to = place.from;
            }
            row.syllables.push_back(place);
        }
    }
    // The row always has a syllable here, since each row holds a word and each word a syllable.
    row.syllables.back().to = cdg::VisibleWidth;
    // The ink scan below runs after the outline but looks only for UnsungInk, so outline columns
    // do not count.
    AddOutline(row.picture, OutlineInk, DrawnOutline(style));
    for (SyllablePlace& place : row.syllables) {
        for (int cx = std::max(place.from, 0); cx < std::min(place.to, cdg::VisibleWidth); ++cx) {
            for (int cy = 0; cy < row.picture.height; ++cy) {
                if (row.picture.At(cx, cy) == UnsungInk) {
                    // inkLeft must start negative; it takes the first column with text ink in the
                    // span, and inkRight takes the last.
                    place.inkLeft = place.inkLeft < 0 ? cx : place.inkLeft;
                    place.inkRight = cx;
                    break;
                }
            }
        }
    }
}

void WarnMissing(const TextPen& pen, std::vector<std::string>& warnings) {
    if (!pen.Missing().empty()) {
        std::string text;
        for (const char32_t c : pen.Missing()) {
            char code[16];
            // Code points print as hex with at least four digits, each followed by a space.
            std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(c));
            text += code;
        }
        warnings.push_back("the font has no glyph for the characters " + text +
                           "(they show as boxes)");
    }
}

Canvas DrawTitleScreen(const TitleScreen& title, const LyricsStyle& style, FontFace& face,
                       std::vector<std::string>& warnings) {
    struct Part {
        const std::string* text;
        int size;
        std::uint8_t ink;
    };
    // The title is 13/10 of the style size in the sung ink, the artist is at the size, and the
    // credits are 4/5 of it but not under 8; at size 20 that gives 26, 20 and 16 pixels.
    const Part parts[] = {{&title.title, style.size * 13 / 10, SungInk},
                          {&title.artist, style.size, UnsungInk},
                          {&title.credits, std::max(8, style.size * 4 / 5), UnsungInk}};
    struct TitleRow {
        std::u32string text;
        int size;
        std::uint8_t ink;
        InkExtent extent;
    };
    std::vector<TitleRow> rows;
    const int maxWidth = cdg::VisibleWidth - 2 * (Margin + style.outline);
    for (const Part& part : parts) {
        if (part.text->empty()) {
            continue;
        }
        TextPen pen(face, part.size);
        Line line;
        // Words of the field as syllables of a line, so they wrap as lyrics do.
        std::size_t at = 0;
        const std::string& text = *part.text;
        // Split on single spaces; runs of spaces leave empty pieces, which are dropped. Each piece
        // becomes a timeless syllable that ends a word.
        while (at < text.size()) {
            const std::size_t space = text.find(' ', at);
            const std::string piece =
                text.substr(at, space == std::string::npos ? space : space - at);
            if (!piece.empty()) {
                line.syllables.push_back({piece, NoTime, NoTime, true});
            }
            at = space == std::string::npos ? text.size() : space + 1;
        }
        // Warnings from Words are dropped here, as they would name a lyrics line.
        std::vector<std::string> ignored;
        const std::vector<Word> words = Words(line, 0, pen, maxWidth, ignored);
        for (const auto& [first, end] : Wrap(words, maxWidth, pen.SpaceWidth())) {
            std::u32string rowText;
            for (std::size_t w = first; w < end; ++w) {
                rowText +=
                    (w > first ? U" " : U"") + SyllableText(line, words[w].first, words[w].end);
            }
            rows.push_back({rowText, part.size, part.ink, pen.Extent(rowText)});
        }
    }
    int height = 0;
    for (const TitleRow& row : rows) {
        // Each row takes its ink height, the outline above and below, and one gap.
        height += row.extent.above + row.extent.below + 2 * style.outline + TitleGap;
    }
    Canvas canvas(cdg::VisibleWidth, cdg::VisibleHeight);
    // Adding one TitleGap back centres the block without the last row's trailing gap; a block
    // taller than the screen starts at the top.
    int y = std::max(0, (cdg::VisibleHeight - height + TitleGap) / 2);
    for (const TitleRow& row : rows) {
        TextPen pen(face, row.size);
        const int width = pen.Measure(row.text);
        const int baseline = y + style.outline + row.extent.above;
        // Title rows are always centred, whatever the style's alignment.
        pen.Draw(canvas, row.text, (cdg::VisibleWidth - width) / 2, baseline, row.ink);
        y = baseline + row.extent.below + style.outline + TitleGap;
        WarnMissing(pen, warnings);
    }
    if (height > cdg::VisibleHeight) {
        warnings.push_back("the title screen is taller than the screen; its end is cut off");
    }
    AddOutline(canvas, OutlineInk, DrawnOutline(style));
    return canvas;
}

}  // namespace

// Lines that are empty or start untimed never break and do not move sungUntil. A timed line breaks
// when its first start is at least breakLength after the latest end sung so far. With sungUntil
// 500 and breakLength 300, a start of 800 breaks and 799 does not. The first timed line never
// breaks.
std::vector<bool> BreaksBefore(const Song& song, std::int64_t breakLength) {
    std::vector<bool> breaks(song.lines.size(), false);
    std::int64_t sungUntil = NoTime;
    for (std::size_t l = 0; l < song.lines.size(); ++l) {
        const std::vector<Syllable>& syllables = song.lines[l].syllables;
        if (syllables.empty() || !syllables.front().Timed()) {
            continue;
        }
        breaks[l] = sungUntil != NoTime && syllables.front().start - sungUntil >= breakLength;
        for (const Syllable& syllable : syllables) {
            if (syllable.Timed()) {
                sungUntil = std::max(sungUntil, syllable.end);
            }
        }
    }
    return breaks;
}

Layout LayOut(const Song& song, const LyricsStyle& style, FontFace& face) {
    Layout layout;
    TextPen pen(face, style.size);
    // One extent over every syllable of the song, so all screen lines share one text height and
    // baseline.
    InkExtent extent;
    for (const Line& line : song.lines) {
        for (const Syllable& syllable : line.syllables) {
            extent = pen.Extent(ToU32(syllable.text), extent);
        }
    }
    const int textHeight = extent.above + extent.below + 2 * style.outline;
    // The text height in tile rows, rounded up and at least one.
    const int textRows = std::max(1, (textHeight + cdg::TileHeight - 1) / cdg::TileHeight);
    constexpr int SlotTileRows = cdg::VisibleHeight / cdg::TileHeight - 1;  // under the bar
    if (style.lines < 1 || style.lines > MaxLinesPerPage) {
        throw cdg::Refused("A page holds 1 to " + std::to_string(MaxLinesPerPage) + " lines");
    }
    // Integer division; firstRow splits the leftover tile rows above and below the slots. Were
    // there 15 tile rows under the bar and 4 lines, slots would be 3 rows and start at row 2,
    // leaving one row above and two below.
    const int slotRows = SlotTileRows / style.lines;
    if (textRows > slotRows) {
        throw cdg::Refused("The font is too large for " + std::to_string(style.lines) +
                           " lines a page: a line of text is " + std::to_string(textHeight) +
                           " pixels high and a page line " + std::to_string(slotRows * 12) +
                           "; choose a smaller size or fewer lines");
    }
    layout.bar = {0, cdg::TileHeight};
    const int firstRow = 1 + (SlotTileRows - slotRows * style.lines) / 2;
    for (int s = 0; s < style.lines; ++s) {
        layout.lineSlots.push_back(
            {(firstRow + s * slotRows) * cdg::TileHeight, slotRows * cdg::TileHeight});
    }
    // The text's tile rows in the middle of the slot, the text in the middle of them.
    const int textTop =
        (slotRows - textRows) / 2 * cdg::TileHeight + (textRows * cdg::TileHeight - textHeight) / 2;
    // baseline is measured from the top of the slot's picture, not the screen.
    const int baseline = textTop + style.outline + extent.above;

    const int maxWidth = cdg::VisibleWidth - 2 * (Margin + style.outline);
    const std::vector<bool> breaks = BreaksBefore(song, style.breakLength);
    int page = -1;
    // Starting full makes the first drawn line open page 0.
    int used = style.lines;  // slots of the current page taken
    for (std::size_t l = 0; l < song.lines.size(); ++l) {
        const Line& line = song.lines[l];
        // Empty lines take no slot but keep their index, which warnings and row.line use.
        if (line.syllables.empty()) {
            continue;
        }
        const std::vector<Word> words = Words(line, l, pen, maxWidth, layout.warnings);
        const auto rows = Wrap(words, maxWidth, pen.SpaceWidth());
        const int count = static_cast<int>(rows.size());
        // A new page starts when the rows do not fit in the free slots, or when the line asks for
        // one or follows a long pause, unless the page is still empty. A line with more rows than
        // a page always starts a fresh page.
        if (used + count > style.lines || ((line.newPage || breaks[l]) && used > 0)) {
            ++page;
            used = 0;
        }
        for (const auto& [first, end] : rows) {
            if (used == style.lines) {  // a line longer than a page goes on over the next
                ++page;
                used = 0;
            }
            ScreenLine row;
            row.line = l;
            row.page = page;
            row.slot = used++;
            // Each row has its own picture, as wide as the screen and as high as a slot.
            row.picture = Canvas(cdg::VisibleWidth, slotRows * cdg::TileHeight);
            DrawRow(row, line, words, first, end, pen, baseline, style);
            layout.lines.push_back(std::move(row));
        }
    }
    // With no drawn line, pages is 0.
    layout.pages = page + 1;
    WarnMissing(pen, layout.warnings);
    if (!song.titleScreen.Empty()) {
        layout.title = DrawTitleScreen(song.titleScreen, style, face, layout.warnings);
    }
    return layout;
}

}  // namespace lyrics
