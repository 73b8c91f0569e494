#pragma once
// One work area of the main window: a borderless frame stacked with the others in the same
// place, shown when its tab is selected.

#include "widgets/controls/ctlFrame.h"

namespace author {

class AuthorShell;

class TabPanel : public widgets::ctlFrame {
    Q_OBJECT

public:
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

protected:
    AuthorShell& shell_;
};

}  // namespace author
