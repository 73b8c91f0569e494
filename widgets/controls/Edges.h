#pragma once
// One-pixel 3D edges in the classic styles, shared by every control that draws a border. Each
// style is one or two rings; a ring draws its top and left lines in one colour, then its right
// and bottom lines in another, which take the two far corners.

#include <QPainter>
#include <QPalette>
#include <QRect>

namespace widgets {

enum class EdgeStyle { None, RaisedInner, SunkenOuter, Raised, Sunken, Etched, Bump, Flat };

enum EdgeSides { EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8, EdgeAll = 15 };

// The border numbers of frames and tab strips: 1 raised inner, 2 sunken outer, 3 raised,
// 4 sunken, 5 etched, 6 bump, 8 flat; anything else is no edge.
EdgeStyle EdgeStyleOf(int border);

// Draws the edge inside `area` on the given sides. Each ring moves in by one pixel on the sides
// it drew, so a tab drawn without its bottom side keeps its inner lines down to the bottom.
void PaintEdge(QPainter& painter, const QRect& area, EdgeStyle style, const QPalette& palette,
               int sides = EdgeAll);

}  // namespace widgets
