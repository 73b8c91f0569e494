#pragma once
// How often each client may ask: a bucket of `burst` requests per client address, filled
// again at `perSecond`. A phone typing a search sends a few requests a second; a script
// hammering the host is answered 429 before it costs a search.
//
// Thread-safe. The clients it remembers are bounded: past `maxClients`, those whose bucket
// has filled again are forgotten first (they lose nothing), then the longest idle.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace requests {

class RateLimiter {
public:
    RateLimiter(double perSecond, double burst, std::size_t maxClients = 4096);

    // True when the client may make one more request now (and counts it).
    bool Allow(std::string_view client, std::int64_t nowMs);

private:
    struct Bucket {
        double tokens = 0;
        std::int64_t lastMs = 0;
    };
    // Drops remembered clients until one more fits.
    void MakeRoomLocked(std::int64_t nowMs);

    double perSecond_;
    double burst_;
    std::size_t maxClients_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace requests
