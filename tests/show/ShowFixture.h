#pragma once
// A show on a file of its own in a temporary folder, with a clock the test sets.

#include <memory>

#include "host/show/Show.h"
#include "host/show/ShowStore.h"
#include "tests/support/TestFiles.h"

namespace showtest {

class ShowOnFile {
public:
    // Tests of the rotation need no disk flush after every change; tests of the file do.
    explicit ShowOnFile(show::ShowSync sync = show::ShowSync::Disk)
        : sync_(sync), store_(std::make_unique<show::ShowStore>(Path(), sync)) {
        Open();
    }

    std::string Path() const { return folder_.File("show.db"); }
    show::Show& Show() { return *show_; }
    show::ShowStore& Store() { return *store_; }
    // Milliseconds the clock gives from now on.
    void SetClock(std::int64_t ms) { now_ = ms; }
    void Advance(std::int64_t ms) { now_ += ms; }
    // As after a restart: a new store and show on the same file.
    void Reopen() {
        show_.reset();
        store_ = std::make_unique<show::ShowStore>(Path(), sync_);
        Open();
    }
    // The state a new process would load from the file.
    show::ShowState Loaded() const { return show::ShowStore(Path()).Load(); }

private:
    void Open() {
        show_ = std::make_unique<show::Show>(*store_, [this] { return now_; });
    }

    testing_support::TempDir folder_;
    show::ShowSync sync_;
    std::int64_t now_ = 1'800'000'000'000;
    std::unique_ptr<show::ShowStore> store_;
    std::unique_ptr<show::Show> show_;
};

}  // namespace showtest
