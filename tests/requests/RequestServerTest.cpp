// The request server over real sockets, as a phone and as an unfriendly client on the same
// network meet it: answers, what is refused before it is read, slow and greedy clients, the
// PIN through its header, and the address forms the host writes.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "host/requests/RequestFraming.h"
#include "host/requests/RequestServer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The PIN given to the API in the fixture. Only an X-Host-Pin header carrying exactly this string
// lets the host's approve action through.
constexpr const char* Pin = "7319";

// Read fills status only once the head and the whole announced body are in. So 0 also covers the
// 5-second receive wait running out before that.
struct Reply {
    int status = 0;  // 0: the connection closed, or nothing came, before a whole answer
    std::string head;
    std::string body;
};

// A blocking client socket from `source` (any address of 127/8) to the server.
class Client {
public:
    explicit Client(quint16 port, const char* source = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &from.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
        timeval wait{5, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    // Copying is deleted because the destructor closes fd_; two copies would close the same
    // descriptor twice.
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client() { ::close(fd_); }

    bool Connected() const { return connected_; }
    // The loop resends the rest because send may take only part of the bytes. It stops quietly on
    // an error or a zero, so a test against a server that already closed goes on to Read and sees
    // status 0. MSG_NOSIGNAL keeps a write to a closed socket from raising SIGPIPE in the test
    // process.
    void Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) {
                return;
            }
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
    }
    // One whole answer (its headers and as much body as they announce).
    Reply Read() {
        Reply reply;
        while (true) {
            // Bytes past one answer stay in buffer_, so pipelined answers come out one per Read
            // call.
            const std::size_t end = buffer_.find("\r\n\r\n");
            if (end != std::string::npos) {
                const std::string head = buffer_.substr(0, end);
                // "Content-Length: " is 16 characters, so the number starts at at + 16; for
                // "Content-Length: 27" the length is 27. With no such header the body is taken as
                // empty.
                const std::size_t at = head.find("Content-Length: ");
                const std::size_t length =
                    at == std::string::npos ? 0 : std::stoul(head.substr(at + 16));
                // The answer is complete only when the buffer holds the head, the four bytes of
                // the blank line and `length` body bytes; until then another chunk is received.
                if (buffer_.size() >= end + 4 + length) {
                    // The three characters after "HTTP/1.1 " (9 characters) are the status, e.g.
                    // "HTTP/1.1 413 ..." gives 413.
                    reply.status = std::stoi(head.substr(9, 3));
                    reply.head = head;
                    reply.body = buffer_.substr(end + 4, length);
                    buffer_.erase(0, end + 4 + length);
                    return reply;
                }
            }
            // The peer closing, an error or the receive timeout all end the read with status still
            // 0.
            if (!Receive()) {
                return reply;
            }
        }
    }
    // True when the server closes the connection (rather than the wait running out).
    bool ClosedByServer() {
        // Drains whatever is still sent, such as the rest of an error answer, until recv returns 0
        // or fails. A clean close leaves errno_ at 0 and counts as closed; a timeout leaves EAGAIN
        // or EWOULDBLOCK and does not.
        while (Receive()) {
        }
        return errno_ != EAGAIN && errno_ != EWOULDBLOCK;
    }

private:
    // errno is copied at once, before any other call can change it, and set to 0 when the peer
    // closed. Each call adds at most 4096 bytes to buffer_.
    bool Receive() {
        char chunk[4096];
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
        errno_ = got < 0 ? errno : 0;
        if (got <= 0) {
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(got));
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
    int errno_ = 0;
    std::string buffer_;
};

// `extra` must be whole header lines, each ending in "\r\n"; the final "\r\n" ends the head, and
// no body follows.
std::string Get(std::string_view target, std::string_view extra = {}) {
    return "GET " + std::string(target) + " HTTP/1.1\r\nHost: host\r\n" + std::string(extra) +
           "\r\n";
}

// Content-Length is the body's byte count, so the server can tell exactly where this request ends
// and a pipelined next one begins.
std::string Post(std::string_view target, std::string_view body, std::string_view extra = {}) {
    return "POST " + std::string(target) + " HTTP/1.1\r\nHost: host\r\nContent-Type: " +
           "application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           std::string(extra) + "\r\n" + std::string(body);
}

// Each test gets a fresh book and an API whose library knows one song, id 7. Search returns it
// whatever the query and limit; find returns nothing for any other id.
class RequestServerTest : public ::testing::Test {
protected:
    RequestServerTest() {
        requests::RequestApi::Library library;
        library.search = [](std::string_view, int) {
            return std::vector<requests::SongVersionsChoice>{
                {"ABBA", "Waterloo", {{7, "ABBA", "Waterloo", "SC8123"}}}};
        };
        library.find = [](std::int64_t id) -> std::optional<requests::SongChoice> {
            if (id == 7) {
                return requests::SongChoice{7, "ABBA", "Waterloo", "SC8123"};
            }
            return std::nullopt;
        };
        api_ = std::make_unique<requests::RequestApi>(
            book_, library, Pin, "<!DOCTYPE html><p>phone</p>", [] { return 1000; });
    }

    // Port 0 lets the system choose a free port, which Port() reports afterwards; an empty string
    // from Start means it listens. Tests call this before making any Client.
    quint16 Start(requests::ServerLimits limits = {}) {
        server_ = std::make_unique<requests::RequestServer>(*api_, limits);
        std::string error;
        const auto listen = requests::ParseListenAddress("127.0.0.1:0", error);
        EXPECT_TRUE(listen) << error;
        EXPECT_EQ(server_->Start(*listen), "");
        return server_->Port();
    }

    requests::RequestBook book_;
    std::unique_ptr<requests::RequestApi> api_;
    std::unique_ptr<requests::RequestServer> server_;
};

TEST_F(RequestServerTest, APhoneGetsThePageSearchesAndAsksOnOneConnection) {
    Client phone(Start());
    ASSERT_TRUE(phone.Connected());
    // Two requests in one packet: both answered, in order, on the same connection.
    phone.Send(Get("/") + Get("/api/search?q=abba%20wat"));
    const Reply page = phone.Read();
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.head.find("Content-Type: text/html"), std::string::npos);
    EXPECT_NE(page.head.find("Content-Security-Policy: default-src 'none'"), std::string::npos);
    EXPECT_EQ(page.body, "<!DOCTYPE html><p>phone</p>");
    const Reply search = phone.Read();
    EXPECT_EQ(search.status, 200);
    EXPECT_NE(search.body.find("\"Waterloo\""), std::string::npos) << search.body;

    phone.Send(Post("/api/requests", R"({"singer": "<b>Ana</b>", "song": 7, "key": -2})"));
    const Reply made = phone.Read();
    EXPECT_EQ(made.status, 201) << made.body;
    // The book is checked directly, so a 201 without a stored entry would fail here. The singer's
    // markup is kept exactly as sent.
    ASSERT_EQ(book_.All().size(), 1U);
    EXPECT_EQ(book_.All()[0].singer, "<b>Ana</b>");
}

// Each case uses its own connection, because every refusal must also close it. No body is ever
// sent, so the status has to come from the head alone.
TEST_F(RequestServerTest, WhatIsTooBigIsRefusedBeforeItIsRead) {
    const quint16 port = Start();
    // 9000 bytes of filler alone passes the 8 KB header limit, and no blank line is sent, so the
    // 431 must come while the head is still unfinished.
    const std::string longHeader = "X-Filler: " + std::string(9000, 'a') + "\r\n";
    struct Case {
        const char* what;
        std::string sent;
        int status;
    };
    const Case cases[] = {
        // Only the headers are sent: the answer must not wait for the body.
        {"a body over 16 KB", "POST /api/requests HTTP/1.1\r\nContent-Length: 16385\r\n\r\n", 413},
        {"a length past any number",
         "POST /api/requests HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 413},
        {"headers over 8 KB", "GET / HTTP/1.1\r\n" + longHeader, 431},
        {"a body in chunks", "POST /api/requests HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
         411},
        {"two lengths", "POST /api/requests HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n",
         400},
        {"an upgrade", Get("/", "Connection: Upgrade\r\nUpgrade: websocket\r\n"), 400},
    };
    for (const Case& c : cases) {
        Client client(port);
        client.Send(c.sent);
        const Reply reply = client.Read();
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_NE(reply.head.find("Connection: close"), std::string::npos) << c.what;
        // Besides the Connection: close header, the socket itself must be closed afterwards, not
        // left idle until the timeout.
        EXPECT_TRUE(client.ClosedByServer()) << c.what;
    }
    // A body of exactly 16 KB is read and answered by the API (it is not a request it takes).
    Client client(port);
    // 16 * 1024 = 16384 bytes, one under the refused 16385, so a body of exactly the limit is let
    // through to the API.
    client.Send(Post("/api/requests", std::string(16 * 1024, ' ')));
    EXPECT_EQ(client.Read().status, 400);
    EXPECT_TRUE(book_.All().empty());
}

// With one thread, a server that waited on any of the 20 stalled connections could not answer the
// phone within 200 ms.
TEST_F(RequestServerTest, SlowClientsAreDroppedAndNeverHoldUpAPhone) {
    requests::ServerLimits limits;
    limits.requestTimeoutMs = 400;
    limits.threads = 1;  // the slow clients and the phone share one thread
    const quint16 port = Start(limits);
    std::vector<std::unique_ptr<Client>> slow;
    // Each of the 20 sends only the start of a request and never finishes it, so each stays open
    // until the server's timeout drops it.
    for (int i = 0; i < 20; ++i) {
        slow.push_back(std::make_unique<Client>(port));
        slow.back()->Send(i % 2 == 0 ? "GET / HTTP/1.1\r\nHost: ho"  // headers never end
                                     : Post("/api/requests", "{}").substr(0, 80));  // nor a body
    }
    const auto asked = Clock::now();
    Client phone(port);
    phone.Send(Get("/"));
    EXPECT_EQ(phone.Read().status, 200);
    // 200 ms is half the 400 ms request timeout, so the phone must be served while the slow
    // clients are still held, not after they are dropped.
    EXPECT_LT(Clock::now() - asked, 200ms);

    for (auto& client : slow) {
        EXPECT_TRUE(client->ClosedByServer());
    }
    // Two seconds covers all 20 closes with room over the 400 ms timeout, and is measured from
    // before the phone connected.
    EXPECT_LT(Clock::now() - asked, 2s);
    // An idle keep-alive goes the same way once its time is up.
    EXPECT_TRUE(phone.ClosedByServer());
}

// At most 3 connections per client address and a burst of 4 requests. A refill of 0.01 per second
// means one request per 100 s, so nothing refills during the test.
TEST_F(RequestServerTest, ClientsAreHeldToTheirConnectionsAndTheirPace) {
    requests::ServerLimits limits;
    limits.connectionsPerClient = 3;
    limits.requestBurst = 4;
    limits.requestsPerSecond = 0.01;
    const quint16 port = Start(limits);

    // Each answered once, so that each is taken before the next one comes (the server's
    // threads take connections as they come to each).
    std::vector<std::unique_ptr<Client>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<Client>(port, "127.0.0.2"));
        held.back()->Send(Get("/"));
        ASSERT_EQ(held.back()->Read().status, 200);
    }
    Client fourth(port, "127.0.0.2");
    // No request is ever sent on the fourth connection, so it is refused just for being over the
    // count of 3.
    EXPECT_TRUE(fourth.ClosedByServer());
    Client other(port, "127.0.0.3");  // another phone is not counted with them
    other.Send(Get("/"));
    EXPECT_EQ(other.Read().status, 200);

    // Past its burst (one request of it left) a client is answered 429 without a search,
    // and others still are served.
    int refused = 0;
    // The first search spends the last of the burst and gets 200; the other five get 429. Three
    // page loads plus one search make the burst of 4.
    for (int i = 0; i < 6; ++i) {
        held[0]->Send(Get("/api/search?q=abba"));
        const Reply reply = held[0]->Read();
        refused += reply.status == 429 ? 1 : 0;
        if (reply.status == 429) {
            EXPECT_NE(reply.head.find("Retry-After: 1"), std::string::npos);
        }
    }
    EXPECT_EQ(refused, 5);
    Client third(port, "127.0.0.4");
    third.Send(Get("/api/search?q=abba"));
    EXPECT_EQ(third.Read().status, 200);
}

TEST_F(RequestServerTest, TheHostsActionsNeedThePinInItsHeader) {
    const quint16 port = Start();
    Client phone(port);
    phone.Send(Post("/api/requests", R"({"singer": "Ana", "song": 7})"));
    const Reply made = phone.Read();
    ASSERT_EQ(made.status, 201) << made.body;
    // The id comes from the book, not from the 201 body, which is not parsed here.
    const std::string id = book_.All().at(0).id;

    const std::string approve = "/api/requests/" + id + "/approve";
    // With no PIN header, then with a wrong PIN, the answer is 403 and the request stays Waiting.
    // Only the right PIN moves it to Approved.
    phone.Send(Post(approve, ""));
    EXPECT_EQ(phone.Read().status, 403);
    phone.Send(Post(approve, "", "X-Host-Pin: 0000\r\n"));
    EXPECT_EQ(phone.Read().status, 403);
    EXPECT_EQ(book_.Find(id)->state, requests::RequestState::Waiting);
    phone.Send(Post(approve, "", std::string("X-Host-Pin: ") + Pin + "\r\n"));
    EXPECT_EQ(phone.Read().status, 200);
    EXPECT_EQ(book_.Find(id)->state, requests::RequestState::Approved);
}

// Take gets each piece of bytes and returns a Refusal or nothing. Both pieces must return nothing
// for every cut.
TEST(RequestFramingTest, WhereEachRequestEndsWhateverTheBytesAreCutInto) {
    // Two requests kept alive, the first with a body that looks like headers: split at every
    // place, the body is never read as a head (it would be refused for its length).
    const std::string stream =
        Post("/api/requests", "\r\n\r\nContent-Length: 99999\r\n\r\n") +
        Get("/", "Connection: close\r\n");
    // The cut runs from 0 to the full size inclusive, so the stream is also fed whole, and once as
    // an empty first piece.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        // A head limit of 8192 bytes and a body limit of 16384, the server's 8 KB and 16 KB.
        requests::RequestFraming framing(8192, 16384);
        EXPECT_FALSE(framing.Take(std::string_view(stream).substr(0, cut))) << cut;
        EXPECT_FALSE(framing.Take(std::string_view(stream).substr(cut))) << cut;
        // True only if the second request's Connection: close was read as a head. That needs the
        // first request's body to be skipped by its Content-Length, not scanned for a blank line.
        EXPECT_TRUE(framing.CloseAfterAnswer()) << cut;
    }
}

// The part before the final "\r\n\r\n" is exactly `size` bytes: 8192 must pass and 8193 must get
// 431.
TEST(RequestFramingTest, HeadersAtTheLimitPassHoweverTheirBlankLineArrives) {
    const std::string start = "GET / HTTP/1.1\r\nX: ";
    for (const std::size_t size : {std::size_t{8192}, std::size_t{8193}}) {
        const std::string stream = start + std::string(size - start.size(), 'a') + "\r\n\r\n";
        // Cuts from size - 2 to size + 4 split just before, inside and just after the four-byte
        // blank line. The limit must not depend on how much of it arrived with the first piece.
        for (std::size_t cut = size - 2; cut <= size + 4; ++cut) {
            requests::RequestFraming framing(8192, 16384);
            std::optional<requests::Refusal> refusal =
                framing.Take(std::string_view(stream).substr(0, cut));
            if (!refusal) {
                refusal = framing.Take(std::string_view(stream).substr(cut));
            }
            // A status of 0 stands for no refusal at all.
            EXPECT_EQ(refusal ? refusal->status : 0, size == 8192 ? 0 : 431) << size << " " << cut;
        }
    }
}

TEST(ListenAddressTest, TheFormsAHostWrites) {
    struct Case {
        const char* text;
        const char* address;  // nullptr: refused
        int port;
    };
    // A bare port listens on every IPv4 address. An IPv6 address needs brackets, so "::1:80" is
    // refused. Ports above 65535, empty or trailing-junk ports, host names and an empty text are
    // all refused.
    const Case cases[] = {
        {"8080", "0.0.0.0", 8080},
        {"0.0.0.0:8080", "0.0.0.0", 8080},
        {"192.168.1.20:80", "192.168.1.20", 80},
        {"[::]:9000", "::", 9000},
        {"[::1]:0", "::1", 0},
        {"127.0.0.1:65536", nullptr, 0},
        {"127.0.0.1:", nullptr, 0},
        {"127.0.0.1:80x", nullptr, 0},
        {"::1:80", nullptr, 0},
        {"bar.local:80", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto listen = requests::ParseListenAddress(c.text, error);
        if (c.address == nullptr) {
            EXPECT_FALSE(listen) << c.text;
            // Every refusal also leaves a message in `error`.
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        ASSERT_TRUE(listen) << c.text << ": " << error;
        EXPECT_EQ(listen->address.toString().toStdString(), c.address) << c.text;
        EXPECT_EQ(listen->port, c.port) << c.text;
    }
    // PageAddress writes the URL the phone opens, with IPv6 addresses in brackets so the port
    // stays apart.
    std::string error;
    EXPECT_EQ(requests::PageAddress(*requests::ParseListenAddress("127.0.0.1:8080", error)),
              "http://127.0.0.1:8080/");
    EXPECT_EQ(requests::PageAddress(*requests::ParseListenAddress("[::1]:81", error)),
              "http://[::1]:81/");
}

// A second socket bound to port 0 gets a free port, which getsockname reads back. The server is
// then asked for that same port while it is held.
TEST(RequestServerStartTest, APortAnotherProgramHoldsIsSaid) {
    const int other = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &at.sin_addr);
    socklen_t length = sizeof at;
    ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::listen(other, 1), 0);
    ::getsockname(other, reinterpret_cast<sockaddr*>(&at), &length);

    requests::RequestBook book;
    requests::RequestApi api(book, {}, Pin, "", [] { return 0; });
    requests::RequestServer server(api);
    const std::string error =
        server.Start({QHostAddress(QStringLiteral("127.0.0.1")), ntohs(at.sin_port)});
    // The error names the address it could not take, and Running stays false after the failed
    // Start.
    EXPECT_NE(error.find("cannot listen on 127.0.0.1:"), std::string::npos) << error;
    EXPECT_FALSE(server.Running());
    ::close(other);
}

}  // namespace
