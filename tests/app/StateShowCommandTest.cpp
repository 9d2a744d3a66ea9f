// `halden state show`: the stored JSON text, and the refusals of files that
// are missing or not a data file.
#include "app/StateShowCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "data/NrbfString.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

// The tests store a file in a temporary folder, run the command on it within the test process and
// check its return value and both streams. The streams gather the output of every Show call in a
// test, so a test with several calls either clears the errors in between or looks for wording that
// belongs to the latest call. One look at out at the end then covers all the refusals before it.
class StateShowCommandTest : public ::testing::Test {
  protected:
    int Show() {
        return StateShowCommand::Run(
            CommandLine::Parse({"state", "show", "--data-dir", folder.Path().string()}), out,
            errors);
    }
    void Store(const std::string& bytes) {
        std::ofstream(folder / StateShowCommand::kDataFileName, std::ios::binary) << bytes;
    }

    test::TemporaryFolder folder;
    std::ostringstream out;
    std::ostringstream errors;
};

TEST_F(StateShowCommandTest, PrintsTheStoredJsonTextAsStored) {
    // In UTF-8 the é takes two bytes, so the text's byte length and its character count differ by
    // one.
    const std::string json = R"({"userForm":{"name":"Zé"},"fontSize":1})";
    Store(NrbfString::Encode(json));
    EXPECT_EQ(Show(), 0) << errors.str();
    EXPECT_EQ(out.str(), json + "\n");
}

TEST_F(StateShowCommandTest, RefusesAMissingOrForeignFile) {
    EXPECT_EQ(Show(), 1);
    EXPECT_NE(errors.str().find("no data file"), std::string::npos);
    Store("{\"plain\":\"json\"}");
    EXPECT_EQ(Show(), 1);
    EXPECT_NE(errors.str().find("does not hold a stored state"), std::string::npos);
    std::string cut = NrbfString::Encode("{\"a\":1}");
    // The first bytes stay those of a real data file; only the end is missing.
    Store(cut.substr(0, cut.size() - 3));
    EXPECT_EQ(Show(), 1);
    EXPECT_TRUE(out.str().empty());
}

// One string whose text the app's reader refuses is no state it would load.
TEST_F(StateShowCommandTest, RefusesAFileTheAppWouldNotReadNamingWhy) {
    for (const std::string text : {R"([1,2])", R"({"userForm":)", R"("a string")", "not json"}) {
        // Cleared for each text, so a message left by the previous one cannot satisfy the checks.
        errors.str("");
        Store(NrbfString::Encode(text));
        EXPECT_EQ(Show(), 1) << text;
        EXPECT_NE(errors.str().find("the app would not read"), std::string::npos)
            << text << ": " << errors.str();
        EXPECT_NE(errors.str().find("not a JSON object of the stored state"), std::string::npos);
    }
    EXPECT_TRUE(out.str().empty());
    // The file has to go first, as a directory cannot be created under a name a file still holds.
    std::filesystem::remove(folder / StateShowCommand::kDataFileName);
    std::filesystem::create_directory(folder / StateShowCommand::kDataFileName);
    errors.str("");
    EXPECT_EQ(Show(), 1);
    EXPECT_NE(errors.str().find("is a directory"), std::string::npos) << errors.str();
}

}  // namespace
}  // namespace halden
