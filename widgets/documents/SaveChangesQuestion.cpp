/*
 * Asks whether to save, discard or keep a modified document before it is set aside. AskSaveChanges
 * turns the box's standard buttons into a SaveChangesAnswer. SettleDocument skips the question for
 * unmodified documents and calls the caller's `save` only on Save.
 */
#include "widgets/documents/SaveChangesQuestion.h"

#include <QMessageBox>
#include <QPushButton>

#include "widgets/documents/Document.h"

namespace widgets {

SaveChangesAnswer AskSaveChanges(QWidget* owner, const QString& name, const QString& title) {
    QMessageBox box(QMessageBox::Warning, title, QStringLiteral("Save changes to %1?").arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
    // The same words on every desktop, whatever the style would call them.
    box.button(QMessageBox::Save)->setText(QStringLiteral("Save"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Discard"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
    // Save is the default, so pressing Return saves.
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return SaveChangesAnswer::Save;
        case QMessageBox::Discard:
            return SaveChangesAnswer::Discard;
        // Escape, the close button and any other result all count as Cancel.
        default:
            return SaveChangesAnswer::Cancel;
    }
}

bool SettleDocument(QWidget* owner, const Document& document, const QString& title,
                    const std::function<bool()>& save) {
    // An unmodified document is settled without asking anything.
    if (!document.IsModified()) {
        return true;
    }
    switch (AskSaveChanges(owner, document.Name(), title)) {
        case SaveChangesAnswer::Save:
            // If `save` fails or the user cancels its dialog, this is false and the caller keeps
            // the document.
            return save();
        case SaveChangesAnswer::Discard:
            return true;
        case SaveChangesAnswer::Cancel:
            return false;
    }
    // Reached only for a value outside the three answers, and that value is treated as a cancel.
    return false;
}

}  // namespace widgets
