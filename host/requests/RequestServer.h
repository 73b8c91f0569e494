#pragma once
// The HTTP server that carries the phones' requests to a RequestApi, inside gshost.
//
//   RequestServer server(api, limits);
//   if (std::string error = server.Start("0.0.0.0", 8080); !error.empty()) { say it }
//   ...
//   server.Stop();  // (or its destructor) before the api or the book go
//
// It runs on threads of its own, each listening on the same port (the kernel spreads the
// connections) and answering its connections one request at a time, so that neither a search
// nor a crowd of phones holds up the host's window or the sound. A bar's network is shared,
// so each connection is watched from its first byte:
//   - headers over MaxHeaderBytes: 431; a body over MaxBodyBytes: 413; a body sent in chunks
//     (no length given): 411; each refused before the body is read, and the connection closed;
//   - a request not complete within RequestTimeoutMs of the connection or of the previous
//     answer (a slow or half-open client, an idle keep-alive) is dropped;
//   - a client that does not read its answers is dropped once WriteBacklogBytes wait for it;
//   - each client address may hold ConnectionsPerClient connections, all clients together
//     MaxConnections: the ones past it are closed at once;
//   - each client address may ask RequestsPerSecond (with a burst), beyond that: 429.

#include <QHostAddress>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/requests/RateLimiter.h"
#include "host/requests/RequestApi.h"

namespace requests {

struct ServerLimits {
    std::size_t maxHeaderBytes = 8 * 1024;
    std::size_t maxBodyBytes = 16 * 1024;
    int requestTimeoutMs = 10'000;
    std::int64_t writeBacklogBytes = 256 * 1024;
    int connectionsPerClient = 64;
    int maxConnections = 8000;  // lowered to what the process may open
    double requestsPerSecond = 10;
    double requestBurst = 40;
    int threads = 2;
};

// Where the server listens, as the host writes it: "ADDRESS:PORT", "[IPV6]:PORT", or a port
// alone (all interfaces). Nullopt with `error` set when it is not one.
struct ListenAddress {
    QHostAddress address;
    quint16 port = 0;
};
std::optional<ListenAddress> ParseListenAddress(std::string_view text, std::string& error);

// The page's address as a phone on the network would type it: for a server on all interfaces
// the first address of an interface that is up and not the loopback (IPv4 first).
std::string PageAddress(const ListenAddress& listen);

class RequestServer {
public:
    RequestServer(RequestApi& api, ServerLimits limits = {});
    RequestServer(const RequestServer&) = delete;
    RequestServer& operator=(const RequestServer&) = delete;
    ~RequestServer();

    // Listens (port 0: one the system picks); an empty string, or why it cannot.
    std::string Start(const ListenAddress& listen);
    void Stop();
    bool Running() const { return !workers_.empty(); }
    // The port listened on, once started.
    quint16 Port() const { return port_; }

    struct Worker;       // one thread with its listening socket and connections
    struct Connections;  // counted by client, over all threads

private:
    RequestApi& api_;
    ServerLimits limits_;
    RateLimiter limiter_;
    std::unique_ptr<Connections> connections_;
    std::vector<std::unique_ptr<Worker>> workers_;
    quint16 port_ = 0;
};

}  // namespace requests
