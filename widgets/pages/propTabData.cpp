/*
 * Works like the radio page, but for a tab strip. The constructor copies every tab into lines_,
 * the boxes edit the selected Line, and ApplyToControl writes all the lines back. The strip
 * numbers tabs from 1 while the list numbers lines from 0, so every crossing between them adds or
 * subtracts one.
 */
#include "widgets/pages/propTabData.h"

#include <QGridLayout>
#include <QLabel>

#include "widgets/controls/ctlCheck.h"
#include "widgets/controls/ctlTabs.h"

namespace widgets {

propTabData::propTabData(ctlTabs& tabs, QWidget* parent)
    : ListPage(QStringLiteral("Tab Data"), parent), tabs_(tabs) {
    // Tab n becomes line n-1.
    for (int tab = 1; tab <= tabs.Tabs(); ++tab) {
        lines_.push_back({tabs.TabVisible(tab), tabs.Caption(tab), tabs.TabTip(tab)});
    }
    caption_ = new QLineEdit(this);
    tip_ = new QLineEdit(this);
    visible_ = new ctlCheck(this);
    visible_->SetCaption(QStringLiteral("Visible"));
    visible_->setFixedHeight(visible_->sizeHint().height());
    Editors()->addWidget(new QLabel(QStringLiteral("Caption:"), this), 0, 0);
    Editors()->addWidget(caption_, 0, 1);
    Editors()->addWidget(new QLabel(QStringLiteral("ToolTip:"), this), 1, 0);
    Editors()->addWidget(tip_, 1, 1);
    Editors()->addWidget(visible_, 2, 1);
    connect(caption_, &QLineEdit::textEdited, this, &propTabData::SetCaption);
    connect(tip_, &QLineEdit::textEdited, this, &propTabData::SetTip);
    connect(visible_, &ctlCheck::Click, this, [this] { SetVisible(visible_->Value()); });
    ShowLines(std::max(tabs.SelectedTab() - 1, 0));
}

QString propTabData::TextOf(int line) const {
    const Line& l = lines_[static_cast<std::size_t>(line)];
    // Three columns, e.g. a hidden tab "Notes" with no tip gives an empty column, then "Notes",
    // then an empty column, joined by tabs.
    return (l.visible ? QStringLiteral("VIS") : QString()) + QLatin1Char('\t') + l.caption +
           QLatin1Char('\t') + l.tip;
}

void propTabData::SetCaption(const QString& caption) {
    EditSelected(lines_, [&](Line& line) { line.caption = caption; });
}

void propTabData::SetTip(const QString& tip) {
    EditSelected(lines_, [&](Line& line) { line.tip = tip; });
}

void propTabData::SetVisible(bool visible) {
    EditSelected(lines_, [&](Line& line) { line.visible = visible; });
}

void propTabData::InsertDefault(int at) {
    // A new tab is visible, captioned "Tab", and has no tip.
    lines_.insert(lines_.begin() + at, Line{true, QStringLiteral("Tab"), QString()});
}

void propTabData::Remove(int line) {
    lines_.erase(lines_.begin() + line);
}

void propTabData::Swap(int a, int b) {
    std::swap(lines_[static_cast<std::size_t>(a)], lines_[static_cast<std::size_t>(b)]);
}

void propTabData::LoadEditors(int line) {
    const Line shown = line >= 0 && line < Lines() ? lines_[static_cast<std::size_t>(line)]
                                                   : Line{false, QString(), QString()};
    caption_->setText(shown.caption);
    tip_->setText(shown.tip);
    visible_->SetValue(shown.visible);
}

void propTabData::ApplyToControl() {
    tabs_.SetTabs(Lines());
    for (int tab = 1; tab <= Lines(); ++tab) {
        const Line& line = lines_[static_cast<std::size_t>(tab - 1)];
        tabs_.SetTabVisible(tab, line.visible);
        tabs_.SetCaption(tab, line.caption);
        tabs_.SetTabTip(tab, line.tip);
    }
}

}  // namespace widgets
