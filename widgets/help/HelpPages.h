#pragma once
// The help pages: index.html in the help folder, opened in the desktop's browser at the
// section of the window or tab in use. A browser is handed a file, and a file's name cannot
// say where in the page to go, so each section has a small page of its own,
// sections/NAME.html, that sends the browser on to its place in index.html.

#include <QString>

class QWidget;

namespace widgets {

// The sections the windows open the help at: ids of index.html, each with its page.
namespace help_section {
inline constexpr char Player[] = "player";
inline constexpr char PlayerOptions[] = "player-options";
inline constexpr char Author[] = "author";
inline constexpr char Slides[] = "slides";
inline constexpr char Sequence[] = "sequence";
inline constexpr char Tracks[] = "tracks-tab";
inline constexpr char Tools[] = "tools";
}  // namespace help_section

// The running program's help folder: beside it in the build tree, else the installation's
// share/glowsmith/help. It ends in "/".
QString HelpFolder();

// The file to hand the browser for `section`: its page when there is one, else index.html.
QString HelpPage(const QString& helpFolder, const QString& section);

// The program that hands a file to the desktop's browser: xdg-open unless set.
void SetHelpLauncher(const QString& program);

// What the user is told when the help cannot be shown, with the help file's path.
QString HelpMissingText(const QString& helpFolder);
QString NoBrowserText(const QString& helpFolder);

// Opens the help at `section` (empty: at its start) and returns at once. When the help is
// not there, or no browser could be started, a message box owned by `owner` and titled
// `title` says so and gives the help file's path. The launcher's own failures (it exits
// with an error in its first seconds) are reported when they come.
void ShowHelp(QWidget* owner, const QString& title, const QString& helpFolder,
              const QString& section);

}  // namespace widgets
