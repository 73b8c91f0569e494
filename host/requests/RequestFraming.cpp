/*
 * Finds where each request on a connection ends, keeping only the headers of the request now
 * arriving and counting down its body. Take is fed the bytes in order: body bytes are skipped,
 * header bytes are gathered until the blank line, and ReadHead then reads the gathered headers for
 * the body's length and for Connection: close, or returns a refusal. Once a refusal is set it
 * stays, and every later Take returns it without looking at the bytes.
 */
#include "host/requests/RequestFraming.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace requests {

namespace {

// Compares two names letter by letter without regard to ASCII case; names of different lengths
// never match.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Strips only spaces and tabs from both ends, the whitespace a header may carry around its name
// and value.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

RequestFraming::RequestFraming(std::size_t maxHeaderBytes, std::size_t maxBodyBytes)
    : maxHeaderBytes_(maxHeaderBytes), maxBodyBytes_(maxBodyBytes) {}

std::optional<Refusal> RequestFraming::Take(std::string_view bytes) {
    while (!bytes.empty() && !refused_) {
        if (bodyLeft_ > 0) {
            const std::size_t taken = std::min(bodyLeft_, bytes.size());
            bodyLeft_ -= taken;
            bytes.remove_prefix(taken);
            continue;
        }
        // The blank line may straddle two calls: look again at the last three bytes kept.
        const std::size_t before = head_.size();
        // Takes at most what fills head_ to maxHeaderBytes_ + 4; bytes past that are looked at on
        // the next turn of the loop, or never once 431 is set.
        const std::size_t wanted = std::min(bytes.size(), maxHeaderBytes_ + 4 - before);
        head_.append(bytes.substr(0, wanted));
        const std::size_t end = head_.find("\r\n\r\n", before >= 3 ? before - 3 : 0);
        if (end == std::string::npos) {
            // Headers of maxHeaderBytes end at most 4 bytes later, with their blank line.
            if (head_.size() >= maxHeaderBytes_ + 4) {
                refused_ = Refusal{431, "The request's headers are too long."};
            }
            bytes.remove_prefix(wanted);
            continue;
        }
        // Consumes only the new bytes up to and including the blank line: with head_ ending in
        // "\r\n\r" and the new bytes starting with "\n", end is before - 3 and one byte is
        // consumed. The rest (the body, or a pipelined request) goes round the loop again.
        bytes.remove_prefix(end + 4 - before);
        // ReadHead sets bodyLeft_, so the next turn skips the body; head_ is cleared for the next
        // request's headers.
        refused_ = ReadHead(std::string_view(head_).substr(0, end));
        head_.clear();
    }
    return refused_;
}

std::optional<Refusal> RequestFraming::ReadHead(std::string_view head) {
    std::optional<std::size_t> length;
    // Reset for each request, so only the latest headers decide whether to close.
    closeAfter_ = false;
    // head stops before the blank line, so a request line with no headers gives npos here, and no
    // body.
    std::size_t start = head.find("\r\n");  // past the request line
    while (start != std::string_view::npos) {
        start += 2;
        const std::size_t stop = head.find("\r\n", start);
        // On the last line there is no CRLF after it, so stop is npos and substr takes the rest of
        // head.
        const std::string_view line = head.substr(start, stop - start);
        start = stop;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string_view name = Trimmed(line.substr(0, colon));
        const std::string_view value = Trimmed(line.substr(colon + 1));
        if (SameName(name, "content-length")) {
            std::size_t number = 0;
            const auto [end, problem] =
                std::from_chars(value.data(), value.data() + value.size(), number);
            // whole rejects trailing text such as "12abc" and an empty value; from_chars takes no
            // sign, so "-1" and "+1" give 400.
            const bool whole = end == value.data() + value.size() && !value.empty();
            if (problem == std::errc::result_out_of_range ||
                (problem == std::errc() && whole && number > maxBodyBytes_)) {
                return Refusal{413, "The request is too large."};
            }
            // A repeated Content-Length is accepted only when it equals the first.
            if (problem != std::errc() || !whole || (length && *length != number)) {
                return Refusal{400, "The request's length is not one number."};
            }
            length = number;
        } else if (SameName(name, "transfer-encoding")) {
            return Refusal{411, "Send the request with its length."};
        } else if (SameName(name, "upgrade")) {
            return Refusal{400, "Nothing is upgraded here."};
        } else if (SameName(name, "connection") && SameName(value, "close")) {
            closeAfter_ = true;
        }
    }
    // With no Content-Length the request has no body.
    bodyLeft_ = length.value_or(0);
    return std::nullopt;
}

}  // namespace requests
