#include "host/control/ControlMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "host/show/Show.h"
#include "host/show/SingerNames.h"

namespace control {
namespace {

constexpr const char* AddUsage = "gshost --add SINGER TRACK [--key K]";

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

std::string KeyMessage(std::string_view given) {
    return "The key must be a whole number from " + std::to_string(show::MinKey) + " to +" +
           std::to_string(show::MaxKey) + ", not \"" + std::string(given) + "\"";
}

// "-3", "+2", "0"; nothing else.
std::optional<int> ParseKey(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        value < show::MinKey || value > show::MaxKey) {
        return std::nullopt;
    }
    return value;
}

// Empty when the track is fine.
std::string TrackProblem(const std::string& track) {
    if (track.empty() || track.find('\0') != std::string::npos) {
        return "A track must be given as the path of its file";
    }
    if (track.size() > show::MaxTextBytes) {
        return "A track's path may have at most " + std::to_string(show::MaxTextBytes) + " bytes";
    }
    return {};
}

const char* VerbName(Verb verb) {
    switch (verb) {
        case Verb::Add:
            return "add";
        case Verb::Next:
            return "next";
        case Verb::Pause:
            return "pause";
        case Verb::Status:
            break;
    }
    return "status";
}

QJsonArray QueueJson(const std::vector<show::QueuedSong>& queue) {
    QJsonArray songs;
    for (const show::QueuedSong& entry : queue) {
        songs.append(QJsonObject{{"artist", Text(entry.song.artist)},
                                 {"title", Text(entry.song.title)},
                                 {"file", Text(entry.song.Location())},
                                 {"key", entry.key},
                                 {"speed", entry.speed}});
    }
    return songs;
}

QJsonValue NameOf(const show::ShowState& state, std::int64_t singerId) {
    const show::Singer* singer = state.FindSinger(singerId);
    return singer != nullptr ? QJsonValue(Text(singer->name)) : QJsonValue(QJsonValue::Null);
}

std::string Compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace

ParsedArguments ParseControlArguments(const std::vector<std::string>& arguments,
                                      const std::string& currentFolder) {
    ParsedArguments parsed;
    if (arguments.empty()) {
        return parsed;
    }
    const std::string& verb = arguments[0];
    ControlRequest request;
    if (verb == "--next" || verb == "--pause" || verb == "--status") {
        if (arguments.size() > 1) {
            parsed.error = verb + " takes nothing after it, not \"" + arguments[1] + "\"";
            return parsed;
        }
        request.verb = verb == "--next"    ? Verb::Next
                       : verb == "--pause" ? Verb::Pause
                                           : Verb::Status;
        parsed.request = request;
        return parsed;
    }
    if (verb != "--add") {
        return parsed;  // not a command for a running host
    }
    request.verb = Verb::Add;
    std::vector<std::string> words;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--key" || word.rfind("--key=", 0) == 0) {
            if (request.key) {
                parsed.error = "--key is given twice";
                return parsed;
            }
            std::string value;
            if (word == "--key") {
                if (i + 1 == arguments.size()) {
                    parsed.error = "--key needs a number: " + std::string(AddUsage);
                    return parsed;
                }
                value = arguments[++i];
            } else {
                value = word.substr(6);
            }
            request.key = ParseKey(value);
            if (!request.key) {
                parsed.error = KeyMessage(value);
                return parsed;
            }
        } else {
            words.push_back(word);
        }
    }
    if (words.size() != 2) {
        parsed.error = "--add needs a singer and a track: " + std::string(AddUsage);
        return parsed;
    }
    try {
        request.singer = show::CheckedSingerName(words[0]);
    } catch (const show::ShowError& error) {
        parsed.error = error.what();
        return parsed;
    }
    std::filesystem::path track(words[1]);
    if (!words[1].empty() && track.is_relative()) {
        track = std::filesystem::path(currentFolder) / track;
    }
    request.track = words[1].empty() ? std::string() : track.lexically_normal().string();
    if (const std::string problem = TrackProblem(request.track); !problem.empty()) {
        parsed.error = problem;
        return parsed;
    }
    parsed.request = request;
    return parsed;
}

std::string EncodeRequest(const ControlRequest& request) {
    QJsonObject object{{"command", VerbName(request.verb)}};
    if (request.verb == Verb::Add) {
        object["singer"] = Text(request.singer);
        object["track"] = Text(request.track);
        if (request.key) {
            object["key"] = *request.key;
        }
    }
    return Compact(object) + "\n";
}

DecodedRequest DecodeRequest(std::string_view line) {
    DecodedRequest decoded;
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
    }
    if (line.size() + 1 > MaxRequestBytes) {
        decoded.error = "The request is longer than " + std::to_string(MaxRequestBytes) + " bytes";
        return decoded;
    }
    QJsonParseError problem{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(line.data(), static_cast<qsizetype>(line.size())), &problem);
    if (problem.error != QJsonParseError::NoError || !document.isObject()) {
        decoded.error = "The request is not a JSON object";
        return decoded;
    }
    const QJsonObject object = document.object();
    const QString command = object.value("command").toString();
    ControlRequest request;
    if (command == "next" || command == "pause" || command == "status") {
        request.verb = command == "next"    ? Verb::Next
                       : command == "pause" ? Verb::Pause
                                            : Verb::Status;
        decoded.request = request;
        return decoded;
    }
    if (command != "add") {
        decoded.error = "Unknown command \"" + command.left(40).toStdString() + "\"";
        return decoded;
    }
    request.verb = Verb::Add;
    if (!object.value("singer").isString() || !object.value("track").isString()) {
        decoded.error = "add needs a singer and a track, as text";
        return decoded;
    }
    try {
        request.singer = show::CheckedSingerName(object.value("singer").toString().toStdString());
    } catch (const show::ShowError& error) {
        decoded.error = error.what();
        return decoded;
    }
    request.track = object.value("track").toString().toStdString();
    if (std::string problem = TrackProblem(request.track); !problem.empty()) {
        decoded.error = std::move(problem);
        return decoded;
    }
    if (!std::filesystem::path(request.track).is_absolute()) {
        decoded.error = "A track must be given with its whole path";
        return decoded;
    }
    if (object.contains("key")) {
        const QJsonValue key = object.value("key");
        const double value = key.toDouble(1e9);
        if (!key.isDouble() || value != std::floor(value) || value < show::MinKey ||
            value > show::MaxKey) {
            decoded.error = "The key must be a whole number from " + std::to_string(show::MinKey) +
                            " to +" + std::to_string(show::MaxKey);
            return decoded;
        }
        request.key = static_cast<int>(value);
    }
    decoded.request = request;
    return decoded;
}

std::string EncodeReply(const ControlReply& reply) {
    QJsonObject object{{"ok", reply.ok}};
    if (!reply.ok) {
        object["error"] = Text(reply.error);
    }
    std::string line = Compact(object);
    if (reply.ok && reply.status) {
        // The status is JSON already: put it in as it is rather than parse it again.
        line.insert(line.size() - 1, ",\"status\":" + *reply.status);
    }
    return line + "\n";
}

std::optional<ControlReply> DecodeReply(std::string_view line) {
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
    }
    if (line.size() + 1 > MaxReplyBytes) {
        return std::nullopt;
    }
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(line.data(), static_cast<qsizetype>(line.size())));
    if (!document.isObject() || !document.object().value("ok").isBool()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    ControlReply reply;
    reply.ok = object.value("ok").toBool();
    if (!reply.ok) {
        reply.error = object.value("error").toString().toStdString();
    } else if (object.value("status").isObject()) {
        reply.status = Compact(object.value("status").toObject());
    }
    return reply;
}

namespace {

QJsonObject RequestsJson(const RequestsStatus& requests) {
    QJsonArray pending;
    for (const PendingRequest& request : requests.pending) {
        pending.append(QJsonObject{
            {"id", Text(request.id)},
            {"singer", Text(request.singer)},
            {"artist", Text(request.artist)},
            {"title", Text(request.title)},
            {"version", Text(request.version)},
            {"key", request.key ? QJsonValue(*request.key) : QJsonValue()},
            {"state", Text(request.state)},
        });
    }
    return QJsonObject{
        {"page", requests.page.empty() ? QJsonValue() : QJsonValue(Text(requests.page))},
        {"pending", pending},
    };
}

}  // namespace

std::string StatusJson(const show::Show& show, std::optional<std::int64_t> livePositionMs,
                       const RequestsStatus& requests) {
    const show::ShowState& state = show.State();
    QJsonArray singers;
    for (const std::int64_t id : show.Order()) {
        const show::Singer& singer = *state.FindSinger(id);
        singers.append(QJsonObject{{"name", Text(singer.name)},
                                   {"held", singer.held},
                                   {"sung", static_cast<qint64>(singer.sung)},
                                   {"queue", QueueJson(singer.queue)}});
    }
    QJsonValue playing = QJsonValue::Null;
    if (state.playing) {
        const show::NowPlaying& now = *state.playing;
        playing = QJsonObject{
            {"singer", Text(now.singer)},
            {"artist", Text(now.entry.song.artist)},
            {"title", Text(now.entry.song.title)},
            {"file", Text(now.entry.song.Location())},
            {"key", now.entry.key},
            {"speed", now.entry.speed},
            {"position_ms", static_cast<qint64>(livePositionMs.value_or(now.positionMs))}};
    }
    const QJsonObject status{
        {"mode", state.mode == show::Mode::Home ? "home" : "host"},
        {"policy", state.policy == show::Policy::Fair ? "fair" : "in order"},
        {"night", static_cast<qint64>(state.night)},
        {"current", NameOf(state, state.currentSinger)},
        {"next", NameOf(state, show.NextSinger())},
        {"singers", singers},
        {"home_queue", QueueJson(state.homeQueue)},
        {"playing", playing},
        {"requests", RequestsJson(requests)},
    };
    return Compact(status);
}

}  // namespace control
