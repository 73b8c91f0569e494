#pragma once
// What the two self-drawing buttons share: the pressed and normal states, hovering, the
// two-state (check) mode, clicks by mouse and Space, and when a face is drawn at all.
// Subclasses lay out and paint; this class decides which look is shown and when.

#include <QString>
#include <QWidget>

namespace widgets {

class PropertyBag;

class PushControl : public QWidget {
    Q_OBJECT

public:
    // The look a face is drawn in.
    enum class Look { Normal, Over, Pressed, Disabled };

    // A new instance on a window: its caption is its own name.
    void InitProperties() { SetCaption(objectName()); }

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // Two-state: a click toggles Value, and the button stays pressed while Value is true.
    bool IsCheckBox() const { return isCheckBox_; }
    void SetIsCheckBox(bool on);
    // Never raises Click; changes nothing on screen unless the button is two-state.
    bool Value() const { return value_; }
    void SetValue(bool value);
    // Suspends drawing: property changes show nothing until Refresh or until shown again.
    void DisableRefresh();
    void Refresh();

    // What the control shows now, and whether the pointer counts as over it.
    Look ShownLook() const { return shownLook_; }
    bool IsHovering() const { return hovering_; }

    // Enabled, Font, tool tip and mouse pointer are QWidget's own (setEnabled, setFont,
    // setToolTip, setCursor). No signal is raised while disabled.

signals:
    // A left click or a Space press released on the button.
    void Click();
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // The character of a key press.
    void KeyPress(int character);
    // Every key; Space and the arrows are the button's own, any other key is left unaccepted
    // so that it also reaches the parent.
    void KeyDown(int key, Qt::KeyboardModifiers shift);
    void KeyUp(int key, Qt::KeyboardModifiers shift);
    void MouseOver();
    void MouseOut();

protected:
    // A drag with the left button over a hovered button ends hovering when `dragEndsHover`
    // (so the next plain movement reports MouseOver again).
    PushControl(QWidget* parent, bool dragEndsHover);

    // Draws state 0 (normal) or 2 (pressed). Unless forced, nothing happens when the state and
    // the caption equal those last drawn.
    void Draw(int state, bool forced);
    void RedrawLast() { Draw(lastState_, true); }
    // After a change of what the layout depends on: lay out again and draw normal.
    void LayOutAndDrawNormal();

    // "Caption", "Enabled", "IsCheckbox" and "Value", stored as both buttons store them.
    void ReadCommonProperties(const PropertyBag& bag);
    void WriteCommonProperties(PropertyBag& bag) const;

    // Recomputes the caption rectangles (and picture place) from size, font and pictures.
    virtual void LayOut() = 0;
    // Recomputes the colours taken from the system and the host.
    virtual void UpdateColors() {}
    // Keeps a copy of everything the face shows; called only when a drawing happens, so that
    // what is on screen stays as it was while drawing is suspended.
    virtual void TakeSnapshot() = 0;
    // Paints the snapshot in the given look over the whole control.
    virtual void PaintFace(QPainter& painter, Look look) = 0;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Press(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at);
    void ClickNow();
    void EndHover();

    QString caption_;
    bool isCheckBox_ = false;
    bool value_ = false;
    bool dragEndsHover_;

    bool drawingAllowed_ = true;
    bool drawnOnce_ = false;
    int lastState_ = 0;
    QString lastCaption_;
    Look shownLook_ = Look::Normal;

    bool hovering_ = false;
    // Watching for the pointer to leave; runs from the start of hovering until it leaves.
    bool watchingLeave_ = false;
    Qt::MouseButton lastButton_ = Qt::NoButton;
    int lastKey_ = 0;
};

}  // namespace widgets
