/*
 * Shows the tabs' modal message boxes and the wait cursor. Every box blocks in exec() and falls
 * back to the program's name when the caller gives no title.
 */
#include "author/app/TabMessages.h"

#include <QApplication>

namespace author {
namespace {

// An empty title, which is the default argument, becomes MessageTitle.
QString TitleOr(const QString& title) {
    return title.isEmpty() ? QString::fromLatin1(MessageTitle) : title;
}

}  // namespace

void ShowMessage(QWidget* owner, const QString& text, QMessageBox::Icon icon,
                 const QString& title) {
    QMessageBox box(icon, TitleOr(title), text, QMessageBox::Ok, owner);
    // exec() blocks until the user answers, so the caller resumes only after the box is closed.
    box.exec();
}

void ShowMessages(QWidget* owner, const std::vector<std::string>& messages, const QString& title) {
    for (const std::string& message : messages) {
        // One box after another, each waiting for OK, so the user sees them in vector order.
        ShowMessage(owner, QString::fromStdString(message), QMessageBox::Warning, title);
    }
}

bool AskOkCancel(QWidget* owner, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Question, TitleOr(title), text,
                    QMessageBox::Ok | QMessageBox::Cancel, owner);
    // Closing the box with Escape or the title bar counts as Cancel, giving false.
    return box.exec() == QMessageBox::Ok;
}

BusyPointer::BusyPointer() {
    // Qt stacks override cursors, so nested BusyPointers each push once and restore once in turn.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer() {
    QApplication::restoreOverrideCursor();
}

}  // namespace author
