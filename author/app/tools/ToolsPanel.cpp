#include "author/app/tools/ToolsPanel.h"

namespace author {

ToolsPanel::ToolsPanel(AuthorShell& shell, QWidget* parent) : TabPanel(shell, parent) {}

}  // namespace author
