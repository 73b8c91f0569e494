#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace cdg {

// An input the user must correct. Each message is shown on its own, in order; nothing
// has been written when it is thrown.
class Refused : public std::runtime_error {
public:
    explicit Refused(std::vector<std::string> messages)
        : std::runtime_error(messages.empty() ? std::string() : messages.front()),
          messages_(std::move(messages)) {}
    explicit Refused(std::string message) : Refused(std::vector<std::string>{std::move(message)}) {}

    const std::vector<std::string>& Messages() const { return messages_; }

private:
    std::vector<std::string> messages_;
};

}  // namespace cdg
