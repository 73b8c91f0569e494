#pragma once
// Work that takes long (a build, reading a track, preparing images) runs on a thread of its
// own while the window stays alive: a progress window shows the source and a bar, takes the
// user's input for the time being, and the work's refusal or file error comes back to the
// window thread as it was thrown.

#include <functional>
#include <memory>

#include "author/slides/ShowProgress.h"
#include "author/tracks/TrackProgress.h"

class QWidget;

namespace author {

// What the work reports, to either engine's progress interface. Safe to call from the work's
// thread; the window shows the latest state a few times a second.
class WorkProgress final : public tracks::TrackProgress, public slides::ShowProgress {
public:
    WorkProgress();
    ~WorkProgress() override;

    void ShowSource(std::string_view label) override;
    void SetRange(std::int64_t first, std::int64_t last) override;
    void SetValue(std::int64_t value) override;
    void SetRange(int first, int last) override {
        SetRange(std::int64_t{first}, std::int64_t{last});
    }
    void SetValue(int value) override { SetValue(std::int64_t{value}); }
    void ShowLabel(std::string_view label) override { ShowSource(label); }

    struct State;
    // What has been reported since the last look, for the window.
    State Take();

private:
    struct Shared;
    std::unique_ptr<Shared> shared_;
};

// Runs `work` on a worker thread and returns when it has ended, keeping `owner`'s window
// painted meanwhile. With `showWindow` a modal progress window shows what the work reports;
// without it the owner only shows the busy pointer. Whatever the work throws is thrown again
// here.
void RunLongWork(QWidget* owner, const std::function<void(WorkProgress&)>& work,
                 bool showWindow = true);

}  // namespace author
