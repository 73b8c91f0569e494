/*
 * Serves the request API over HTTP from several threads, each with its own listening socket on one
 * shared port, between which the kernel spreads connections. On each thread a GuardedListener
 * admits a connection only while its client and the whole server stay within their counts, and
 * attaches a ConnectionGuard that sees every byte through RequestFraming before Qt's parser,
 * refuses oversized requests and keeps the connection's deadline. HttpFront rate-limits each
 * parsed request by client and answers it through the API on that thread. Connections is the one
 * count every thread shares; Start sets its limits before any thread runs.
 */
#include "host/requests/RequestServer.h"

#include <QAbstractHttpServer>
#include <QFile>
#include <QHttpServerRequest>
#include <QMetaObject>
#include <QNetworkInterface>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "host/requests/RequestFraming.h"

namespace requests {

namespace {

// Milliseconds on the steady clock, which never goes back when the wall clock is set; only
// differences between two values mean anything.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A client's address as one text whether it came over IPv4 or as IPv4 mapped into IPv6.
std::string ClientOf(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return (isV4 ? QHostAddress(v4) : address).toString().toStdString();
}

// The reason phrase for each status this server sends; any other status reads "Error".
std::string_view Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 409: return "Conflict";
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        default: return "Error";
    }
}

// The page may run its own inline script and style and talk to this server, nothing else.
constexpr std::string_view PagePolicy =
    "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
    "connect-src 'self'; img-src 'self' data:; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'";

// Writes the whole answer as one block: the status line, fixed headers keeping it out of caches,
// content sniffing and frames, the page policy only on HTML, Retry-After only on 429 and
// Connection: close when asked. Content-Length is the body's size in bytes, so a client on a
// kept-alive connection knows where the answer ends.
QByteArray Response(const HttpReply& reply, bool close) {
    std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " ";
    text += Reason(reply.status);
    text += "\r\nContent-Type: " + reply.contentType;
    text += "\r\nContent-Length: " + std::to_string(reply.body.size());
    text += "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff";
    text += "\r\nReferrer-Policy: no-referrer\r\nX-Frame-Options: DENY";
    if (reply.contentType.starts_with("text/html")) {
        text += "\r\nContent-Security-Policy: ";
        text += PagePolicy;
    }
    if (reply.status == 429) {
        text += "\r\nRetry-After: 1";
    }
    if (close) {
        text += "\r\nConnection: close";
    }
    text += "\r\n\r\n";
    text += reply.body;
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The message goes into the JSON as it is, without escaping, so it must hold no quote or
// backslash.
HttpReply ErrorReply(int status, std::string_view message) {
    return {status, "application/json", "{\"error\":\"" + std::string(message) + "\"}"};
}

// Qt's method as the API's text; methods not listed read "UNKNOWN".
std::string_view MethodName(QHttpServerRequest::Method method) {
    using Method = QHttpServerRequest::Method;
    switch (method) {
        case Method::Get: return "GET";
        case Method::Post: return "POST";
        case Method::Put: return "PUT";
        case Method::Delete: return "DELETE";
        case Method::Head: return "HEAD";
        case Method::Options: return "OPTIONS";
        case Method::Patch: return "PATCH";
        case Method::Connect: return "CONNECT";
        case Method::Trace: return "TRACE";
        default: return "UNKNOWN";
    }
}

// A file descriptor closed when it goes out of scope unless released.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // Swapping hands this object's old descriptor to other, which closes it when other is
    // destroyed.
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~UniqueFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Get() const { return fd_; }
    // Gives the descriptor up without closing it; the caller owns it from then on.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// A socket listening on the address, shared with the other threads' sockets on the same
// port (the kernel spreads the connections between them; only sockets of the same user may
// share it). `port` 0 takes a free one, written back.
UniqueFd Listen(const QHostAddress& address, quint16& port, std::string& error) {
    sockaddr_storage storage{};
    socklen_t length = 0;
    // The socket address is built to match the address's protocol, with the scope kept for
    // link-local IPv6.
    const bool v6 = address.protocol() == QAbstractSocket::IPv6Protocol;
    if (v6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&in6->sin6_addr, &bytes, sizeof bytes);
        in6->sin6_scope_id = static_cast<uint32_t>(address.scopeId().toUInt());
        length = sizeof(sockaddr_in6);
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(port);
        in4->sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof(sockaddr_in);
    }
    UniqueFd fd(::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const int one = 1;
    const int zero = 0;
    // Each step runs only if the one before succeeded, so errno below is from the first call that
    // failed. SO_REUSEPORT lets every worker bind the same port; turning IPV6_V6ONLY off lets an
    // IPv6 wildcard take IPv4 clients too, as mapped addresses that ClientOf folds back.
    // getsockname reads back the port the kernel chose.
    const bool ok =
        fd.Get() >= 0 && ::setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) == 0 &&
        ::setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) == 0 &&
        (!v6 || ::setsockopt(fd.Get(), IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof zero) == 0) &&
        ::bind(fd.Get(), reinterpret_cast<sockaddr*>(&storage), length) == 0 &&
        ::listen(fd.Get(), 1024) == 0 &&
        ::getsockname(fd.Get(), reinterpret_cast<sockaddr*>(&storage), &length) == 0;
    // On failure the descriptor opened so far is closed as fd goes out of scope.
    if (!ok) {
        error = std::strerror(errno);
        return UniqueFd();
    }
    // Start passes the same port to every call: the first call with 0 gets a free port and each
    // later one binds that port.
    port = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                    : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    return fd;
}

// How much nicer than the rest of the process the server's threads are.
constexpr int ServerNiceness = 5;

// Lets the process open as many files as it may: each connection is one.
int RaiseFileLimit() {
    rlimit limit{};
    // When the limits cannot be read, 1024 is assumed.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 1024;
    }
    // The soft limit is raised to the hard one and then read again, since setrlimit may fail and
    // leave it as it was.
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    // Capped at 1 << 20, so an unlimited hard limit still fits in an int.
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
}

// The interface the default IPv4 route goes out by, or empty.
QString DefaultRouteInterface() {
    QFile routes(QStringLiteral("/proc/net/route"));
    if (!routes.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    routes.readLine();  // the column names
    while (!routes.atEnd()) {
        const QList<QByteArray> fields = routes.readLine().simplified().split(' ');
        // In /proc/net/route the second column is the destination in hex, 00000000 being the
        // default route, and the first column names its interface.
        if (fields.size() > 2 && fields[1] == "00000000") {
            return QString::fromLatin1(fields[0]);
        }
    }
    return {};
}

}  // namespace

// Connections held, by client address and in all.
struct RequestServer::Connections {
    std::mutex mutex;
    std::unordered_map<std::string, int> byClient;
    int total = 0;
    // perClient and most are set by Start before any thread takes a connection.
    int perClient = 0;
    int most = 0;

    // Counts one more connection for the client, or refuses when the server holds most or the
    // client perClient. byClient[client] makes an entry of 0 for a new client, erased again on
    // refusal so refused clients leave no entry behind.
    bool Take(const std::string& client) {
        const std::lock_guard lock(mutex);
        int& count = byClient[client];
        if (total >= most || count >= perClient) {
            if (count == 0) {
                byClient.erase(client);
            }
            return false;
        }
        ++count;
        ++total;
        return true;
    }
    // Undoes one Take; a client's entry goes when its count reaches 0. Each guard calls it once,
    // from its destructor.
    void Give(const std::string& client) {
        const std::lock_guard lock(mutex);
        const auto found = byClient.find(client);
        if (found != byClient.end() && --found->second == 0) {
            byClient.erase(found);
        }
        --total;
    }
};

namespace {

// Watches one connection from its first byte, ahead of the HTTP parser: it sees every byte
// as it arrives (the parser reads all there is after it), follows where each request ends
// and refuses what is too big before it is buffered. It owns the connection's deadline and
// its place in the count.
class ConnectionGuard final : public QObject {
public:
    // Its parent is the socket, so it is destroyed with the socket and gives back its place in the
    // count then.
    ConnectionGuard(QTcpSocket* socket, std::string client, RequestServer::Connections& connections,
                    const ServerLimits& limits)
        : QObject(socket),
          socket_(socket),
          client_(std::move(client)),
          connections_(connections),
          limits_(limits),
          framing_(limits.maxHeaderBytes, limits.maxBodyBytes) {
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] { Drop(); });
        // A connection with no answer written within requestTimeoutMs of its start, or of its last
        // answer, is dropped.
        deadline_.start(limits_.requestTimeoutMs);
        // Connected before the parser's own handler, so it runs first.
        connect(socket_, &QIODevice::readyRead, this, &ConnectionGuard::Look);
        // When the peer goes, the socket is deleted later, and the guard with it.
        connect(socket_, &QAbstractSocket::disconnected, socket_, &QObject::deleteLater);
    }
    ~ConnectionGuard() override { connections_.Give(client_); }

    const std::string& Client() const { return client_; }
    bool Closing() const { return closing_; }
    bool CloseAfterAnswer() const { return framing_.CloseAfterAnswer(); }

    // An answer was written: the next request has its own time, and a client that lets its
    // answers pile up goes.
    void Answered() {
        // The backlog is checked first: a client that reads too slowly is dropped even if it asked
        // to close.
        if (socket_->bytesToWrite() > limits_.writeBacklogBytes) {
            Drop();
            return;
        }
        // disconnectFromHost lets the answer just written go out before the connection closes.
        if (framing_.CloseAfterAnswer()) {
            closing_ = true;
            socket_->disconnectFromHost();
            return;
        }
        deadline_.start(limits_.requestTimeoutMs);
    }

private:
    void Look() {
        if (closing_) {
            return;
        }
        // peek leaves the bytes for the parser; since the parser reads all that has arrived after
        // this handler, what is available now is only what came since the last call, so framing_
        // sees each byte once.
        const QByteArray fresh = socket_->peek(socket_->bytesAvailable());
        if (const std::optional<Refusal> refusal = framing_.Take(
                std::string_view(fresh.constData(), static_cast<std::size_t>(fresh.size())))) {
            Refuse(refusal->status, refusal->message);
        }
    }

    // Answers without the parser ever seeing the request, and closes once the answer is out.
    void Refuse(int status, std::string_view message) {
        closing_ = true;
        // Disconnecting every readyRead receiver keeps the parser from reading the refused request
        // too.
        disconnect(socket_, &QIODevice::readyRead, nullptr, nullptr);
        socket_->write(Response(ErrorReply(status, message), true));
        socket_->disconnectFromHost();
        // A client that never takes the refusal is dropped when the deadline runs out again.
        deadline_.start(limits_.requestTimeoutMs);
    }

    void Drop() {
        closing_ = true;
        disconnect(socket_, &QIODevice::readyRead, nullptr, nullptr);
        // abort throws away unsent data and closes at once; the socket, and the guard with it, go
        // on a later turn of the event loop.
        socket_->abort();
        socket_->deleteLater();
    }

    QTcpSocket* socket_;
    std::string client_;
    RequestServer::Connections& connections_;
    const ServerLimits& limits_;
    QTimer deadline_;
    RequestFraming framing_;
    bool closing_ = false;
};

// The guard is looked for among the socket's children; null when the socket has none.
ConnectionGuard* GuardOf(QTcpSocket* socket) {
    for (QObject* child : socket->children()) {
        if (auto* guard = dynamic_cast<ConnectionGuard*>(child)) {
            return guard;
        }
    }
    return nullptr;
}

// Takes each connection with its guard, or closes it at once when its client, or everyone,
// holds as many as they may.
class GuardedListener final : public QTcpServer {
public:
    GuardedListener(RequestServer::Connections& connections, const ServerLimits& limits)
        : connections_(connections), limits_(limits) {}

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket(this);
        // A descriptor no socket could take is closed here, since nothing else owns it.
        if (!socket->setSocketDescriptor(descriptor)) {
            ::close(static_cast<int>(descriptor));
            delete socket;
            return;
        }
        std::string client = ClientOf(socket->peerAddress());
        // Over a limit, the connection is closed before a byte of it is read.
        if (!connections_.Take(client)) {
            socket->abort();
            delete socket;
            return;
        }
        // The guard is made before addPendingConnection hands the socket to the HTTP server, so
        // its readyRead handler is connected before the parser's.
        new ConnectionGuard(socket, std::move(client), connections_, limits_);
        addPendingConnection(socket);
    }

private:
    RequestServer::Connections& connections_;
    const ServerLimits& limits_;
};

// The HTTP side: Qt's parser hands over each complete request; it is answered at once, on
// this thread, by the API.
class HttpFront final : public QAbstractHttpServer {
public:
    HttpFront(RequestApi& api, RateLimiter& limiter) : api_(api), limiter_(limiter) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        ConnectionGuard* guard = GuardOf(socket);
        // A request on a connection already being refused or dropped gets no answer; returning
        // true tells Qt it was handled.
        if (guard == nullptr || guard->Closing()) {
            return true;
        }
        HttpReply reply;
        // One limiter serves every thread, so a client's rate counts across all its connections.
        if (!limiter_.Allow(guard->Client(), NowMs())) {
            reply = ErrorReply(429, "Too many requests: wait a moment.");
        } else {
            const QUrl url = request.url();
            HttpRequest asked;
            asked.method = MethodName(request.method());
            // The target keeps its percent-encoding, path and query, for the API to decode.
            asked.target = url.path(QUrl::FullyEncoded).toStdString();
            if (url.hasQuery()) {
                asked.target += "?" + url.query(QUrl::FullyEncoded).toStdString();
            }
            asked.body = request.body().toStdString();
            // The host's PIN comes from the X-Host-Pin header, empty when the request has none.
            asked.pin = request.value("X-Host-Pin").toStdString();
            asked.client = guard->Client();
            reply = api_.Handle(asked);
        }
        // The answer says Connection: close exactly when the request asked for it, and Answered
        // then closes after it.
        socket->write(Response(reply, guard->CloseAfterAnswer()));
        guard->Answered();
        return true;
    }

    // A request no handler takes gets 404, and the connection closes after the answer.
    void missingHandler(const QHttpServerRequest&, QTcpSocket* socket) override {
        socket->write(Response(ErrorReply(404, "Nothing is here."), true));
        socket->disconnectFromHost();
    }

private:
    RequestApi& api_;
    RateLimiter& limiter_;
};

}  // namespace

// One server thread and what lives on it; each Worker sits behind a unique_ptr, so references to
// it stay valid as workers_ grows.
struct RequestServer::Worker {
    QThread thread;
    std::unique_ptr<QObject> context;  // lives on the thread: what runs there runs through it
    HttpFront* front = nullptr;        // made, and deleted, on the thread
};

RequestServer::RequestServer(RequestApi& api, ServerLimits limits)
    : api_(api),
      limits_(limits),
      limiter_(limits.requestsPerSecond, limits.requestBurst),
      connections_(std::make_unique<Connections>()) {}

RequestServer::~RequestServer() { Stop(); }

std::string RequestServer::Start(const ListenAddress& listen) {
    // Stopping first makes a second Start replace the running threads.
    Stop();
    const int files = RaiseFileLimit();
    connections_->perClient = limits_.connectionsPerClient;
    // Keeps 256 of the process's descriptors out of the connection count, never going below 16
    // connections: with 1024 files and maxConnections 4000, most is 768; with 200 files it is 16.
    connections_->most = std::max(16, std::min(limits_.maxConnections, files - 256));

    quint16 port = listen.port;
    std::vector<UniqueFd> sockets;
    // Every socket is opened before any thread starts, so a failure returns with nothing running
    // and the sockets already opened close as sockets goes out of scope. At least one socket is
    // opened even when threads is 0 or less.
    for (int i = 0; i < std::max(1, limits_.threads); ++i) {
        std::string error;
        UniqueFd fd = Listen(listen.address, port, error);
        if (fd.Get() < 0) {
            return "cannot listen on " + listen.address.toString().toStdString() + ":" +
                   std::to_string(port) + ": " + error;
        }
        sockets.push_back(std::move(fd));
    }
    for (UniqueFd& fd : sockets) {
        auto worker = std::make_unique<Worker>();
        worker->thread.setObjectName(QStringLiteral("requests"));
        worker->context = std::make_unique<QObject>();
        worker->context->moveToThread(&worker->thread);
        worker->thread.start();
        Worker& ready = *worker;
        workers_.push_back(std::move(worker));
        // The descriptor is released to the thread, which owns it from here.
        const int descriptor = fd.Release();
        // BlockingQueuedConnection waits until the thread has made its front and listener, so
        // every thread is serving when Start returns; ready stays valid because the Worker is on
        // the heap.
        QMetaObject::invokeMethod(
            ready.context.get(),
            [this, &ready, descriptor] {
                // Below the window and the sound: a crowd of phones searching takes what
                // the cores have left, never the song's time.
                const auto thread = static_cast<id_t>(::gettid());
                ::setpriority(PRIO_PROCESS, thread,
                              std::min(19, ::getpriority(PRIO_PROCESS, thread) + ServerNiceness));
                // Made on the thread, so the front, its listener and every socket they create
                // belong to that thread.
                ready.front = new HttpFront(api_, limiter_);
                auto* listener = new GuardedListener(*connections_, limits_);
                // As the front's child, the listener is deleted with it in Stop.
                listener->setParent(ready.front);
                // A descriptor the listener cannot take is closed here, since nothing else owns
                // it.
                if (!listener->setSocketDescriptor(descriptor)) {
                    ::close(descriptor);
                }
                // Binding makes the front take each connection the listener adds as pending.
                ready.front->bind(listener);
            },
            Qt::BlockingQueuedConnection);
    }
    port_ = port;
    return {};
}

void RequestServer::Stop() {
    for (std::unique_ptr<Worker>& worker : workers_) {
        Worker& stopping = *worker;
        // The front, its listener and their sockets are deleted on their own thread, and the call
        // waits for that before the thread is quit and joined.
        QMetaObject::invokeMethod(
            stopping.context.get(),
            [&stopping] {
                delete stopping.front;
                stopping.front = nullptr;
            },
            Qt::BlockingQueuedConnection);
        stopping.thread.quit();
        stopping.thread.wait();
    }
    workers_.clear();
    // Port 0 means the server is not listening.
    port_ = 0;
}

std::optional<ListenAddress> ParseListenAddress(std::string_view text, std::string& error) {
    std::string_view host;
    std::string_view port = text;
    // The last colon splits host from port, so "[::1]:8080" gives host ::1, and "8080" alone is
    // only a port. A host with a colon outside brackets, as in "::1:8080", is refused, since its
    // port cannot be told apart.
    if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (host.starts_with('[') && host.ends_with(']')) {
            host = host.substr(1, host.size() - 2);
        } else if (host.find(':') != std::string_view::npos) {
            error = "write an IPv6 address in brackets: [ADDRESS]:PORT";
            return std::nullopt;
        }
    }
    unsigned number = 0;
    const auto [end, problem] = std::from_chars(port.data(), port.data() + port.size(), number);
    // The port must be all digits and at most 65535; a sign, trailing text or an empty port is
    // refused.
    if (port.empty() || problem != std::errc() || end != port.data() + port.size() ||
        number > 65535) {
        error = "\"" + std::string(text) + "\" is not ADDRESS:PORT (a port is 0 to 65535)";
        return std::nullopt;
    }
    ListenAddress listen;
    listen.port = static_cast<quint16>(number);
    // With no host, as in "8080" or ":8080", every IPv4 address is listened on.
    listen.address = QHostAddress(QHostAddress::AnyIPv4);
    if (!host.empty() && !listen.address.setAddress(QString::fromUtf8(
                             host.data(), static_cast<qsizetype>(host.size())))) {
        error = "\"" + std::string(host) + "\" is not an IP address";
        return std::nullopt;
    }
    return listen;
}

std::string PageAddress(const ListenAddress& listen) {
    QHostAddress shown = listen.address;
    // A wildcard address cannot be typed into a phone, so one of this machine's addresses is shown
    // instead; a specific address is shown as it is.
    const bool any = shown == QHostAddress(QHostAddress::AnyIPv4) ||
                     shown == QHostAddress(QHostAddress::AnyIPv6) ||
                     shown == QHostAddress(QHostAddress::Any);
    if (any) {
        // Loopback stays only when no interface that is up has an IPv4 address.
        shown = QHostAddress(QHostAddress::LocalHost);
        QHostAddress v6;
        // The interface of the default route first: the one the phones' network reaches
        // (a container bridge or a VPN would list earlier and lead nowhere).
        QList<QNetworkInterface> networks = QNetworkInterface::allInterfaces();
        const QString routed = DefaultRouteInterface();
        // stable_partition puts the default route's interface first and keeps the rest in their
        // listed order.
        std::stable_partition(networks.begin(), networks.end(),
                              [&](const QNetworkInterface& n) { return n.name() == routed; });
        for (const QNetworkInterface& network : networks) {
            const auto flags = network.flags();
            if (!flags.testFlag(QNetworkInterface::IsUp) ||
                !flags.testFlag(QNetworkInterface::IsRunning) ||
                flags.testFlag(QNetworkInterface::IsLoopBack)) {
                continue;
            }
            for (const QNetworkAddressEntry& entry : network.addressEntries()) {
                const QHostAddress ip = entry.ip();
                // The first IPv4 address wins, since once shown is not loopback nothing replaces
                // it; the first IPv6 address that is not link-local is kept aside.
                if (ip.protocol() == QAbstractSocket::IPv4Protocol && shown.isLoopback()) {
                    shown = ip;
                } else if (ip.protocol() == QAbstractSocket::IPv6Protocol && v6.isNull() &&
                           !ip.isLinkLocal()) {
                    v6 = ip;
                }
            }
        }
        // IPv6 is shown only when no IPv4 address was found and the server listens on more than
        // IPv4 alone.
        if (shown.isLoopback() && !v6.isNull() &&
            listen.address != QHostAddress(QHostAddress::AnyIPv4)) {
            shown = v6;
        }
    }
    QString host = shown.toString();
    if (shown.protocol() == QAbstractSocket::IPv6Protocol) {
        host = QLatin1Char('[') + host + QLatin1Char(']');
    }
    return QStringLiteral("http://%1:%2/").arg(host).arg(listen.port).toStdString();
}

}  // namespace requests
