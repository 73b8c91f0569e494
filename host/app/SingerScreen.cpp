/*
 * Draws the room's screen and decides where its window goes. SingerScreen stacks the CD+G
 * PictureArea over UpNextView and switches between them. UpNextView paints the between-songs page
 * from the latest UpNext: an optional background, the names in rows sized by the window's height,
 * and the QR code of the request page when one is set. Place puts the window full screen on the
 * chosen screen when there is one. When that screen goes away, Place puts it back in a window on
 * the primary screen. Adding or removing a screen calls Place again.
 */
#include "host/app/SingerScreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QStackedLayout>
#include <QWindow>

#include "player/app/PictureArea.h"

namespace host {

namespace {

// Text that fits `width`, in a bold font of about `pixels` high, shrunk until it does.
QFont FittingFont(const QString& text, int pixels, int width, bool bold) {
    // The font shrinks by tenths (100, 90, 81, 72 … pixels) until the text fits. It stops at 8
    // pixels even when the text still does not fit.
    QFont font;
    font.setBold(bold);
    font.setPixelSize(std::max(pixels, 8));
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(text) > width) {
        font.setPixelSize(font.pixelSize() * 9 / 10);
    }
    return font;
}

}  // namespace

UpNextView::UpNextView(QWidget* parent) : QWidget(parent) {
    // paintEvent fills every pixel first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void UpNextView::SetUpNext(const UpNext& upNext) {
    // The QR code is made again only when the address changes, not on every new up-next.
    if (upNext.requestsAddress != upNext_.requestsAddress) {
        code_ = requests::MakeQrCode(upNext.requestsAddress.toStdString());
    }
    upNext_ = upNext;
    update();
}

void UpNextView::SetBackground(const QImage& picture) {
    background_ = picture;
    update();
}

void UpNextView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area = rect();
    painter.fillRect(area, QColor(12, 14, 30));
    if (!background_.isNull()) {
        // Filled and cropped, then darkened so that the text stays readable.
        const QSize size = background_.size().scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(area.center() - QPoint(size.width() / 2, size.height() / 2), size);
        painter.drawImage(target, background_);
        painter.fillRect(area, QColor(0, 0, 0, 140));
    }
    // With requests on, the request page's code takes the right quarter and the names the
    // rest.
    QRect names = area;
    if (code_) {
        // Example: at 1920×1080 the side is min(480, 540) = 480, set 64 pixels from the right edge
        // and centred in height. The names then end 64 pixels before the code, at x 1311.
        const int side = std::min(area.width() / 4, area.height() / 2);
        const QRect box(area.right() - side - area.width() / 30, (area.height() - side) / 2,
                        side, side);
        PaintRequests(painter, box);
        names.setRight(box.left() - area.width() / 30);
    }
    // The text runs across the middle 90% of the names' area.
    const int width = names.width() * 9 / 10;
    // Rows are measured in twelfths of the height: 90 pixels at 1080. Lines are centred at 2, 4,
    // 6, 8 and 10.5 units.
    const int unit = std::max(area.height() / 12, 10);
    const auto line = [&](const QString& text, int pixels, const QColor& colour, int centreY,
                          bool bold) {
        // An empty line takes no room and leaves a gap, because the other rows keep their places.
        if (text.isEmpty()) {
            return;
        }
        painter.setFont(FittingFont(text, pixels, width, bold));
        painter.setPen(colour);
        const QRect box(names.left() + (names.width() - width) / 2, centreY - pixels, width,
                        pixels * 2);
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    };
    const QColor gold(255, 200, 60);
    const QColor white(245, 245, 250);
    const QColor grey(170, 175, 200);
    // With no singer, only the title and the message are shown.
    if (upNext_.singer.isEmpty()) {
        line(QStringLiteral("Karaoke"), unit * 2, gold, area.height() * 2 / 5, true);
    } else {
        line(QStringLiteral("Up next"), unit, grey, unit * 2, false);
        line(upNext_.singer, unit * 2, gold, unit * 4, true);
        line(upNext_.song, unit, white, unit * 6, false);
        if (!upNext_.thenSinger.isEmpty()) {
            line(QStringLiteral("Then: ") + upNext_.thenSinger, unit * 2 / 3, grey, unit * 8,
                 false);
        }
    }
    line(upNext_.message, unit * 2 / 3, white, unit * 10 + unit / 2, false);
}

void UpNextView::PaintRequests(QPainter& painter, const QRect& box) {
    // Dark modules on white with a quiet zone of two modules, each module whole pixels, so
    // that a phone's camera reads it from across the room.
    const int modules = code_->size + 4;
    // Example: a 25-module code in a 480-pixel box gives 29 modules of 16 pixels. That makes 464
    // pixels, centred with 8 to spare on each side. A box narrower than the modules still gets 1
    // pixel each, and the code then overflows the box.
    const int module = std::max(1, box.width() / modules);
    const int side = module * modules;
    const QRect code(box.left() + (box.width() - side) / 2, box.top(), side, side);
    painter.save();
    // Without antialiasing, module edges stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(code, Qt::white);
    for (int y = 0; y < code_->size; ++y) {
        for (int x = 0; x < code_->size; ++x) {
            if (code_->Dark(x, y)) {
                painter.fillRect(code.left() + (x + 2) * module, code.top() + (y + 2) * module,
                                 module, module, Qt::black);
            }
        }
    }
    painter.restore();
    const int pixels = std::max(box.width() / 11, 8);
    // The captions may run 20% wider than the code itself.
    const int width = box.width() + box.width() / 5;
    const auto caption = [&](const QString& text, int top, const QColor& colour, bool bold) {
        painter.setFont(FittingFont(text, pixels, width, bold));
        painter.setPen(colour);
        painter.drawText(QRect(box.center().x() - width / 2, top, width, pixels * 2),
                         Qt::AlignCenter | Qt::TextSingleLine, text);
    };
    caption(QStringLiteral("Ask for a song"), code.top() - pixels * 2 - pixels / 2,
            QColor(255, 200, 60), true);
    caption(upNext_.requestsAddress, code.bottom() + pixels / 2, QColor(245, 245, 250), false);
}

SingerScreen::SingerScreen(const cdg::DisplayState& display)
    : QWidget(nullptr, Qt::Window),
      stack_(new QStackedLayout(this)),
      picture_(new player::PictureArea(display, this)),
      upNext_(new UpNextView(this)) {
    setWindowTitle(QStringLiteral("Glowsmith Host - Singer Screen"));
    stack_->setContentsMargins(0, 0, 0, 0);
    // Up next is added first, so it is what shows until ShowPicture.
    stack_->addWidget(upNext_);
    stack_->addWidget(picture_);
    picture_->setAcceptDrops(false);
    // The filter follows the picture area's resizes to fit the CD+G picture to it.
    picture_->installEventFilter(this);
    resize(720, 480);
    create();  // the window handle is there from the start, to be given a screen
    connect(qApp, &QGuiApplication::screenAdded, this, [this] { Place(); });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { Place(); });
}

bool SingerScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picture_ && event->type() == QEvent::Resize) {
        // The event is passed on, so the area still handles its own resize.
        picture_->SetPictureRect(player::LargestPictureRect(picture_->rect()));
    }
    return QWidget::eventFilter(watched, event);
}

void SingerScreen::ShowPicture() {
    stack_->setCurrentWidget(picture_);
}

void SingerScreen::ShowUpNext(const UpNext& upNext) {
    upNext_->SetUpNext(upNext);
    stack_->setCurrentWidget(upNext_);
}

bool SingerScreen::ShowsPicture() const {
    return stack_->currentWidget() == picture_;
}

void SingerScreen::RepaintPicture() {
    if (ShowsPicture()) {
        picture_->update();
    }
}

bool SingerScreen::SetBackground(const QString& path) {
    QImage picture;
    // An empty path clears the background. An unreadable file returns false and keeps the old one.
    if (!path.isEmpty()) {
        QImageReader reader(path);
        // The picture is turned upright as its own orientation data says.
        reader.setAutoTransform(true);
        picture = reader.read();
        if (picture.isNull()) {
            return false;
        }
    }
    upNext_->SetBackground(picture);
    return true;
}

void SingerScreen::SetScreenName(const QString& name) {
    screenName_ = name;
    Place();
}

QScreen* SingerScreen::ChosenScreen() const {
    const QList<QScreen*> screens = QGuiApplication::screens();
    // With a single screen, the singer screen is a window beside the host's.
    if (screens.size() < 2) {
        return nullptr;
    }
    for (QScreen* screen : screens) {
        if (!screenName_.isEmpty() && screen->name() == screenName_) {
            return screen;
        }
    }
    if (!screenName_.isEmpty()) {
        return nullptr;  // the chosen screen is unplugged: wait for it as a window
    }
    // With no host window set, the first screen is taken.
    const QScreen* hostScreen = hostWindow_ != nullptr ? hostWindow_->screen() : nullptr;
    for (QScreen* screen : screens) {
        if (screen != hostScreen) {
            return screen;
        }
    }
    return nullptr;
}

void SingerScreen::Place() {
    // A hidden window is not placed.
    if (!isVisible()) {
        return;
    }
    QScreen* screen = ChosenScreen();
    if (screen != nullptr) {
        // Moving to another screen takes a hide, the new screen, then a show.
        if (windowHandle()->screen() != screen) {
            // A screen of another display is reached only by a window made there anew.
            hide();
            windowHandle()->setScreen(screen);
        }
        setGeometry(screen->geometry());
        showFullScreen();
        placedFullScreen_ = true;
        return;
    }
    // Only a window that was full screen is moved back. A window the host placed stays where it
    // is.
    if (placedFullScreen_) {
        placedFullScreen_ = false;
        QScreen* primary = QGuiApplication::primaryScreen();
        if (windowHandle()->screen() != primary) {
            hide();
            windowHandle()->setScreen(primary);
        }
        showNormal();
        const QRect free = primary->availableGeometry();
        // 720×480, 40 pixels in from the top left of the primary screen's free area, cut down to
        // fit it.
        setGeometry(QRect(free.topLeft() + QPoint(40, 40), QSize(720, 480)).intersected(free));
    }
}

}  // namespace host
