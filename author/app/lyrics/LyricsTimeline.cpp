/*
 * A horizontally scrolling view of the song in time: a seconds ruler, the sound's outline, each
 * timed syllable as a coloured block on one of two alternating rows, and a playhead line. Packs
 * map to pixels through first_ (the pack at the left edge) and packsPerPixel_, kept in step with
 * the scroll bar. It keeps only pointers to the song and outline, so their owner must keep them
 * alive and pass them again after changing them. It never edits the song: dragging an edge moves a
 * private copy (dragged_) drawn in its place, and release, arrow keys and clicks are reported
 * through EdgeDragged, EdgeNudged, PlayFrom and PlayOrPause.
 */
#include "author/app/lyrics/LyricsTimeline.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "cdg/TrackGeometry.h"

namespace author {
namespace {

// The nearest zoom allowed: four pixels for each pack.
constexpr double FinestPacksPerPixel = 0.25;
const QColor Backdrop(0x20, 0x24, 0x2A);
const QColor Outline(0x4E, 0x6E, 0x64);
const QColor Playhead(0xFF, 0x40, 0x40);
const QColor Chosen(0xFF, 0xA0, 0x00);
const QColor Marked(0xFF, 0xFF, 0x60);

// "m:ss" of a whole second.
QString SecondText(std::int64_t seconds) {
    // 125 seconds gives "2:05".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Strong focus lets the arrow keys and Space reach keyPressEvent; mouse tracking delivers moves
// without a button so the cursor can change over edges; the opaque flag holds because paintEvent
// fills the whole rect. The three colours are indexed by singer minus one.
LyricsTimeline::LyricsTimeline(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    colours_ = {QColor(0x33, 0x99, 0xFF), QColor(0xFF, 0x66, 0xCC), QColor(0x66, 0xDD, 0x66)};
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setFocusPolicy(Qt::NoFocus);
    // The scroll bar's value is first_ itself.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
        first_ = value;
        update();
    });
    UpdateScrollBar();
}

namespace {

// False for a null song or any ref out of range, so refs left over from an earlier song can be
// checked without reading past a vector's end.
bool IsTimed(const lyrics::Song* song, lyrics::SyllableRef ref) {
    return song != nullptr && ref.line < song->lines.size() &&
           ref.syllable < song->lines[ref.line].syllables.size() &&
           song->lines[ref.line].syllables[ref.syllable].Timed();
}

}  // namespace

// A drag in progress is dropped because its copy belongs to the old song.
void LyricsTimeline::SetSong(const lyrics::Song* song) {
    song_ = song;
    dragged_.reset();
    // What was chosen may be gone with the change.
    if (selected_ && !IsTimed(song_, selected_->ref)) {
        selected_.reset();
    }
    UpdateScrollBar();
    update();
}

void LyricsTimeline::SetWaveform(const lyrics::Waveform* wave) {
    wave_ = wave;
    update();
}

void LyricsTimeline::SetLength(std::int64_t packs) {
    length_ = std::max<std::int64_t>(packs, 0);
    UpdateScrollBar();
    update();
}

void LyricsTimeline::SetSingerColours(const std::array<QColor, 3>& colours) {
    colours_ = colours;
    update();
}

// Following scrolls only when the playhead is left of the view or past 90% of its width: on an 800
// pixel widget, past x = 720. ShowPack then puts it a tenth of the way in.
void LyricsTimeline::SetPlayhead(std::int64_t packs, bool follow) {
    playhead_ = packs;
    const int x = XOf(packs);
    if (follow && (x < 0 || x > width() * 9 / 10)) {
        ShowPack(packs);
    }
    update();
}

void LyricsTimeline::SetMarked(std::optional<lyrics::SyllableRef> syllable) {
    marked_ = syllable;
    update();
}

// Only an edge of an existing, timed syllable can be selected; anything else clears the selection.
void LyricsTimeline::SelectEdge(std::optional<EdgeRef> edge) {
    selected_ = edge && IsTimed(song_, edge->ref) ? edge : std::nullopt;
    update();
}

// With 2000 packs visible, the view starts 200 packs before `packs`.
void LyricsTimeline::ShowPack(std::int64_t packs) {
    SetView(packs - VisiblePacks() / 10, packsPerPixel_);
}

// Width times zoom, rounded: 800 pixels at 2.5 packs a pixel is 2000 packs.
std::int64_t LyricsTimeline::VisiblePacks() const {
    return static_cast<std::int64_t>(std::llround(width() * packsPerPixel_));
}

// The coarsest zoom fits the longer of the sound and the last syllable's end, plus a second, into
// the width, but never less than 5 packs per pixel; the requested zoom is clamped between that and
// FinestPacksPerPixel. The start is clamped to 0 here and to the scroll bar's maximum in
// UpdateScrollBar.
void LyricsTimeline::SetView(std::int64_t first, double packsPerPixel) {
    std::int64_t extent = length_;
    if (song_ != nullptr) {
        for (const lyrics::Line& line : song_->lines) {
            for (const lyrics::Syllable& syllable : line.syllables) {
                extent = std::max(extent, syllable.end);
            }
        }
    }
    const double coarsest =
        std::max(5.0, static_cast<double>(extent + cdg::PacksPerSecond) / std::max(width(), 1));
    packsPerPixel_ = std::clamp(packsPerPixel, FinestPacksPerPixel, coarsest);
    first_ = std::max<std::int64_t>(first, 0);
    UpdateScrollBar();
    update();
}

// Keeps the pack under aroundX in place: the new start is that pack minus aroundX times the new
// zoom. Pack 3000 at x = 400, zooming 2 packs a pixel by 0.5 to 1, starts the view at 2600.
void LyricsTimeline::Zoom(double factor, int aroundX) {
    const std::int64_t anchor = PackAt(aroundX);
    const double finer = packsPerPixel_ * factor;
    SetView(anchor - static_cast<std::int64_t>(
                         std::llround(aroundX * std::max(finer, FinestPacksPerPixel))),
            finer);
}

// The range runs to half a view before the extent, so the end can be scrolled to the middle: an
// extent of 10000 with 2000 visible allows a start of up to 9000. The extent reaches a second past
// the last syllable's end. Signals are blocked so setting the value does not run the valueChanged
// handler; first_ is then read back so it stays inside the range.
void LyricsTimeline::UpdateScrollBar() {
    std::int64_t extent = length_;
    if (song_ != nullptr) {
        for (const lyrics::Line& line : song_->lines) {
            for (const lyrics::Syllable& syllable : line.syllables) {
                extent = std::max(extent, syllable.end + cdg::PacksPerSecond);
            }
        }
    }
    const std::int64_t visible = VisiblePacks();
    const QSignalBlocker quiet(scroll_);
    scroll_->setRange(0, static_cast<int>(std::max<std::int64_t>(0, extent - visible / 2)));
    scroll_->setPageStep(static_cast<int>(std::max<std::int64_t>(1, visible)));
    scroll_->setSingleStep(static_cast<int>(std::max<std::int64_t>(1, visible / 10)));
    scroll_->setValue(static_cast<int>(std::min<std::int64_t>(first_, scroll_->maximum())));
    first_ = scroll_->value();
}

// The bar spans the bottom edge at its preferred height; the range is recomputed because the
// visible span depends on the width.
void LyricsTimeline::resizeEvent(QResizeEvent*) {
    const int bar = scroll_->sizeHint().height();
    scroll_->setGeometry(0, height() - bar, width(), bar);
    UpdateScrollBar();
}

// The clamp to ±100000 keeps packs far outside the view from overflowing int when painted. With
// first_ 2600 and one pack a pixel, pack 3000 is at x = 400.
int LyricsTimeline::XOf(std::int64_t packs) const {
    const double x = static_cast<double>(packs - first_) / packsPerPixel_;
    return static_cast<int>(std::clamp(std::lround(x), -100000L, 100000L));
}

// The inverse of XOf, never below pack 0.
std::int64_t LyricsTimeline::PackAt(int x) const {
    return std::max<std::int64_t>(0, first_ + std::llround(x * packsPerPixel_));
}

QRect LyricsTimeline::Band() const {
    return {0, RulerHeight, width(), height() - RulerHeight - scroll_->height()};
}

// The band is inset 4 pixels at top and bottom and split into two rows 4 pixels apart; even lines
// go on the top row and odd lines on the bottom, so neighbouring lines that overlap in time stay
// apart. A band 100 high gives rows 44 high, the second starting 48 below the first.
QRect LyricsTimeline::RowRect(std::size_t line) const {
    const QRect band = Band().adjusted(0, 4, 0, -4);
    const int row = (band.height() - 4) / 2;
    return {band.left(), band.top() + static_cast<int>(line % 2) * (row + 4), band.width(), row};
}

// During a drag, the moved copy is what gets drawn and hit-tested.
const lyrics::Song* LyricsTimeline::Drawn() const {
    return dragged_ ? &*dragged_ : song_;
}

// An empty rect means a missing or untimed syllable, which callers use to skip it. The open
// syllable, with end still equal to start, is stretched to the playhead so its block grows while
// the sound plays; every block is at least one pixel wide.
QRect LyricsTimeline::BlockRect(lyrics::SyllableRef ref) const {
    const lyrics::Song* song = Drawn();
    if (song == nullptr || ref.line >= song->lines.size() ||
        ref.syllable >= song->lines[ref.line].syllables.size()) {
        return {};
    }
    const lyrics::Syllable& syllable = song->lines[ref.line].syllables[ref.syllable];
    if (!syllable.Timed()) {
        return {};
    }
    const QRect row = RowRect(ref.line);
    const int left = XOf(syllable.start);
    const std::int64_t end = growing_ == ref && syllable.end == syllable.start
                                 ? std::max(syllable.end, playhead_)
                                 : syllable.end;
    return {left, row.top(), std::max(1, XOf(end) - left), row.height()};
}

void LyricsTimeline::SetGrowing(std::optional<lyrics::SyllableRef> syllable) {
    growing_ = syllable;
    update();
}

// No bounds check: the edge must name an existing syllable of `song`.
std::int64_t LyricsTimeline::EdgePacks(const lyrics::Song& song, EdgeRef edge) const {
    const lyrics::Syllable& syllable = song.lines[edge.ref.line].syllables[edge.ref.syllable];
    return edge.edge == lyrics::Edge::Start ? syllable.start : syllable.end;
}

// Only rows that contain the point are searched, and only edges within EdgeReach pixels count.
// Score is twice the distance plus one when the pointer is outside the block. Where A ends and B
// starts at x = 100 and the pointer is at 102, A's end scores 5 and B's start 4, so B is taken.
// The starting score is above any reachable one.
std::optional<EdgeRef> LyricsTimeline::EdgeAt(QPoint point) const {
    if (song_ == nullptr) {
        return std::nullopt;
    }
    std::optional<EdgeRef> best;
    int bestScore = 2 * EdgeReach + 2;
    for (std::size_t l = 0; l < song_->lines.size(); ++l) {
        if (!RowRect(l).contains(point)) {
            continue;
        }
        const std::vector<lyrics::Syllable>& syllables = song_->lines[l].syllables;
        for (std::size_t s = 0; s < syllables.size(); ++s) {
            if (!syllables[s].Timed()) {
                continue;
            }
            for (const lyrics::Edge edge : {lyrics::Edge::Start, lyrics::Edge::End}) {
                const EdgeRef ref{{l, s}, edge};
                const int x = XOf(EdgePacks(*song_, ref));
                const int distance = std::abs(point.x() - x);
                if (distance > EdgeReach) {
                    continue;
                }
                // Where two blocks meet, the one on the pointer's side.
                const bool inside = edge == lyrics::Edge::Start ? point.x() >= x : point.x() < x;
                const int score = 2 * distance + (inside ? 0 : 1);
                if (score < bestScore) {
                    bestScore = score;
                    best = ref;
                }
            }
        }
    }
    return best;
}

// The first block, in song order, whose drawn rect contains the point.
std::optional<lyrics::SyllableRef> LyricsTimeline::BlockAt(QPoint point) const {
    if (song_ == nullptr) {
        return std::nullopt;
    }
    for (std::size_t l = 0; l < song_->lines.size(); ++l) {
        for (std::size_t s = 0; s < song_->lines[l].syllables.size(); ++s) {
            if (BlockRect({l, s}).contains(point)) {
                return lyrics::SyllableRef{l, s};
            }
        }
    }
    return std::nullopt;
}

// Focus is taken so later arrow keys come here. Below the ruler an edge wins over a block: an edge
// starts a drag on a copy of the song and records its current pack; a block selects the edge on
// the clicked half, without a drag. A click on the ruler or on empty space asks to play from
// there.
void LyricsTimeline::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint at = event->position().toPoint();
    if (at.y() >= RulerHeight) {
        if (const auto edge = EdgeAt(at)) {
            selected_ = edge;
            dragged_ = *song_;
            dragPacks_ = EdgePacks(*song_, *edge);
            update();
            return;
        }
        if (const auto block = BlockAt(at)) {
            const QRect place = BlockRect(*block);
            const bool end = at.x() >= place.center().x();
            selected_ = EdgeRef{*block, end ? lyrics::Edge::End : lyrics::Edge::Start};
            update();
            return;
        }
    }
    emit PlayFrom(PackAt(at.x()));
}

// Each move applies MoveEdge to a fresh copy of song_, not to the last copy, and the edge's pack
// is read back from the result, so what is emitted is where MoveEdge left it. Without a drag, only
// the cursor shape changes over an edge.
void LyricsTimeline::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (dragged_ && selected_) {
        lyrics::Song moved = *song_;
        lyrics::MoveEdge(moved, selected_->ref, selected_->edge, PackAt(at.x()));
        dragPacks_ = EdgePacks(moved, *selected_);
        dragged_ = std::move(moved);
        update();
        return;
    }
    setCursor(at.y() >= RulerHeight && EdgeAt(at) ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

// The drag copy is dropped first so the song is drawn again; nothing is emitted when the edge ends
// where it started, so a click without movement adds no edit. The selection stays.
void LyricsTimeline::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragged_ || !selected_) {
        return;
    }
    dragged_.reset();
    const EdgeRef edge = *selected_;
    update();
    if (dragPacks_ != EdgePacks(*song_, edge)) {
        emit EdgeDragged(edge, dragPacks_);
    }
}

// The vertical wheel is used, else the horizontal. With Ctrl each notch of 120 multiplies the zoom
// by 0.8 around the pointer, so rolling forward zooms in; otherwise a notch scrolls an eighth of
// the view, forward moving earlier.
void LyricsTimeline::wheelEvent(QWheelEvent* event) {
    const int steps =
        event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (event->modifiers() & Qt::ControlModifier) {
        Zoom(std::pow(0.8, steps / 120.0), static_cast<int>(event->position().x()));
    } else {
        SetView(first_ - static_cast<std::int64_t>(steps / 120.0 * VisiblePacks() / 8),
                packsPerPixel_);
    }
    event->accept();
}

// Arrows ask for the selected edge to move by 1 pack, or LongNudge with Shift, and are ignored
// during a drag; the widget only emits the target pack. Plus or Equal halves the packs per pixel
// around the centre and Minus doubles them; other keys go to QWidget.
void LyricsTimeline::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (selected_ && song_ != nullptr && !dragged_) {
                const std::int64_t step = (event->modifiers() & Qt::ShiftModifier) ? LongNudge : 1;
                const std::int64_t direction = event->key() == Qt::Key_Left ? -1 : 1;
                emit EdgeNudged(*selected_, EdgePacks(*song_, *selected_) + direction * step);
            }
            return;
        case Qt::Key_Space:
            emit PlayOrPause();
            return;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            Zoom(0.5, width() / 2);
            return;
        case Qt::Key_Minus:
            Zoom(2, width() / 2);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

// Painted back to front: the playhead is drawn last so blocks never hide it.
void LyricsTimeline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Backdrop);
    PaintRuler(painter);
    PaintWave(painter);
    PaintBlocks(painter);
    const int x = XOf(playhead_);
    painter.setPen(QPen(Playhead, 1));
    painter.drawLine(x, 0, x, Band().bottom());
}

// The first step in the list whose ticks fall at least 56 pixels apart is used, else the largest.
// Ticks start at first_ rounded down to a whole step, so the leftmost label may be cut off at the
// edge.
void LyricsTimeline::PaintRuler(QPainter& painter) const {
    const QRect ruler(0, 0, width(), RulerHeight);
    painter.fillRect(ruler, palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(QFont(font().family(), 7));
    // A labelled tick far enough apart for its label.
    static constexpr int Steps[] = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 1800, 3600};
    int step = Steps[std::size(Steps) - 1];
    for (const int seconds : Steps) {
        if (seconds * cdg::PacksPerSecond / packsPerPixel_ >= 56) {
            step = seconds;
            break;
        }
    }
    const std::int64_t stepPacks = std::int64_t{step} * cdg::PacksPerSecond;
    for (std::int64_t at = first_ / stepPacks * stepPacks; at <= PackAt(width()); at += stepPacks) {
        const int x = XOf(at);
        painter.drawLine(x, RulerHeight - 5, x, RulerHeight - 1);
        painter.drawText(QRect(x + 2, 0, 60, RulerHeight - 2), Qt::AlignLeft | Qt::AlignVCenter,
                         SecondText(at / cdg::PacksPerSecond));
    }
}

// Each pixel column covers the outline columns from its own pack to the next pixel's, at least
// one, and draws from the lowest low to the highest high among them. Both start at 0, so every
// line crosses the middle; a value of 127 reaches the band's edge. Drawing stops past the
// outline's last column.
void LyricsTimeline::PaintWave(QPainter& painter) const {
    if (wave_ == nullptr || wave_->Columns() == 0) {
        return;
    }
    const QRect band = Band();
    const double middle = band.center().y();
    const double scale = band.height() / 2.0 / 127.0;
    painter.setPen(Outline);
    const auto columns = static_cast<std::int64_t>(wave_->Columns());
    for (int x = 0; x < width(); ++x) {
        const std::int64_t from = PackAt(x) / wave_->packsPerColumn;
        const std::int64_t to = std::max(from + 1, PackAt(x + 1) / wave_->packsPerColumn);
        if (from >= columns) {
            break;
        }
        int low = 0;
        int high = 0;
        for (std::int64_t c = from; c < std::min(to, columns); ++c) {
            low = std::min<int>(low, wave_->low[static_cast<std::size_t>(c)]);
            high = std::max<int>(high, wave_->high[static_cast<std::size_t>(c)]);
        }
        painter.drawLine(x, static_cast<int>(middle - high * scale), x,
                         static_cast<int>(middle - low * scale));
    }
}

// Blocks outside the view are not drawn but still count as timed, so the hint only appears when no
// syllable has a time. The singer indexes the colours minus one, so it must be 1 to 3. Text is
// drawn only in blocks wider than 8 pixels; the marked outline and then the selected edge's 3
// pixel bar are drawn over the blocks.
void LyricsTimeline::PaintBlocks(QPainter& painter) const {
    const lyrics::Song* song = Drawn();
    if (song == nullptr) {
        return;
    }
    bool anyTimed = false;
    painter.setFont(QFont(font().family(), 8));
    for (std::size_t l = 0; l < song->lines.size(); ++l) {
        const lyrics::Line& line = song->lines[l];
        const QColor colour = colours_[static_cast<std::size_t>(line.singer) - 1];
        for (std::size_t s = 0; s < line.syllables.size(); ++s) {
            const QRect place = BlockRect({l, s});
            if (place.isEmpty()) {
                continue;
            }
            anyTimed = true;
            if (place.right() < 0 || place.left() > width()) {
                continue;
            }
            QColor fill = colour;
            fill.setAlpha(170);
            painter.fillRect(place, fill);
            painter.setPen(colour.lighter(150));
            painter.drawRect(place.adjusted(0, 0, -1, -1));
            if (place.width() > 8) {
                painter.setPen(Qt::white);
                painter.drawText(place.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                 QString::fromStdString(line.syllables[s].text));
            }
        }
    }
    if (marked_) {
        const QRect place = BlockRect(*marked_);
        if (!place.isEmpty()) {
            painter.setPen(QPen(Marked, 2));
            painter.drawRect(place.adjusted(1, 1, -1, -1));
        }
    }
    if (selected_ && selected_->ref.line < song->lines.size()) {
        const QRect place = BlockRect(selected_->ref);
        if (!place.isEmpty()) {
            const int x = selected_->edge == lyrics::Edge::Start ? place.left()
                                                                 : place.left() + place.width();
            painter.fillRect(QRect(x - 1, place.top() - 2, 3, place.height() + 4), Chosen);
        }
    }
    if (!anyTimed) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawText(Band(), Qt::AlignCenter,
                         song->lines.empty()
                             ? QStringLiteral("Load or type lyrics, then choose the sound.")
                             : QStringLiteral("No syllable has a time yet: Timing taps them in."));
    }
}

}  // namespace author
