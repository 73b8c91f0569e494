// The main window's sizes and layout: zoom steps, full screen, and where the picture, the
// control bar and the status panel go.

#include <QLabel>
#include <QScreen>
#include <algorithm>

#include "player/app/ControlBar.h"
#include "player/app/PictureArea.h"
#include "player/app/WindowRules.h"
#include "player/app/frmMain.h"
#include "widgets/skin/ctlSkinner.h"

namespace player {

void frmMain::SetZoom(int zoom, double scale) {
    if (zoom > 5 || zoom < 0)
        zoom = 2;
    setUpdatesEnabled(false);
    const QScreen* screen = this->screen();
    if (zoom == 0) {
        if (fullScreen_) {
            fullScreen_ = false;
            showNormal();
            // Without a window manager nothing gives the window its old place back.
            if (normalGeometry_.isValid()) {
                setGeometry(screen != nullptr
                                ? KeepOnScreen(normalGeometry_, screen->availableGeometry())
                                : normalGeometry_);
            }
            setCursor(Qt::ArrowCursor);
            skinner_->show();
            ShowBars(true);
        } else {
            fullScreen_ = true;
            normalGeometry_ = geometry();
            skinner_->hide();
            ShowBars(false);
            showFullScreen();
            // Without a window manager (a bare X server) nothing grows the window: do it here.
            if (screen != nullptr && size() != screen->size()) {
                setGeometry(screen->geometry());
            }
        }
    } else {
        if (fullScreen_) {
            fullScreen_ = false;
            showNormal();
            setCursor(Qt::ArrowCursor);
        }
        const QSize size = WindowSizeFor(zoom, scale, ControlBar::BarHeight);
        setGeometry(screen != nullptr ? PlaceWindow(size, screen->availableGeometry())
                                      : QRect(pos(), size));
        skinner_->show();
        ShowBars(true);
    }
    setUpdatesEnabled(true);
    LayoutWindow();
}

int frmMain::NearestZoom() {
    if (fullScreen_)
        return 0;
    return NearestZoomFor(picture_->PictureRect().size());
}

void frmMain::ShowBars(bool show) {
    barsShown_ = show;
    bar_->setVisible(show);
    if (!show)
        status_->raise();
}

void frmMain::resizeEvent(QResizeEvent*) {
    LayoutWindow();
}

void frmMain::LayoutWindow() {
    if (isMinimized())
        return;
    const QSize client = size();
    const int barMargin = fullScreen_ ? FullScreenBarMargin : BarMargin;
    // The skin frame (or, in full screen, the window itself) shows the border colour around
    // the picture.
    const QRect pictureRect =
        LargestPictureRect(PictureSpace(client, ControlBar::BarHeight, fullScreen_));
    picture_->setGeometry(pictureRect);
    picture_->SetPictureRect(QRect(QPoint(0, 0), pictureRect.size()));
    skinner_->setGeometry(rect());
    bar_->setGeometry(barMargin, client.height() - barMargin - ControlBar::BarHeight,
                      client.width() - 2 * barMargin, ControlBar::BarHeight);
    PlaceStatus();
    skinner_->lower();
    picture_->raise();
    bar_->raise();
    status_->raise();
}

// The status panel: centred near the bottom of the picture, as wide as its text.
void frmMain::PlaceStatus() {
    const QRect picture = picture_->geometry();
    const int statusHeight = std::max(20, fontMetrics().height() + 6);
    const int statusWidth = std::min(picture.width(), status_->sizeHint().width() + 8);
    status_->setGeometry(picture.left() + (picture.width() - statusWidth) / 2,
                         picture.bottom() - statusHeight - 8, statusWidth, statusHeight);
}

}  // namespace player
