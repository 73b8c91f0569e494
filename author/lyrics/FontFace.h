#pragma once
// One TrueType or OpenType font through FreeType: glyphs as 1-bit pictures at a pixel
// size (hinted for a screen without grey), their advances and kerning.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lyrics {

struct GlyphImage {
    int advance = 0;  // pixels to the next glyph's origin
    int left = 0;     // from the origin to the picture's first column
    int top = 0;      // from the baseline up to the picture's first row
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> pixels;  // width * rows, 1 where the glyph is drawn
    bool missing = false;              // the font has no glyph for the character

    bool At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)] != 0; }
};

class FontFace {
public:
    // The font file a style names: an existing file as it is, otherwise the installed font
    // whose family (and style, after ":") fontconfig finds by that name; the default
    // (DejaVu Sans Bold) for an empty name. Throws cdg::Refused when there is none.
    static std::string Locate(const std::string& nameOrFile);

    // Opens a font file; throws cdg::Refused when FreeType cannot read it as a font.
    explicit FontFace(const std::string& file);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The glyph of a character at a size in pixels to the em (kept for later calls).
    const GlyphImage& Glyph(char32_t character, int size);
    // Extra advance (usually negative) between two characters at a size.
    int Kerning(char32_t left, char32_t right, int size);

    const std::string& File() const { return file_; }

private:
    void SetSize(int size);

    struct Library;
    std::unique_ptr<Library> library_;
    std::string file_;
    int size_ = 0;
    std::map<std::pair<int, char32_t>, GlyphImage> glyphs_;
};

}  // namespace lyrics
