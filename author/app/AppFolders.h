#pragma once
// The program-wide values of the authoring program, fixed once at start-up: where the
// program is, where its settings and its effect files live, and the screen's scale.

#include <QString>

namespace author {

struct AppFolders {
    QString program;   // the running program's folder, ending in "/"
    QString settings;  // the settings folder, ending in "/"
    QString effects;   // program folder + "FX/": the .gsf effect files
    QString help;      // the help pages: beside the program, or installed under share/
};

// Finds the folders (making the settings folder with its parents) and makes the program
// folder the current directory. Call once, after the application object exists.
AppFolders StartUpFolders();

// The folder a program looks in for its shared files, `name` under the program folder, or
// when installed (the program in PREFIX/bin) under PREFIX/share/glowsmith/.
QString SharedDataFolder(const QString& programFolder, const QString& name);

}  // namespace author
