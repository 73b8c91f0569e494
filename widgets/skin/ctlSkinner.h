#pragma once
// The frame of a window without a system frame: a 5-pixel border of nine pieces, a caption
// band, and the hit areas through which the user moves and resizes the window.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <array>

class QLabel;

namespace widgets {

class ctlSkinner : public QWidget {
    Q_OBJECT
public:
    // Frame pieces: corners, edges and the centre, numbered row by row from the top left.
    enum Piece : int {
        TopLeft = 0,
        Top = 1,
        TopRight = 2,
        Left = 3,
        Centre = 4,
        Right = 5,
        BottomLeft = 6,
        Bottom = 7,
        BottomRight = 8,
    };
    static constexpr int PieceSize = 5;
    static constexpr int CaptionHeight = 14;
    static constexpr int CaptionInset = 3;

    explicit ctlSkinner(QWidget* parent = nullptr);

    // The window this control is the frame of, and what the user may do with it.
    void Initialize(QWidget* window, bool canResize, bool canMove);
    bool CanResize() const { return canResize_; }
    bool CanMove() const { return canMove_; }

    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& color);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    QLabel* CaptionBand() const { return captionBand_; }

    // Where piece n lies in the control (the layout table), and which piece a point hits:
    // edges and corners first, the caption band counts as Centre for moving purposes.
    QRect PieceRect(int piece) const;
    int PieceAt(QPoint pos) const;
    // Whether a press on piece n moves or resizes the window.
    bool PieceActive(int piece) const;
    // The pointer shown over piece n.
    Qt::CursorShape PieceCursor(int piece) const;
    // The window edges a piece resizes (none for the centre).
    static Qt::Edges PieceEdges(int piece);

signals:
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void KeyUp(int key, Qt::KeyboardModifiers modifiers);
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void DoubleClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Drag { None, Move, Resize };
    void LayoutCaption();
    // Starts moving (piece Centre) or resizing the window: the system's own move or resize
    // when the platform offers it, else our own tracking of the pointer.
    void BeginDrag(int piece, QPoint globalPos);
    void FollowDrag(QPoint globalPos);
    void PaintPiece(class QPainter& painter, int piece) const;
    QWidget* TargetWindow() const;

    QWidget* window_ = nullptr;
    bool canResize_ = false;
    bool canMove_ = false;
    QColor backColor_;
    QString caption_;
    QLabel* captionBand_ = nullptr;

    int pressedPiece_ = -1;  // piece under the left button press, -1 when none
    bool pressedOnCaption_ = false;
    Drag drag_ = Drag::None;
    Qt::Edges dragEdges_;
    QPoint dragStart_;  // global pointer position when the left button went down
    QRect dragWindow_;  // window geometry when the drag began
};

}  // namespace widgets
