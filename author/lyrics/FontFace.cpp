/*
 * Finds font files by path or through fontconfig, and renders characters with FreeType into
 * one-bit glyph pictures. A FontFace owns its FreeType library and face through Library. It sets
 * the pixel size only when a render or kerning query asks for a different one. Every glyph it
 * makes is kept, keyed by size and character, so later calls return the stored picture.
 */
#include "author/lyrics/FontFace.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>

#include "author/lyrics/LyricsStyle.h"
#include "cdg/BinaryFile.h"
#include "cdg/Refused.h"

namespace lyrics {

// FreeType handles behind the header's forward declaration; the face is released before the
// library it was made from.
struct FontFace::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

namespace {

// Each byte goes through unsigned char, since tolower on a negative char is undefined.
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The file of the installed font fontconfig matches to a name, when the match is of the
// family asked for (fontconfig always answers with some font).
std::string FontconfigFile(const std::string& name) {
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (pattern == nullptr) {
        return file;
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* wanted = nullptr;
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    // Only the asked pattern's first family is compared; the file is returned only when one of the
    // match's families equals it ignoring ASCII case, and otherwise the result stays empty.
    if (match != nullptr && FcPatternGetString(pattern, FC_FAMILY, 0, &wanted) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
            if (Lowered(reinterpret_cast<const char*>(family)) ==
                Lowered(reinterpret_cast<const char*>(wanted))) {
                file = reinterpret_cast<const char*>(path);
                break;
            }
        }
    }
    // Once parsing succeeds, both patterns are destroyed on every path.
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace

std::string FontFace::Locate(const std::string& nameOrFile) {
    if (nameOrFile.empty()) {
        // For an empty name the fixed DefaultFontFile path wins over whatever fontconfig would
        // find.
        if (cdg::IsExistingFile(DefaultFontFile)) {
            return DefaultFontFile;
        }
        const std::string file = FontconfigFile("DejaVu Sans:bold");
        if (file.empty()) {
            throw cdg::Refused(
                "The default font, DejaVu Sans Bold, is not installed "
                "(Debian's fonts-dejavu-core has it)");
        }
        return file;
    }
    if (cdg::IsExistingFile(nameOrFile)) {
        return nameOrFile;
    }
    const std::string file = FontconfigFile(nameOrFile);
    if (file.empty()) {
        throw cdg::Refused("No font file or installed font named \"" + nameOrFile + "\"");
    }
    return file;
}

FontFace::FontFace(const std::string& file) : library_(std::make_unique<Library>()), file_(file) {
    cdg::CheckInputFile(file);
    // If this or the next step throws, library_ is already constructed, so its destructor releases
    // whatever handles were made.
    if (FT_Init_FreeType(&library_->library) != 0) {
        throw cdg::Refused("The font engine could not start");
    }
    if (FT_New_Face(library_->library, file.c_str(), 0, &library_->face) != 0 ||
        !FT_IS_SCALABLE(library_->face)) {
        throw cdg::Refused("Not a TrueType or OpenType font:\n" + file);
    }
}

// Defined here, where Library is complete, because unique_ptr needs the full type to delete it.
FontFace::~FontFace() = default;

void FontFace::SetSize(int size) {
    // size_ starts at 0, so the first call sets a size; later calls at the same size skip
    // FreeType.
    if (size != size_) {
        if (FT_Set_Pixel_Sizes(library_->face, 0, static_cast<FT_UInt>(size)) != 0) {
            throw cdg::Refused("The font cannot be drawn " + std::to_string(size) +
                               " pixels high:\n" + file_);
        }
        size_ = size;
    }
}

const GlyphImage& FontFace::Glyph(char32_t character, int size) {
    const auto key = std::make_pair(size, character);
    const auto found = glyphs_.find(key);
    if (found != glyphs_.end()) {
        return found->second;
    }
    SetSize(size);
    FT_Face face = library_->face;
    GlyphImage glyph;
    const FT_UInt index = FT_Get_Char_Index(face, character);
    // Index 0 means the font has no glyph; a space or no-break space without one is not flagged.
    glyph.missing = index == 0 && character != U' ' && character != U'\u00A0';
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0 &&
        face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        // The advance is 26.6 fixed point; adding 32 before the shift rounds to the nearest pixel,
        // so 650 gives 10.
        glyph.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
        glyph.left = face->glyph->bitmap_left;
        glyph.top = face->glyph->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.pixels.resize(static_cast<std::size_t>(glyph.width * glyph.rows));
        for (int y = 0; y < glyph.rows; ++y) {
            const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
            for (int x = 0; x < glyph.width; ++x) {
                // Mono bitmaps pack 8 pixels a byte, most significant bit first, with rows pitch
                // bytes apart.
                glyph.pixels[static_cast<std::size_t>(y * glyph.width + x)] =
                    (row[x / 8] >> (7 - x % 8)) & 1;
            }
        }
    } else {
        // A glyph that fails to load, or does not come out as mono, is cached as missing with no
        // picture and half the size as its advance.
        glyph.missing = true;
        glyph.advance = size / 2;
    }
    // std::map never moves its elements, so a returned reference stays valid as more glyphs are
    // added.
    return glyphs_.emplace(key, std::move(glyph)).first->second;
}

int FontFace::Kerning(char32_t left, char32_t right, int size) {
    FT_Face face = library_->face;
    if (!FT_HAS_KERNING(face)) {
        return 0;
    }
    SetSize(size);
    FT_Vector delta{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_DEFAULT, &delta) != 0) {
        return 0;
    }
    // The kerning delta is 26.6 fixed point, and the shift rounds down to pixels: -70 gives -2.
    return static_cast<int>(delta.x >> 6);
}

}  // namespace lyrics
