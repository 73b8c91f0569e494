/*
 * Draws classic one-pixel 3D borders. RingsOf turns a style into up to two rings of palette
 * colours, outer first. PaintEdge draws each ring as four lines, stepping inward after each one.
 * EdgeStyleOf maps stored border numbers onto the styles.
 */
#include "widgets/controls/Edges.h"

#include "widgets/controls/SystemColors.h"

namespace widgets {

namespace {

struct Ring {
    QColor topLeft;
    QColor bottomRight;
};

// Fills the rings outer first and returns how many it filled; when it returns 1, rings[1] is left
// as it was.
int RingsOf(EdgeStyle style, const QPalette& p, Ring (&rings)[2]) {
    const Ring raisedOuter{ThreeDLight(p), ThreeDDarkShadow(p)};
    const Ring raisedInner{ButtonHighlight(p), ButtonShadow(p)};
    const Ring sunkenOuter{ButtonShadow(p), ButtonHighlight(p)};
    const Ring sunkenInner{ThreeDDarkShadow(p), ThreeDLight(p)};
    switch (style) {
        case EdgeStyle::RaisedInner:
            rings[0] = raisedInner;
            return 1;
        case EdgeStyle::SunkenOuter:
            rings[0] = sunkenOuter;
            return 1;
        case EdgeStyle::Raised:
            rings[0] = raisedOuter;
            rings[1] = raisedInner;
            return 2;
        case EdgeStyle::Sunken:
            rings[0] = sunkenOuter;
            rings[1] = sunkenInner;
            return 2;
        case EdgeStyle::Etched:
            // Etched and Bump pair an outer ring of one kind with an inner ring of the other.
            rings[0] = sunkenOuter;
            rings[1] = raisedInner;
            return 2;
        case EdgeStyle::Bump:
            rings[0] = raisedOuter;
            rings[1] = sunkenInner;
            return 2;
        case EdgeStyle::Flat:
            // A mono edge: one dark line all round.
            rings[0] = {ThreeDDarkShadow(p), ThreeDDarkShadow(p)};
            return 1;
        case EdgeStyle::None:
            break;
    }
    return 0;
}

}  // namespace

EdgeStyle EdgeStyleOf(int border) {
    switch (border) {
        case 1:
            return EdgeStyle::RaisedInner;
        case 2:
            return EdgeStyle::SunkenOuter;
        case 3:
            return EdgeStyle::Raised;
        case 4:
            return EdgeStyle::Sunken;
        case 5:
            return EdgeStyle::Etched;
        case 6:
            return EdgeStyle::Bump;
        // Border 7 has no case and gives no edge.
        case 8:
            return EdgeStyle::Flat;
        default:
            return EdgeStyle::None;
    }
}

void PaintEdge(QPainter& painter, const QRect& area, EdgeStyle style, const QPalette& palette,
               int sides) {
    Ring rings[2];
    const int count = RingsOf(style, palette, rings);
    QRect ring = area;
    for (int i = 0; i < count; ++i) {
        // Stops once the area is used up. A 1-pixel-wide area drawn Sunken gets its outer ring,
        // then reaches width -1 and skips the inner ring.
        if (ring.width() <= 0 || ring.height() <= 0) {
            return;
        }
        const int l = ring.left();
        const int t = ring.top();
        const int w = ring.width();
        const int h = ring.height();
        if (sides & EdgeLeft) {
            painter.fillRect(QRect(l, t, 1, h), rings[i].topLeft);
        }
        if (sides & EdgeTop) {
            painter.fillRect(QRect(l, t, w, 1), rings[i].topLeft);
        }
        if (sides & EdgeRight) {
            // For area (0, 0, 10, 10), the right line sits at x 9 and the bottom line at y 9.
            painter.fillRect(QRect(l + w - 1, t, 1, h), rings[i].bottomRight);
        }
        if (sides & EdgeBottom) {
            painter.fillRect(QRect(l, t + h - 1, w, 1), rings[i].bottomRight);
        }
        // Only the drawn sides move in, so on undrawn sides every ring reaches the edge of the
        // area.
        ring.adjust((sides & EdgeLeft) ? 1 : 0, (sides & EdgeTop) ? 1 : 0,
                    (sides & EdgeRight) ? -1 : 0, (sides & EdgeBottom) ? -1 : 0);
    }
}

}  // namespace widgets
