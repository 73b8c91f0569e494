#include "author/app/TabPanel.h"

#include <QPalette>

namespace author {

TabPanel::TabPanel(AuthorShell& shell, QWidget* parent) : widgets::ctlFrame(parent), shell_(shell) {
    SetFrameBorder(BorderNone);
    SetCaption(QStringLiteral(" "));
    SetBackColor(palette().color(QPalette::Button));
}

}  // namespace author
