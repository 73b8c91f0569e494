#pragma once
// One work area of the main window: a borderless frame stacked with the others in the same
// place, shown when its tab is selected.

#include <QSize>
#include <functional>

#include "widgets/controls/ctlFrame.h"

class QUndoStack;

namespace widgets {
class Document;
}

namespace author {

class AuthorShell;

class TabPanel : public widgets::ctlFrame {
    Q_OBJECT

public:
    // The window's keys that act on the tab shown; each runs what the tab's own buttons
    // do, and nothing on a tab without such a command.
    enum class KeyCommand {
        New,     // Ctrl+N
        Open,    // Ctrl+O
        Save,    // Ctrl+S: into the document's own file, or asked for when it has none
        Delete,  // Delete: the selected lines of the tab's list
    };

    // The panel's size in the window at its design size; made larger, each tab lets its
    // lists and pictures grow.
    static constexpr QSize DesignSize{645, 424};

    TabPanel(AuthorShell& shell, QWidget* parent);

    // Before the window closes: anything the tab keeps in the settings.
    virtual void SaveState() {}
    // A file given on the command line (a double click in a file manager): the tab that
    // works on its kind loads it as its own Load command would. False when it does not take
    // this kind.
    virtual bool OpenFile(const QString& path) {
        (void)path;
        return false;
    }
    virtual void RunKeyCommand(KeyCommand command) { (void)command; }

    // The document the tab edits (its file, name and unsaved changes), or null without one.
    virtual widgets::Document* EditedDocument() { return nullptr; }
    // The history of the tab's edits, for undo and redo: its document's, or null.
    virtual QUndoStack* UndoHistory();
    // Before the tab's document is set aside (the window closes, a new one, another is
    // opened): true when nothing is unsaved or the user saved or discarded it; false when
    // the user cancelled.
    virtual bool SettleDocument() { return true; }

protected:
    // Asks "Save changes to NAME?" when `document` holds unsaved changes; `save` saves it
    // (see widgets::SettleDocument).
    bool Settle(const widgets::Document& document, const std::function<bool()>& save);

    AuthorShell& shell_;
};

}  // namespace author
