/*
 * Runs work on a separate thread while the window thread spins a local event loop that only
 * paints. The work reports through WorkProgress, which stores the latest source, range and value
 * under a mutex. A 100 ms timer on the window thread takes that state and passes it to the
 * progress window. An exception thrown by the work is kept and thrown again on the window thread
 * after the thread has ended.
 */
#include "author/app/progress/LongWork.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <exception>
#include <mutex>
#include <optional>
#include <string>

#include "author/app/progress/frmProgress.h"

namespace author {

struct WorkProgress::State {
    std::optional<std::string> source;
    std::optional<std::pair<std::int64_t, std::int64_t>> range;
    std::optional<std::int64_t> value;
};

struct WorkProgress::Shared {
    std::mutex mutex;
    State state;
};

WorkProgress::WorkProgress() : shared_(std::make_unique<Shared>()) {}
WorkProgress::~WorkProgress() = default;

void WorkProgress::ShowSource(std::string_view label) {
    const std::lock_guard lock(shared_->mutex);
    shared_->state.source = std::string(label);
}

void WorkProgress::SetRange(std::int64_t first, std::int64_t last) {
    const std::lock_guard lock(shared_->mutex);
    shared_->state.range = {first, last};
    // A new range also moves the value to its start, so the bar never shows a value from an
    // earlier range.
    shared_->state.value = first;
}

void WorkProgress::SetValue(std::int64_t value) {
    const std::lock_guard lock(shared_->mutex);
    shared_->state.value = value;
}

WorkProgress::State WorkProgress::Take() {
    const std::lock_guard lock(shared_->mutex);
    // Leaving an empty state behind means each look sees only what was reported since the last
    // one; an unset field leaves the window as it was.
    return std::exchange(shared_->state, State{});
}

void RunLongWork(QWidget* owner, const std::function<void(WorkProgress&)>& work, bool showWindow) {
    WorkProgress progress;
    std::exception_ptr failure;
    QEventLoop loop;
    // The lambda captures by reference; that is valid only because this function does not return
    // before the thread has been waited for.
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work(progress);
        } catch (...) {
            // The exception is only stored here, because it cannot cross threads by propagation.
            failure = std::current_exception();
        }
    }));
    // finished is delivered to the loop as a queued call, so even a thread that ends before exec
    // starts still quits the loop.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);

    std::unique_ptr<frmProgress> window;
    if (showWindow) {
        window = std::make_unique<frmProgress>(owner);
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
    }
    QTimer look;
    const auto show = [&] {
        if (!window) {
            return;
        }
        // Each tick drains the shared state, and only the parts reported since the last tick are
        // applied.
        WorkProgress::State state = progress.Take();
        if (state.source) {
            window->ShowSource(QString::fromStdString(*state.source));
        }
        if (state.range) {
            window->SetRange(state.range->first, state.range->second);
        }
        if (state.value) {
            window->SetValue(*state.value);
        }
    };
    QObject::connect(&look, &QTimer::timeout, show);
    look.start(100);

    QApplication::setOverrideCursor(Qt::BusyCursor);
    thread->start();
    // Nothing but painting and the progress reach the windows meanwhile: the user's input
    // waits until the work has ended.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Waiting ensures the thread has fully stopped before failure and the captured locals are
    // read.
    thread->wait();
    QApplication::restoreOverrideCursor();
    look.stop();
    window.reset();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace author
