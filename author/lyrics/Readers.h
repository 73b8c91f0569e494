#pragma once
// Readers of timed lyrics. Each takes the whole text of a file (UTF-8), keeps what it can
// and says, line by line, what it could not take. None of them fails: a text with nothing
// usable gives a song without lines and the messages that say why.

#include <string_view>

#include "author/lyrics/LineBuilder.h"

namespace lyrics {

// LRC: "[mm:ss.xx]text" lines (several times before one text repeat it), with enhanced
// "<mm:ss.xx>" times before words or syllables, the tags [ti:], [ar:], [by:] and
// [offset:], singer marks ("P2:") and a blank line between verses.
ReadResult ReadLrc(std::string_view text);

// ASS or SSA: the [Script Info] title and the Dialogue lines of [Events] (in the order of
// its Format line), their karaoke times \k, \K, \kf and \ko in hundredths of a second,
// and the singer named by the line's Name or Style.
ReadResult ReadAss(std::string_view text);

// UltraStar: #TITLE, #ARTIST, #CREATOR, #BPM, #GAP, #RELATIVE, note lines
// ": start length pitch syllable" (also "*", "F", "R", "G"), line breaks "-", duet parts
// "P1", "P2" (and "P3" for both) and the end "E".
ReadResult ReadUltraStar(std::string_view text);

// Plain text: one line a line, syllables split with "/", a blank line between verses,
// singer marks; nothing is timed.
ReadResult ReadPlainText(std::string_view text);

}  // namespace lyrics
