/*
 * Routes each HTTP request by method and decoded path to the phone page, the library search or the
 * request book, and answers with the page or a compact JSON object. Handle parses the target once,
 * then hands off to Search, MakeRequest, RequestState or HostAction. Listing all requests,
 * approving and declining first pass CheckPin, which counts wrong PINs per client address under
 * its own mutex. The caller supplies the book, the library callbacks and the clock, and the book
 * is held by reference.
 */
#include "host/requests/RequestApi.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>

#include "host/show/SingerNames.h"

namespace requests {

namespace {

QString Text(std::string_view text) {
    // Qt is given the length explicitly, so the view needs no terminator.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

HttpReply Json(int status, const QJsonObject& object) {
    return {status, "application/json",
            QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString()};
}

HttpReply Error(int status, std::string_view message) {
    return Json(status, QJsonObject{{"error", Text(message)}});
}

// Percent-decoding; in a query '+' is a space. Nullopt for a bad escape, a NUL or text that
// is not UTF-8 once decoded.
std::optional<std::string> Decode(std::string_view text, bool query) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            unsigned byte = 0;
            const char* digits = text.data() + i + 1;
            // A '%' needs two more characters, and from_chars must consume exactly two hex digits.
            // So "%4" at the end fails, and so does "%zz".
            if (text.size() - i < 3 ||
                std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2) {
                return std::nullopt;
            }
            c = static_cast<char>(byte);
            i += 2;
        } else if (c == '+' && query) {
            c = ' ';
        }
        // Checked after decoding, so an escaped %00 is caught as well as a raw NUL.
        if (c == '\0') {
            return std::nullopt;
        }
        decoded += c;
    }
    // UTF-8 is checked on the whole decoded text, because one character may span several escapes,
    // as in %C3%A9.
    if (!show::IsUtf8(decoded)) {
        return std::nullopt;
    }
    return decoded;
}

bool SameText(std::string_view a, std::string_view b) {
    // Compared in full whatever differs first, so that the time taken tells nothing.
    unsigned difference = a.size() == b.size() ? 0U : 1U;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference |=
            static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(i < b.size() ? b[i] : 0);
    }
    return difference == 0;
}

QJsonObject VersionJson(const SongChoice& song) {
    return QJsonObject{{"id", static_cast<qint64>(song.trackId)}, {"version", Text(song.version)}};
}

}  // namespace

// The path is decoded without turning '+' into a space. The query is split at each '&' and each
// pair at its first '='. A name without '=' gets an empty value, and empty pairs from "&&" are
// skipped. Example: "/api/search?q=abba+wat&q=x" gives the path "/api/search" and q = "abba wat".
std::optional<Target> ParseTarget(std::string_view target) {
    if (target.empty() || target.size() > MaxTargetBytes || target.front() != '/') {
        return std::nullopt;
    }
    const std::size_t mark = target.find('?');
    // When there is no '?', mark is npos, so substr takes the whole target as the path.
    const std::optional<std::string> path = Decode(target.substr(0, mark), false);
    if (!path) {
        return std::nullopt;
    }
    Target parsed{*path, {}};
    if (mark == std::string_view::npos) {
        return parsed;
    }
    std::string_view query = target.substr(mark + 1);
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (pair.empty()) {
            continue;
        }
        const std::size_t equals = pair.find('=');
        const std::optional<std::string> name = Decode(pair.substr(0, equals), true);
        const std::optional<std::string> value = Decode(
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1), true);
        if (!name || !value) {
            return std::nullopt;
        }
        // emplace leaves an existing name untouched, so the first value of a repeated name wins.
        parsed.query.emplace(*name, *value);
    }
    return parsed;
}

std::string RequestJson(const SongRequest& request) {
    QJsonObject object{
        {"id", Text(request.id)},
        {"singer", Text(request.singer)},
        {"artist", Text(request.song.artist)},
        {"title", Text(request.song.title)},
        {"version", Text(request.song.version)},
        {"key", request.key ? QJsonValue(*request.key) : QJsonValue(QJsonValue::Null)},
        {"state", Text(StateName(request.state))},
        {"place", request.place ? QJsonValue(*request.place) : QJsonValue(QJsonValue::Null)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

RequestApi::RequestApi(RequestBook& book, Library library, std::string pin, std::string page,
                       Clock clock)
    : book_(book),
      library_(std::move(library)),
      pin_(std::move(pin)),
      page_(std::move(page)),
      clock_(std::move(clock)) {}

HttpReply RequestApi::Handle(const HttpRequest& request) {
    const std::optional<Target> target = ParseTarget(request.target);
    if (!target) {
        return Error(400, "That address cannot be read.");
    }
    const std::string& path = target->path;
    // HEAD gets the same reply as GET. Routes match the decoded path, so an escaped slash counts
    // as a slash.
    const bool get = request.method == "GET" || request.method == "HEAD";
    const bool post = request.method == "POST";
    if (path == "/" || path == "/index.html") {
        return get ? HttpReply{200, "text/html; charset=utf-8", page_}
                   : Error(405, "Only GET is answered here.");
    }
    if (path == "/api/search") {
        return get ? Search(*target) : Error(405, "Only GET is answered here.");
    }
    if (path == "/api/requests") {
        if (post) {
            return MakeRequest(request);
        }
        if (!get) {
            return Error(405, "Only GET and POST are answered here.");
        }
        // Listing every request needs the PIN, but reading a single request by its id does not.
        if (std::optional<HttpReply> refused = CheckPin(request)) {
            return *refused;
        }
        QJsonArray all;
        for (const SongRequest& one : book_.All()) {
            all.append(
                QJsonDocument::fromJson(QByteArray::fromStdString(RequestJson(one))).object());
        }
        return Json(200, QJsonObject{{"requests", all}});
    }
    constexpr std::string_view prefix = "/api/requests/";
    if (path.starts_with(prefix)) {
        // What follows the prefix is either an id alone, read with GET, or id/action, posted.
        // Example: "/api/requests/ab12/approve" gives the id "ab12" and the action "approve".
        // "/api/requests/ab12/approve/x" gives the action "approve/x", which HostAction answers
        // with 404.
        const std::string_view rest = std::string_view(path).substr(prefix.size());
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) {
            return get ? RequestState(rest) : Error(405, "Only GET is answered here.");
        }
        return post ? HostAction(request, rest.substr(0, slash), rest.substr(slash + 1))
                    : Error(405, "Only POST is answered here.");
    }
    return Error(404, "There is nothing here.");
}

HttpReply RequestApi::Search(const Target& target) {
    const auto words = target.query.find("q");
    const std::string text = words == target.query.end() ? std::string() : words->second;
    std::size_t characters = 0;
    // IsUtf8 is used here only to count characters, so the limit is 100 characters, not 100 bytes.
    // The text is already known to be UTF-8 from Decode.
    show::IsUtf8(text, &characters);
    if (characters > MaxSearchCharacters) {
        return Error(400, "Search for at most 100 characters.");
    }
    QJsonArray songs;
    // An empty search answers an empty list without calling the library.
    if (!text.empty()) {
        for (const SongVersionsChoice& song : library_.search(text, MaxSearchSongs)) {
            QJsonArray versions;
            for (const SongChoice& version : song.versions) {
                versions.append(VersionJson(version));
            }
            songs.append(QJsonObject{{"artist", Text(song.artist)},
                                     {"title", Text(song.title)},
                                     {"versions", versions}});
        }
    }
    return Json(200, QJsonObject{{"songs", songs}});
}

HttpReply RequestApi::MakeRequest(const HttpRequest& request) {
    QJsonParseError problem{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &problem);
    if (problem.error != QJsonParseError::NoError || !document.isObject()) {
        return Error(400, "Send a JSON object: {\"singer\": NAME, \"song\": ID, \"key\": K}.");
    }
    const QJsonObject object = document.object();
    const QJsonValue singer = object.value("singer");
    const QJsonValue song = object.value("song");
    const QJsonValue key = object.value("key");
    if (!singer.isString()) {
        return Error(400, "Give the singer's name.");
    }
    // A library id is a whole number well inside what a double holds exactly.
    const double id = song.toDouble(-1);
    if (!song.isDouble() || id < 1 || id > 9.0e15 || std::floor(id) != id) {
        return Error(400, "Give the song's id, as the search gives it.");
    }
    std::optional<int> chosenKey;
    if (!key.isUndefined() && !key.isNull()) {
        // The default of 100 lies outside the key range, so a key that is not a number is refused.
        // An absent or null key means no key was chosen.
        const double k = key.toDouble(100);
        if (!key.isDouble() || std::floor(k) != k || k < show::MinKey || k > show::MaxKey) {
            return Error(400, "The key must be a whole number between -10 and +10.");
        }
        chosenKey = static_cast<int>(k);
    }
    const std::optional<SongChoice> choice = library_.find(static_cast<std::int64_t>(id));
    if (!choice) {
        return Error(404, "The library has no such song.");
    }
    const RequestBook::Added added =
        book_.Add(singer.toString().toStdString(), *choice, chosenKey, clock_());
    if (!added.request) {
        return Error(added.limit ? 409 : 400, added.error);
    }
    return Json(201, QJsonObject{{"id", Text(added.request->id)},
                                 {"state", Text(StateName(added.request->state))}});
}

HttpReply RequestApi::RequestState(std::string_view id) {
    const std::optional<SongRequest> request = book_.Find(id);
    if (!request) {
        return Error(404, "There is no such request.");
    }
    return {200, "application/json", RequestJson(*request)};
}

HttpReply RequestApi::HostAction(const HttpRequest& request, std::string_view id,
                                 std::string_view action) {
    // Unknown actions are answered 404 before the PIN check, so they never count as wrong PINs.
    if (action != "approve" && action != "decline") {
        return Error(404, "There is nothing here.");
    }
    if (std::optional<HttpReply> refused = CheckPin(request)) {
        return *refused;
    }
    // Looked up apart from Decide so that a missing id gives 404 and an already decided request
    // gives 409. If the request changes between the two calls, Decide returns false and the answer
    // is 409.
    if (!book_.Find(id)) {
        return Error(404, "There is no such request.");
    }
    if (!book_.Decide(id, action == "approve")) {
        return Error(409, "The request is no longer waiting.");
    }
    // The reply is the request as its phone sees it, with the new state.
    return RequestState(id);
}

std::optional<HttpReply> RequestApi::CheckPin(const HttpRequest& request) {
    // The clock is read before taking the lock. Past 10,000 remembered clients, those quiet for
    // longer than the pause are dropped.
    const std::int64_t now = clock_();
    const std::lock_guard lock(pinMutex_);
    if (wrongPins_.size() > 10'000) {
        std::erase_if(wrongPins_, [&](const auto& entry) {
            return now - entry.second.lastMs > WrongPinPauseMs;
        });
    }
    auto found = wrongPins_.find(request.client);
    // After MaxWrongPins wrong PINs, the client is refused until WrongPinPauseMs has passed since
    // the last one. Then its count starts over. Example: a fifth wrong PIN at 4,000 ms refuses the
    // client until 64,000 ms.
    if (found != wrongPins_.end() && found->second.count >= MaxWrongPins) {
        if (now - found->second.lastMs < WrongPinPauseMs) {
            return Error(429, "Too many wrong PINs: wait a minute.");
        }
        wrongPins_.erase(found);
        found = wrongPins_.end();
    }
    // An empty PIN matches nothing, so with no PIN set every guarded route answers 403. A right
    // PIN clears the client's count.
    if (!pin_.empty() && SameText(request.pin, pin_)) {
        if (found != wrongPins_.end()) {
            wrongPins_.erase(found);
        }
        return std::nullopt;
    }
    // operator[] creates the entry for a first wrong PIN. Each wrong PIN raises the count and
    // restarts the pause from now.
    WrongPins& wrong = wrongPins_[request.client];
    ++wrong.count;
    wrong.lastMs = now;
    return Error(403, "This needs the host's PIN.");
}

}  // namespace requests
