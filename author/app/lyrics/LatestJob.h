#pragma once
// Work for the window done on a thread of its own, where only the latest request matters (the
// preview of the lyrics as they are now, the outline of the sound chosen last): a new request
// tells the one running to stop, and only the newest one's result reaches the window. The
// result runs on the window's thread; none runs once this object is gone.

#include <QObject>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace author {

class LatestJob final : public QObject {
    Q_OBJECT

public:
    // Asked between steps: true when the job should stop, its result no longer wanted.
    using Cancelled = std::function<bool()>;
    // Runs on the worker; what it returns runs on the window's thread.
    using Job = std::function<std::function<void()>(const Cancelled& cancelled)>;

    explicit LatestJob(QObject* parent = nullptr);
    ~LatestJob() override;  // stops the job running and waits for it

    void Start(Job job);
    // No result of what was asked so far will come.
    void Cancel();
    // Waits until the last job asked for has ended and its result has run (tests, pictures).
    void Finish();

private:
    void Work();
    // A newer request came after request `number`.
    bool Stale(std::uint64_t number);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    Job pending_;
    std::uint64_t asked_ = 0;  // the number of the newest request
    bool running_ = false;
    bool quit_ = false;
    std::thread worker_;
};

}  // namespace author
