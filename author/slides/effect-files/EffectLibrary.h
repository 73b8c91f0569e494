#pragma once
// The block effects that come with the programs: each a named order of the 768 tiles of
// the picture, every tile exactly once, written as "NAME.gsf" into the effects folder at
// build time.

#include <string>
#include <vector>

#include "author/slides/BlockOrder.h"

namespace slides {

struct LibraryEffect {
    std::string name;
    BlockOrder order;
};

// Every effect of the library, in no particular order (the chooser sorts them).
std::vector<LibraryEffect> LibraryEffects();

// The 1536 bytes of an effect file: column then row of each tile, in drawing order.
std::vector<std::uint8_t> EffectFileBytes(const BlockOrder& order);

}  // namespace slides
