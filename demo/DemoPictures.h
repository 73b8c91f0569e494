#pragma once
// What the demo shows at any pack: a sunset title card, the lyric screen with its
// karaoke wipe, and a closing card, over one colour table whose glow, stars and fades
// are animated by reloading it.

#include <array>
#include <cstdint>

#include "cdg/Colour.h"
#include "cdg/IndexedPicture.h"
#include "demo/DemoSong.h"

namespace demo {

// The colour table entries the pictures are drawn with.
enum Ink : std::uint8_t {
    Night = 0,    // the darkest sky, the border and the cleared screen
    Horizon = 7,  // entries 0 to 7 run from the top of the sky down to the horizon
    Sun = 8,
    Hills = 9,
    Text = 10,
    Outline = 11,  // round the title's letters; also the near hills
    Sung = 12,
    Glow = 13,
    StarA = 14,
    StarB = 15,
};

using Palette = std::array<cdg::ColourValue, 16>;

// Where each picture starts to unroll down the screen.
inline constexpr std::int64_t TitlePack = 120;
inline constexpr auto LyricsPack = static_cast<std::int64_t>(PackOfBeat(11));
inline constexpr auto ClosingPack = static_cast<std::int64_t>(PackOfBeat(33));

// The colour table at a pack: fading in under the title, pulsing with the beat, turning
// from sunset to night as the lyrics come in, fading out at the end.
Palette PaletteAt(std::int64_t pack);

class DemoPictures {
public:
    DemoPictures();
    // The picture due on screen at a pack; valid until the next call.
    const cdg::IndexedPicture& PictureAt(std::int64_t pack);

private:
    cdg::IndexedPicture title_;
    cdg::IndexedPicture lyrics_;
    cdg::IndexedPicture closing_;
    cdg::IndexedPicture sung_;
};

}  // namespace demo
