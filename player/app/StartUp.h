#pragma once
// What the player's start-up needs beyond its windows: the track named on the command line
// as an absolute path, and the signals that end the player like its Exit command.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QSocketNotifier;

namespace player {

// The command line's track: the arguments after the program joined by spaces, quotes and
// surrounding spaces removed, and made absolute against `workingFolder` (the caller's
// folder: the start-up later makes the program's folder the working folder). A path
// already absolute ("/...", or a drive form like "C:\...") is kept. Empty when none.
QString CommandLineTrack(const QStringList& arguments, const QString& workingFolder);

// TERM, INT and HUP (a kill, Ctrl+C in the terminal, the end of the session) run `quit` on
// the event loop, as a clean exit would; the signal handler itself only writes to a pipe.
// One object at a time; the handlers before it come back when it is destroyed.
class QuitSignals final : public QObject {
    Q_OBJECT

public:
    QuitSignals(std::function<void()> quit, QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    std::function<void()> quit_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace player
