#pragma once
// The effect chooser's preview of a block effect: from the previous slide's picture, the
// blocks of this slide's picture appear one by one in the effect's order, one every 2 ms
// (about 1.5 seconds for the 768 blocks). At rest it shows this slide's picture.

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "author/slides/BlockOrder.h"

namespace author {

class BlockPreview : public QWidget {
    Q_OBJECT

public:
    static constexpr int MillisecondsPerBlock = 2;

    explicit BlockPreview(QWidget* parent = nullptr);

    // The picture shown at rest: the slide's own.
    void SetStill(const QImage& picture);
    // Starts from `from` and draws the blocks of `to`, forward or from the last pair back.
    void Start(const QImage& from, const QImage& to, const slides::BlockOrder& order, bool forward);
    // Stops a running preview and shows the still picture again.
    void Stop();
    bool Running() const { return running_; }
    // How many pairs of the order have been drawn.
    int BlocksShown() const { return shown_; }
    const QImage& Canvas() const { return canvas_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawDueBlocks();

    QImage still_;
    QImage canvas_;
    QImage source_;
    std::vector<slides::Block> blocks_;
    int shown_ = 0;
    bool running_ = false;
    QElapsedTimer clock_;
    QTimer tick_;
};

}  // namespace author
