/*
 * Shows the player's spectrum as bars. While the widget is shown, a 40 ms timer copies the
 * player's band levels and lets the peaks decay, and paintEvent draws them. The timer stops itself
 * once nothing plays and every bar and peak has reached 0; Wake restarts it, and show and hide
 * events start and stop it. Key presses and real key releases are passed on as signals.
 */
#include "player/app/SpectrumView.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace player {

namespace {

const QColor BarColour(0xFF, 0xAB, 0x08);
const QColor PeakColour(0x7F, 0x66, 0x32);
// A peak at 1.0 takes 50 frames, two seconds at 40 ms, to fall to 0 while the level stays low.
constexpr float PeakFall = 0.02F;  // per frame

}  // namespace

SpectrumView::SpectrumView(audio::AudioPlayer& player, QWidget* parent)
    : QWidget(parent), player_(player), levels_(Bands, 0.0F), peaks_(Bands, 0.0F) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // 40 ms gives 25 frames a second.
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, [this] {
        const std::vector<float> now = player_.Spectrum(Bands);
        // The view keeps running while anything plays, even silence; it may stop only when nothing
        // is playing.
        bool still = player_.Status() != audio::StatusPlaying;
        // Bands beyond the number of values the player returns keep their old values.
        for (std::size_t i = 0; i < levels_.size() && i < now.size(); ++i) {
            levels_[i] = now[i];
            // Example: a peak of 0.5 with a new level of 0.3 becomes 0.48; a new level above the
            // peak lifts it at once.
            peaks_[i] = std::max(now[i], peaks_[i] - PeakFall);
            still = still && levels_[i] <= 0 && peaks_[i] <= 0;
        }
        update();
        if (still)
            timer_.stop();  // nothing moves: no more wake-ups until a sound plays
    });
}

void SpectrumView::Wake() {
    // While the view is hidden the timer stays off: hideEvent stopped it and showEvent will start
    // it.
    if (isVisible() && !timer_.isActive())
        timer_.start();
}

void SpectrumView::showEvent(QShowEvent*) {
    // Started unconditionally; the first tick stops it again if nothing is moving.
    timer_.start();
}
void SpectrumView::hideEvent(QHideEvent*) {
    timer_.stop();
}
void SpectrumView::keyPressEvent(QKeyEvent* event) {
    emit KeyDown(event->key(), event->modifiers());
}
void SpectrumView::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat releases are dropped, so KeyUp fires only when the key is really let go.
    if (!event->isAutoRepeat())
        emit KeyUp(event->key(), event->modifiers());
}

void SpectrumView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // Example: a width of 400 gives slots of 10 px and bars 8 px wide, with bar 3 starting at x
    // 31. Below 120 px the bars are 1 px wide and may touch.
    const double slot = static_cast<double>(width()) / Bands;
    const int barWidth = std::max(1, static_cast<int>(slot) - 2);
    for (int i = 0; i < Bands; ++i) {
        const int x = static_cast<int>(i * slot) + 1;
        const int barHeight = static_cast<int>(std::clamp(levels_[i], 0.0F, 1.0F) * height());
        painter.fillRect(x, height() - barHeight, barWidth, barHeight, BarColour);
        const int peak = static_cast<int>(std::clamp(peaks_[i], 0.0F, 1.0F) * height());
        // The 2-pixel peak line is drawn only when the peak is above zero.
        if (peak > 0)
            painter.fillRect(x, height() - peak, barWidth, 2, PeakColour);
    }
}

}  // namespace player
