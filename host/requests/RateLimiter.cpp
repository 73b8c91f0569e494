/*
 * Keeps one token bucket per client under a single mutex. Allow refills the caller's bucket from
 * the time passed and then spends one token. Before a new client is added, MakeRoomLocked trims
 * the map.
 */
#include "host/requests/RateLimiter.h"

#include <algorithm>

namespace requests {

RateLimiter::RateLimiter(double perSecond, double burst, std::size_t maxClients)
    : perSecond_(perSecond), burst_(burst), maxClients_(std::max<std::size_t>(maxClients, 1)) {}

bool RateLimiter::Allow(std::string_view client, std::int64_t nowMs) {
    const std::lock_guard lock(mutex_);
    auto found = buckets_.find(std::string(client));
    if (found == buckets_.end()) {
        MakeRoomLocked(nowMs);
        found = buckets_.emplace(std::string(client), Bucket{burst_, nowMs}).first;
    }
    Bucket& bucket = found->second;
    // A clock that steps back adds nothing, and lastMs keeps the latest time. Example: at 2 per
    // second, 500 ms elapsed adds one token, capped at burst.
    const double elapsed = static_cast<double>(std::max<std::int64_t>(nowMs - bucket.lastMs, 0));
    bucket.tokens = std::min(burst_, bucket.tokens + elapsed * perSecond_ / 1000.0);
    bucket.lastMs = std::max(bucket.lastMs, nowMs);
    if (bucket.tokens < 1) {
        return false;
    }
    bucket.tokens -= 1;
    return true;
}

void RateLimiter::MakeRoomLocked(std::int64_t nowMs) {
    if (buckets_.size() < maxClients_) {
        return;
    }
    std::erase_if(buckets_, [&](const auto& entry) {
        const Bucket& bucket = entry.second;
        // A bucket that would be full again loses nothing by being forgotten, because a new bucket
        // starts at burst anyway.
        return bucket.tokens + static_cast<double>(nowMs - bucket.lastMs) * perSecond_ / 1000.0 >=
               burst_;
    });
    if (buckets_.size() >= maxClients_) {
        const auto idlest = std::min_element(
            buckets_.begin(), buckets_.end(),
            [](const auto& a, const auto& b) { return a.second.lastMs < b.second.lastMs; });
        buckets_.erase(idlest);
    }
}

}  // namespace requests
