/*
 * Shows one blocking message box and returns the button that was pressed.
 */
#include "player/app/MessageBox.h"

#include <QApplication>

#include "player/app/Commands.h"

namespace player {

QMessageBox::StandardButton ShowMessageBox(const QString& text, QMessageBox::Icon icon,
                                           const QString& caption,
                                           QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption.isEmpty() ? QString::fromLatin1(ProgramTitle) : caption, text,
                    buttons, QApplication::activeWindow());
    // Application-modal blocks input to every window of the program, the options window included,
    // until the box closes.
    box.setWindowModality(Qt::ApplicationModal);
    // exec returns the clicked standard button as an int, and the cast recovers it.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace player
