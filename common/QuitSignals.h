#pragma once
// TERM, INT and HUP (a kill, Ctrl+C in the terminal, the end of the session) run `quit` on
// the event loop, as a clean exit would: both programs keep their settings then. The signal
// handler itself only writes to a pipe. One object at a time; the handlers before it come
// back when it is destroyed.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace common {

class QuitSignals final : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(std::function<void()> quit, QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    std::function<void()> quit_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace common
