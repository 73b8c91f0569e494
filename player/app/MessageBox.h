#pragma once
// The player's one message box: modal, owned by the active window, titled with the
// program's title unless a caption is given.

#include <QMessageBox>
#include <QString>

namespace player {

QMessageBox::StandardButton ShowMessageBox(const QString& text,
                                           QMessageBox::Icon icon = QMessageBox::Warning,
                                           const QString& caption = QString(),
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);

}  // namespace player
