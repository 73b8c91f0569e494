#pragma once
// The timeline under the lyrics: each timed syllable a block over the sound's outline, lines
// taking turns on two rows, a ruler of seconds above and the place being heard as a line
// across. An edge of a block is dragged to move it, or chosen and moved a pack at a time
// with Left and Right (Shift: ten); a click off the blocks plays from there. The wheel
// scrolls, Ctrl and the wheel (or + and -) zoom. It only shows the song and says what the
// user did; the tab makes the edits.

#include <QColor>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

#include "author/lyrics/Song.h"
#include "author/lyrics/Waveform.h"

class QScrollBar;

namespace author {

struct EdgeRef {
    lyrics::SyllableRef ref;
    lyrics::Edge edge = lyrics::Edge::Start;

    bool operator==(const EdgeRef&) const = default;
};

class LyricsTimeline final : public QWidget {
    Q_OBJECT

public:
    static constexpr int RulerHeight = 16;
    // How near an edge (in pixels) a press takes hold of it.
    static constexpr int EdgeReach = 4;
    // Packs a nudge moves with Shift.
    static constexpr std::int64_t LongNudge = 10;

    explicit LyricsTimeline(QWidget* parent = nullptr);

    // What is shown; the timeline keeps pointers, the owner keeps them alive.
    void SetSong(const lyrics::Song* song);
    void SetWaveform(const lyrics::Waveform* wave);
    // The sound's length in packs: how far the timeline scrolls (the lyrics may reach further).
    void SetLength(std::int64_t packs);
    // The colours of the blocks of singer one, two and both.
    void SetSingerColours(const std::array<QColor, 3>& colours);
    // The place being heard; with `follow` the view scrolls to keep it in sight.
    void SetPlayhead(std::int64_t packs, bool follow);
    // A syllable marked as the next to be timed (timing mode).
    void SetMarked(std::optional<lyrics::SyllableRef> syllable);
    // A syllable started and not yet ended (timing mode): its block reaches the place being
    // heard until it has an end of its own.
    void SetGrowing(std::optional<lyrics::SyllableRef> syllable);
    void SelectEdge(std::optional<EdgeRef> edge);
    std::optional<EdgeRef> SelectedEdge() const { return selected_; }
    // Scrolls so that `packs` is in sight, a little from the left.
    void ShowPack(std::int64_t packs);

    // The view: the pack at the left edge and how many packs a pixel covers.
    std::int64_t FirstPack() const { return first_; }
    double PacksPerPixel() const { return packsPerPixel_; }
    void SetView(std::int64_t first, double packsPerPixel);
    int XOf(std::int64_t packs) const;
    std::int64_t PackAt(int x) const;
    // Where a syllable's block is drawn (empty when it has no time).
    QRect BlockRect(lyrics::SyllableRef ref) const;

signals:
    void PlayFrom(std::int64_t packs);
    // Space on the timeline.
    void PlayOrPause();
    // A drag of an edge ended at `packs`.
    void EdgeDragged(EdgeRef edge, std::int64_t packs);
    // Left or Right with an edge chosen.
    void EdgeNudged(EdgeRef edge, std::int64_t packs);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The band the blocks and the outline take: below the ruler, above the scroll bar.
    QRect Band() const;
    QRect RowRect(std::size_t line) const;
    // The edge within reach of a point, nearest first.
    std::optional<EdgeRef> EdgeAt(QPoint point) const;
    std::optional<lyrics::SyllableRef> BlockAt(QPoint point) const;
    std::int64_t EdgePacks(const lyrics::Song& song, EdgeRef edge) const;
    // The song as drawn: the one shown, or its copy with the edge being dragged moved.
    const lyrics::Song* Drawn() const;
    std::int64_t VisiblePacks() const;
    void Zoom(double factor, int aroundX);
    void UpdateScrollBar();
    void PaintRuler(QPainter& painter) const;
    void PaintWave(QPainter& painter) const;
    void PaintBlocks(QPainter& painter) const;

    const lyrics::Song* song_ = nullptr;
    const lyrics::Waveform* wave_ = nullptr;
    std::int64_t length_ = 0;
    std::int64_t first_ = 0;
    double packsPerPixel_ = 5;  // about ten seconds across the design size
    std::int64_t playhead_ = 0;
    std::array<QColor, 3> colours_;
    std::optional<lyrics::SyllableRef> marked_;
    std::optional<lyrics::SyllableRef> growing_;
    std::optional<EdgeRef> selected_;
    // A drag of the selected edge: the song with the edge moved, and where it is now.
    std::optional<lyrics::Song> dragged_;
    std::int64_t dragPacks_ = 0;
    QScrollBar* scroll_ = nullptr;
};

}  // namespace author
