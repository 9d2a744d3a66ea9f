// The halden binary's exit statuses and output for `run --headless --script`
// and for bad command lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/TemporaryFolder.h"

namespace halden {
namespace {

struct Outcome {
    int status = -1;
    std::string output;  // standard output, then standard error
};

class HaldenBinaryTest : public ::testing::Test {
  protected:
    Outcome Halden(const std::string& arguments) {
        const std::string command = std::string(HALDEN_BINARY) + " " + arguments + " --data-dir " +
                                    folder.Path().string() + " 2>" + (folder / "err").string();
        Outcome outcome;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            outcome.output.append(buffer, n);
        }
        outcome.status = WEXITSTATUS(pclose(pipe));
        std::ifstream err(folder / "err");
        outcome.output += std::string((std::istreambuf_iterator<char>(err)), {});
        return outcome;
    }

    std::string Script(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return "run --headless --script " + (folder / name).string();
    }

    test::TemporaryFolder folder;
};

TEST_F(HaldenBinaryTest, AScriptThatRunsThroughExitsWithZeroAndPrintsEvents) {
    const Outcome outcome = Halden(Script("dump.txt", "wait 0.2\ndump\n"));
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("{\"t\":0.2,\"stack\":["), std::string::npos) << outcome.output;
}

TEST_F(HaldenBinaryTest, FailingScriptsAndBadCommandLinesExitWithTwo) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Script("tap.txt", "wait 0.1\ntap name:NoSuchButton\n"),
         "tap.txt:2: no node matches the target 'name:NoSuchButton'"},
        {Script("fly.txt", "fly away\n"), "fly.txt:1: unknown command 'fly'"},
        {Script("far.txt", "wait 1e300\n"), "far.txt:1: the time must not exceed"},
        {"run --headless --script " + folder.Path().string(), "it is a directory"},
        {"run --size 432", "--size wants WIDTHxHEIGHT"},
        {"run --location 100,0", "--location wants LATITUDE,LONGITUDE"},
        {"run --frobnicate", "unknown option '--frobnicate'"},
    };
    for (const auto& [arguments, reason] : cases) {
        const Outcome outcome = Halden(arguments);
        EXPECT_EQ(outcome.status, 2) << arguments;
        EXPECT_NE(outcome.output.find(reason), std::string::npos) << arguments << outcome.output;
    }
}

}  // namespace
}  // namespace halden
