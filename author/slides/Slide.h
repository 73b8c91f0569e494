#pragma once
// One slide of a show: 40 numbered fields (the slide show file stores them in order)
// and the pictures built from them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cdg/Colour.h"
#include "cdg/IndexedPicture.h"
#include "platform/imaging/RgbaImage.h"

namespace slides {

inline constexpr int FieldCount = 40;

// Field numbers. Fields 0-15 are the palette, 17-19, 27 and 34-39 are reserved (0), and
// 20-22 stand for the list cell and the two pictures, which are never stored as text.
enum Field : int {
    PaletteField = 0,
    BackgroundField = 16,
    ListCellField = 20,
    ComposedField = 21,
    ReducedField = 22,
    ImagePathField = 23,
    EffectField = 24,
    ReverseField = 25,
    ViewingTimeField = 26,
    DitherField = 28,
    ResizeField = 29,
    AlignField = 30,
    BorderField = 31,
    CropField = 32,
    FadeDurationField = 33,
};

enum class ResizeMode { Fit = 0, Stretch = 1, Crop = 2 };

using Palette = std::array<cdg::ColourValue, 16>;

inline constexpr int ThumbnailWidth = 72;
inline constexpr int ThumbnailHeight = 48;

struct SlidePictures {
    // The image resized, cropped and placed on the background: 288 x 192.
    imaging::RgbaImage composed;
    // The composed picture as indices into `table`, the palette it was reduced with.
    cdg::IndexedPicture reduced;
    Palette table{};
    // 72 x 48, made from the reduced picture.
    imaging::RgbaImage thumbnail;
    // False when the slide names an image that could not be read; it then shows as an
    // empty slide.
    bool imageRead = true;
};

// The numeric value at the start of a text: leading blanks, an optional sign, digits;
// 0 when there are none. Values beyond 32 bits are held at the nearest limit.
std::int32_t NumericValue(std::string_view text);

class Slide {
public:
    // An empty record: every number 0, no image, no effect name.
    Slide() = default;

    // Any field's numeric value; the image path and the effect name read as 0.
    std::int32_t Number(int field) const;
    // Numeric fields only; a flag is stored as -1 (on) or 0 (off).
    void SetNumber(int field, std::int32_t value);
    void SetFlag(int field, bool on) { SetNumber(field, on ? -1 : 0); }

    // The field as the slide show file writes it: the image path and effect name as they
    // are, every other field as its number in decimal ("0" for 20-22).
    std::string Text(int field) const;
    // The field from a line of a slide show file: the image path and effect name are
    // taken as they are, every other field by its numeric value, 20-22 not at all.
    void SetText(int field, std::string_view text);

    const std::string& ImagePath() const { return imagePath_; }
    void SetImagePath(std::string path) { imagePath_ = std::move(path); }
    bool HasImage() const { return !imagePath_.empty(); }
    const std::string& Effect() const { return effect_; }
    void SetEffect(std::string name) { effect_ = std::move(name); }

    cdg::ColourValue PaletteColour(int index) const;
    Palette PaletteColours() const;
    void SetPalette(const Palette& palette);
    cdg::ColourValue Background() const {
        return static_cast<cdg::ColourValue>(Number(BackgroundField)) & 0xFFFFFF;
    }
    // Any value other than 0 counts as on.
    bool Reverse() const { return Number(ReverseField) != 0; }
    bool Dither() const { return Number(DitherField) != 0; }
    std::int32_t ViewingTime() const { return Number(ViewingTimeField); }
    std::int32_t FadeDuration() const { return Number(FadeDurationField); }
    // Unknown modes fit; positions outside 1-9 take the defaults (align 5, crop 1).
    ResizeMode Resize() const;
    int AlignPosition() const;
    int CropPosition() const;
    // The border colour as a palette index, and the colour it points to.
    int BorderIndex() const { return Number(BorderField); }
    cdg::ColourValue BorderColour() const { return PaletteColour(BorderIndex() & 0x0F); }

    SlidePictures pictures;

private:
    std::array<std::int32_t, FieldCount> numbers_{};
    std::string imagePath_;
    std::string effect_;
};

}  // namespace slides
