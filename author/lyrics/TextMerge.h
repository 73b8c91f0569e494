#pragma once
// Lyrics typed over: the text of a song edited as plain text (see WritePlainText) becomes
// the song's lines again without losing the times of what was not retyped. A line whose
// text is unchanged keeps its syllables and times; a changed line keeps the times of the
// syllables still there in the same order; new lines come untimed.

#include <string_view>

#include "author/lyrics/LineBuilder.h"
#include "author/lyrics/Song.h"

namespace lyrics {

// The song with its lines read from `text`; the title screen stays. The messages are the
// plain text reader's.
ReadResult ReplaceText(const Song& song, std::string_view text);

}  // namespace lyrics
