#pragma once
// Colour values as stored in settings and skins: red + 256 x green + 65536 x blue, red in the
// low byte. The controls take QColor; these convert at the edges.

#include <QColor>
#include <cstdint>

namespace widgets {

// The colour of a value; bits above the low 24 are ignored.
QColor ColorFromValue(std::uint32_t value);

// The value of a colour (its alpha is ignored).
std::uint32_t ValueFromColor(const QColor& color);

}  // namespace widgets
