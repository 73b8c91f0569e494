/*
 * Turns folded artist and title keys into stored song ids and into index words: each key or song
 * id is hashed, then spelled in base 36 after an underscore and a kind letter.
 */
#include "library/SongKeys.h"

namespace library {
namespace {

// FNV-1a: fixed for good, since the ids it makes are stored.
std::uint64_t Hash(std::string_view text, std::uint64_t hash = 14695981039346656037ULL) {
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
}

// The "\n" between the keys makes ("ab", "c") and ("a", "bc") hash apart.
std::uint64_t PairHash(std::string_view artistKey, std::string_view titleKey) {
    return Hash(titleKey, Hash("\n", Hash(artistKey)));
}

// Digits run least significant first, and a zero hash still yields one digit: 37 gives "_s11", 0
// gives "_s0".
std::string Word(char kind, std::uint64_t hash) {
    constexpr char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string word = {'_', kind};
    do {
        word += Digits[hash % 36];
        hash /= 36;
    } while (hash != 0);
    return word;
}

}  // namespace

std::int64_t SongId(std::string_view artistKey, std::string_view titleKey) {
    // Clearing the top bit keeps the id positive as a signed 64-bit value.
    return static_cast<std::int64_t>(PairHash(artistKey, titleKey) & 0x7FFFFFFFFFFFFFFFULL);
}

std::string SongWord(std::int64_t songId) {
    return Word('s', static_cast<std::uint64_t>(songId));
}

std::string TitleWord(std::string_view titleKey) {
    return Word('t', Hash(titleKey));
}

std::string ArtistWord(std::string_view artistKey) {
    return Word('a', Hash(artistKey));
}

}  // namespace library
