/*
 * Draws the pieces of the time display inside one 69 x 24 design grid: the caps, four digits and a
 * colon side by side, or a full-width title. TickerPicture maps a name to the piece's designed
 * width and its left edge in that grid. It then scales the painter so the piece fills the
 * requested size and draws the shared bezel shifted by that edge. Finally it paints seven-segment
 * digits, colon dots or the idle SVG on top.
 */
#include "player/ui/artwork/TickerArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSvgRenderer>
#include <array>
#include <cmath>

namespace player::artwork {
namespace {

constexpr int DisplayWidth = 69;
constexpr int DisplayHeight = 24;
constexpr int DigitWidth = 13;

// Segments a to g of each digit, bit 0 = a (top), clockwise, bit 6 = g (middle).
constexpr std::array<unsigned, 10> DigitSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                    0x6D, 0x7D, 0x07, 0x7F, 0x6F};
// This sets only bit 6, the middle segment, so a dash shows where a digit will be.
constexpr unsigned DashSegments = 0x40;

// The display's glass: one rounded, dark panel over the whole display. Each piece draws
// its own window of it, so the pieces join without seams in any order.
void PaintBezel(QPainter& painter, qreal pieceX) {
    // Shifting by the piece's left edge draws the panel in whole-display coordinates. save and
    // restore give later painting the piece's own coordinates back.
    painter.save();
    painter.translate(-pieceX, 0);
    // The half-pixel inset keeps the 1-pixel outline on pixel centres inside the display's edge.
    const QRectF panel(0.5, 0.5, DisplayWidth - 1.0, DisplayHeight - 1.0);
    QLinearGradient glass(0, 0, 0, DisplayHeight);
    glass.setColorAt(0, QColor(0x16, 0x16, 0x1a));
    glass.setColorAt(0.5, QColor(0x08, 0x08, 0x0a));
    glass.setColorAt(1, QColor(0x02, 0x02, 0x03));
    painter.setPen(QPen(QColor(0x3c, 0x3c, 0x44), 1));
    painter.setBrush(glass);
    painter.drawRoundedRect(panel, 4, 4);
    painter.restore();
}

QPolygonF Horizontal(qreal x0, qreal x1, qreal y, qreal t) {
    // Both builders make a six-point bar with pointed ends, half the thickness deep, so
    // neighbouring segments meet at an angle across the gap g.
    const qreal h = t / 2;
    return QPolygonF(
        {{x0, y}, {x0 + h, y - h}, {x1 - h, y - h}, {x1, y}, {x1 - h, y + h}, {x0 + h, y + h}});
}

QPolygonF Vertical(qreal x, qreal y0, qreal y1, qreal t) {
    const qreal h = t / 2;
    return QPolygonF(
        {{x, y0}, {x + h, y0 + h}, {x + h, y1 - h}, {x, y1}, {x - h, y1 - h}, {x - h, y0 + h}});
}

// Seven segments in a 13 x 24 cell, slightly slanted like a lamp display; unlit segments
// stay faintly visible.
void PaintSegments(QPainter& painter, unsigned lit) {
    constexpr qreal t = 2.3;
    constexpr qreal g = 0.45;  // gap between segments
    constexpr qreal xl = 3.0, xr = 10.4, yt = 3.6, ym = 12.0, yb = 20.4;
    // The array is in bit order a to g (top, upper right, lower right, bottom, lower left, upper
    // left, middle), so bit i of `lit` selects segments[i].
    const std::array<QPolygonF, 7> segments = {
        Horizontal(xl + g, xr - g, yt, t), Vertical(xr, yt + g, ym - g, t),
        Vertical(xr, ym + g, yb - g, t),   Horizontal(xl + g, xr - g, yb, t),
        Vertical(xl, ym + g, yb - g, t),   Vertical(xl, yt + g, ym - g, t),
        Horizontal(xl + g, xr - g, ym, t),
    };
    painter.save();
    // The shear is applied about the point (6.5, 12), so the middle row stays put and the rest
    // slants. The top at y 3.6 moves 0.588 right and the bottom at 20.4 moves 0.588 left.
    painter.translate(DigitWidth / 2.0, ym);
    painter.shear(-0.07, 0);
    painter.translate(-DigitWidth / 2.0, -ym);
    painter.setPen(Qt::NoPen);
    // The gradient runs in cell coordinates from the top bar to the bottom bar, so every lit
    // segment shares one continuous fade.
    QLinearGradient litBrush(0, yt, 0, yb);
    litBrush.setColorAt(0, QColor(0xff, 0xcc, 0x4a));
    litBrush.setColorAt(1, QColor(0xff, 0x92, 0x00));
    const QColor unlit(0x21, 0x16, 0x03);
    for (size_t i = 0; i < segments.size(); ++i) {
        painter.setBrush(lit & (1u << i) ? QBrush(litBrush) : QBrush(unlit));
        painter.drawPolygon(segments[i]);
    }
    painter.restore();
}

void PaintColon(QPainter& painter, bool lit) {
    painter.setPen(Qt::NoPen);
    // The lit colour is the same orange as the button rims.
    painter.setBrush(lit ? QColor(0xff, 0xab, 0x08) : QColor(0x2a, 0x1c, 0x04));
    painter.drawRoundedRect(QRectF(2.4, 7.6, 2.2, 2.2), 0.6, 0.6);
    painter.drawRoundedRect(QRectF(2.4, 14.2, 2.2, 2.2), 0.6, 0.6);
}

}  // namespace

QPixmap TickerPicture(const QString& name, QSize size, qreal dpr) {
    int natural = 0;  // designed width
    qreal pieceX = 0;
    int digit = -1;
    // Only "digit" followed by exactly one digit character is accepted, so "digit12" falls through
    // and gives a null pixmap.
    if (name.startsWith(QLatin1String("digit")) && name.size() == 6 && name[5].isDigit()) {
        digit = name[5].digitValue();
        natural = DigitWidth;
        // Every digit takes the same bezel window at x 18. The glass gradient is vertical only, so
        // any window away from the rounded ends looks the same, and one digit picture serves all
        // four positions.
        pieceX = 18;
    } else if (name == QLatin1String("capLeft")) {
        natural = 5;
    } else if (name == QLatin1String("capRight")) {
        natural = 5;
        pieceX = 64;
    } else if (name == QLatin1String("colon")) {
        natural = 7;
        pieceX = 31;
    } else if (name == QLatin1String("titleIdle") || name == QLatin1String("titleOpening")) {
        natural = DisplayWidth;
    } else {
        return {};
    }
    // Unknown names are refused before this check, so they give a null pixmap whatever the size.
    if (size.isEmpty() || dpr <= 0) {
        return {};
    }
    QPixmap pm(QSize(static_cast<int>(std::ceil(size.width() * dpr)),
                     static_cast<int>(std::ceil(size.height() * dpr))));
    pm.setDevicePixelRatio(dpr);
    // The black fill shows through outside the panel's rounded corners, so the pieces sit on an
    // opaque ground.
    pm.fill(Qt::black);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing);
    // The picture is scaled from its design size. A digit requested at 26 x 48 gets a scale of 2
    // in both directions, and a piece requested wider or narrower than designed is stretched.
    painter.scale(static_cast<qreal>(size.width()) / natural,
                  static_cast<qreal>(size.height()) / DisplayHeight);
    PaintBezel(painter, pieceX);
    if (digit >= 0) {
        PaintSegments(painter, DigitSegments[static_cast<size_t>(digit)]);
    } else if (name == QLatin1String("colon")) {
        PaintColon(painter, true);
    } else if (name == QLatin1String("titleIdle")) {
        // The idle title is the full 69 x 24 display and is drawn from its SVG over the bezel.
        QSvgRenderer renderer(QStringLiteral(":/artwork/ticker_idle.svg"));
        renderer.render(&painter, QRectF(0, 0, DisplayWidth, DisplayHeight));
    } else if (name == QLatin1String("titleOpening")) {
        // Dashes where the time will be, while the track is being opened.
        for (qreal x : {5.0, 18.0, 38.0, 51.0}) {
            // The dashes sit at the four digit positions, and the unlit colon below goes at x 31,
            // between the second and third digits.
            painter.save();
            painter.translate(x, 0);
            PaintSegments(painter, DashSegments);
            painter.restore();
        }
        painter.save();
        painter.translate(31, 0);
        PaintColon(painter, false);
        painter.restore();
    }
    return pm;
}

}  // namespace player::artwork
