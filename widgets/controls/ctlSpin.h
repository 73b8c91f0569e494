#pragma once
// The number box: a 40 x 16 control with a text box for the value and two step buttons,
// stacked or side by side. Values snap to Min plus whole Increments and stay within Min .. Max;
// Spin reports each new value once.

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "widgets/controls/SpinRepeater.h"

namespace widgets {

class PropertyBag;

class ctlSpin : public QWidget {
    Q_OBJECT

public:
    enum SpinTypes { SideBySide = 0, Stacked = 1 };
    enum Buttons { NoButton = 0, UpButton = 1, DownButton = 2 };

    explicit ctlSpin(QWidget* parent = nullptr);

    // Stored as "MIN", "MAX", "INC", "VAL", "REVERSE", "TYPE" and "ENABLED"; only what
    // differs from the defaults is written.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    int Min() const { return min_; }
    void SetMin(int min);
    int Max() const { return max_; }
    void SetMax(int max);
    // Below 1 there is no snapping.
    int Increment() const { return increment_; }
    void SetIncrement(int increment);
    int Value() const { return value_; }
    // Snapped down to Min plus whole Increments, lowered to Max and raised to Min, and shown.
    // A program's value raises no Spin and becomes the value the next Spin is measured from.
    void SetValue(int value);
    // The up button decreases and the down button increases.
    bool Reverse() const { return reverse_; }
    void SetReverse(bool on);
    int SpinType() const { return spinType_; }
    void SetSpinType(int type);

    // The value a typed or stepped value becomes.
    int Snapped(long long value) const;
    QRect ButtonRect(int button) const;
    int PressedButton() const { return pressed_; }
    QLineEdit* TextBox() const { return text_; }
    SpinRepeater& Repeater() { return repeater_; }

    QSize sizeHint() const override { return {40, 16}; }

signals:
    // The value differs from the value at the last Spin.
    void Spin();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show();
    // The length of the longer of Min and Max, and a face that shows it in the box.
    void UpdateMaxLength();
    // The typed text, snapped and clamped (Enter or leaving the box).
    void ApplyTyped();
    // One step of the given button (as its arrow key); `ctrl` steps five Increments.
    void StepButton(int button, bool ctrl);
    void Commit(long long value);
    int ButtonAt(QPoint point) const;
    void PaintButton(QPainter& painter, int button) const;

    int min_ = 0;
    int max_ = 100;
    int increment_ = 1;
    int value_ = 0;
    int lastSpin_ = 0;
    bool reverse_ = false;
    int spinType_ = Stacked;
    int pressed_ = NoButton;
    bool pressedCtrl_ = false;
    QPointer<QLineEdit> text_;
    SpinRepeater repeater_;
};

}  // namespace widgets
