// Any bytes as a request to the phones' API: the first line split into method and target,
// the rest the body (a PIN taken from the data too). Every reply is an HTTP status the API
// gives, and every JSON reply is a JSON object.

#include <QByteArray>
#include <QJsonDocument>
#include <cstdlib>
#include <string_view>

#include "host/requests/RequestApi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string_view line = input.substr(0, lineEnd);
    const std::string_view body =
        lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
    const std::size_t space = line.find(' ');
    requests::HttpRequest request;
    request.method = std::string(line.substr(0, space));
    request.target = space == std::string_view::npos ? "/" : std::string(line.substr(space + 1));
    request.body = std::string(body);
    request.pin = body.size() > 4 && body[0] == 'P' ? std::string(body.substr(1, 6)) : "";
    request.client = "fuzz";

    requests::RequestBook book;
    requests::RequestApi::Library library{
        [](std::string_view words, int) {
            return std::vector<requests::SongVersionsChoice>{
                {std::string(words), "Title", {{1, "Artist", "Title", "SC1001"}}}};
        },
        [](std::int64_t id) {
            return id == 1 ? std::optional<requests::SongChoice>({1, "Artist", "Title", "SC1001"})
                           : std::nullopt;
        }};
    requests::RequestApi api(book, library, "123456", "<html></html>", [] { return 0; });
    // A request made first, so that its id and the host's actions have something to find.
    const requests::HttpReply first =
        api.Handle({"POST", "/api/requests", R"({"singer": "Ana", "song": 1})", {}, "fuzz"});
    if (first.status != 201) {
        std::abort();
    }
    const requests::HttpReply reply = api.Handle(request);
    switch (reply.status) {
        case 200:
        case 201:
        case 400:
        case 403:
        case 404:
        case 405:
        case 409:
        case 429:
            break;
        default:
            std::abort();
    }
    if (reply.contentType == "application/json" &&
        !QJsonDocument::fromJson(QByteArray::fromStdString(reply.body)).isObject()) {
        std::abort();
    }
    (void)requests::ParseTarget(input);
    return 0;
}
