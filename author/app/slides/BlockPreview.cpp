#include "author/app/slides/BlockPreview.h"

#include <QPainter>

#include "cdg/Pack.h"

namespace author {
namespace {

constexpr int BlockWidth = 6;
constexpr int BlockHeight = 12;
constexpr int Frame = 1;

QImage Screen(const QImage& picture) {
    if (picture.isNull()) {
        QImage blank(cdg::VisibleWidth, cdg::VisibleHeight, QImage::Format_RGB32);
        blank.fill(Qt::black);
        return blank;
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

BlockPreview::BlockPreview(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(sizeHint());
    // The blocks due since the last look are drawn together: each lands within a tick of its
    // time, without waiting on the clock in between.
    tick_.setInterval(10);
    tick_.setTimerType(Qt::PreciseTimer);
    connect(&tick_, &QTimer::timeout, this, &BlockPreview::DrawDueBlocks);
}

QSize BlockPreview::sizeHint() const {
    return {cdg::VisibleWidth + 2 * Frame, cdg::VisibleHeight + 2 * Frame};
}

void BlockPreview::SetStill(const QImage& picture) {
    still_ = Screen(picture);
    if (!running_) {
        canvas_ = still_;
        update();
    }
}

void BlockPreview::Start(const QImage& from, const QImage& to, const slides::BlockOrder& order,
                         bool forward) {
    Stop();
    canvas_ = Screen(from);
    source_ = Screen(to);
    blocks_.assign(order.begin(), order.end());
    if (!forward) {
        std::reverse(blocks_.begin(), blocks_.end());
    }
    shown_ = 0;
    running_ = true;
    clock_.start();
    DrawDueBlocks();
    tick_.start();
}

void BlockPreview::Stop() {
    tick_.stop();
    running_ = false;
    canvas_ = still_;
    update();
}

void BlockPreview::DrawDueBlocks() {
    if (!running_) {
        return;
    }
    // Pair n is due once n x 2 ms have passed since the start.
    const auto due = std::min<qint64>(clock_.elapsed() / MillisecondsPerBlock + 1,
                                      static_cast<qint64>(blocks_.size()));
    {
        QPainter painter(&canvas_);
        for (; shown_ < due; ++shown_) {
            const slides::Block block = blocks_[static_cast<std::size_t>(shown_)];
            // A pair outside the picture draws nothing, as in a built show.
            if (block.column < 1 || block.column > 48 || block.row < 1 || block.row > 16) {
                continue;
            }
            const QRect place((block.column - 1) * BlockWidth, (block.row - 1) * BlockHeight,
                              BlockWidth, BlockHeight);
            painter.drawImage(place, source_, place);
        }
    }
    update();
    if (shown_ >= static_cast<int>(blocks_.size())) {
        Stop();  // the slide's own picture again
    }
}

void BlockPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawImage(QRect(Frame, Frame, cdg::VisibleWidth, cdg::VisibleHeight), canvas_);
}

}  // namespace author
