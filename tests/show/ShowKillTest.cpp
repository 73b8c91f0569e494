// A show survives kill -9 at any moment: a driver process runs a random night on a file and
// is killed at random moments, again and again on the same file; each time, the state a new
// process loads equals the state after the last change the driver finished, or after the
// one it was finishing (committed, not yet reported), as a replay of the same night shows.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "NightScript.h"
#include "ShowFixture.h"

namespace {

struct Killed {
    std::int64_t stepsReported = 0;
    bool byKill = false;
    std::string err;
};

// Starts the driver, kills it after `delay`, and reads what it reported.
Killed RunAndKill(const std::string& path, std::uint64_t seed, std::int64_t base,
                  std::chrono::microseconds delay, const std::string& errFile) {
    int out[2];
    if (pipe(out) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const std::string seedText = std::to_string(seed), baseText = std::to_string(base);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        FILE* err = std::freopen(errFile.c_str(), "w", stderr);
        (void)err;
        close(out[0]);
        close(out[1]);
        execl(GS_SHOW_NIGHT_DRIVER, GS_SHOW_NIGHT_DRIVER, path.c_str(), seedText.c_str(),
              baseText.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    Killed killed;
    killed.byKill = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // The last whole line is the last step reported.
    const std::size_t end = text.rfind('\n');
    if (end != std::string::npos) {
        const std::size_t start = text.rfind('\n', end - 1);
        killed.stepsReported =
            std::stoll(text.substr(start == std::string::npos ? 0 : start + 1, end));
    }
    if (!killed.byKill) {
        std::ifstream err(errFile);
        killed.err.assign(std::istreambuf_iterator<char>(err), {});
    }
    return killed;
}

TEST(ShowKillTest, AfterKillNineTheFileHoldsTheLastCommittedState) {
    testing_support::TempDir folder;
    const std::string path = folder.File("show.db");
    showtest::ShowOnFile reference(show::ShowSync::Process);  // the same nights, replayed
    std::mt19937_64 random(7);
    int killsMidway = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::uint64_t seed = 500 + static_cast<std::uint64_t>(round);
        const std::int64_t base = 1'800'000'000'000 + round * 100'000'000LL;
        const auto delay =
            std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 300000)(random) *
                                      testing_support::SlowerUnderSanitizers);
        const Killed killed = RunAndKill(path, seed, base, delay, folder.File("err.txt"));
        ASSERT_TRUE(killed.byKill) << "the driver ended on its own: " << killed.err;

        const show::ShowState actual = show::ShowStore(path).Load();
        showtest::NightScript script(seed, {});
        std::int64_t step = 0;
        for (; step < killed.stepsReported; ++step) {
            reference.SetClock(showtest::StepClock(base, step));
            script.Step(reference.Show());
        }
        if (reference.Show().State() != actual) {
            // The kill came after the change was committed and before it was reported.
            reference.SetClock(showtest::StepClock(base, step));
            const auto result = script.Step(reference.Show());
            ++killsMidway;
            ASSERT_EQ(reference.Show().State(), actual)
                << "after " << killed.stepsReported << " steps reported (next: " << result.what
                << ") the file holds neither state";
        }
        EXPECT_EQ(show::ShowStore(path).History(std::nullopt), reference.Show().History());
    }
    RecordProperty("kills between commit and report", killsMidway);
}

}  // namespace
