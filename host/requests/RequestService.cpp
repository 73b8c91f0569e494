/*
 * Builds the phones' request service from its parts and starts and stops it. The finder opens the
 * library first, the API is given the finder's two calls, the PIN, the page and a wall clock, and
 * the server carries the API. Start records the page address only when the server listens, and
 * Stop clears it.
 */
#include "host/requests/RequestService.h"

#include <chrono>
#include <random>

#include "host/requests/PhonePage.h"

namespace requests {

namespace {

// Wall-clock milliseconds since the epoch, handed to the API as its clock.
std::int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Members are built in declaration order, so pin_ and finder_ already exist when api_ takes them.
RequestService::RequestService(RequestBook& book, std::string libraryPath, std::string pin,
                               ServerLimits limits)
    : pin_(std::move(pin)),
      finder_(std::move(libraryPath)),
      api_(book, finder_.Functions(), pin_, std::string(PhonePage()), WallMs),
      server_(api_, limits) {}

std::string RequestService::Start(const ListenAddress& listen) {
    std::string error = server_.Start(listen);
    if (error.empty()) {
        ListenAddress bound = listen;
        // The port the server actually bound replaces the one asked for, so a port of 0 becomes
        // the one the system picked.
        bound.port = server_.Port();
        address_ = PageAddress(bound);
    }
    return error;
}

void RequestService::Stop() {
    server_.Stop();
    address_.clear();
}

std::string MakePin() {
    // Each of the six digits is drawn separately, so leading zeros are kept.
    std::random_device random;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string pin;
    for (int i = 0; i < 6; ++i) {
        pin += static_cast<char>('0' + digit(random));
    }
    return pin;
}

}  // namespace requests
