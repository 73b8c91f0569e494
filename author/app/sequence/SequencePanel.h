#pragma once
// The Sequence tab: tracks lined up over a base file and built into one.

#include "author/app/TabPanel.h"

namespace author {

class SequencePanel : public TabPanel {
    Q_OBJECT

public:
    SequencePanel(AuthorShell& shell, QWidget* parent);
};

}  // namespace author
