// gstool as a person at a terminal meets it: its version, help for every command, and a
// word on what was meant when a command is mistyped.

#include <gtest/gtest.h>

#include "tests/gstool/GstoolRun.h"

namespace {

TEST(GstoolUsage, AnswersHelpVersionAndMistypes) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {{"--version"}, 0, "gstool 0.", ""},
        {{"help"}, 0, "usage: gstool COMMAND", ""},
        {{"help", "render"}, 0, "usage: gstool render TRACK", ""},
        {{"render", "--help"}, 0, "usage: gstool render TRACK", ""},
        {{"bin", "extract", "-h"}, 0, "usage: gstool bin create", ""},
        {{"help", "rendr"}, 2, "", "no command rendr; did you mean \"gstool render\"?"},
        {{"anlyse", "x.bin"}, 2, "", "did you mean \"gstool analyse\"?"},
        {{"sho"}, 2, "", "did you mean \"gstool show\"?"},
        {{"frobnicate"}, 2, "", "no command frobnicate\n"},
    };
    for (const Case& c : cases) {
        const auto result = testing_support::Gstool(c.args);
        const std::string line = c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(result.exitCode, c.exitCode) << line;
        EXPECT_NE(result.out.find(c.out), std::string::npos) << line << ": " << result.out;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << line << ": " << result.err;
    }
}

}  // namespace
