/*
 * Supplies the shared base of the tab pages: a borderless, button-coloured frame holding the
 * shell. A default undo history is derived from the panel's edited document, and a Settle helper
 * asks the save question with the main window as owner.
 */
#include "author/app/TabPanel.h"

#include <QPalette>

#include "author/app/AuthorShell.h"
#include "author/app/TabMessages.h"
#include "widgets/documents/Document.h"
#include "widgets/documents/SaveChangesQuestion.h"

namespace author {

// shell_ is a reference, so the shell must outlive every panel; the main window owns both.
TabPanel::TabPanel(AuthorShell& shell, QWidget* parent) : widgets::ctlFrame(parent), shell_(shell) {
    SetFrameBorder(BorderNone);
    SetCaption(QStringLiteral(" "));
    // The system button colour, so the page blends into the tab strip around it.
    SetBackColor(palette().color(QPalette::Button));
}

QUndoStack* TabPanel::UndoHistory() {
    widgets::Document* document = EditedDocument();
    // A panel that overrides EditedDocument gets that document's undo stack here without
    // overriding this method.
    return document != nullptr ? &document->UndoStack() : nullptr;
}

bool TabPanel::Settle(const widgets::Document& document, const std::function<bool()>& save) {
    // The window and program title are fixed here, so each tab supplies only its document and its
    // save step.
    return widgets::SettleDocument(shell_.Window(), document, QString::fromLatin1(MessageTitle),
                                   save);
}

}  // namespace author
