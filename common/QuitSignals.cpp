/*
 * Routes TERM, INT and HUP to the event loop through a pipe. The signal handler writes one byte
 * into the pipe's write end. A socket notifier on the read end wakes the loop, and the connected
 * slot drains the pipe and calls `quit`. The pipe and the replaced handlers live at file scope, so
 * only one object at a time may install them; the destructor puts the old handlers back before it
 * closes the pipe.
 */
#include "common/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>

namespace common {
namespace {

constexpr std::array<int, 3> QuitSignalNumbers = {SIGTERM, SIGINT, SIGHUP};

// The pipe from the signal handler to the event loop, and the handlers it replaced.
int quitPipe[2] = {-1, -1};
struct sigaction previous[QuitSignalNumbers.size()];

// Only async-signal-safe calls: one byte, the signal's number, into the non-blocking pipe. When
// the pipe is full the write fails and the byte is dropped, while the bytes already there still
// wake the loop. errno is saved and restored so the interrupted code sees its own value.
extern "C" void OnQuitSignal(int number) {
    const int saved = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(quitPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> quit, QObject* parent)
    : QObject(parent), quit_(std::move(quit)) {
    // Close-on-exec keeps the pipe out of child processes, and non-blocking keeps the handler from
    // stalling and lets the drain loop below stop once the pipe is empty.
    if (::pipe2(quitPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;  // the signals then end the program as they would by default
    }
    notifier_ = new QSocketNotifier(quitPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Several signals may have queued several bytes, so the pipe is read until empty and the
        // notifier does not fire again for them; `quit` runs once per wake-up.
        while (::read(quitPipe[0], bytes, sizeof bytes) > 0) {
        }
        if (quit_) {
            quit_();
        }
    });
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupted instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < QuitSignalNumbers.size(); ++i) {
        ::sigaction(QuitSignalNumbers[i], &action, &previous[i]);
    }
}

QuitSignals::~QuitSignals() {
    // A failed pipe installed no handlers, so there is nothing to restore or close.
    if (notifier_ == nullptr) {
        return;
    }
    // Handlers are restored before the pipe closes, so none writes to a closed descriptor.
    for (std::size_t i = 0; i < QuitSignalNumbers.size(); ++i) {
        ::sigaction(QuitSignalNumbers[i], &previous[i], nullptr);
    }
    ::close(quitPipe[0]);
    ::close(quitPipe[1]);
    quitPipe[0] = quitPipe[1] = -1;
}

}  // namespace common
