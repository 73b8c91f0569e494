/*
 * Builds the tab pages' common controls in one call each: buttons, etched frames, plain-text
 * labels and radio groups. Every control is parented and placed in parent pixels at creation, so
 * the caller only keeps the pointer. Path labels come as a pair: MakePathLabel draws the sunken
 * field, and SetPathText fits a path into it.
 */
#include "author/app/TabControls.h"

#include <QLabel>

#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlFrame.h"
#include "widgets/controls/ctlRadio.h"

namespace author {
namespace {

// Radio rows: the first starts low enough for its caption's top to show.
constexpr int RadioTop = 2;
// Row i of a group sits at y = 2 + 19 * i, so three radios are at 2, 21 and 40.
constexpr int RadioRow = 19;

}  // namespace

widgets::ctlBtn* MakeButton(QWidget* parent, const QString& caption, const QString& tip,
                            const QRect& place) {
    auto* button = new widgets::ctlBtn(parent);
    button->SetCaption(caption);
    button->setToolTip(tip);
    button->setGeometry(place);
    return button;
}

widgets::ctlFrame* MakeFrame(QWidget* parent, const QString& caption, const QRect& place) {
    auto* frame = new widgets::ctlFrame(parent);
    frame->SetFrameBorder(widgets::ctlFrame::Etched);
    frame->SetCaption(caption);
    frame->setGeometry(place);
    return frame;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    // Plain text, so a caption or a path containing '<' is never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

QLabel* MakePathLabel(QWidget* parent, const QRect& place) {
    QLabel* label = MakeLabel(parent, QString(), place);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Indent and a Base background make the label look like an input field rather than a caption.
    label->setIndent(3);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    return label;
}

void SetPathText(QLabel* label, const QString& path) {
    // The room excludes the indent on both sides. SetPathText therefore needs the label's final
    // geometry, which MakePathLabel sets at creation.
    const int room = label->contentsRect().width() - 2 * label->indent();
    // A long path keeps its start and its file name with "..." in between, and the tool tip
    // carries the whole path.
    label->setText(label->fontMetrics().elidedText(path, Qt::ElideMiddle, room));
    label->setToolTip(path);
}

widgets::ctlRadio* MakeRadioGroup(QWidget* parent, std::initializer_list<RadioItem> items,
                                  QPoint topLeft) {
    auto* group = new widgets::ctlRadio(parent);
    // The count is set before any SetRadio call, so indexes 0..size-1 exist when they are filled.
    group->SetCount(static_cast<int>(items.size()));
    int i = 0;
    for (const RadioItem& item : items) {
        // Captions and tips are Latin-1 literals, one radio per row, all at the same x.
        group->SetRadio(i, QString::fromLatin1(item.caption), 0, RadioTop + RadioRow * i,
                        QString::fromLatin1(item.tip));
        ++i;
    }
    // Only the group moves; the rows inside keep their offsets.
    group->move(topLeft);
    return group;
}

}  // namespace author
