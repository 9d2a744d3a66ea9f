// The desktop analytics client: one JSON line per event, and observers.
#include "platform/DesktopAnalytics.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "support/TemporaryFolder.h"

namespace halden::platform {
namespace {

namespace fs = std::filesystem;

TEST(DesktopAnalyticsTest, EventsBecomeJsonLinesAndReachObservers) {
    const test::TemporaryFolder folder;
    DesktopAnalytics analytics(folder / DesktopAnalytics::kFileName);
    std::vector<AnalyticsEvent> heard;
    analytics.Events().Add([&](const AnalyticsEvent& event) { heard.push_back(event); });
    const std::vector<AnalyticsEvent> events = {{"APP_Menu", "EmergencyNumber", "B_Geral"},
                                                {"APP_UI", "Footer", "F_\"Incêndios\"\n"}};
    for (const AnalyticsEvent& event : events) {
        analytics.LogEvent(event);
    }
    EXPECT_EQ(heard, events);

    std::ifstream file(folder / DesktopAnalytics::kFileName);
    simdjson::dom::parser parser;
    std::size_t count = 0;
    for (std::string line; std::getline(file, line); ++count) {
        ASSERT_LT(count, events.size());
        simdjson::dom::object object;
        ASSERT_EQ(parser.parse(line).get(object), simdjson::SUCCESS) << line;
        EXPECT_EQ(std::string_view(object["name"]), events[count].name);
        EXPECT_EQ(std::string_view(object["parameter"]), events[count].parameter);
        EXPECT_EQ(std::string_view(object["value"]), events[count].value);
    }
    EXPECT_EQ(count, events.size());
    EXPECT_EQ(fs::status(folder / DesktopAnalytics::kFileName).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(DesktopAnalyticsTest, UnwritableFileWarnsOnceAndObserversStillHear) {
    const test::TemporaryFolder folder;
    DesktopAnalytics analytics(folder / "missing-folder" / "a.jsonl");
    int warnings = 0;
    int heard = 0;
    engine::LogSubscription log([&](engine::LogLevel, const std::string&) { ++warnings; });
    analytics.Events().Add([&](const AnalyticsEvent&) { ++heard; });
    analytics.LogEvent({"APP_UI", "Header", "B_Share"});
    analytics.LogEvent({"APP_UI", "Header", "B_Share"});
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(heard, 2);
}

TEST(DesktopAnalyticsTest, TheFileIsBoundedWithOneOlderFileKept) {
    const test::TemporaryFolder folder;
    const fs::path file = folder / DesktopAnalytics::kFileName;
    constexpr std::size_t kCap = 300;
    DesktopAnalytics analytics(file, kCap);
    for (int i = 0; i < 40; ++i) {
        analytics.LogEvent({"APP_UI", "Footer", "event " + std::to_string(i)});
    }
    const auto lines = [](const fs::path& path) {
        std::vector<std::string> read;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            read.push_back(line);
        }
        return read;
    };
    EXPECT_LE(fs::file_size(file), kCap);
    EXPECT_LE(fs::file_size(file.string() + ".1"), kCap);
    EXPECT_FALSE(fs::exists(file.string() + ".2"));
    std::vector<std::string> all = lines(file.string() + ".1");
    const std::vector<std::string> newest = lines(file);
    all.insert(all.end(), newest.begin(), newest.end());
    ASSERT_FALSE(newest.empty());
    EXPECT_NE(newest.back().find("\"event 39\""), std::string::npos) << newest.back();
    // The two files hold the latest events, each whole and in order.
    const size_t first = 40 - all.size();
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_NE(all[i].find("\"event " + std::to_string(first + i) + "\""), std::string::npos)
            << all[i];
    }
}

}  // namespace
}  // namespace halden::platform
