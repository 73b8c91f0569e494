/*
 * Edits a radio group's per-radio data as a copy held in lines_. The constructor reads every radio
 * into a Line, and the editing boxes write into the selected Line through EditSelected.
 * ApplyToControl writes all the lines back to the group, so the group is untouched until OK or
 * Apply. The group is reached only through the reference radio_, which must outlive the page.
 */
#include "widgets/pages/propRadioData.h"

#include <QGridLayout>
#include <QLabel>

#include "widgets/controls/ctlCheck.h"
#include "widgets/controls/ctlRadio.h"
#include "widgets/controls/ctlSpin.h"

namespace widgets {

namespace {

// Positions stay within -999 to 999: the spin boxes are given this range, and SetX and SetY clamp
// to it as well.
constexpr int kPlaceLimit = 999;

}  // namespace

propRadioData::propRadioData(ctlRadio& radio, QWidget* parent)
    : ListPage(QStringLiteral("Radio Data"), parent), radio_(radio) {
    // Radios are numbered from 0, so radio i becomes line i.
    for (int i = 0; i < radio.Count(); ++i) {
        lines_.push_back({radio.RadioVisible(i), radio.RadioEnabled(i), radio.RadioX(i),
                          radio.RadioY(i), radio.RadioCaption(i), radio.RadioToolTip(i)});
    }
    caption_ = new QLineEdit(this);
    tip_ = new QLineEdit(this);
    visible_ = new ctlCheck(this);
    visible_->SetCaption(QStringLiteral("Visible"));
    // Held at its preferred height so the grid row does not stretch it.
    visible_->setFixedHeight(visible_->sizeHint().height());
    enabled_ = new ctlCheck(this);
    enabled_->SetCaption(QStringLiteral("Enabled"));
    enabled_->setFixedHeight(enabled_->sizeHint().height());
    x_ = new ctlSpin(this);
    y_ = new ctlSpin(this);
    for (ctlSpin* spin : {x_.data(), y_.data()}) {
        spin->SetMin(-kPlaceLimit);
        spin->SetMax(kPlaceLimit);
    }
    Editors()->addWidget(new QLabel(QStringLiteral("Caption:"), this), 0, 0);
    Editors()->addWidget(caption_, 0, 1, 1, 3);
    Editors()->addWidget(new QLabel(QStringLiteral("ToolTip:"), this), 1, 0);
    Editors()->addWidget(tip_, 1, 1, 1, 3);
    Editors()->addWidget(new QLabel(QStringLiteral("X:"), this), 2, 0);
    Editors()->addWidget(x_, 2, 1);
    Editors()->addWidget(new QLabel(QStringLiteral("Y:"), this), 2, 2);
    Editors()->addWidget(y_, 2, 3);
    Editors()->addWidget(visible_, 3, 1);
    Editors()->addWidget(enabled_, 3, 3);
    // textEdited fires only for the user's typing, not for setText, so LoadEditors filling the
    // boxes does not write back into a line.
    connect(caption_, &QLineEdit::textEdited, this, &propRadioData::SetCaption);
    connect(tip_, &QLineEdit::textEdited, this, &propRadioData::SetTip);
    // The checks and spins report through Click and Spin, and their new values are read back with
    // Value.
    connect(visible_, &ctlCheck::Click, this, [this] { SetVisible(visible_->Value()); });
    connect(enabled_, &ctlCheck::Click, this, [this] { SetEnabled(enabled_->Value()); });
    connect(x_, &ctlSpin::Spin, this, [this] { SetX(x_->Value()); });
    connect(y_, &ctlSpin::Spin, this, [this] { SetY(y_->Value()); });
    ShowLines(std::max(radio.Selected(), 0));
}

// Six columns for the delegate, e.g. a visible, disabled radio at (10, 20) captioned "On" with no
// tip reads "V", "", "10", "20", "On", "" joined by tabs.
QString propRadioData::TextOf(int line) const {
    const Line& l = lines_[static_cast<std::size_t>(line)];
    const QChar tab = QLatin1Char('\t');
    return (l.visible ? QStringLiteral("V") : QString()) + tab +
           (l.enabled ? QStringLiteral("E") : QString()) + tab + QString::number(l.x) + tab +
           QString::number(l.y) + tab + l.caption + tab + l.tip;
}

void propRadioData::SetCaption(const QString& caption) {
    EditSelected(lines_, [&](Line& line) { line.caption = caption; });
}

void propRadioData::SetTip(const QString& tip) {
    EditSelected(lines_, [&](Line& line) { line.tip = tip; });
}

void propRadioData::SetVisible(bool visible) {
    EditSelected(lines_, [&](Line& line) { line.visible = visible; });
}

void propRadioData::SetEnabled(bool enabled) {
    EditSelected(lines_, [&](Line& line) { line.enabled = enabled; });
}

void propRadioData::SetX(int x) {
    // Clamped again because SetX is public and can be called without the spin box; e.g. 1500 is
    // stored as 999.
    EditSelected(lines_, [&](Line& line) { line.x = std::clamp(x, -kPlaceLimit, kPlaceLimit); });
}

void propRadioData::SetY(int y) {
    EditSelected(lines_, [&](Line& line) { line.y = std::clamp(y, -kPlaceLimit, kPlaceLimit); });
}

void propRadioData::InsertDefault(int at) {
    // A new radio is visible, enabled, at (0, 0) and captioned "Caption". `at` may equal Lines(),
    // which appends.
    lines_.insert(lines_.begin() + at, Line{true, true, 0, 0, QStringLiteral("Caption"), {}});
}

void propRadioData::Remove(int line) {
    lines_.erase(lines_.begin() + line);
}

void propRadioData::Swap(int a, int b) {
    std::swap(lines_[static_cast<std::size_t>(a)], lines_[static_cast<std::size_t>(b)]);
}

void propRadioData::LoadEditors(int line) {
    // A line of -1 or out of range shows empty boxes, both checks cleared and (0, 0).
    const Line shown = line >= 0 && line < Lines() ? lines_[static_cast<std::size_t>(line)]
                                                   : Line{false, false, 0, 0, {}, {}};
    caption_->setText(shown.caption);
    tip_->setText(shown.tip);
    visible_->SetValue(shown.visible);
    enabled_->SetValue(shown.enabled);
    x_->SetValue(shown.x);
    y_->SetValue(shown.y);
}

void propRadioData::ApplyToControl() {
    // The count is set before the loop, which then writes indices 0 to Lines()-1.
    radio_.SetCount(Lines());
    for (int i = 0; i < Lines(); ++i) {
        const Line& line = lines_[static_cast<std::size_t>(i)];
        radio_.SetRadioVisible(i, line.visible);
        radio_.SetRadioEnabled(i, line.enabled);
        // The caption, position and tip are set in one call.
        radio_.SetRadio(i, line.caption, line.x, line.y, line.tip);
    }
}

}  // namespace widgets
