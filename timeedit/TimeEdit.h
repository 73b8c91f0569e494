#pragma once
// The time control: a track time as minutes, seconds and packs (300 a second) in three small
// fields with two step buttons, each field named by its unit underneath, handed to its host
// as a whole number of packs. Hosts create it by its class name and call it late-bound, so
// its interface is its invokable methods and the Change signal.

#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <array>

#include "widgets/controls/SpinRepeater.h"

namespace timeedit {

class TimeEdit : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 103;
    // The box of fields and buttons, and under it a strip naming each field's unit.
    static constexpr int kBoxHeight = 19;
    static constexpr int kHeight = 28;
    // 99:59:299, the largest time the two-digit minutes field shows.
    static constexpr int kMaxPacks = 1799999;
    enum Fields { Minutes = 0, Seconds = 1, Packs = 2 };

    explicit TimeEdit(QWidget* parent = nullptr);

    // (minutes x 60 + seconds) x 300 + packs, each field read as a number, rounded.
    Q_INVOKABLE int GetVal() const;
    Q_INVOKABLE int MinVal() const { return minimum_; }
    Q_INVOKABLE int MaxVal() const { return maximum_; }
    // The time as "mm:ss:ppp".
    Q_INVOKABLE QString PackString(double numPacks) const;
    // Shows the value (not clamped; a negative one shows as 0) and keeps the bounds. Raises
    // nothing.
    Q_INVOKABLE void SetVal(int numPacks, int minP = 0, int maxP = kMaxPacks);
    // The control has no texts of its own to translate.
    Q_INVOKABLE void ReadLanguage() {}

    // For tests and in-process use.
    QLineEdit* Field(int field) const { return fields_[static_cast<std::size_t>(field)]; }
    int CurrentField() const { return current_; }
    // What a field's small label under it says ("min", "s", "packs"), and its tool tip: the
    // host's tip for the control, then the field's unit.
    static QString UnitLabel(int field);
    QString FieldToolTip(int field) const;
    // The step key of the spin button held (Qt::Key_Down, Key_Up, Key_PageDown, Key_PageUp),
    // 0 when none.
    int PressedKey() const { return pressedKey_; }
    widgets::SpinRepeater& Repeater() { return repeater_; }
    static QRect DecreaseArea() { return {77, 2, 12, 15}; }
    static QRect IncreaseArea() { return {89, 2, 12, 15}; }

    QSize sizeHint() const override { return {kWidth, kHeight}; }

signals:
    // After a field was checked, after every step, and when the control loses the focus:
    // the value in packs and in whole seconds.
    void Change(int newPacks, int newSeconds);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int FieldOf(QObject* object) const;
    // A step key applied to the current field: one unit of it, ten with Ctrl or a page key.
    void Step(int key, Qt::KeyboardModifiers shift);
    // Leaving a field: its number wrapped into its range, then the value kept in the bounds.
    void Validate(int field);
    // Typing: a number past the field's range is wrapped at once, as leaving would.
    void Edited(int field);
    // A left press on a field the press itself gave the focus: the whole text stays
    // selected, so that typing replaces it.
    bool ClickSelects(int field, QEvent* event);
    void UpdateFieldTips();
    void RaiseChange();
    void FocusEntered(int field, Qt::FocusReason reason);
    bool FilterKey(int field, QKeyEvent* event);
    int StepKeyAt(QPoint point, Qt::MouseButton button) const;
    void Press(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void FitFont();

    std::array<QPointer<QLineEdit>, 3> fields_;
    int minimum_ = 0;
    int maximum_ = 0;
    int current_ = Seconds;
    // The focus moves from one field to the next by Tab: the order stays as it is.
    bool tabbingInside_ = false;
    // The field a left press has just given the focus (-1: none), and whether the rest of
    // that press (moves, the release) is kept from the field.
    int clickFocused_ = -1;
    bool holdingClick_ = false;
    int pressedKey_ = 0;
    Qt::MouseButton mouseButton_ = Qt::NoButton;
    Qt::KeyboardModifiers shift_ = Qt::NoModifier;
    QPoint lastMouse_;
    widgets::SpinRepeater repeater_;
};

}  // namespace timeedit
