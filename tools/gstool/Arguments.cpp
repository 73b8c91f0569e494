/*
 * Splits a verb's argument list into positional arguments, single-valued options, repeatable
 * options and flags, and throws UsageError for anything that does not fit. The constructor does
 * all the work in one pass. Value, Values and Flag then only look up what it stored, so a caller
 * builds one Arguments per command line and queries it afterwards. ParseInteger and ParseNumber
 * need no instance and take the option name only to word their errors.
 */
#include "tools/gstool/Arguments.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace gstool {

// The sets are tried in the order repeatable, value, flag, so a name in more than one set is
// treated as the first set that holds it.
Arguments::Arguments(const std::vector<std::string>& args,
                     const std::set<std::string>& valueOptions, const std::set<std::string>& flags,
                     const std::set<std::string>& repeatable) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is shorter than two characters and so counts as positional, as does every
        // argument after "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positional_.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (repeatable.count(arg) != 0) {
            if (i + 1 >= args.size()) {
                throw UsageError(arg + " needs a value");
            }
            // The value is taken by advancing i, so the loop skips it. A following argument that
            // starts with "-" is still taken as the value.
            repeated_[arg].push_back(args[++i]);
        } else if (valueOptions.count(arg) != 0) {
            if (i + 1 >= args.size()) {
                throw UsageError(arg + " needs a value");
            }
            // A repeatable option collects every value, but a single-valued option given twice is
            // refused rather than overwritten.
            if (values_.count(arg) != 0) {
                throw UsageError(arg + " is given twice");
            }
            values_[arg] = args[++i];
        } else if (flags.count(arg) != 0) {
            flags_.insert(arg);
        } else {
            throw UsageError("unknown option " + arg);
        }
    }
}

std::optional<std::string> Arguments::Value(const std::string& option) const {
    const auto found = values_.find(option);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<std::string> Arguments::Values(const std::string& option) const {
    const auto found = repeated_.find(option);
    // An option never given returns an empty list, the same as a name that is not repeatable.
    return found == repeated_.end() ? std::vector<std::string>{} : found->second;
}

long long Arguments::ParseInteger(const std::string& option, const std::string& text) {
    char* end = nullptr;
    // errno is cleared first because strtoll sets it only on out-of-range input; a value left over
    // from earlier would reject a good number.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Empty text, trailing characters (such as "12abc" or "1.5") and values outside long long are
    // refused. Leading whitespace is accepted by strtoll.
    if (text.empty() || *end != '\0' || errno != 0) {
        throw UsageError(option + " needs a whole number, not \"" + text + "\"");
    }
    return value;
}

double Arguments::ParseNumber(const std::string& option, const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // strtod accepts "inf" and "nan", so isfinite is what guarantees that callers get a finite
    // value.
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(value)) {
        throw UsageError(option + " needs a number, not \"" + text + "\"");
    }
    return value;
}

}  // namespace gstool
