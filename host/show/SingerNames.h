#pragma once
// Singers' names as people type them at the host's desk or on a phone: checked before the
// show takes them, and compared without regard to case or accents.

#include <string>
#include <string_view>

namespace show {

// The name without surrounding spaces. Throws ShowError when it is empty, longer than
// MaxNameCharacters, not UTF-8, or holds a control character.
std::string CheckedSingerName(std::string_view name);

// What two names that mean the same singer share ("Zoë" and "ZOE"): a name is taken once a
// night, and a singer's remembered keys are found by it.
std::string SingerKey(std::string_view name);

// True when the text is well-formed UTF-8 (no overlong forms, surrogates or values beyond
// U+10FFFF); `characters` receives the count of code points.
bool IsUtf8(std::string_view text, std::size_t* characters = nullptr);

}  // namespace show
