#pragma once
// The player's flat horizontal slider: a four-pixel track across the middle, filled from the
// left up to the value, a four-pixel knob over the full height, and an optional centre mark.
// The value moves only by dragging with the left mouse button; programs set it freely.

#include <QColor>
#include <QWidget>
#include <optional>

namespace widgets {

// Left edge of the knob of a slider `width` pixels wide at `value` in `min` .. `max`, or
// nothing when the range is empty or reversed (no fill and no knob are drawn then). The knob
// spans left .. left + 3. Values outside the range (SetValues stores them as given) give
// positions outside the control; those are pulled in to just beyond the edges, which draws the
// same picture and keeps the arithmetic in range. Widths of 4 pixels or less put the knob at 0.
std::optional<int> SlideKnobLeft(int width, int min, int max, int value);

// The value a left-button drag gives with the pointer at `pointerX` over a slider `width`
// pixels wide: the knob is centred on the pointer and kept fully inside the control, and the
// result is rounded to the nearest whole number, exact halves to the even one. It is not yet
// clamped to the range (the Value property does that). Widths of 4 pixels or less give `min`.
int SlideValueAt(int pointerX, int width, int min, int max);

class PropertyBag;

class ctlSlide : public QWidget {
    Q_OBJECT

public:
    explicit ctlSlide(QWidget* parent = nullptr);

    // Stored as "MIN", "MAX", "VALUE", "ENABLED", "SLIDERCOLOR", "SLIDERBACK", "SLIDERBUTTON",
    // "BACKCOLOR", "CENTERLINE" and "CENTERLINECOLOR"; only what differs from the defaults is
    // written (BACKCOLOR's default is the host's background at that moment).
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const { return value_; }
    // Stored as given; Value is not clamped to the new range.
    void SetMin(int min);
    void SetMax(int max);
    // Clamped to Min, then to Max (so a reversed range gives Max). A changed value repaints and
    // raises Change; an equal one does nothing at all.
    void SetValue(int value);
    // Range and value stored exactly as given, no clamping and no event.
    void SetValues(int min, int max, int value);
    // Ends the drag in progress: movement changes nothing until the next press.
    void CancelScroll();
    bool IsDragging() const { return dragging_; }

    // Enabled is QWidget's own (setEnabled / isEnabled); a disabled slider shows no fill and
    // no knob and ignores the mouse and keys, but programs may still set its value.

    QColor SliderColor() const { return sliderColor_; }
    void SetSliderColor(const QColor& color);
    QColor SliderBack() const { return sliderBack_; }
    void SetSliderBack(const QColor& color);
    QColor SliderButton() const { return sliderButton_; }
    void SetSliderButton(const QColor& color);
    // The host's background until set.
    QColor BackColor() const;
    void SetBackColor(const QColor& color);
    bool CenterLine() const { return centerLine_; }
    void SetCenterLine(bool on);
    QColor CenterLineColor() const { return centerLineColor_; }
    void SetCenterLineColor(const QColor& color);

    QSize sizeHint() const override { return {200, 12}; }

signals:
    // The value changed, by a program or by a drag.
    void Change();
    // Every mouse movement of a left-button drag, after the value was set, changed or not.
    // Hosts react to this one only, so values set by programs trigger nothing.
    void Scroll();
    // Keys while enabled. The slider does nothing else with them and leaves them unaccepted,
    // so they also reach the parent.
    void KeyDown(int key, Qt::KeyboardModifiers shift);
    void KeyUp(int key, Qt::KeyboardModifiers shift);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void DragTo(const QMouseEvent& event);

    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
    QColor sliderColor_{255, 0, 0};
    QColor sliderBack_{0, 0, 255};
    QColor sliderButton_{255, 255, 255};
    QColor backColor_;  // invalid: the host's background
    bool centerLine_ = false;
    QColor centerLineColor_{0, 255, 0};
    bool dragging_ = false;
};

}  // namespace widgets
