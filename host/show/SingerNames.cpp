/*
 * Checks and keys the names singers give. CheckedSingerName trims spaces and tabs, then rejects,
 * in this order, an empty name, malformed UTF-8, control characters and more than
 * MaxNameCharacters code points, and returns the trimmed text. SingerKey needs no checked name: it
 * joins the words library::FoldWords gives, falling back to the trimmed name itself when there are
 * none.
 */
#include "host/show/SingerNames.h"

#include <cctype>
#include <cstdint>

#include "host/show/ShowModel.h"
#include "library/Folding.h"

namespace show {

// Decodes one code point per turn of the outer loop, so `count` ends as the number of code points.
// For "é" (C3 A9): the lead gives length 2 and value 0x03, then (0x03 << 6) | 0x29 = 0xE9.
bool IsUtf8(std::string_view text, std::size_t* characters) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t value = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Leads C0 and C1 could only start overlong two-byte forms, so leaving them out here is
        // the whole overlong check for length 2.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut short by the end of the text; `i` is below the size, so the subtraction
        // cannot wrap.
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            value = (value << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
        // A lead of F4 can still decode beyond U+10FFFF (F4 90 80 80), which the upper bound
        // catches.
        if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    // Written only on success.
    if (characters != nullptr) {
        *characters = count;
    }
    return true;
}

namespace {

// Scans bytes, not code points: C0 controls and DEL are single bytes, and no byte of a longer
// sequence falls below 0x80, so none is mistaken.
bool IsControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            return true;
        }
        // C1 controls, U+0080..U+009F, are C2 80..C2 9F in UTF-8.
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                return true;
            }
        }
    }
    return false;
}

// Only spaces and tabs go: a name ending in a newline keeps it, and the control check then rejects
// it.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string CheckedSingerName(std::string_view name) {
    const std::string_view trimmed = Trimmed(name);
    if (trimmed.empty()) {
        throw ShowError("A singer needs a name");
    }
    std::size_t characters = 0;
    if (!IsUtf8(trimmed, &characters)) {
        throw ShowError("A singer's name must be UTF-8 text");
    }
    if (IsControl(trimmed)) {
        throw ShowError("A singer's name may not hold control characters");
    }
    // Code points, not bytes: "Zoë" counts 3 though it takes 4 bytes.
    if (characters > MaxNameCharacters) {
        throw ShowError("A singer's name may have at most " + std::to_string(MaxNameCharacters) +
                        " characters");
    }
    return std::string(trimmed);
}

std::string SingerKey(std::string_view name) {
    std::string key;
    for (const std::string& word : library::FoldWords(Trimmed(name))) {
        // One space between each folded word.
        key += key.empty() ? word : " " + word;
    }
    if (!key.empty()) {
        return key;
    }
    // A name of marks only ("???", "★"): itself, with ASCII letters in one case.
    std::string raw(Trimmed(name));
    for (char& c : raw) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return raw;
}

}  // namespace show
