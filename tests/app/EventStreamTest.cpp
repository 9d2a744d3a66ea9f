// The event stream's lines: every kind with its fields, the clock time, and
// the maps key kept out of every line.
#include "app/EventStream.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace halden {
namespace {

constexpr const char* kKey = "AIzaSyTESTKEY0123456789abcdefghijklmnop";

class EventStreamTest : public ::testing::Test {
  protected:
    std::ostringstream out;
    double now = 0;
    EventStream events{out, [this] { return now; }, {kKey, ""}};

    std::string Lines() const { return out.str(); }
};

TEST_F(EventStreamTest, WritesOneLinePerEventWithTimeAndKind) {
    now = 1.0 / 60 * 7;
    events.Analytics("APP_Menu", "EmergencyNumber", "B_Medical");
    now = 2.5;
    events.OpenUrl("tel://112");
    events.Screen("open", "SplashMenu");
    events.Topic("subscribe", "appNorthShore");
    events.Share("/tmp/shared_img.png", "shared");
    events.LogLine(engine::LogLevel::Warning, "a \"quoted\"\nline");
    EXPECT_EQ(
        Lines(),
        "{\"t\":0.117,\"kind\":\"analytics\",\"name\":\"APP_Menu\",\"parameter\":"
        "\"EmergencyNumber\",\"value\":\"B_Medical\"}\n"
        "{\"t\":2.5,\"kind\":\"open_url\",\"url\":\"tel://112\"}\n"
        "{\"t\":2.5,\"kind\":\"screen\",\"event\":\"open\",\"class\":\"SplashMenu\"}\n"
        "{\"t\":2.5,\"kind\":\"topic\",\"action\":\"subscribe\",\"topic\":\"appNorthShore\"}\n"
        "{\"t\":2.5,\"kind\":\"share\",\"file\":\"/tmp/shared_img.png\",\"result\":"
        "\"shared\"}\n"
        "{\"t\":2.5,\"kind\":\"log\",\"level\":\"warning\",\"text\":\"a "
        "\\\"quoted\\\"\\nline\"}\n");
}

TEST_F(EventStreamTest, HttpCarriesTheFormOnlyForFormPosts) {
    const FormFields::Fields form = {{"name", "Ana"}, {"blood", "A+"}};
    events.Http("POST", "http://127.0.0.1:5/form", 200, &form);
    events.Http("GET", "http://127.0.0.1:5/doc", 404, nullptr);
    EXPECT_EQ(Lines(),
              "{\"t\":0,\"kind\":\"http\",\"method\":\"POST\",\"url\":\"http://127.0.0.1:5/"
              "form\",\"status\":200,\"form\":[[\"name\",\"Ana\"],[\"blood\",\"A+\"]]}\n"
              "{\"t\":0,\"kind\":\"http\",\"method\":\"GET\",\"url\":\"http://127.0.0.1:5/"
              "doc\",\"status\":404}\n");
}

TEST_F(EventStreamTest, NeverPrintsTheMapsKey) {
    events.Http("GET", std::string("https://maps.example/geocode?latlng=1,2&key=") + kKey, 200,
                nullptr);
    events.LogLine(engine::LogLevel::Error, std::string("request with ") + kKey + " failed");
    const FormFields::Fields form = {{"k", kKey}};
    events.Http("POST", "https://h.example/f", 200, &form);
    EXPECT_EQ(Lines().find(kKey), std::string::npos) << Lines();
    EXPECT_NE(Lines().find("latlng=1,2&key=***\""), std::string::npos) << Lines();
    EXPECT_NE(Lines().find("request with *** failed"), std::string::npos) << Lines();
}

TEST(EventStreamMask, MasksEveryKeyParameterAndNothingElse) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://m.example/a?key=XYZ", "https://m.example/a?key=***"},
        {"https://m.example/a?q=1&key=XYZ&r=2", "https://m.example/a?q=1&key=***&r=2"},
        {"https://m.example/a?monkey=1&keys=2", "https://m.example/a?monkey=1&keys=2"},
        {"https://m.example/a?key=XYZ#key=frag", "https://m.example/a?key=***#key=frag"},
        {"https://m.example/key=1", "https://m.example/key=1"},
    };
    for (const auto& [url, masked] : cases) {
        EXPECT_EQ(EventStream::MaskKeyParameter(url), masked);
    }
}

TEST_F(EventStreamTest, FollowsTheEngineLogWhileItLives) {
    events.FollowLog();
    engine::Log::Info("Loading data");
    EXPECT_EQ(Lines(), "{\"t\":0,\"kind\":\"log\",\"level\":\"info\",\"text\":\"Loading data\"}\n");
}

}  // namespace
}  // namespace halden
