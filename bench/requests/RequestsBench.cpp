// The phones' request server as singers and the host feel it (scripts/bench-requests.sh):
//
//   bench_requests finder LIBRARY.db WORDS.txt
//       every prefix of each line of WORDS.txt through the library's search for phones, in
//       process: the peer of the searches over HTTP
//   bench_requests load PAGE WORDS.txt
//       against the running gshost whose phone page is PAGE ("http://127.0.0.1:PORT/"):
//         idle    its control socket probed with nothing else going on
//         alone   a phone opens the page and searches, with nothing else connected
//         search  100 phones type searches at once
//         hold    1000 connections held open (idle keep-alives and clients that send half
//                 a request) while a phone opens the page and searches
//       During idle, search and hold a status request goes to the host's control socket
//       every 75 ms: it is answered by the window's event loop, so its round trip is how
//       late that loop runs.
//
// Each phone, and each group of 50 held connections, connects from an address of its own on
// the loopback (127.0.1.N, 127.0.3.N), as phones on a bar's network would: the server limits
// connections and requests per address.
//
// Prints "NAME median p95 max count" lines in milliseconds, "NAME N" counts, and
// "phase NAME START END" in seconds since the epoch, for matching a recording. Exits 1 when a
// step could not run (the host is not there, nothing was answered).

#include <QCoreApplication>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/control/ControlLink.h"
#include "host/requests/RequestApi.h"
#include "host/requests/SongFinder.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int Phones = 100;
constexpr int SearchesPerPhone = 3;     // a phone looks for three songs in a row
constexpr int KeystrokeGapMs = 150;     // between two letters typed, give or take a fifth
// As the phone page does: it searches once the typing pauses that long, and longer for one
// or two characters.
constexpr auto SearchQuiet = 150ms;
constexpr auto ShortSearchQuiet = 700ms;
constexpr std::size_t ShortSearchCharacters = 2;
constexpr auto ChoosingPause = 1000ms;  // reading the results before the next search
constexpr int Held = 1000;
constexpr int HeldPerAddress = 50;  // under the server's 64 per client
constexpr int PageFetches = 20;
constexpr auto PageGap = 350ms;
constexpr auto ServerTimeout = 10s;  // the server's: a request within 10 s or dropped
constexpr auto ProbeGap = 75ms;
constexpr int AnswerTimeoutMs = 5000;

double Ms(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double EpochSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Report(const char* name, std::vector<double> times) {
    if (times.empty()) {
        std::printf("%s none\n", name);
        return;
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) {
        return times[std::min(times.size() - 1, static_cast<std::size_t>(q * times.size()))];
    };
    std::printf("%s %.1f %.1f %.1f %zu\n", name, at(0.5), at(0.95), times.back(), times.size());
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string Encoded(std::string_view text) {
    static const char* const Hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += Hex[byte >> 4];
            out += Hex[byte & 15];
        }
    }
    return out;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// UTF-8 characters in the text.
std::size_t Characters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// What a phone has typed as a word is typed: each start of it that ends on a whole character.
std::vector<std::string> Typed(const std::string& word) {
    std::vector<std::string> typed;
    for (std::size_t end = 1; end <= word.size(); ++end) {
        if (end == word.size() || (static_cast<unsigned char>(word[end]) & 0xC0) != 0x80) {
            typed.push_back(word.substr(0, end));
        }
    }
    return typed;
}

std::string SearchTarget(std::string_view words) {
    return "/api/search?q=" + Encoded(words);
}

// 127.0.GROUP.N: a client address of its own on the loopback.
in_addr LoopbackAddress(int group, int n) {
    in_addr address{};
    address.s_addr =
        htonl((127u << 24) | (static_cast<unsigned>(group) << 8) | (static_cast<unsigned>(n) + 1));
    return address;
}

struct Answer {
    int status = 0;
    std::string body;
};

// One HTTP/1.1 connection from a given source address, kept alive between requests as a
// phone's browser does; blocking, with a time limit on each answer.
class Connection {
public:
    Connection(sockaddr_in server, in_addr source) : server_(server), source_(source) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Close(); }

    bool Open() {
        Close();
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            return false;
        }
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr = source_;
        const timeval limit{AnswerTimeoutMs / 1000, 0};
        const int one = 1;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0 ||
            ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0 ||
            ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) != 0 ||
            ::connect(fd_, reinterpret_cast<const sockaddr*>(&server_), sizeof server_) != 0) {
            Close();
            return false;
        }
        return true;
    }

    void Close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    bool IsOpen() const { return fd_ >= 0; }

    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // GET `target`, opening the connection first when it is not; nullopt (and the connection
    // closed) when it fails or the answer is not whole.
    std::optional<Answer> Get(const std::string& target) {
        if (!IsOpen() && !Open()) {
            return std::nullopt;
        }
        if (!Send("GET " + target + " HTTP/1.1\r\nHost: bench\r\n\r\n")) {
            Close();
            return std::nullopt;
        }
        std::optional<Answer> answer = Read();
        if (!answer || closeAfter_) {
            Close();
        }
        return answer;
    }

    // True when the server has closed the connection (or reset it); nothing is read.
    bool ClosedByServer() const {
        pollfd watch{fd_, POLLIN | POLLRDHUP, 0};
        if (::poll(&watch, 1, 0) <= 0) {
            return false;
        }
        if ((watch.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
            return true;
        }
        char byte = 0;
        return ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
    }

private:
    std::optional<Answer> Read() {
        std::string data;
        std::size_t headEnd = std::string::npos;
        char buffer[16 * 1024];
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (!Receive(data, buffer, sizeof buffer)) {
                return std::nullopt;
            }
        }
        Answer answer;
        std::size_t length = 0;
        closeAfter_ = false;
        const std::string head = data.substr(0, headEnd);
        if (std::sscanf(head.c_str(), "HTTP/1.1 %d", &answer.status) != 1) {
            return std::nullopt;
        }
        for (std::size_t at = head.find("\r\n"); at != std::string::npos;
             at = head.find("\r\n", at + 2)) {
            std::string line = head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
            std::transform(line.begin(), line.end(), line.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (line.starts_with("content-length:")) {
                length = std::stoul(line.substr(15));
            } else if (line.starts_with("connection:") && line.find("close") != line.npos) {
                closeAfter_ = true;
            }
        }
        answer.body = data.substr(headEnd + 4);
        while (answer.body.size() < length) {
            if (!Receive(answer.body, buffer, sizeof buffer)) {
                return std::nullopt;
            }
        }
        return answer;
    }

    bool Receive(std::string& data, char* buffer, std::size_t size) {
        const ssize_t got = ::recv(fd_, buffer, size, 0);
        if (got <= 0) {
            return false;
        }
        data.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    sockaddr_in server_;
    in_addr source_;
    int fd_ = -1;
    bool closeAfter_ = false;
};

// "http://127.0.0.1:PORT/" as a socket address; nullopt when it is not one.
std::optional<sockaddr_in> ServerOf(const std::string& page) {
    unsigned a = 0, b = 0, c = 0, d = 0, port = 0;
    if (std::sscanf(page.c_str(), "http://%u.%u.%u.%u:%u/", &a, &b, &c, &d, &port) != 5 ||
        a > 255 || b > 255 || c > 255 || d > 255 || port == 0 || port > 65535) {
        return std::nullopt;
    }
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    server.sin_addr.s_addr = htonl((a << 24) | (b << 16) | (c << 8) | d);
    return server;
}

// A search answer with at least one song in it.
bool FoundSongs(const Answer& answer) {
    return answer.status == 200 && answer.body.find("\"artist\"") != std::string::npos;
}

// Runs `load` on a thread of its own while the host's control socket is asked for the
// status every ProbeGap; the round trips, in milliseconds. `failures` counts the probes
// not answered.
std::vector<double> Probed(const std::function<void()>& load, int& failures) {
    std::atomic<bool> done = false;
    std::thread loader([&] {
        load();
        done = true;
    });
    std::vector<double> trips;
    Clock::time_point next = Clock::now();
    while (!done) {
        const Clock::time_point start = Clock::now();
        QString error;
        if (control::SendControl(control::ControlRequest{}, error, AnswerTimeoutMs)) {
            trips.push_back(Ms(Clock::now() - start));
        } else {
            ++failures;
        }
        next = std::max(next + ProbeGap, Clock::now());
        std::this_thread::sleep_until(next);
    }
    loader.join();
    return trips;
}

// The status probe alone for `length`.
std::vector<double> ProbedIdle(Clock::duration length, int& failures) {
    return Probed([length] { std::this_thread::sleep_for(length); }, failures);
}

struct PageTimes {
    std::vector<double> page;        // GET / on a new connection, connecting included
    std::vector<double> withSearch;  // and then a search on the same connection
    int errors = 0;
};

// A phone opening the page and searching, PageFetches times, from one address, each on a new
// connection; stops early at `until`.
PageTimes FetchPages(sockaddr_in server, in_addr phone, const std::vector<std::string>& words,
                     Clock::time_point until) {
    PageTimes times;
    Clock::time_point next = Clock::now();
    for (int n = 0; n < PageFetches && Clock::now() < until; ++n) {
        std::this_thread::sleep_until(next);
        next += PageGap;
        Connection connection(server, phone);
        const Clock::time_point start = Clock::now();
        const std::optional<Answer> page = connection.Get("/");
        if (!page || page->status != 200 || page->body.find("<html") == std::string::npos) {
            ++times.errors;
            continue;
        }
        times.page.push_back(Ms(Clock::now() - start));
        const std::optional<Answer> found =
            connection.Get(SearchTarget(words[static_cast<std::size_t>(n) % words.size()]));
        if (!found || found->status != 200) {
            ++times.errors;
            continue;
        }
        times.withSearch.push_back(Ms(Clock::now() - start));
    }
    return times;
}

struct SearchTimes {
    std::vector<double> times;  // each search the page sent to its results received
    int errors = 0;                  // answers that were not 200, or no answer
    std::map<int, int> byStatus;     // the errors by status, 0 for no answer
    std::string firstError;          // the first one: what was searched, and the answer
    int finished = 0;                // whole words searched
    int found = 0;                   // of which found at least one song
};

// `Phones` phones starting at once, each typing a few of the words, a letter about every
// KeystrokeGapMs (people do not type in step), and sending what the phone page sends: the
// words typed so far, trimmed, once SearchQuiet passes without another letter (ShortSearchQuiet
// for a letter or two). A search's time runs from when the page sends it: when the answer to
// the one before is still on its way, the wait counts.
SearchTimes TypeSearches(sockaddr_in server, const std::vector<std::string>& words) {
    std::vector<SearchTimes> each(Phones);
    std::vector<std::thread> phones;
    const Clock::time_point start = Clock::now() + 500ms;
    for (int p = 0; p < Phones; ++p) {
        phones.emplace_back([&, p] {
            SearchTimes& mine = each[static_cast<std::size_t>(p)];
            Connection connection(server, LoopbackAddress(1, p));
            std::mt19937 random(static_cast<unsigned>(p));
            std::uniform_int_distribution<int> gap(KeystrokeGapMs * 4 / 5, KeystrokeGapMs * 6 / 5);
            Clock::time_point typed = start;
            for (int s = 0; s < SearchesPerPhone; ++s) {
                const std::string& word =
                    words[static_cast<std::size_t>(p + s * 37) % words.size()];
                const std::vector<std::string> keystrokes = Typed(word);
                for (const std::string& text : keystrokes) {
                    const bool last = &text == &keystrokes.back();
                    const auto next = std::chrono::milliseconds(gap(random));
                    const std::string asked = Trimmed(text);
                    const auto quiet =
                        Characters(asked) <= ShortSearchCharacters ? ShortSearchQuiet : SearchQuiet;
                    if ((last || next > quiet) && !asked.empty()) {
                        const Clock::time_point sent = typed + quiet;
                        std::this_thread::sleep_until(sent);
                        const std::optional<Answer> answer = connection.Get(SearchTarget(asked));
                        if (!answer || answer->status != 200) {
                            ++mine.errors;
                            ++mine.byStatus[answer ? answer->status : 0];
                            if (answer && mine.firstError.empty()) {
                                mine.firstError = asked + " -> " + answer->body;
                            }
                        } else {
                            mine.times.push_back(Ms(Clock::now() - sent));
                        }
                        if (last) {
                            ++mine.finished;
                            mine.found += answer && FoundSongs(*answer) ? 1 : 0;
                        }
                    }
                    typed += next;
                }
                typed = std::max(typed, Clock::now()) + ChoosingPause;
            }
        });
    }
    for (std::thread& phone : phones) {
        phone.join();
    }
    SearchTimes all;
    for (const SearchTimes& mine : each) {
        all.times.insert(all.times.end(), mine.times.begin(), mine.times.end());
        all.errors += mine.errors;
        for (const auto& [status, count] : mine.byStatus) {
            all.byStatus[status] += count;
        }
        if (all.firstError.empty()) {
            all.firstError = mine.firstError;
        }
        all.finished += mine.finished;
        all.found += mine.found;
    }
    return all;
}

struct HoldResult {
    int opened = 0;         // held connections the server took and kept
    int openAtEnd = 0;      // still open once the phone was done
    int droppedInTime = 0;  // closed by the server within its timeout and a second
    PageTimes phone;
    double openingMs = 0;  // to open all of them
};

// Held connections, half of them idle keep-alives (the page fetched, then nothing), half
// slow clients that sent the start of a request and no more, while a phone of its own
// address fetches the page and searches within their ten seconds.
HoldResult Hold(sockaddr_in server, const std::vector<std::string>& words) {
    HoldResult result;
    std::vector<std::unique_ptr<Connection>> held;
    const Clock::time_point start = Clock::now();
    for (int n = 0; n < Held; ++n) {
        auto connection =
            std::make_unique<Connection>(server, LoopbackAddress(3, n / HeldPerAddress));
        const bool idle = n % 2 == 0;
        const bool ok = idle ? connection->Get("/").has_value()
                             : connection->Open() &&
                                   connection->Send("GET / HTTP/1.1\r\nHost: bench\r\nAccept: ");
        if (ok && connection->IsOpen()) {
            held.push_back(std::move(connection));
        }
    }
    const Clock::time_point opened = Clock::now();
    result.openingMs = Ms(opened - start);
    std::this_thread::sleep_for(100ms);  // connections refused at once are closed by now
    for (const auto& connection : held) {
        result.opened += connection->ClosedByServer() ? 0 : 1;
    }
    // The phone's fetches end a second before the first held connection's time is up.
    result.phone = FetchPages(server, LoopbackAddress(2, 1), words, start + ServerTimeout - 1s);
    for (const auto& connection : held) {
        result.openAtEnd += connection->ClosedByServer() ? 0 : 1;
    }
    std::this_thread::sleep_until(opened + ServerTimeout + 1s);
    for (const auto& connection : held) {
        result.droppedInTime += connection->ClosedByServer() ? 1 : 0;
    }
    return result;
}

void Phase(const char* name, double start) {
    std::printf("phase %s %.3f %.3f\n", name, start, EpochSeconds());
}

int Load(const std::string& page, const std::vector<std::string>& words) {
    const std::optional<sockaddr_in> server = ServerOf(page);
    if (!server) {
        std::fprintf(stderr, "bench_requests: %s is not http://IPV4:PORT/\n", page.c_str());
        return 1;
    }
    // Each held connection is a file.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);

    int idleFailures = 0, searchFailures = 0, holdFailures = 0;
    double started = EpochSeconds();
    const std::vector<double> idle = ProbedIdle(10s, idleFailures);
    Phase("idle", started);

    const PageTimes alone = FetchPages(*server, LoopbackAddress(2, 0), words, Clock::now() + 1h);

    SearchTimes searches;
    started = EpochSeconds();
    const std::vector<double> duringSearch =
        Probed([&] { searches = TypeSearches(*server, words); }, searchFailures);
    Phase("search", started);

    std::this_thread::sleep_for(1s);
    HoldResult hold;
    started = EpochSeconds();
    const std::vector<double> duringHold =
        Probed([&] { hold = Hold(*server, words); }, holdFailures);
    Phase("hold", started);

    Report("probe_idle_ms", idle);
    Report("probe_search_ms", duringSearch);
    Report("probe_hold_ms", duringHold);
    std::printf("probe_failures %d\n", idleFailures + searchFailures + holdFailures);
    Report("search_ms", searches.times);
    std::printf("search_errors %d", searches.errors);
    for (const auto& [status, count] : searches.byStatus) {
        std::printf(" %s:%d", status == 0 ? "no-answer" : std::to_string(status).c_str(), count);
    }
    std::printf("\nsearch_words %d\nsearch_words_found %d\n", searches.finished, searches.found);
    if (!searches.firstError.empty()) {
        std::fprintf(stderr, "bench_requests: searched %s\n", searches.firstError.c_str());
    }
    Report("page_alone_ms", alone.page);
    Report("page_search_alone_ms", alone.withSearch);
    std::printf("page_alone_errors %d\n", alone.errors);
    Report("page_held_ms", hold.phone.page);
    Report("page_search_held_ms", hold.phone.withSearch);
    std::printf("page_held_errors %d\n", hold.phone.errors);
    std::printf("held_opened %d\nheld_open_at_end %d\nheld_dropped_in_time %d\n", hold.opened,
                hold.openAtEnd, hold.droppedInTime);
    std::printf("held_opening_ms %.0f\n", hold.openingMs);

    // Figures of steps that did not run are no figures.
    const bool ran = !idle.empty() && !duringSearch.empty() && !duringHold.empty() &&
                     !searches.times.empty() && searches.found > 0 && !alone.page.empty() &&
                     !hold.phone.page.empty() && hold.opened > 0;
    if (!ran) {
        std::fprintf(stderr, "bench_requests: a step got no answers (is gshost running?)\n");
        return 1;
    }
    return 0;
}

int Finder(const std::string& library, const std::vector<std::string>& words) {
    requests::SongFinder finder(library);
    std::vector<double> times;
    int found = 0;
    std::set<std::string> searched;  // each once: the finder's answers kept are not the peer
    for (const std::string& word : words) {
        for (const std::string& text : Typed(word)) {
            if (!searched.insert(text).second) {
                continue;
            }
            const Clock::time_point start = Clock::now();
            const auto songs = finder.Search(text, requests::MaxSearchSongs);
            times.push_back(Ms(Clock::now() - start));
            found += text == word && !songs.empty() ? 1 : 0;
        }
    }
    Report("finder_ms", times);
    std::printf("finder_words_found %d\n", found);
    return found > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 3 && (arguments[0] == "finder" || arguments[0] == "load")) {
        const std::vector<std::string> words = ReadLines(arguments[2]);
        if (words.empty()) {
            std::fprintf(stderr, "bench_requests: no words in %s\n", arguments[2].c_str());
            return 1;
        }
        try {
            return arguments[0] == "finder" ? Finder(arguments[1], words)
                                            : Load(arguments[1], words);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "bench_requests: %s\n", error.what());
            return 1;
        }
    }
    std::fprintf(stderr,
                 "usage: bench_requests finder LIBRARY.db WORDS.txt | "
                 "load http://IPV4:PORT/ WORDS.txt\n");
    return 1;
}
