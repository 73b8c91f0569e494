#pragma once
// A panel with a caption and a 3D border: group boxes, colour swatches, and a title-bar
// style whose band drags the window that holds it. Hosts may paint over it through Paint.

#include <QColor>
#include <QPoint>
#include <QWidget>

namespace widgets {

class PropertyBag;

class ctlFrame : public QWidget {
    Q_OBJECT

public:
    enum FrameBorders {
        BorderNone = 0,
        RaisedInner = 1,
        SunkenOuter = 2,
        Raised = 3,
        Sunken = 4,
        Etched = 5,
        Bump = 6,
        TitleBar = 7,
        FlatSunkenOuter = 8
    };
    enum FrameAligns { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

    explicit ctlFrame(QWidget* parent = nullptr);

    // A new instance on a window: its caption is its own name.
    void InitProperties();
    // Stored as "FRAMEBORDER", "FRAMEDIVIDER", "FRAMEALIGN", "CAPTION", "BACKCOLOR",
    // "FORECOLOR" and "FRAMEFONT"; only what differs from the defaults is written.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    int FrameBorder() const { return frameBorder_; }
    void SetFrameBorder(int border);
    // Only the top line of the border.
    bool FrameDivider() const { return frameDivider_; }
    void SetFrameDivider(bool on);
    int FrameAlign() const { return frameAlign_; }
    void SetFrameAlign(int align);
    // A single space (or nothing) means no caption.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // Unset colours follow the system: button face and button text.
    QColor BackColor() const;
    void SetBackColor(const QColor& color);
    QColor ForeColor() const;
    void SetForeColor(const QColor& color);
    // FrameFont is the widget's font (setFont / font).

    // Where the border starts: half a caption height down when there is a caption.
    int BorderTop() const;
    bool HasCaption() const;

    QSize sizeHint() const override { return {120, 80}; }

signals:
    // After every redraw, with the painter still open on the frame, so hosts can draw on it.
    void Paint(QPainter* painter);
    void Click();
    // Not raised on a title-bar frame, whose presses drag the window instead.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString Text() const { return QStringLiteral(" ") + caption_ + QStringLiteral(" "); }

    int frameBorder_ = RaisedInner;
    bool frameDivider_ = false;
    int frameAlign_ = AlignLeft;
    QString caption_;
    QColor backColor_, foreColor_;
    bool pressed_ = false;
    // Moving the window by hand where the window system cannot.
    bool draggingWindow_ = false;
    QPoint dragOffset_;
};

}  // namespace widgets
