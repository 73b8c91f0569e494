#pragma once
// The controls the tabs are built from, made and placed in one call: buttons, group frames
// and labels, at positions in pixels within their parent.

#include <QRect>
#include <QString>
#include <initializer_list>

class QLabel;
class QWidget;

namespace widgets {
class ctlBtn;
class ctlFrame;
class ctlRadio;
}  // namespace widgets

namespace author {

widgets::ctlBtn* MakeButton(QWidget* parent, const QString& caption, const QString& tip,
                            const QRect& place);
// An etched group frame with a caption.
widgets::ctlFrame* MakeFrame(QWidget* parent, const QString& caption, const QRect& place);
QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& place);
// A label that shows a path: sunken, one line, shortened in the middle when too long, the
// whole path as its tool tip. SetPathText fills it.
QLabel* MakePathLabel(QWidget* parent, const QRect& place);
void SetPathText(QLabel* label, const QString& path);

struct RadioItem {
    const char* caption;
    const char* tip;
};
// A radio group at `topLeft`, one radio a row.
widgets::ctlRadio* MakeRadioGroup(QWidget* parent, std::initializer_list<RadioItem> items,
                                  QPoint topLeft);

}  // namespace author
