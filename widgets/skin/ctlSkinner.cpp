/*
 * Draws a window frame of nine pieces over the whole of its parent and turns presses on it into
 * moving and resizing a window. PieceRect lays the pieces out from the current size, PieceAt and
 * PieceActive map a pointer position to a piece and decide whether it acts, and PaintPiece draws
 * each piece from the PiecePixels patterns coloured by PieceColor. A left press records the piece
 * and the global pointer position; the first move with the button held calls BeginDrag, which
 * hands the drag to the platform when it can and otherwise leaves FollowDrag to track the pointer
 * until release. The caption label is filtered here so that dragging it moves the window, and the
 * same event filter makes the skin follow the parent's resizes.
 */
#include "widgets/skin/ctlSkinner.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

namespace widgets {
namespace {

// The frame's colours: orange with two darker steps toward the black inside.
QColor PieceColor(char code) {
    // Any code other than the three shades, 'K' in the patterns included, gives black.
    switch (code) {
        case 'O':
            return QColor(255, 171, 8);
        case 'M':
            return QColor(191, 128, 6);
        case 'D':
            return QColor(127, 85, 4);
        default:
            return QColor(0, 0, 0);
    }
}

// The eight frame pictures, 5 x 5 pixels each, rows from the top. Edges are stretched along
// their length, so one row (top, bottom) or one column pattern (left, right) describes them.
constexpr std::array<std::array<const char*, 5>, 9> PiecePixels = {{
    {"OOOOO", "OOOOO", "OOMDD", "OODKK", "OODKK"},  // top left
    {"OOOOO", "OOOOO", "DDDDD", "KKKKK", "KKKKK"},  // top edge
    {"OOOOO", "OOOOO", "DDMOO", "KKDOO", "KKDOO"},  // top right
    {"OODKK", "OODKK", "OODKK", "OODKK", "OODKK"},  // left edge
    {nullptr, nullptr, nullptr, nullptr, nullptr},  // centre: no picture
    {"KKDOO", "KKDOO", "KKDOO", "KKDOO", "KKDOO"},  // right edge
    {"OODKK", "OODKK", "OOMDD", "OOOOO", "OOOOO"},  // bottom left
    {"KKKKK", "KKKKK", "DDDDD", "OOOOO", "OOOOO"},  // bottom edge
    {"KKDOO", "KKDOO", "DDMOO", "OOOOO", "OOOOO"},  // bottom right
}};

// Smallest width and height FollowDrag lets a window reach (20 pixels), so the corners and edges
// never overlap; a larger minimum set on the window itself wins.
constexpr int MinimumWindowSide = 4 * ctlSkinner::PieceSize;

}  // namespace

ctlSkinner::ctlSkinner(QWidget* parent) : QWidget(parent) {
    // Without a parent the background is black until SetBackColor changes it.
    backColor_ = parent ? parent->palette().color(QPalette::Window) : QColor(Qt::black);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // paintEvent fills the whole rectangle itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // The caption band is a child label in the frame's orange; it tracks the mouse and goes
    // through eventFilter, which turns its presses into window moves. It stays hidden until
    // SetCaption gives it text.
    captionBand_ = new QLabel(this);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    captionBand_->setFont(font);
    captionBand_->setAutoFillBackground(true);
    QPalette pal = captionBand_->palette();
    pal.setColor(QPalette::Window, PieceColor('O'));
    pal.setColor(QPalette::WindowText, Qt::black);
    captionBand_->setPalette(pal);
    captionBand_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    captionBand_->setMouseTracking(true);
    captionBand_->installEventFilter(this);
    captionBand_->hide();
    // The skin always covers the whole of its holder.
    if (parent) {
        setGeometry(parent->rect());
        // The filter on the parent keeps this geometry equal to the parent's rectangle on each
        // resize; see eventFilter.
        parent->installEventFilter(this);
    }
}

// Only stores the values: a null window leaves TargetWindow on the skin's own top-level window,
// and the flags take effect through PieceActive on the next press.
void ctlSkinner::Initialize(QWidget* window, bool canResize, bool canMove) {
    window_ = window;
    canResize_ = canResize;
    canMove_ = canMove;
}

void ctlSkinner::SetBackColor(const QColor& color) {
    backColor_ = color;
    update();
}

void ctlSkinner::SetCaption(const QString& caption) {
    caption_ = caption;
    LayoutCaption();
}

// Each corner is PieceSize square and each edge fills the span between its corners. For a 100 x 60
// skin, Top is (5, 0, 90, 5) and Right is (95, 5, 5, 50). Centre is the whole rectangle, which is
// why PieceAt tests it last. Below 10 pixels across, edge spans become zero or negative and
// PaintPiece skips them; unknown numbers give an empty rectangle.
QRect ctlSkinner::PieceRect(int piece) const {
    const int w = width();
    const int h = height();
    constexpr int s = PieceSize;
    switch (piece) {
        case TopLeft:
            return {0, 0, s, s};
        case Top:
            return {s, 0, w - 2 * s, s};
        case TopRight:
            return {w - s, 0, s, s};
        case Left:
            return {0, s, s, h - 2 * s};
        case Centre:
            return {0, 0, w, h};
        case Right:
            return {w - s, s, s, h - 2 * s};
        case BottomLeft:
            return {0, h - s, s, s};
        case Bottom:
            return {s, h - s, w - 2 * s, s};
        case BottomRight:
            return {w - s, h - s, s, s};
        default:
            return {};
    }
}

// Points outside give -1; inside, the first edge or corner containing the point wins and anything
// else is Centre.
int ctlSkinner::PieceAt(QPoint pos) const {
    if (!rect().contains(pos)) {
        return -1;
    }
    for (int piece : {TopLeft, Top, TopRight, Left, Right, BottomLeft, Bottom, BottomRight}) {
        if (PieceRect(piece).contains(pos)) {
            return piece;
        }
    }
    return Centre;
}

bool ctlSkinner::PieceActive(int piece) const {
    if (piece < 0 || piece > BottomRight) {
        return false;
    }
    // Centre acts only when the window may move, every other piece only when it may resize.
    return piece == Centre ? canMove_ : canResize_;
}

Qt::CursorShape ctlSkinner::PieceCursor(int piece) const {
    if (!PieceActive(piece)) {
        return Qt::ArrowCursor;
    }
    switch (piece) {
        case TopLeft:
        case BottomRight:
            return Qt::SizeFDiagCursor;
        case TopRight:
        case BottomLeft:
            return Qt::SizeBDiagCursor;
        case Top:
        case Bottom:
            return Qt::SizeVerCursor;
        case Left:
        case Right:
            return Qt::SizeHorCursor;
        default:
            return Qt::ArrowCursor;
    }
}

Qt::Edges ctlSkinner::PieceEdges(int piece) {
    switch (piece) {
        case TopLeft:
            return Qt::TopEdge | Qt::LeftEdge;
        case Top:
            return Qt::TopEdge;
        case TopRight:
            return Qt::TopEdge | Qt::RightEdge;
        case Left:
            return Qt::LeftEdge;
        case Right:
            return Qt::RightEdge;
        case BottomLeft:
            return Qt::BottomEdge | Qt::LeftEdge;
        case Bottom:
            return Qt::BottomEdge;
        case BottomRight:
            return Qt::BottomEdge | Qt::RightEdge;
        default:
            return {};
    }
}

// Places the band CaptionInset pixels in from the top, left and right; called on each resize and
// each caption change.
void ctlSkinner::LayoutCaption() {
    const int bandWidth = width() - 2 * CaptionInset;
    captionBand_->setGeometry(CaptionInset, CaptionInset, bandWidth, CaptionHeight);
    // A caption longer than the band ends in "..."; its tool tip has it whole.
    const QString shown = captionBand_->fontMetrics().elidedText(caption_, Qt::ElideRight,
                                                                 std::max(bandWidth - 4, 0));
    // Eliding keeps 4 pixels of slack in the band and never asks for a negative width; the tool
    // tip is set only when the text was shortened, and an empty caption hides the band.
    captionBand_->setText(shown);
    captionBand_->setToolTip(shown != caption_ ? caption_.trimmed() : QString());
    captionBand_->setVisible(!caption_.isEmpty());
}

// Corners copy all 25 cells of their pattern. Top and Bottom read only column 0 of each row and
// paint it as a line across the whole edge; Left and Right read only row 0 and paint each cell as
// a column down the whole edge. The centre's null pattern and edges with no span draw nothing.
void ctlSkinner::PaintPiece(QPainter& painter, int piece) const {
    const auto& rows = PiecePixels[static_cast<size_t>(piece)];
    if (rows[0] == nullptr) {
        return;
    }
    const QRect r = PieceRect(piece);
    if (r.width() <= 0 || r.height() <= 0) {
        return;
    }
    const bool stretchX = piece == Top || piece == Bottom;
    const bool stretchY = piece == Left || piece == Right;
    for (int y = 0; y < PieceSize; ++y) {
        for (int x = 0; x < PieceSize; ++x) {
            const QColor c = PieceColor(rows[static_cast<size_t>(y)][x]);
            if (stretchX) {
                painter.fillRect(r.left(), r.top() + y, r.width(), 1, c);
                break;
            }
            if (stretchY) {
                painter.fillRect(r.left() + x, r.top(), 1, r.height(), c);
                continue;
            }
            painter.fillRect(r.left() + x, r.top() + y, 1, 1, c);
        }
        if (stretchY) {
            break;
        }
    }
}

void ctlSkinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Background first, then the pieces over it; the caption band paints itself as a child.
    painter.fillRect(rect(), backColor_);
    for (int piece = TopLeft; piece <= BottomRight; ++piece) {
        PaintPiece(painter, piece);
    }
}

void ctlSkinner::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutCaption();
}

QWidget* ctlSkinner::TargetWindow() const {
    // Falls back to the top-level window holding the skin when Initialize gave none.
    return window_ ? window_ : window();
}

// The window geometry is captured once, so FollowDrag always works from the start geometry plus
// the total pointer offset, never from accumulated steps.
void ctlSkinner::BeginDrag(int piece, QPoint globalPos) {
    QWidget* target = TargetWindow();
    drag_ = piece == Centre ? Drag::Move : Drag::Resize;
    dragEdges_ = PieceEdges(piece);
    dragWindow_ = target->geometry();
    // The system's own move and resize keep the window manager in charge (snapping,
    // constraints); not every platform offers them, and then we follow the pointer ourselves.
    if (QWindow* handle = target->windowHandle()) {
        const bool started =
            drag_ == Drag::Move ? handle->startSystemMove() : handle->startSystemResize(dragEdges_);
        // Once the system has the drag, the skin keeps no drag state, so later moves and the
        // release do not move the window a second time.
        if (started) {
            drag_ = Drag::None;
            pressedPiece_ = -1;
            pressedOnCaption_ = false;
            return;
        }
    }
    // Our own tracking counts from where the button went down, not from this first move.
    FollowDrag(globalPos);
}

// Resizing moves only the edges in dragEdges_ and clamps each so the window never shrinks below
// the minimum. Example: a window spanning x 100 to 299 with minimum width 20, dragged by its left
// edge 250 pixels right, gets left = min(350, 280) = 280, leaving width 20.
void ctlSkinner::FollowDrag(QPoint globalPos) {
    QWidget* target = TargetWindow();
    const QPoint delta = globalPos - dragStart_;
    if (drag_ == Drag::Move) {
        target->move(dragWindow_.topLeft() + delta);
        return;
    }
    const int minW = std::max(target->minimumWidth(), MinimumWindowSide);
    const int minH = std::max(target->minimumHeight(), MinimumWindowSide);
    QRect r = dragWindow_;
    if (dragEdges_ & Qt::LeftEdge) {
        r.setLeft(std::min(dragWindow_.left() + delta.x(), dragWindow_.right() - minW + 1));
    }
    if (dragEdges_ & Qt::RightEdge) {
        r.setRight(std::max(dragWindow_.right() + delta.x(), dragWindow_.left() + minW - 1));
    }
    if (dragEdges_ & Qt::TopEdge) {
        r.setTop(std::min(dragWindow_.top() + delta.y(), dragWindow_.bottom() - minH + 1));
    }
    if (dragEdges_ & Qt::BottomEdge) {
        r.setBottom(std::max(dragWindow_.bottom() + delta.y(), dragWindow_.top() + minH - 1));
    }
    target->setGeometry(r);
}

void ctlSkinner::mousePressEvent(QMouseEvent* event) {
    // Every button is reported, in skin coordinates, before any drag handling.
    emit MouseDown(event->button(), event->modifiers(), event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        pressedPiece_ = PieceAt(event->position().toPoint());
        pressedOnCaption_ = false;
        // Kept in global coordinates so it stays valid while the window itself moves under the
        // pointer.
        dragStart_ = event->globalPosition().toPoint();
    }
}

void ctlSkinner::mouseMoveEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    if (drag_ != Drag::None) {
        FollowDrag(global);
        return;
    }
    // With no drag running, the cursor follows the piece under the pointer, and a drag begins only
    // on a move with the left button held after a press on a piece that is active now.
    const int piece = PieceAt(event->position().toPoint());
    setCursor(PieceCursor(piece));
    if ((event->buttons() & Qt::LeftButton) && pressedPiece_ >= 0 && PieceActive(pressedPiece_)) {
        BeginDrag(pressedPiece_, global);
    }
}

// A left release ends any self-tracked drag and forgets the pressed piece; MouseUp is sent for
// every button after that reset.
void ctlSkinner::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        drag_ = Drag::None;
        pressedPiece_ = -1;
        pressedOnCaption_ = false;
    }
    emit MouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

void ctlSkinner::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit DoubleClick();
    }
}

void ctlSkinner::keyPressEvent(QKeyEvent* event) {
    emit KeyDown(event->key(), event->modifiers());
}

void ctlSkinner::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeated releases are dropped so each KeyUp matches a real release, while KeyDown
    // reports repeats too.
    if (!event->isAutoRepeat()) {
        emit KeyUp(event->key(), event->modifiers());
    }
}

bool ctlSkinner::eventFilter(QObject* watched, QEvent* event) {
    // Returning false lets the parent still handle its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        return false;
    }
    if (watched != captionBand_) {
        return QWidget::eventFilter(watched, event);
    }
    // The caption band always moves the window, whatever CanMove says.
    switch (event->type()) {
        // Positions are mapped into skin coordinates, so MouseDown and MouseUp read the same as
        // for presses on the frame itself; each mouse event on the band is consumed here.
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            const QPoint pos = captionBand_->mapToParent(me->position().toPoint());
            emit MouseDown(me->button(), me->modifiers(), pos);
            if (me->button() == Qt::LeftButton) {
                pressedOnCaption_ = true;
                pressedPiece_ = -1;
                // Clearing pressedPiece_ keeps mouseMoveEvent from starting a resize from an
                // earlier frame press.
                dragStart_ = me->globalPosition().toPoint();
            }
            return true;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            const QPoint global = me->globalPosition().toPoint();
            captionBand_->setCursor(Qt::ArrowCursor);
            if (drag_ != Drag::None) {
                FollowDrag(global);
            } else if ((me->buttons() & Qt::LeftButton) && pressedOnCaption_) {
                // Starts on the first move with the left button held after a left press on the
                // band.
                BeginDrag(Centre, global);
            }
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) {
                drag_ = Drag::None;
                pressedOnCaption_ = false;
            }
            emit MouseUp(me->button(), me->modifiers(),
                         captionBand_->mapToParent(me->position().toPoint()));
            return true;
        }
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                emit DoubleClick();
            }
            return true;
        default:
            return QWidget::eventFilter(watched, event);
    }
}

}  // namespace widgets
