// Runs a random night on a show file, step after step, and prints the number of steps done
// after each one returns (so after its change was committed). The kill test stops it with
// SIGKILL at a random moment and checks what the file holds against a replay.
//
//   gs_show_night_driver SHOW.DB SEED CLOCK_BASE_MS

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "NightScript.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SHOW.DB SEED CLOCK_BASE_MS\n", argv[0]);
        return 2;
    }
    try {
        const std::uint64_t seed = std::stoull(argv[2]);
        const std::int64_t base = std::stoll(argv[3]);
        std::int64_t now = base;
        show::ShowStore store(argv[1]);
        show::Show night(store, [&now] { return now; });
        showtest::NightScript script(seed, {});
        for (std::int64_t step = 0;; ++step) {
            now = showtest::StepClock(base, step);
            script.Step(night);
            std::printf("%lld\n", static_cast<long long>(step + 1));
            std::fflush(stdout);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
