/*
 * Draws the player's pictures on demand into pixmaps sized for a device pixel ratio. A button face
 * is a gradient plate from PaintPlate with an SVG symbol on top, tinted by PaintGlyph in the
 * colours LookFor picks for the state. The Switch button skips the plate and is drawn as a lamp by
 * PaintSwitch. ButtonIcon and GlyphIcon gather these pictures at ratios 1 and 2 into QIcons.
 * Picture renders the about picture and the program icon from their SVG resources and hands every
 * other name to TickerPicture.
 */
#include "player/ui/artwork/Artwork.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <algorithm>
#include <array>
#include <cmath>

#include "player/ui/artwork/TickerArt.h"

namespace player::artwork {
namespace {

// This orange is used for the hover rim, the hover switch ring and the middle stop of the lit
// switch lamp.
const QColor Orange(255, 171, 8);

struct ButtonLook {
    QColor top;     // plate gradient, top
    QColor bottom;  // plate gradient, bottom
    QColor rim;     // plate outline
    QColor glyph;
};

// Any value not named in the switch is drawn like Normal.
ButtonLook LookFor(ButtonState state) {
    switch (state) {
        case ButtonState::Over:
            return {QColor(0x3a, 0x3a, 0x43), QColor(0x1f, 0x1f, 0x25), Orange,
                    QColor(0xff, 0xc0, 0x40)};
        case ButtonState::Down:
            return {QColor(0xff, 0xb8, 0x2e), QColor(0xd9, 0x82, 0x00), QColor(0xff, 0xd4, 0x70),
                    QColor(0x14, 0x0c, 0x00)};
        case ButtonState::Disabled:
            return {QColor(0x1a, 0x1a, 0x1e), QColor(0x12, 0x12, 0x15), QColor(0x26, 0x26, 0x2c),
                    QColor(0x48, 0x48, 0x50)};
        case ButtonState::Normal:
        default:
            return {QColor(0x2c, 0x2c, 0x33), QColor(0x17, 0x17, 0x1b), QColor(0x40, 0x40, 0x4a),
                    QColor(0xe8, 0xe8, 0xee)};
    }
}

// The file name comes from ButtonName, so the Play button loads ":/artwork/glyphs/play.svg".
QString GlyphPath(ButtonId id) {
    return QStringLiteral(":/artwork/glyphs/%1.svg").arg(ButtonName(id));
}

// The backing size is rounded up so the logical size is always covered. For example, 24 x 24 at
// ratio 1.5 gives 36 x 36 device pixels. The transparent fill leaves everything not painted
// see-through.
QPixmap NewPixmap(QSize size, qreal dpr) {
    QPixmap pm(QSize(static_cast<int>(std::ceil(size.width() * dpr)),
                     static_cast<int>(std::ceil(size.height() * dpr))));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}

// The symbol as a mask tinted in one colour; `rect` in logical pixels of the painter.
void PaintGlyph(QPainter& painter, ButtonId id, const QRectF& rect, const QColor& color,
                qreal dpr) {
    // A missing or broken SVG draws no symbol, and the caller's plate is left bare.
    QSvgRenderer renderer(GlyphPath(id));
    if (!renderer.isValid()) {
        return;
    }
    // The mask is rendered at device resolution, so a 17 x 17 rect at ratio 2 becomes a 34 x 34
    // image. If rounding gives zero in either direction, nothing is drawn.
    const QSize px(static_cast<int>(std::lround(rect.width() * dpr)),
                   static_cast<int>(std::lround(rect.height() * dpr)));
    if (px.isEmpty()) {
        return;
    }
    QImage mask(px, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(px)));
        // SourceIn keeps the alpha the SVG left and replaces its colours with one colour, so any
        // SVG yields a one-colour silhouette.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(mask.rect(), color);
    }
    // Once the ratio is set, drawImage places the device-sized mask at the rect's logical size.
    mask.setDevicePixelRatio(dpr);
    painter.drawImage(rect.topLeft(), mask);
}

void PaintPlate(QPainter& painter, const QRectF& rect, const ButtonLook& look) {
    // The corner radius scales with the button: a 24 x 24 plate gets 5.76.
    const qreal radius = std::min(rect.width(), rect.height()) * 0.24;
    // The half-pixel inset puts the 1-pixel rim on pixel centres, so it stays crisp and inside the
    // pixmap.
    const QRectF plate = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(plate.topLeft(), plate.bottomLeft());
    fill.setColorAt(0, look.top);
    fill.setColorAt(1, look.bottom);
    painter.setPen(QPen(look.rim, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(plate, radius, radius);
    // A faint sheen along the top edge gives the plate some depth.
    QColor sheen(255, 255, 255, look.top.lightness() > 150 ? 90 : 22);
    painter.setPen(QPen(sheen, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(plate.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
}

// The switch lamp: a ring, lit orange while on.
void PaintSwitch(QPainter& painter, QSize size, ButtonState state) {
    // One pixel is taken off the shorter side so the 1.2-wide pen stays inside the pixmap. At 24 x
    // 24 the ring is 23 across, starts at (0.5, 0.5) and is centred vertically.
    const qreal side = std::min(size.width(), size.height()) - 1.0;
    const QRectF ring(0.5, (size.height() - side) / 2.0, side, side);
    const QPointF centre = ring.center();
    QColor rim(0x50, 0x50, 0x5a);
    QColor core(0x22, 0x22, 0x28);
    if (state == ButtonState::Over) {
        rim = Orange;
        core = QColor(0x3a, 0x2a, 0x08);
    } else if (state == ButtonState::Disabled) {
        rim = QColor(0x2c, 0x2c, 0x32);
        core = QColor(0x16, 0x16, 0x1a);
    }
    painter.setPen(QPen(rim, 1.2));
    painter.setBrush(QColor(0x10, 0x10, 0x13));
    painter.drawEllipse(ring);
    // The core's radius is 0.3 of the ring's side, 6.9 for a 24-pixel button. When pressed, the
    // radial glow reaches 1.4 times that radius, about 9.66, so the glow's darker outer stop falls
    // outside the drawn core.
    const qreal inner = side * 0.3;
    if (state == ButtonState::Down) {
        QRadialGradient lit(centre, inner * 1.4);
        lit.setColorAt(0, QColor(0xff, 0xe6, 0x9a));
        lit.setColorAt(0.55, Orange);
        lit.setColorAt(1, QColor(0xc0, 0x70, 0x00));
        painter.setPen(Qt::NoPen);
        painter.setBrush(lit);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(core);
    }
    painter.drawEllipse(centre, inner, inner);
}

}  // namespace

// Command numbers not listed here have no button and give nullopt, for example 11 or 13.
std::optional<ButtonId> ButtonForCommand(int command) {
    switch (command) {
        case 0:
            return ButtonId::Open;
        case 1:
            return ButtonId::Play;
        case 2:
            return ButtonId::Pause;
        case 3:
            return ButtonId::Stop;
        case 4:
            return ButtonId::Forward10;
        case 5:
            return ButtonId::Forward60;
        case 6:
            return ButtonId::QuickPlay;
        case 7:
            return ButtonId::Zoom1;
        case 8:
            return ButtonId::Zoom2;
        case 9:
            return ButtonId::Zoom3;
        case 10:
            return ButtonId::FullScreen;
        case 12:
            return ButtonId::CopyScreen;
        case 14:
            return ButtonId::Options;
        case 15:
            return ButtonId::About;
        case 16:
            return ButtonId::Exit;
        case 20:
            return ButtonId::RestoreScreen;
        case 21:
            return ButtonId::Zoom4;
        case 22:
            return ButtonId::Zoom5;
        case 24:
            return ButtonId::Rewind10;
        case 25:
            return ButtonId::Rewind60;
        case 26:
            return ButtonId::Mute;
        case 31:
            return ButtonId::Balance;
        case 32:
            return ButtonId::KeyPitch;
        case 33:
            return ButtonId::TrackPosition;
        case 34:
            return ButtonId::Volume;
        case 35:
            return ButtonId::Speed;
        case 41:
            return ButtonId::ZoomIn;
        case 42:
            return ButtonId::ZoomOut;
        default:
            return std::nullopt;
    }
}

QString ButtonName(ButtonId id) {
    // The entries follow ButtonId's declaration order, so the enum's value indexes the array.
    // Zoom3 is value 11, which gives "zoom3". A new enumerator needs its name inserted at the same
    // position.
    static const std::array<const char*, 33> names = {
        "open",      "play",      "pause",      "stop",          "rewind10",   "rewind60",
        "forward10", "forward60", "quickplay",  "zoom1",         "zoom2",      "zoom3",
        "zoom4",     "zoom5",     "fullscreen", "restorescreen", "copyscreen", "options",
        "close",     "minimise",  "mute",       "balance",       "keypitch",   "trackposition",
        "volume",    "speed",     "zoomin",     "zoomout",       "about",      "close",
        "back",      "switch",    "more",
    };
    // A value past the table gives an empty name instead of reading out of bounds.
    const auto index = static_cast<size_t>(id);
    return index < names.size() ? QString::fromLatin1(names[index]) : QString();
}

QPixmap ButtonPicture(ButtonId id, ButtonState state, QSize size, qreal dpr) {
    // An empty size or a ratio that is not positive gives a null pixmap, so the sizing below never
    // divides or allocates for nothing.
    if (size.isEmpty() || dpr <= 0) {
        return {};
    }
    QPixmap pm = NewPixmap(size, dpr);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing);
    // The switch lamp fills the whole picture, with no plate and no SVG symbol.
    if (id == ButtonId::Switch) {
        PaintSwitch(painter, size, state);
        return pm;
    }
    const ButtonLook look = LookFor(state);
    const QRectF rect(QPointF(0, 0), QSizeF(size));
    PaintPlate(painter, rect, look);
    // The symbol takes most of the shorter side; pressed faces sit one pixel lower.
    const qreal side = std::round(std::min(size.width(), size.height()) * 0.72);
    QRectF glyph((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side);
    if (state == ButtonState::Down) {
        glyph.translate(0, 0.5);
    }
    PaintGlyph(painter, id, glyph, look.glyph, dpr);
    return pm;
}

QIcon ButtonIcon(ButtonId id, QSize size) {
    QIcon icon;
    // Both ratios are added so QIcon can pick the sharper pixmap on a high-density screen.
    for (qreal dpr : {1.0, 2.0}) {
        icon.addPixmap(ButtonPicture(id, ButtonState::Normal, size, dpr), QIcon::Normal,
                       QIcon::Off);
        icon.addPixmap(ButtonPicture(id, ButtonState::Over, size, dpr), QIcon::Active, QIcon::Off);
        // The pressed face serves both On modes, and the disabled face below serves both On and
        // Off, so a checkable button keeps the right look in every combination.
        icon.addPixmap(ButtonPicture(id, ButtonState::Down, size, dpr), QIcon::Normal, QIcon::On);
        icon.addPixmap(ButtonPicture(id, ButtonState::Down, size, dpr), QIcon::Active, QIcon::On);
        icon.addPixmap(ButtonPicture(id, ButtonState::Disabled, size, dpr), QIcon::Disabled,
                       QIcon::Off);
        icon.addPixmap(ButtonPicture(id, ButtonState::Disabled, size, dpr), QIcon::Disabled,
                       QIcon::On);
    }
    return icon;
}

QIcon GlyphIcon(ButtonId id, const QColor& color, QSize size) {
    QIcon icon;
    for (qreal dpr : {1.0, 2.0}) {
        QPixmap pm = NewPixmap(size, dpr);
        QPainter painter(&pm);
        if (id == ButtonId::Switch) {
            painter.setRenderHint(QPainter::Antialiasing);
            PaintSwitch(painter, size, ButtonState::Normal);
        } else {
            // The symbol fills the whole icon here, without the 0.72 margin that button faces use.
            PaintGlyph(painter, id, QRectF(QPointF(0, 0), QSizeF(size)), color, dpr);
        }
        // Painting is finished before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QPixmap Picture(const QString& name, QSize size, qreal dpr) {
    if (size.isEmpty() || dpr <= 0) {
        return {};
    }
    // Only these two names come from their own SVG resources, rendered to fill the requested size.
    if (name == QLatin1String("about") || name == QLatin1String("icon")) {
        QSvgRenderer renderer(QStringLiteral(":/artwork/%1.svg").arg(name));
        QPixmap pm = NewPixmap(size, dpr);
        QPainter painter(&pm);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        return pm;
    }
    // All other names, including unknown ones, go to the time display's drawing, which returns a
    // null pixmap for a name it does not know.
    return TickerPicture(name, size, dpr);
}

// These sizes match TickerArt's design grid: every time display piece is 24 high, a digit is 13
// wide and a full title 69.
QSize PictureSize(const QString& name) {
    if (name == QLatin1String("about")) {
        return {92, 130};
    }
    if (name == QLatin1String("icon")) {
        return {256, 256};
    }
    if (name.startsWith(QLatin1String("digit"))) {
        return {13, 24};
    }
    if (name == QLatin1String("capLeft") || name == QLatin1String("capRight")) {
        return {5, 24};
    }
    if (name == QLatin1String("colon")) {
        return {7, 24};
    }
    if (name == QLatin1String("titleIdle") || name == QLatin1String("titleOpening")) {
        return {69, 24};
    }
    return {};
}

QIcon ProgramIcon() {
    QIcon icon;
    // Each size is rendered straight from the SVG at ratio 1, so small sizes are drawn afresh
    // rather than scaled down from 256.
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(Picture(QStringLiteral("icon"), QSize(side, side), 1.0));
    }
    return icon;
}

}  // namespace player::artwork
