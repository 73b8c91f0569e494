#pragma once
// Text as search and the grouping of songs compare it: case and accents folded ("Beyoncé"
// is "beyonce"), letters without a decomposition spelled out ("Ø" is "o", "æ" is "ae"),
// apostrophes and dots dropped ("Don't" is "dont", "R.E.M." is "rem"), "&" read as "and",
// every other mark a space between words.

#include <string>
#include <string_view>
#include <vector>

namespace library {

// The folded words of a UTF-8 text, in order.
std::vector<std::string> FoldWords(std::string_view text);

// The key of an artist or title: the folded words joined by single spaces, a leading
// article ("the", "a", "an") moved to the end, so that "The Beatles" and "Beatles, The"
// are both "beatles the".
std::string NameKey(std::string_view text);

// The words of a key as NameKey makes them from already folded words.
std::string JoinWithArticleLast(std::vector<std::string> words);

}  // namespace library
