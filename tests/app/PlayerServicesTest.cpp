// The player's desktop services: installed for the run, their observers
// feeding the event stream, the driver's hooks reaching the simulations.
#include "app/PlayerServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Scene.h"
#include "platform/Services.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

// Each test builds a PlayerServices from a parsed command line, then acts on one side and looks at
// the other: it calls the global platform::Services and reads the event stream, or calls the
// driver's hooks and asks the global services what changed. The services are reached through
// globals, so a test must have its PlayerServices alive before it uses them.
constexpr const char* kFineLocation = "android.permission.ACCESS_FINE_LOCATION";

class PlayerServicesTest : public ::testing::Test {
  protected:
    // Every line points the data directory at the test's own temporary folder; the extra arguments
    // follow it.
    CommandLine Line(std::vector<std::string> extra) {
        std::vector<std::string> args = {"run", "--data-dir", folder.Path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return CommandLine::Parse(args);
    }

    test::TemporaryFolder folder;
    std::ostringstream out;
    EventStream events{out, [] { return 0.0; }, {}};
};

TEST_F(PlayerServicesTest, InstallsItsServicesForItsLifetime) {
    // Kept as a value from before the installation, to compare with what is current once the inner
    // scope has ended.
    const platform::ServiceSet before = platform::Services::Current();
    {
        PlayerServices services(Line({}), events);
        EXPECT_EQ(&platform::Services::GetHttp(), &services.Http());
        EXPECT_EQ(platform::Services::GetStorage().PersistentDataPath(), folder.Path());
        EXPECT_FALSE(platform::Services::GetPermissions().RunsOnAndroid());
    }
    EXPECT_EQ(platform::Services::Current().http, before.http);
}

TEST_F(PlayerServicesTest, ServiceEventsReachTheStream) {
    PlayerServices services(Line({}), events);
    platform::Services::GetAnalytics().LogEvent({"APP_UI", "Footer", "B_Contacts"});
    platform::Services::GetMessaging().Subscribe("appNorthShore");
    platform::Services::GetMessaging().Unsubscribe("appNorthShore");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is shared. Its content is no real picture.
    std::ofstream(folder / "shot.png") << "png";
    platform::Services::GetShareSheet().ShareFile(folder / "shot.png", [](auto, const auto&) {});
    const std::string lines = out.str();
    EXPECT_NE(lines.find("\"kind\":\"analytics\",\"name\":\"APP_UI\",\"parameter\":\"Footer\","
                         "\"value\":\"B_Contacts\""),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("\"kind\":\"topic\",\"action\":\"subscribe\",\"topic\":\"appNorthShore\""),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("\"action\":\"unsubscribe\""), std::string::npos) << lines;
    EXPECT_NE(lines.find("\"kind\":\"share\",\"file\":\"" + (folder / "shot.png").string() +
                         "\",\"result\":\"shared\""),
              std::string::npos)
        << lines;
}

TEST_F(PlayerServicesTest, AndroidModeWaitsForTheDriversAnswer) {
    PlayerServices services(Line({"--android"}), events);
    platform::Permissions& permissions = platform::Services::GetPermissions();
    EXPECT_FALSE(permissions.IsGranted(kFineLocation));
    permissions.Request(kFineLocation);
    // The answer names the same permission as the request; the grant is seen straight away, with
    // no frame run between.
    services.DriverHooks().answerPermission(kFineLocation, true);
    EXPECT_TRUE(permissions.IsGranted(kFineLocation));
}

TEST_F(PlayerServicesTest, ThePositionComesFromTheCommandLineAndTheDriver) {
    PlayerServices services(Line({"--location", "32.65,-16.91"}), events);
    platform::LocationService& location = platform::Services::GetLocation();
    // The first number of the option is the latitude, so "32.65,-16.91" gives 32.65 here.
    EXPECT_DOUBLE_EQ(location.LastFix().latitude, 32.65);
    services.DriverHooks().setLocation(32.7, -17.0);
    EXPECT_DOUBLE_EQ(location.LastFix().longitude, -17.0);
    services.DriverHooks().switchLocationOff();
    EXPECT_FALSE(location.IsEnabledByUser());
}

TEST_F(PlayerServicesTest, PushedMessagesArriveInTheNextFrame) {
    PlayerServices services(Line({}), events);
    engine::Scene scene;
    // This test runs frames because pushed messages are delivered by the scene's frame, so the
    // services must be attached to it.
    services.AttachTo(scene);
    std::vector<bool> opened;
    platform::Services::GetMessaging().MessageReceived().Add(
        [&](const platform::PushMessage& m) { opened.push_back(m.openedFromTray); });
    // Valid JSON, but an array and not an object, so the push is refused. The single entry
    // expected at the end shows that it left no message behind.
    EXPECT_FALSE(services.DriverHooks().push("[1]"));
    EXPECT_TRUE(services.DriverHooks().push(R"({"data":{"Meteorologia":"1"},"opened":true})"));
    // An accepted push has not called the handler yet; that happens inside the frame below.
    EXPECT_TRUE(opened.empty());
    scene.RunFrames(1);
    EXPECT_EQ(opened, std::vector<bool>{true});
}

}  // namespace
}  // namespace halden
