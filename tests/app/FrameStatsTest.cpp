// The frame-time distribution: nearest-rank percentiles, the event line,
// and the driver's stats command counting the frames since the last one.
#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/ScriptDriver.h"
#include "engine/Scene.h"

namespace halden {
namespace {

TEST(FrameStats, PercentilesAreNearestRanks) {
    struct Case {
        std::vector<double> values;
        FrameStats::Summary expected;
    };
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) {
        hundred.push_back(i);
    }
    const std::vector<Case> cases = {
        {{}, {0, 0, 0, 0, 0}},
        {{2.5}, {1, 2.5, 2.5, 2.5, 2.5}},
        {{3, 1, 2}, {3, 2, 3, 3, 3}},
        {hundred, {100, 50, 95, 99, 100}},
    };
    for (const Case& c : cases) {
        const FrameStats::Summary s = FrameStats::Summarise(c.values);
        EXPECT_EQ(s.frames, c.expected.frames);
        EXPECT_EQ(s.p50, c.expected.p50);
        EXPECT_EQ(s.p95, c.expected.p95);
        EXPECT_EQ(s.p99, c.expected.p99);
        EXPECT_EQ(s.max, c.expected.max);
    }
}

TEST(FrameStats, TheEventLineHoldsEveryFigure) {
    EXPECT_EQ(FrameStats::EventLine({120, 0.25, 1.5, 2, 9.0625}, 2),
              R"({"t":2,"kind":"stats","frames":120,"p50":0.25,"p95":1.5,"p99":2,"max":9.063})");
}

TEST(FrameStats, TheStatsCommandCountsTheFramesSinceTheLastOne) {
    engine::Scene scene;
    std::vector<std::string> printed;
    ScriptDriver::Hooks hooks;
    hooks.printLine = [&printed](const std::string& line) { printed.push_back(line); };
    ScriptDriver driver(scene, nullptr, hooks);
    std::ostringstream errors;
    ASSERT_EQ(driver.RunScript("frames 30\nstats\nwait 1\nstats\nstats\n", "s", errors), 0)
        << errors.str();
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_NE(printed[0].find("\"kind\":\"stats\",\"frames\":30,"), std::string::npos)
        << printed[0];
    EXPECT_NE(printed[1].find("\"frames\":60,"), std::string::npos) << printed[1];
    EXPECT_NE(printed[2].find("\"frames\":0,\"p50\":0,"), std::string::npos) << printed[2];
}

}  // namespace
}  // namespace halden
