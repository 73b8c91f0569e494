/*
 * Shows a playing position as mm:ss in four digit pictures between two caps, or a title picture
 * while idle or opening. SetTicker turns the seconds into the face and the digits and repaints
 * only on a change; paintEvent asks Cached for each picture by name, which calls the picture
 * source once per name and device pixel ratio, and draws text instead where a picture is null.
 */
#include "widgets/skin/ctlTicker.h"

#include <QMouseEvent>
#include <QPainter>

namespace widgets {

ctlTicker::ctlTicker(QWidget* parent) : QWidget(parent) {
    setFixedSize(DisplayWidth, DisplayHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // lastSeconds_ starts at -999 so this first call is never skipped; it shows the idle title,
    // and the counter is reset afterwards so it does not count as a change.
    SetTicker(0, false);
    changes_ = 0;
}

void ctlTicker::SetPictureSource(PictureSource source) {
    source_ = std::move(source);
    // Pictures from the old source are dropped so each is asked for again from the new one.
    cache_.clear();
    update();
}

void ctlTicker::SetTicker(int seconds, bool playing) {
    if (seconds == lastSeconds_ && playing == lastPlaying_) {
        return;
    }
    // Only -1 opens, and 0 while playing shows 00:00. Example: 3725 seconds gives minutes 62 and
    // secs 5, digits {5, 0, 2, 6}, shown as 62:05. Minutes wrap at 100, so 6000 seconds shows
    // 00:00.
    if (seconds == -1) {
        face_ = Face::Opening;
    } else if (seconds == 0 && !playing) {
        face_ = Face::Idle;
    } else {
        face_ = Face::Time;
        // Positions are never negative in practice; a stray one shows as zero rather than
        // as digits out of range.
        const int s = std::max(seconds, 0);
        const int minutes = (s / 60) % 100;
        const int secs = s % 60;
        digits_ = {secs % 10, secs / 10, minutes % 10, minutes / 10};
    }
    lastSeconds_ = seconds;
    lastPlaying_ = playing;
    ++changes_;
    update();
}

QString ctlTicker::Text() const {
    if (face_ != Face::Time) {
        return {};
    }
    return QStringLiteral("%1%2:%3%4")
        .arg(digits_[3])
        .arg(digits_[2])
        .arg(digits_[1])
        .arg(digits_[0]);
}

// Entries are keyed by name only, since paintEvent always asks for a given name at the same size.
// A change of device pixel ratio empties the cache, and whatever the source returns, a null
// picture included, is kept until the cache is cleared.
QPixmap ctlTicker::Cached(const QString& name, QSize size, qreal dpr) {
    if (!source_) {
        return {};
    }
    if (dpr != cacheDpr_) {
        cache_.clear();
        cacheDpr_ = dpr;
    }
    auto it = cache_.find(name);
    if (it == cache_.end()) {
        it = cache_.insert(name, source_(name, size, dpr));
    }
    return *it;
}

void ctlTicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const qreal dpr = painter.device()->devicePixelRatioF();
    const auto draw = [&](const QString& name, int x, int w, const QString& fallback) {
        const QPixmap pm = Cached(name, QSize(w, DisplayHeight), dpr);
        if (!pm.isNull()) {
            painter.drawPixmap(QRect(x, 0, w, DisplayHeight), pm);
        } else if (!fallback.isEmpty()) {
            painter.setPen(QColor(255, 171, 8));
            painter.drawText(QRect(x, 0, w, DisplayHeight), Qt::AlignCenter, fallback);
        }
    };
    if (face_ != Face::Time) {
        const bool idle = face_ == Face::Idle;
        draw(idle ? QStringLiteral("titleIdle") : QStringLiteral("titleOpening"), 0, DisplayWidth,
             idle ? QString() : QStringLiteral("..."));
        return;
    }
    draw(QStringLiteral("capLeft"), 0, CapWidth, {});
    for (size_t slot = 0; slot < SlotX.size(); ++slot) {
        const int d = digits_[slot];
        draw(QStringLiteral("digit%1").arg(d), SlotX[slot], DigitWidth, QString::number(d));
    }
    draw(QStringLiteral("colon"), ColonX, ColonWidth, QStringLiteral(":"));
    draw(QStringLiteral("capRight"), RightCapX, CapWidth, {});
}

void ctlTicker::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void ctlTicker::mouseReleaseEvent(QMouseEvent* event) {
    emit MouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

}  // namespace widgets
