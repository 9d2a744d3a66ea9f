// The shell end to end through the headless player against the dev server:
// a weather notification tapped at a cold start, the first-start error
// pop-up closed by back, and a data file whose language the app does not
// speak.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/NrbfString.h"
#include "support/EndToEndFixture.h"

namespace halden {
namespace {

// Each test runs a player script through the fixture's Run and judges it by the UI dumps, the
// events and the files left in the data folder. Read and Write reach those files between runs, so
// a test can plant a notification before the first start or change the stored state between two
// starts. Read here hides the fixture's function of the same name, which parses a dump, so the
// tests spell that one out as EndToEndFixture::Read.
class ShellEndToEndTest : public test::EndToEndFixture {
  protected:
    std::string Read(const std::string& name) const {
        std::ifstream in(folder / "data" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(folder / "data" / name, std::ios::binary) << text;
    }
    // The persisted JSON text of the data file.
    std::string StoredState() const {
        const std::string stream = Read("AppSavedData.data");
        // A missing file reads as an empty string, and text that does not decode becomes one too,
        // so callers see a failed search instead of an empty result being dereferenced.
        const auto text = NrbfString::Decode(stream);
        return text ? std::string(*text) : std::string();
    }
    // The opaque parts of a dump: a cover still over the screen is one.
    static bool CoverShows(const std::string& dump) {
        // The parser owns the parsed document, so it has to outlive the elements the loop walks.
        simdjson::dom::parser parser;
        for (simdjson::dom::element node : parser.parse(dump)["nodes"].get_array()) {
            const std::string_view path = node["path"];
            // Up to 0.01 the cover counts as faded out; the slash keeps names that merely end in
            // "Cover" from matching.
            if (path.ends_with("/Cover") && double(node["alpha"]) > 0.01) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(ShellEndToEndTest, WeatherNotificationTappedAtAColdStartEndsOnAWorkingScreen) {
    // An output file stream creates no folders, so without this the notification would silently
    // not be written.
    std::filesystem::create_directories(folder / "data" / "inbox");
    Write("inbox/0001.json", R"({"data":{"Meteorologia":"1"},"opened":true})");
    // The first dump shows where the notification led, the second what back leaves; both must pass
    // the same checks.
    Run("wait 12\ndump\nback\nwait 1\ndump\n", ContentUrl());
    ASSERT_EQ(status, 0);
    const std::vector<std::string> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    for (const std::string& dump : dumps) {
        const std::string top = EndToEndFixture::Read(dump).top;
        EXPECT_TRUE(top == "WarningMenu" || top == "EmergencyMenu") << top;
        EXPECT_FALSE(CoverShows(dump)) << "the screen is not left under its cover";
    }
    EXPECT_FALSE(Has("log", "doesn't have a Menu"));
    EXPECT_TRUE(Has("log", "WarningMenu is not part of this build; opening EmergencyMenu") ||
                Has("screen", "\"event\":\"open\",\"class\":\"WarningMenu\""))
        << "the notification asked for the weather screen";
}

TEST_F(ShellEndToEndTest, FirstStartErrorPopUpClosedByBackLeavesARepeatThatDownloadsAgain) {
    // Back comes before the first dump, so that dump shows the splash screen without the pop-up;
    // the second is taken after the repeat had time to fail.
    Run("wait 2\nback\nwait 1\ndump\ntap name:RepeatButton\nwait 2\ndump\n", DeadUrl());
    ASSERT_EQ(status, 0);
    const std::vector<std::string> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    const Screen closed = EndToEndFixture::Read(dumps[0]);
    EXPECT_EQ(closed.top, "SplashMenu");
    EXPECT_TRUE(Contains(closed.names, "RepeatButton"));
    EXPECT_TRUE(Contains(closed.texts, "Repetir"));
    EXPECT_FALSE(Contains(closed.names, "LoadingText")) << "no download runs";
    // One request is the start's own download and one the repeat's; a count of one would mean the
    // tap started nothing.
    EXPECT_EQ(Events("http").size(), 2u) << "the repeat downloads again";
    EXPECT_EQ(EndToEndFixture::Read(dumps[1]).top, "PopUp") << "still no server: offered again";
}

TEST_F(ShellEndToEndTest, ADataFileWithALanguageTheAppDoesNotSpeakStartsInTheDevicesLanguage) {
    Run("wait 3\n", ContentUrl());
    ASSERT_EQ(status, 0);
    std::string state = StoredState();
    const std::string portuguese = "\"language\":28";
    // The replace below needs a match: given npos as its position it would throw.
    ASSERT_NE(state.find(portuguese), std::string::npos) << state.substr(0, 200);
    state.replace(state.find(portuguese), portuguese.size(), "\"language\":21");
    Write("AppSavedData.data", NrbfString::Encode(state));
    // With the file gone, the preferences checked at the end can only have been written by the
    // second start.
    std::filesystem::remove(folder / "data" / "preferences.json");

    locale = "de_DE.UTF-8";
    Run("wait 3\ndump\n", ContentUrl());
    ASSERT_EQ(status, 0);
    const std::vector<std::string> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    const Screen emergency = EndToEndFixture::Read(dumps[0]);
    EXPECT_EQ(emergency.top, "EmergencyMenu");
    EXPECT_TRUE(Contains(emergency.texts, "Brand")) << "the German texts, not their keys";
    EXPECT_FALSE(Contains(emergency.texts, "EMERGENCY_MENU_FIRE"));
    EXPECT_NE(Read("preferences.json").find("15"), std::string::npos) << Read("preferences.json");
    EXPECT_NE(StoredState().find("\"language\":15"), std::string::npos)
        << "the data file keeps the language the app started in";
}

}  // namespace
}  // namespace halden
