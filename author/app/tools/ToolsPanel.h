#pragma once
// The Tools tab: .bin tracks made from and taken apart into .cdg and WAV files, and a
// folder's tracks renamed between .cdg and .bin.

#include "author/app/TabPanel.h"

namespace author {

class ToolsPanel : public TabPanel {
    Q_OBJECT

public:
    ToolsPanel(AuthorShell& shell, QWidget* parent);
};

}  // namespace author
