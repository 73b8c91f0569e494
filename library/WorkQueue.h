#pragma once
// A queue between threads: producers wait while it is full, consumers while it is empty,
// and both stop waiting once it is closed.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace library {

template <typename Item>
class WorkQueue {
public:
    explicit WorkQueue(std::size_t capacity) : capacity_(capacity) {}

    // False when the queue was closed before the item could go in.
    bool Push(Item item) {
        std::unique_lock lock(mutex_);
        notFull_.wait(lock, [this] { return closed_ || items_.size() < capacity_; });
        if (closed_) {
            return false;
        }
        items_.push_back(std::move(item));
        notEmpty_.notify_one();
        return true;
    }

    // The next item; nullopt once the queue is closed and empty.
    std::optional<Item> Pop() {
        std::unique_lock lock(mutex_);
        notEmpty_.wait(lock, [this] { return closed_ || !items_.empty(); });
        return TakeLocked();
    }

    // The next item if one comes within `timeout`.
    template <typename Duration>
    std::optional<Item> PopFor(Duration timeout) {
        std::unique_lock lock(mutex_);
        notEmpty_.wait_for(lock, timeout, [this] { return closed_ || !items_.empty(); });
        return TakeLocked();
    }

    void Close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        notEmpty_.notify_all();
        notFull_.notify_all();
    }

    bool Closed() const {
        std::lock_guard lock(mutex_);
        return closed_;
    }

private:
    std::optional<Item> TakeLocked() {
        if (items_.empty()) {
            return std::nullopt;
        }
        Item item = std::move(items_.front());
        items_.pop_front();
        notFull_.notify_one();
        return item;
    }

    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable notEmpty_;
    std::condition_variable notFull_;
    std::deque<Item> items_;
    bool closed_ = false;
};

}  // namespace library
