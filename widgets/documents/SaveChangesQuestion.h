#pragma once
// The question before unsaved work would be lost (closing the window, a new document,
// opening another): "Save changes to NAME?" with Save, Discard and Cancel.

#include <QString>
#include <functional>

class QWidget;

namespace widgets {

class Document;

enum class SaveChangesAnswer { Save, Discard, Cancel };

// Asks about the document called `name`; `title` is the box's caption. Esc and the close
// button of the box answer Cancel.
SaveChangesAnswer AskSaveChanges(QWidget* owner, const QString& name, const QString& title);

// Before `document` is set aside: true when it may be, because nothing is unsaved, the user
// chose Discard, or chose Save and `save` saved it (`save` shows its own dialog and message
// and returns false when nothing was saved). False when the user cancelled.
bool SettleDocument(QWidget* owner, const Document& document, const QString& title,
                    const std::function<bool()>& save);

}  // namespace widgets
