// What the main window tells of the track and of itself: the track's name in the window's
// title (the desktop's task bar and window list) and in the skin's caption band above the
// picture, its length beside the time, and the help.

#include <QApplication>

#include "player/app/Commands.h"
#include "player/app/ControlBar.h"
#include "player/app/TrackTitle.h"
#include "player/app/frmMain.h"
#include "player/app/frmOptions.h"
#include "widgets/help/HelpPages.h"
#include "widgets/skin/ctlSkinner.h"

namespace player {

void frmMain::ShowTrack() {
    if (transport_.Loading())
        return;  // the track playing until now stays named until the new one is in
    const std::string& file = transport_.CurrentFile();
    const bool loaded = !file.empty() && !transport_.Media().segments.empty();
    bar_->SetLength(loaded ? transport_.Media().totalMs : -1);
    if (file == namedFile_)
        return;
    namedFile_ = file;
    const QString name = loaded ? TrackName(transport_.Media(), file) : QString();
    setWindowTitle(WindowTitle(name));
    // The band lies in the margin above the picture, hidden with the frame in full screen:
    // the audience never sees it.
    skinner_->SetCaption(name.isEmpty() ? QString() : QStringLiteral(" ") + name);
}

void frmMain::OpenHelp() {
    const bool inOptions = options_->isVisible() && options_->isActiveWindow();
    QWidget* owner = inOptions ? static_cast<QWidget*>(options_) : this;
    widgets::ShowHelp(owner, QString::fromLatin1(ProgramTitle), helpFolder_,
                      QString::fromLatin1(inOptions ? widgets::help_section::PlayerOptions
                                                    : widgets::help_section::Player));
}

}  // namespace player
