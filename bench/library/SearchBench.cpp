// bench_library_search LIBRARY.db QUERIES [--limit N]: each line of QUERIES searched once,
// in process, as a program that keeps the library open searches as the user types; prints
// the time to open the library and the median, 95th and 99th percentile and worst time of
// a search, and the hits found.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "library/Library.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::cerr << "usage: bench_library_search LIBRARY.db QUERIES [--limit N]\n";
        return 2;
    }
    const int limit = argc == 5 ? std::atoi(argv[4]) : 50;
    std::vector<std::string> queries;
    std::ifstream file(argv[2]);
    for (std::string line; std::getline(file, line);) {
        queries.push_back(line);
    }
    if (queries.empty()) {
        std::cerr << argv[2] << ": no queries\n";
        return 1;
    }
    try {
        const Clock::time_point opening = Clock::now();
        library::LibraryOptions options;
        options.path = argv[1];
        library::Library library(options);
        const double openMs = Ms(Clock::now() - opening);

        std::vector<double> times;
        std::vector<std::pair<double, std::string>> slowest;
        std::size_t hits = 0;
        for (const std::string& query : queries) {
            const Clock::time_point start = Clock::now();
            hits += library.Search(query, {limit, false}).size();
            times.push_back(Ms(Clock::now() - start));
            slowest.emplace_back(times.back(), query);
        }
        std::sort(times.begin(), times.end());
        std::sort(slowest.rbegin(), slowest.rend());
        const auto at = [&times](double share) {
            return times[std::min(times.size() - 1,
                                  static_cast<std::size_t>(share * times.size()))];
        };
        std::printf(
            "%zu searches (limit %d): open %.1f ms, median %.2f ms, p95 %.2f ms, p99 %.2f ms, "
            "worst %.2f ms, %.1f hits a search\n",
            times.size(), limit, openMs, at(0.5), at(0.95), at(0.99), times.back(),
            static_cast<double>(hits) / static_cast<double>(times.size()));
        std::printf("slowest:");
        for (std::size_t i = 0; i < std::min<std::size_t>(5, slowest.size()); ++i) {
            std::printf(" \"%s\" %.1f ms", slowest[i].second.c_str(), slowest[i].first);
        }
        std::printf("\n");
    } catch (const std::exception& error) {
        std::cerr << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
