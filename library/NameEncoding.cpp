/*
 * Turns zip member names into UTF-8. DecodeZipName keeps a name that IsValidUtf8 accepts;
 * otherwise it decodes the name byte by byte, through CodePoint and AppendUtf8, in the code page
 * that GuessEightBitCode picks. The guess scores each code page with NameLetters, which counts the
 * bytes that map to a letter IsNameLetter accepts, and falls back on the madeBy host only on a
 * tie. Only CodePoint reads the two tables, and it maps ASCII bytes to themselves in both code
 * pages.
 */
#include "library/NameEncoding.h"

#include <array>

namespace library {
namespace {

// Code points of bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> Cp437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Bytes 0x80 to 0x9F; the rest of the upper half is Latin-1. The five unassigned bytes keep
// their own value.
constexpr std::array<char16_t, 32> Cp1252Low = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// For Cp1252 only bytes 0x80 to 0x9F need the table; bytes from 0xA0 up become the code point of
// the same value. Any code other than Cp437 is read as Cp1252.
char16_t CodePoint(std::uint8_t byte, EightBitCode code) {
    if (byte < 0x80) {
        return byte;
    }
    if (code == EightBitCode::Cp437) {
        return Cp437[byte - 0x80];
    }
    return byte < 0xA0 ? Cp1252Low[byte - 0x80] : static_cast<char16_t>(byte);
}

// Letters of Western names: accented Latin letters (the Greek and box-drawing characters
// of CP437 and the quotes and dashes of Windows-1252 are not).
bool IsNameLetter(char16_t c) {
    // A range check from 0xC0 to 0xFF with two values inside it left out, so every ASCII byte
    // scores zero.
    const bool latin1 = c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7;
    // All eight code points above 0xFF accepted here appear in Cp1252Low; 0x0192 also appears in
    // Cp437, so a byte that maps to it counts for both code pages.
    return latin1 || c == 0x0160 || c == 0x0161 || c == 0x0152 || c == 0x0153 || c == 0x017D ||
           c == 0x017E || c == 0x0178 || c == 0x0192;
}

// A char16_t is at most 0xFFFF, so three bytes always suffice; for example 0xE9 gives 0xC0|3 =
// 0xC3, then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, char16_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The score GuessEightBitCode compares: one point per byte that decodes to a name letter in
// `code`.
int NameLetters(std::string_view bytes, EightBitCode code) {
    int letters = 0;
    for (const char byte : bytes) {
        letters += IsNameLetter(CodePoint(static_cast<std::uint8_t>(byte), code)) ? 1 : 0;
    }
    return letters;
}

}  // namespace

// Reads each sequence from its lead byte. A continuation byte (0x80 to 0xBF) or a byte from 0xF8
// up in the lead position falls to the final else and fails.
bool IsValidUtf8(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<std::uint8_t>(bytes[at]);
        std::size_t length = 0;
        std::uint32_t value = 0;
        if (lead < 0x80) {
            ++at;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails instead of reading past it.
        if (at + length > bytes.size()) {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<std::uint8_t>(bytes[at + i]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            value = (value << 6) | (next & 0x3F);
        }
        // Smallest[length] rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so it
        // fails. Values above 0x10FFFF (possible from leads 0xF5 to 0xF7) and surrogates fail too.
        constexpr std::uint32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < Smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string DecodeEightBit(std::string_view bytes, EightBitCode code) {
    std::string text;
    // Only a size hint: ASCII bytes take one byte of output and upper bytes two or three.
    text.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        AppendUtf8(text, CodePoint(static_cast<std::uint8_t>(byte), code));
    }
    return text;
}

EightBitCode GuessEightBitCode(std::string_view bytes, std::uint8_t madeBy) {
    const int dos = NameLetters(bytes, EightBitCode::Cp437);
    const int windows = NameLetters(bytes, EightBitCode::Cp1252);
    // A tie includes both counts being zero, as for a name with no bytes that map to letters.
    if (dos != windows) {
        return dos > windows ? EightBitCode::Cp437 : EightBitCode::Cp1252;
    }
    // MS-DOS, OS/2, NTFS and VFAT hosts wrote the OEM code page.
    const bool oem = madeBy == 0 || madeBy == 6 || madeBy == 11 || madeBy == 14;
    return oem ? EightBitCode::Cp437 : EightBitCode::Cp1252;
}

std::string DecodeZipName(std::string_view bytes, std::uint8_t madeBy) {
    // Well-formed UTF-8 with bytes above 0x7F is all but never a name in a code page: there
    // it would need a box-drawing character or a capital letter with a symbol after it.
    if (IsValidUtf8(bytes)) {
        // Names of only ASCII bytes pass here unchanged.
        return std::string(bytes);
    }
    return DecodeEightBit(bytes, GuessEightBitCode(bytes, madeBy));
}

}  // namespace library
