// A run on the embedded dev server sends the map's web services to it, while
// the directions handed over to the user's maps site still open the public
// site, never an address on loopback that exists only during the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/AppLauncher.h"
#include "app/CommandLine.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "support/RecordingDevice.h"
#include "support/TemporaryFolder.h"
#include "text/Utils.h"

namespace halden {
namespace {

// The variables a run sets or reads for the maps, cleared before and after.
class MapsSiteTest : public ::testing::Test {
  protected:
    MapsSiteTest() { Clear(); }
    ~MapsSiteTest() override { Clear(); }
    static void Clear() {
        for (const char* name : {"HALDEN_WEB_HOST", "HALDEN_MAPS_WEB_BASE", "HALDEN_TILE_URL",
                                 "HALDEN_MAPS_SITE_BASE"}) {
            unsetenv(name);
        }
    }

    test::TemporaryFolder folder;
    test::RecordingDevice device;
    platform::ServicesScope services{{.device = &device}};
};

TEST_F(MapsSiteTest, DirectionsOpenThePublicSiteWhileTheServicesUseTheDevServer) {
    const std::string site = platform::Settings::Get("HALDEN_MAPS_SITE_BASE");
    AppLauncher launcher(CommandLine::Parse({"run", "--data-dir", folder.Path().string()}));
    const std::string services = platform::Settings::Get("HALDEN_MAPS_WEB_BASE");
    ASSERT_TRUE(services.starts_with("http://127.0.0.1:")) << services;

    Utils::GoToGoogleMaps(engine::Vector2(32.65f, -16.9f), engine::Vector2(32.7f, -16.95f));
    Utils::GoToGoogleMaps(engine::Vector2(-16.9f, 32.65f));
    Utils::GoToGoogleMaps("Rua Direita 5");
    ASSERT_EQ(device.openedUrls.size(), 3u);
    for (const std::string& url : device.openedUrls) {
        EXPECT_TRUE(url.starts_with(site + "/dir/") || url.starts_with(site + "?")) << url;
        EXPECT_EQ(url.find("127.0.0.1"), std::string::npos) << url;
    }
}

TEST_F(MapsSiteTest, TheSiteHasASettingOfItsOwn) {
    setenv("HALDEN_MAPS_WEB_BASE", "http://127.0.0.1:9/maps", 1);
    setenv("HALDEN_MAPS_SITE_BASE", "https://maps.test.example/maps", 1);
    Utils::GoToGoogleMaps(engine::Vector2(-16.9f, 32.65f));
    EXPECT_EQ(device.openedUrls,
              std::vector<std::string>{"https://maps.test.example/maps?dirflg=d&daddr=32.65,-16.9"
                                       "&saddr="});
}

}  // namespace
}  // namespace halden
