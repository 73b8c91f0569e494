#include "timeedit/TimeEdit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <climits>
#include <cmath>

#include "cdg/PackTime.h"
#include "widgets/controls/Edges.h"
#include "widgets/controls/SystemColors.h"

namespace timeedit {

namespace {

struct FieldShape {
    int x;
    int width;
    int characters;
    // Packs in one unit of the field, and the count its number wraps at.
    int unit;
    int wrap;
    // The small label under the field, and the unit in words for its tool tip.
    const char* label;
    const char* unitName;
};

constexpr FieldShape kFields[3] = {
    {1, 20, 2, 18000, 100, "min", "Minutes"},
    {25, 20, 2, 300, 60, "s", "Seconds"},
    {49, 27, 3, 1, 300, "packs", "Packs (300 a second)"},
};
constexpr int kColonLefts[2] = {21, 45};
constexpr int kColonWidth = 4;

// The number a field's text starts with: digits with at most one decimal point ("" is 0).
double FieldNumber(const QString& text) {
    double whole = 0;
    double fraction = 0;
    double scale = 1;
    bool point = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (c.isDigit()) {
            if (point) {
                scale /= 10;
                fraction += c.digitValue() * scale;
            } else {
                whole = whole * 10 + c.digitValue();
            }
        } else {
            break;
        }
    }
    return whole + fraction;
}

// A field's text for a number within its range, from the one pack time formatter.
QString FieldText(int field, long long number) {
    const cdg::PackTimeFields parts = cdg::SplitPackTime(number * kFields[field].unit);
    const std::string& text = field == TimeEdit::Minutes
                                  ? parts.minutes
                                  : (field == TimeEdit::Seconds ? parts.seconds : parts.packs);
    return QString::fromStdString(text);
}

int ToInt(double value) {
    return static_cast<int>(
        std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

TimeEdit::TimeEdit(QWidget* parent) : QWidget(parent) {
    setFixedSize(kWidth, kHeight);  // the strip of units shows the host's background
    setMouseTracking(true);
    const char* initial[3] = {"00", "00", "000"};
    for (int field = 0; field < 3; ++field) {
        auto* edit = new QLineEdit(QString::fromLatin1(initial[field]), this);
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignCenter);
        edit->setGeometry(kFields[field].x, 1, kFields[field].width, kBoxHeight - 2);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->setAcceptDrops(false);
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this, field] { Edited(field); });
        fields_[static_cast<std::size_t>(field)] = edit;
    }
    FitFont();
    UpdateFieldTips();
    setFocusProxy(Field(Seconds));
    connect(&repeater_, &widgets::SpinRepeater::Step, this, [this] { Step(pressedKey_, shift_); });
}

void TimeEdit::FitFont() {
    // Bold 9.75 points; smaller where the face at hand would not fit "000" into its field.
    QFont face(QStringLiteral("Arial"));
    face.setBold(true);
    face.setPointSizeF(9.75);
    const int room = kFields[Packs].width - 4;
    while (face.pointSizeF() > 6 &&
           QFontMetrics(face).horizontalAdvance(QStringLiteral("000")) > room) {
        face.setPointSizeF(face.pointSizeF() - 0.25);
    }
    setFont(face);
}

int TimeEdit::GetVal() const {
    const double minutes = FieldNumber(Field(Minutes)->text());
    const double seconds = FieldNumber(Field(Seconds)->text());
    const double packs = FieldNumber(Field(Packs)->text());
    return ToInt(std::nearbyint((minutes * 60 + seconds) * 300 + packs));
}

QString TimeEdit::PackString(double numPacks) const {
    const double rounded = std::isfinite(numPacks) ? std::nearbyint(numPacks) : 0.0;
    const auto packs = static_cast<std::int64_t>(std::clamp(rounded, -9.0e15, 9.0e15));
    return QString::fromStdString(cdg::PackTimeText(packs, "xyz", cdg::PackTimeStyle::Compact));
}

void TimeEdit::SetVal(int numPacks, int minP, int maxP) {
    minimum_ = minP;
    maximum_ = maxP;
    const cdg::PackTimeFields parts = cdg::SplitPackTime(std::max(numPacks, 0));
    Field(Minutes)->setText(QString::fromStdString(parts.minutes));
    Field(Seconds)->setText(QString::fromStdString(parts.seconds));
    Field(Packs)->setText(QString::fromStdString(parts.packs));
}

void TimeEdit::RaiseChange() {
    const int packs = GetVal();
    emit Change(packs, packs / 300);
}

void TimeEdit::Step(int key, Qt::KeyboardModifiers shift) {
    const bool ctrl = shift & Qt::ControlModifier;
    int step = 0;
    switch (key) {
        case Qt::Key_Down:
            step = ctrl ? -10 : -1;
            break;
        case Qt::Key_Up:
            step = ctrl ? 10 : 1;
            break;
        case Qt::Key_PageDown:
            step = -10;
            break;
        case Qt::Key_PageUp:
            step = 10;
            break;
        default:
            return;
    }
    long long value =
        static_cast<long long>(GetVal()) + static_cast<long long>(step) * kFields[current_].unit;
    // A maximum of 0 is no maximum, as when a typed value is checked; the fields still end
    // at 99:59:299.
    const long long ceiling = maximum_ != 0 ? maximum_ : kMaxPacks;
    value = std::max<long long>(value, minimum_);
    value = std::min<long long>(value, ceiling);
    SetVal(static_cast<int>(value), minimum_, maximum_);
    RaiseChange();
    Field(current_)->selectAll();
}

void TimeEdit::Validate(int field) {
    QLineEdit* edit = Field(field);
    const double number = std::trunc(std::fabs(FieldNumber(edit->text())));
    const auto wrapped =
        static_cast<long long>(std::fmod(std::min(number, 1e15), kFields[field].wrap));
    edit->setText(FieldText(field, wrapped));
    const int value = GetVal();
    if (value < minimum_) {
        SetVal(minimum_, minimum_, maximum_);
    } else if (maximum_ != 0 && value > maximum_) {
        SetVal(maximum_, minimum_, maximum_);
    }
    RaiseChange();
}

void TimeEdit::Edited(int field) {
    QLineEdit* edit = Field(field);
    const double number = std::trunc(FieldNumber(edit->text()));
    if (number < kFields[field].wrap) {
        return;
    }
    edit->setText(FieldText(field, static_cast<long long>(number) % kFields[field].wrap));
}

QString TimeEdit::UnitLabel(int field) {
    return field >= 0 && field < 3 ? QString::fromLatin1(kFields[field].label) : QString();
}

QString TimeEdit::FieldToolTip(int field) const {
    const QString unit = QString::fromLatin1(kFields[field].unitName);
    return toolTip().isEmpty() ? unit : toolTip() + QLatin1Char('\n') + unit;
}

void TimeEdit::UpdateFieldTips() {
    for (int field = 0; field < 3; ++field) {
        Field(field)->setToolTip(FieldToolTip(field));
    }
}

bool TimeEdit::event(QEvent* event) {
    if (event->type() == QEvent::ToolTipChange) {
        UpdateFieldTips();  // the host's tip, with each field's unit
    } else if (event->type() == QEvent::ToolTip) {
        // Over the strip of units or between the fields: the unit of the column there.
        const auto* help = static_cast<QHelpEvent*>(event);
        for (int field = 0; field < 3; ++field) {
            const FieldShape& shape = kFields[field];
            if (help->pos().x() >= shape.x - 2 && help->pos().x() < shape.x + shape.width + 2) {
                QToolTip::showText(help->globalPos(), FieldToolTip(field), this);
                return true;
            }
        }
    }
    return QWidget::event(event);
}

int TimeEdit::FieldOf(QObject* object) const {
    for (int field = 0; field < 3; ++field) {
        if (fields_[static_cast<std::size_t>(field)] == object) {
            return field;
        }
    }
    return -1;
}

void TimeEdit::FocusEntered(int field, Qt::FocusReason reason) {
    current_ = field;
    Field(field)->selectAll();
    clickFocused_ = reason == Qt::MouseFocusReason ? field : -1;
    const bool tabbed =
        tabbingInside_ && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
    tabbingInside_ = false;
    if (tabbed) {
        // Reordering again here would send Tab round the three fields for ever.
        return;
    }
    // The field the focus enters first, the other two after it from left to right, wrapping
    // round, and then out of the control.
    QWidget* second = Field((field + 1) % 3);
    QWidget* third = Field((field + 2) % 3);
    setTabOrder(Field(field), second);
    setTabOrder(second, third);
}

bool TimeEdit::FilterKey(int field, QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            current_ = field;
            Step(event->key(), event->modifiers());
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter checks the field as leaving it does, so that what is shown is what a
            // window's default action reads.
            Validate(field);
            Field(field)->selectAll();
            return false;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            return false;
        default:
            break;
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        return false;  // moving the caret
    }
    const QChar c = text.at(0);
    if (!c.isDigit() && c != QLatin1Char('.')) {
        return true;
    }
    // Typing stops at the field's few characters.
    const QLineEdit* edit = Field(field);
    return edit->text().size() - edit->selectedText().size() >= kFields[field].characters;
}

bool TimeEdit::eventFilter(QObject* watched, QEvent* event) {
    const int field = FieldOf(watched);
    if (field < 0) {
        return QWidget::eventFilter(watched, event);
    }
    if (ClickSelects(field, event)) {
        return true;
    }
    switch (event->type()) {
        case QEvent::FocusIn:
            FocusEntered(field, static_cast<QFocusEvent*>(event)->reason());
            return false;
        case QEvent::FocusOut: {
            clickFocused_ = -1;
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
                return false;
            }
            const bool staysInside = FieldOf(QApplication::focusWidget()) >= 0;
            tabbingInside_ = staysInside;
            Validate(field);
            if (!staysInside) {
                RaiseChange();  // the focus left the control
            }
            return false;
        }
        case QEvent::KeyPress:
            return FilterKey(field, static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonRelease:
            // No pasting of the selection with the middle button either.
            return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
        default:
            return false;
    }
}

bool TimeEdit::ClickSelects(int field, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            // The focus comes before the press that gave it: a press on the field that has
            // just got it keeps the text selected instead of placing the caret.
            holdingClick_ = clickFocused_ == field &&
                            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            clickFocused_ = -1;
            if (holdingClick_) {
                Field(field)->selectAll();
            }
            return holdingClick_;
        case QEvent::MouseMove:
        case QEvent::MouseButtonDblClick:
            return holdingClick_;
        case QEvent::MouseButtonRelease: {
            const bool held = holdingClick_;
            holdingClick_ = false;
            return held;
        }
        case QEvent::KeyPress:
            clickFocused_ = -1;
            return false;
        default:
            return false;
    }
}

int TimeEdit::StepKeyAt(QPoint point, Qt::MouseButton button) const {
    const bool left = button == Qt::LeftButton;
    if (DecreaseArea().contains(point)) {
        return left ? Qt::Key_Down : Qt::Key_PageDown;
    }
    if (IncreaseArea().contains(point)) {
        return left ? Qt::Key_Up : Qt::Key_PageUp;
    }
    return 0;
}

void TimeEdit::Press(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers shift) {
    lastMouse_ = point;
    const int key = StepKeyAt(point, button);
    if (key != 0) {
        pressedKey_ = key;
        mouseButton_ = button;
        shift_ = shift;
        repeater_.Start();
        Field(current_)->setFocus(Qt::MouseFocusReason);
        clickFocused_ = -1;  // the press was on a button, not on the field
    }
    update();
}

void TimeEdit::mousePressEvent(QMouseEvent* event) {
    Press(event->position().toPoint(), event->button(), event->modifiers());
}

void TimeEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click, whose release clicks once more.
    Press(event->position().toPoint(), event->button(), event->modifiers());
}

void TimeEdit::mouseMoveEvent(QMouseEvent* event) {
    lastMouse_ = event->position().toPoint();
}

void TimeEdit::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const Qt::MouseButton pressedWith = mouseButton_;
    lastMouse_ = at;
    pressedKey_ = 0;
    shift_ = Qt::NoModifier;
    mouseButton_ = Qt::NoButton;
    repeater_.Stop();
    update();
    if (!rect().contains(at) || event->button() != pressedWith) {
        return;
    }
    // The click: the key again from where the pointer is now, the shift keys as they are now,
    // one step. A short click is exactly this one step; a held press ends with it.
    const int key = StepKeyAt(lastMouse_, pressedWith);
    if (key != 0) {
        Step(key, event->modifiers());
    }
}

void TimeEdit::paintEvent(QPaintEvent*) {
    using namespace widgets;
    QPainter painter(this);
    const QPalette& p = palette();
    const QRect box(0, 0, kWidth, kBoxHeight);
    // The fields' own background, greyed with them while disabled.
    painter.fillRect(box, p.brush(QPalette::Base));
    PaintEdge(painter, box, EdgeStyle::SunkenOuter, p);
    painter.setFont(font());
    painter.setPen(p.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    for (const int left : kColonLefts) {
        painter.drawText(QRect(left, 1, kColonWidth, kBoxHeight - 2), Qt::AlignCenter,
                         QStringLiteral(":"));
    }
    // Each field's unit, small, under it, on the host's own background.
    QFont small = QApplication::font();
    small.setBold(false);
    small.setPixelSize(kHeight - kBoxHeight);
    painter.setFont(small);
    painter.setPen(
        p.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    for (const FieldShape& shape : kFields) {
        painter.drawText(QRect(shape.x - 2, kBoxHeight, shape.width + 4, kHeight - kBoxHeight),
                         Qt::AlignHCenter | Qt::AlignBottom, QString::fromLatin1(shape.label));
    }
    const bool decreasing = pressedKey_ == Qt::Key_Down || pressedKey_ == Qt::Key_PageDown;
    const bool increasing = pressedKey_ == Qt::Key_Up || pressedKey_ == Qt::Key_PageUp;
    painter.fillRect(DecreaseArea(), ButtonFace(p));
    painter.fillRect(IncreaseArea(), ButtonFace(p));
    PaintEdge(painter, DecreaseArea(), decreasing ? EdgeStyle::Sunken : EdgeStyle::Raised, p);
    PaintEdge(painter, IncreaseArea(), increasing ? EdgeStyle::Sunken : EdgeStyle::Raised, p);
    // Two solid triangles of vertical lines: tips at x 80 (pointing left) and 97 (right).
    const QColor ink = ButtonText(p);
    for (int i = 0; i <= 4; ++i) {
        painter.fillRect(QRect(80 + i, 9 - i, 1, 2 * i + 1), ink);
        painter.fillRect(QRect(97 - i, 9 - i, 1, 2 * i + 1), ink);
    }
}

}  // namespace timeedit
