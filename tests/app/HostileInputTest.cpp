// The halden binary fed what a real user or a broken disk hands it: a data
// file spoilt by a bad write, a device as the script, a folder shared with
// others.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TemporaryFolder.h"

namespace halden {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string output;  // standard output and standard error
};

Outcome Halden(const std::string& arguments) {
    const std::string command = std::string(HALDEN_BINARY) + " " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        outcome.output.append(buffer, n);
    }
    outcome.status = WEXITSTATUS(pclose(pipe));
    return outcome;
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// The app starts without the spoilt file, loads the content, and keeps the
// old file aside before saving; the tool then reads the new file.
TEST(HostileInputTest, ASpoiltDataFileIsKeptAsideAndTheAppCarriesOn) {
    const test::TemporaryFolder data;
    const std::string spoilt("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01torn", 14);
    std::ofstream(data / "AppSavedData.data", std::ios::binary) << spoilt;
    const std::string folder = " --data-dir " + data.Path().string();
    EXPECT_EQ(Halden("state show" + folder).status, 1);
    std::ofstream(data / "start.txt") << "wait 6\n";
    const Outcome run = Halden("run --headless --script " + (data / "start.txt").string() + folder);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("cannot be read"), std::string::npos) << run.output;
    std::string aside;
    for (const std::string& name : Names(data.Path())) {
        if (name.starts_with("AppSavedData.data.damaged-")) {
            aside = name;
        }
    }
    ASSERT_FALSE(aside.empty()) << run.output;
    std::ifstream kept(data / aside, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), spoilt);
    EXPECT_EQ(fs::status(data / aside).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
    const Outcome shown = Halden("state show" + folder);
    EXPECT_EQ(shown.status, 0) << shown.output;
    EXPECT_NE(shown.output.find("\"emailURL\":\"http"), std::string::npos) << shown.output;
}

TEST(HostileInputTest, ScriptsThatCannotRunExitWithTwo) {
    const test::TemporaryFolder data;
    const std::string folder = " --data-dir " + data.Path().string();
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/zero", "is larger than 16777216 bytes"},
        {data.Path().string(), "it is a directory"},
    };
    for (const auto& [script, reason] : cases) {
        const Outcome outcome = Halden("run --headless --script " + script + folder);
        EXPECT_EQ(outcome.status, 2) << script;
        EXPECT_NE(outcome.output.find(reason), std::string::npos) << outcome.output;
    }
}

TEST(HostileInputTest, ASharedDataFolderKeepsItsModeWithAWarning) {
    const test::TemporaryFolder base;
    const fs::path shared = base / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    std::ofstream(base / "quick.txt") << "frames 1\n";
    const Outcome outcome = Halden("run --headless --script " + (base / "quick.txt").string() +
                                   " --data-dir " + shared.string());
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(fs::status(shared).permissions() & fs::perms::mask,
              fs::perms::all | fs::perms::sticky_bit);
    EXPECT_NE(outcome.output.find("Others can write to the folder " + shared.string()),
              std::string::npos)
        << outcome.output;
}

}  // namespace
}  // namespace halden
