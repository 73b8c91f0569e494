#pragma once
// The dialogs every tab uses: file open and save in five modes, the colour chooser with the
// CD+G colour mask, and the folder browser. A cancelled dialog gives an empty answer.

#include <QString>
#include <QStringList>
#include <array>

#include "cdg/Colour.h"

class QWidget;

namespace author {

// Shows a file dialog. `mode`, in any case: "OPEN" (the file must exist), "OPENPIC" and
// "OPENMULTI" (as OPEN, several files at once), "OPENQUICK" (a name that need not exist
// yet), "SAVE" (asks before replacing a file). `filter` is "description|patterns|...";
// `filterIndex` counts its pairs from 1. A name typed without one of the filter's extensions
// gets the selected pair's. Returns the chosen path; several files come back as
// the folder, then each name, separated by zero characters (SelectedPaths splits them); ""
// when cancelled.
QString ShowFileDialog(QWidget* owner, const QString& mode, const QString& filter,
                       const QString& title, const QString& startName, int filterIndex = 1);

// The filter pair of every sound the player plays: "Audio Files|*.mp3;*.wav;...".
QString AudioFilesFilter();

// The full paths of what ShowFileDialog returned: one path, or each name joined to the
// folder.
QStringList SelectedPaths(const QString& chosen);

// The colour dialog starting at `colour`; in CD+G mode the low four bits of every component
// are set in what it starts at and in what it returns. `custom` are offered as the custom
// colours (the current slide's palette). Returns the colour, or -1 when cancelled.
std::int64_t ChooseColour(QWidget* owner, cdg::ColourValue colour, bool cdgMode,
                          const std::array<cdg::ColourValue, 16>& custom);

// The folder browser titled `title` at `startFolder`; the chosen folder, or "".
QString BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder);

}  // namespace author
