#pragma once
// Song requests from phones as gshost runs them: the library searched for the phones, the API
// over the request book, and the HTTP server that carries it, started and stopped together.
//
//   RequestService phones(book, library.Path(), pin);
//   if (std::string error = phones.Start(listen); !error.empty()) { say it }
//   phones.Address();  // "http://192.168.1.20:8080/": what the singer screen shows

#include <memory>
#include <string>

#include "host/requests/RequestApi.h"
#include "host/requests/RequestBook.h"
#include "host/requests/RequestServer.h"
#include "host/requests/SongFinder.h"

namespace requests {

class RequestService {
public:
    // Throws library::LibraryError when the library's file cannot be opened.
    RequestService(RequestBook& book, std::string libraryPath, std::string pin,
                   ServerLimits limits = {});

    // An empty string, or why the server cannot listen there.
    std::string Start(const ListenAddress& listen);
    void Stop();
    bool Running() const { return server_.Running(); }
    // The page's address for phones, once started; empty when stopped.
    const std::string& Address() const { return address_; }
    const std::string& Pin() const { return pin_; }

private:
    std::string pin_;
    SongFinder finder_;
    RequestApi api_;
    RequestServer server_;  // last: it stops before what it calls goes
    std::string address_;
};

// A new PIN for the host: six random digits.
std::string MakePin();

}  // namespace requests
