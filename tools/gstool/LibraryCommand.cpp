// gstool library: the song library's folders, scans and patterns; the module's entry.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <mutex>

#include "cdg/Refused.h"
#include "tools/gstool/LibraryModule.h"
#include "tools/gstool/LibraryVerbs.h"
#include "tools/gstool/MediaModule.h"
#include "tools/gstool/ModuleLoader.h"

namespace gstool {
namespace {

// Tags through the media module, loaded the first time a name needs them: a scan of well
// named files never loads FFmpeg.
class ModuleTagReader final : public library::TagReader {
public:
    // Both reads return nullopt when the module could not be loaded, so the scan carries on
    // without tags.
    std::optional<library::AudioTags> ReadFile(const std::string& path) override {
        library::TagReader* reader = Reader();
        return reader != nullptr ? reader->ReadFile(path) : std::nullopt;
    }
    std::optional<library::AudioTags> ReadMemory(std::span<const std::uint8_t> bytes) override {
        library::TagReader* reader = Reader();
        return reader != nullptr ? reader->ReadMemory(bytes) : std::nullopt;
    }

private:
    library::TagReader* Reader() {
        // call_once loads the module at most once, even when several scan threads ask at the same
        // moment. A Refused failure is caught inside the callable, so it counts as done and is not
        // retried, and reader_ stays null.
        std::call_once(loaded_, [this] {
            try {
                reader_ = static_cast<const MediaModule*>(
                              LoadModule("gstool-media.so", "GstoolMediaModule"))
                              ->tagReader();
            } catch (const cdg::Refused& refused) {
                std::cerr << refused.what() << ": names only, no tags\n";
            }
        });
        return reader_;
    }

    std::once_flag loaded_;
    library::TagReader* reader_ = nullptr;
};

// One line on stderr, redrawn as the scan goes, when stderr is a terminal.
class ScanLine final : public library::LibraryObserver {
public:
    // Decided once, at construction. When stderr is not a terminal, ScanProgress draws nothing and
    // End finds nothing drawn.
    ScanLine() : enabled_(::isatty(STDERR_FILENO) != 0) {}
    void ScanFinished(const library::ScanSummary&) override { End(); }
    void ScanFailed(const std::string&) override { End(); }
    void ScanProgress(const library::ScanProgress& progress) override {
        if (!enabled_) {
            return;
        }
        // Changed and removed tracks are shown as one count.
        const std::string line =
            "scanning: " + Grouped(progress.files) + " files, " + Grouped(progress.folders) +
            " folders, " + Grouped(progress.tracksAdded) + " tracks new, " +
            Grouped(progress.tracksChanged + progress.tracksRemoved) + " changed or gone";
        // %-78.78s pads or cuts the line to 78 columns, so after the "\r" a shorter line fully
        // covers a longer one drawn before it.
        std::fprintf(stderr, "\r%-78.78s", line.c_str());
        std::fflush(stderr);
        drawn_ = true;
    }

private:
    // Moves past the drawn line once, so later output starts on a fresh line. Nothing is printed
    // if no progress was ever drawn.
    void End() {
        if (drawn_) {
            std::fputc('\n', stderr);
            drawn_ = false;
        }
    }

    bool enabled_;
    bool drawn_ = false;
};

// Formats the seconds as YYYY-MM-DD HH:MM in the local time zone.
std::string Date(std::int64_t seconds) {
    const std::time_t time = seconds;
    std::tm local{};
    ::localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

int Add(const Arguments& parsed) {
    // Positional()[0] is the verb itself, so one folder means two positionals.
    if (parsed.Positional().size() != 2) {
        throw UsageError("add takes one folder");
    }
    const auto library = OpenLibrary(parsed);
    // An absent --pattern is passed as an empty string. The printed line shows the pattern in the
    // returned RootInfo.
    const library::RootInfo root =
        library->AddRoot(parsed.Positional()[1], parsed.Value("--pattern").value_or(""));
    std::cout << "Added " << root.path << " (pattern " << root.pattern << ")\n";
    return ExitOk;
}

int Remove(const Arguments& parsed) {
    if (parsed.Positional().size() != 2) {
        throw UsageError("remove takes one folder");
    }
    const auto library = OpenLibrary(parsed);
    library->RemoveRoot(parsed.Positional()[1]);
    std::cout << "Removed " << parsed.Positional()[1] << "\n";
    return ExitOk;
}

int Roots(const Arguments& parsed) {
    const auto library = OpenLibrary(parsed);
    for (const library::RootInfo& root : library->Roots()) {
        // The ternaries test missing first, so a missing root shows as missing even if it has a
        // scan date.
        std::cout << root.path << "\t" << root.pattern << "\t" << Grouped(root.tracks)
                  << " tracks\t"
                  << (root.missing   ? "missing"
                      : root.scanned ? "scanned " + Date(*root.scanned)
                                     : "not scanned")
                  << "\n";
    }
    return ExitOk;
}

int Scan(const Arguments& parsed) {
    // tags and line live in this frame and are handed over by pointer through options. The scan is
    // waited for before they go out of scope.
    ModuleTagReader tags;
    ScanLine line;
    library::LibraryOptions options;
    options.tags = &tags;
    options.observer = &line;
    if (const auto threads = parsed.Value("--threads")) {
        const long long count = Arguments::ParseInteger("--threads", *threads);
        // The thread count must be from 1 to 64, inclusive.
        if (count < 1 || count > 64) {
            throw UsageError("--threads takes 1 to 64");
        }
        options.scan.threads = static_cast<int>(count);
    }
    const auto library = OpenLibrary(parsed, options);
    // A library with no folders is refused rather than scanned.
    if (library->Roots().empty()) {
        throw cdg::Refused("The library has no folders: add one with gstool library add ROOT");
    }
    // The folders after the verb are passed to StartScan. When none are given, it gets an empty
    // list.
    const std::vector<std::string> roots(parsed.Positional().begin() + 1,
                                         parsed.Positional().end());
    library->StartScan(roots);
    const library::ScanSummary summary = library->WaitForScan();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f s", summary.seconds);
    for (const std::string& root : summary.missingRoots) {
        std::cerr << "missing root: " << root << " (its tracks are kept)\n";
    }
    std::cout << Grouped(summary.files) << " files: " << Grouped(summary.tracks) << " tracks, "
              << Grouped(summary.notParsed) << " not parsed, " << Grouped(summary.refused)
              << " refused, " << seconds << "\n";
    return ExitOk;
}

// --yes answers yes without asking. With no terminal on stdin the answer is no, so a script never
// waits for input.
bool AskOnTerminal(const std::string& question, bool yes) {
    if (yes) {
        return true;
    }
    if (::isatty(STDIN_FILENO) == 0) {
        return false;
    }
    std::cerr << question << " [y/N] " << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
    // Only y, Y, yes or YES count as yes. Anything else, including an empty line or end of input,
    // is no.
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES";
}

int Pattern(const Arguments& parsed) {
    if (parsed.Positional().size() != 3) {
        throw UsageError("pattern takes a folder and a pattern");
    }
    const std::string& root = parsed.Positional()[1];
    const std::string& pattern = parsed.Positional()[2];
    // Passed to PreviewPattern as the largest number of files to preview.
    constexpr std::size_t Shown = 20;
    const auto library = OpenLibrary(parsed);
    const std::vector<library::PatternPreview> previews =
        library->PreviewPattern(root, pattern, Shown);
    std::size_t fits = 0;
    for (const library::PatternPreview& preview : previews) {
        std::cout << preview.file << "\n";
        if (!preview.name) {
            std::cout << "    does not fit: titled by its name\n";
            continue;
        }
        ++fits;
        const library::TrackName& name = *preview.name;
        std::cout << "    ";
        if (!name.disc.empty()) {
            std::cout << "disc " << name.disc << ", ";
        }
        if (name.track != 0) {
            std::cout << "track " << name.track << ", ";
        }
        std::cout << "artist \"" << name.artist << "\", title \"" << name.title << "\"\n";
    }
    std::cout << "The pattern fits " << fits << " of " << previews.size() << " files.\n";
    // Declining exits with ExitRefused rather than ExitOk, so a script can tell that the pattern
    // was not kept.
    if (!AskOnTerminal("Keep it for " + root + "?", parsed.Flag("--yes"))) {
        std::cerr << "Not kept. Give --yes to keep it.\n";
        return ExitRefused;
    }
    // The pattern is stored only after the preview and the answer. The count printed is the tracks
    // that SetPattern reports as renamed.
    const library::StoreChanges changes = library->SetPattern(root, pattern);
    std::cout << "Kept; " << Grouped(changes.tracksChanged) << " tracks named again.\n";
    return ExitOk;
}

int Prefer(const Arguments& parsed) {
    const auto library = OpenLibrary(parsed);
    // The vendors after the verb, in order. The order printed is read back from Stats, not echoed
    // from the arguments.
    const std::vector<std::string> vendors(parsed.Positional().begin() + 1,
                                           parsed.Positional().end());
    library->SetVendorOrder(vendors);
    const std::vector<std::string> order = library->Stats().vendorOrder;
    std::cout << "Vendor order:";
    for (const std::string& vendor : order) {
        std::cout << " " << vendor;
    }
    std::cout << (order.empty() ? " none\n" : "\n");
    return ExitOk;
}

// Pairs a verb word with its handler. The handlers from LibraryVerbs.h share the same signature.
struct LibraryVerb {
    const char* name;
    int (*run)(const Arguments& parsed);
};

const LibraryVerb LibraryVerbs[] = {
    {"add", Add},
    {"remove", Remove},
    {"roots", Roots},
    {"scan", Scan},
    {"search", RunLibrarySearch},
    {"bad", RunLibraryBad},
    {"dupes", RunLibraryDupes},
    {"versions", RunLibraryVersions},
    {"stats", RunLibraryStats},
    {"loudness", RunLibraryLoudness},
    {"pattern", Pattern},
    {"prefer", Prefer},
};

int RunLibraryCommand(const VerbArguments& args) {
    // One option set serves every library verb, so each verb accepts options such as --threads
    // even if it does not read them, and a repeated --db is a usage error.
    const Arguments parsed(args, {"--db", "--pattern", "--limit", "--threads"}, {"--csv", "--yes"});
    if (parsed.Positional().empty()) {
        throw UsageError("library needs a verb");
    }
    const std::string& verb = parsed.Positional().front();
    for (const LibraryVerb& known : LibraryVerbs) {
        if (verb == known.name) {
            // Library and database errors are rethrown as Refused, which Commands.h says main
            // reports with ExitRefused.
            try {
                return known.run(parsed);
            } catch (const library::LibraryError& error) {
                throw cdg::Refused(error.what());
            } catch (const library::DatabaseError& error) {
                throw cdg::Refused(error.what());
            }
        }
    }
    throw UsageError("no library verb " + verb);
}

// The object whose address GstoolLibraryModule returns.
const LibraryModule Module{RunLibraryCommand};

}  // namespace

std::unique_ptr<library::Library> OpenLibrary(const Arguments& parsed,
                                              library::LibraryOptions options) {
    // An absent --db sets an empty path in the options.
    options.path = parsed.Value("--db").value_or("");
    return std::make_unique<library::Library>(std::move(options));
}

std::string Grouped(std::int64_t number) {
    // Inserts a space before every third digit from the right; for example, 1234567 becomes "1 234
    // 567" and -1234 becomes "-1 234".
    std::string digits = std::to_string(number < 0 ? -number : number);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), " ");
    }
    return (number < 0 ? "-" : "") + digits;
}

}  // namespace gstool

// C linkage and default visibility let the symbol be found by name, the same way LoadModule finds
// the media module's entry. It returns the address of the static Module.
extern "C" __attribute__((visibility("default"))) const void* GstoolLibraryModule() {
    return &gstool::Module;
}
