#include "author/app/sequence/SequencePanel.h"

namespace author {

SequencePanel::SequencePanel(AuthorShell& shell, QWidget* parent) : TabPanel(shell, parent) {}

}  // namespace author
