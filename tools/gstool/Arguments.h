#pragma once
// A small parser for "verb [positional...] [--option value] [--flag]" command lines.

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace gstool {

inline constexpr int ExitOk = 0;
inline constexpr int ExitRefused = 1;
inline constexpr int ExitUsage = 2;

// A command line that does not fit the verb's usage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Arguments {
public:
    // valueOptions take the next argument as their value; flags take none. Anything
    // else that starts with "-" is a usage error.
    // Options in `repeatable` may be given more than once (see Values).
    Arguments(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
              const std::set<std::string>& flags, const std::set<std::string>& repeatable = {});

    const std::vector<std::string>& Positional() const { return positional_; }
    std::optional<std::string> Value(const std::string& option) const;
    // Every value of a repeatable option, in the order given.
    std::vector<std::string> Values(const std::string& option) const;
    bool Flag(const std::string& flag) const { return flags_.count(flag) != 0; }

    // Parsers of option values; a malformed value is a usage error.
    static long long ParseInteger(const std::string& option, const std::string& text);
    static double ParseNumber(const std::string& option, const std::string& text);

private:
    std::vector<std::string> positional_;
    std::map<std::string, std::string> values_;
    std::map<std::string, std::vector<std::string>> repeated_;
    std::set<std::string> flags_;
};

}  // namespace gstool
