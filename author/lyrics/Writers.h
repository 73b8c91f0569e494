#pragma once
// Writers of timed lyrics, for other programs and for reading back: every time they write
// reads back within one pack (their times are hundredths of a second, 3 packs each).

#include <string>

#include "author/lyrics/Song.h"

namespace lyrics {

// Enhanced LRC: [ti:], [ar:], [by:], then one "[mm:ss.xx]" line a line with a "<mm:ss.xx>"
// time before every syllable and one after the last; a syllable that ends before the
// next one starts is followed by its end time too. Lines of singer two or of both begin
// with "P2: " or "P1+P2: "; a blank line comes before each new page. Syllables without a
// time are written without one; a line without any is left out (LRC has no place for it).
std::string WriteLrc(const Song& song);

// ASS: the title in [Script Info], a style for each singer (P1, P2, P1+P2) and a Dialogue
// line a line with "{\kN}" before every syllable (an empty one for a pause between two).
// Lines without times are left out.
std::string WriteAss(const Song& song);

}  // namespace lyrics
