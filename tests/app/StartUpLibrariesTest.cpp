// A headless run loads no window library: SDL and the thirty-odd libraries
// it pulls in are loaded only when a window opens, so neither a scripted
// run nor a tool pays the dynamic loader for them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/SessionFolder.h"

namespace halden {
namespace {

namespace fs = std::filesystem;

// What the dynamic loader says it loaded while the command ran.
std::string LoadedBy(const fs::path& folder, const std::string& arguments) {
    const std::string command = "LD_DEBUG=files LD_DEBUG_OUTPUT=" + (folder / "ld").string() + " " +
                                std::string(HALDEN_BINARY) + " " + arguments + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string loaded;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename().string().starts_with("ld.")) {
            std::ifstream in(entry.path());
            loaded.append(std::istreambuf_iterator<char>(in), {});
        }
    }
    return loaded;
}

TEST(StartUpLibrariesTest, AHeadlessRunAndTheToolsLoadNoWindowLibrary) {
    test::SessionFolder folder;
    std::ofstream(folder.Path() / "script") << "wait 1\n";
    const std::string run =
        LoadedBy(folder.Path(), "run --headless --script " + (folder.Path() / "script").string() +
                                    " --data-dir " + (folder.Path() / "data").string() +
                                    " --content-url http://127.0.0.1:9/app/x/Get_AllData.php");
    ASSERT_NE(run.find("libcurl"), std::string::npos) << "the loader's trace lists libraries";
    EXPECT_EQ(run.find("libSDL2"), std::string::npos);
    EXPECT_EQ(run.find("libpulse"), std::string::npos) << "a sound server SDL brings";
    fs::remove_all(folder.Path() / "data");
    EXPECT_EQ(LoadedBy(folder.Path(), "--help").find("libSDL2"), std::string::npos);
}

}  // namespace
}  // namespace halden
