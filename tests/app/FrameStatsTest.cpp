// The frame-time distribution: nearest-rank percentiles, the event line,
// the driver's stats command counting the frames since the last one, and the
// tracing of frames over a bound by their phases.
#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/ScriptDriver.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "support/LinesInto.h"
#include "support/ProcessorBurn.h"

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
    ASSERT_EQ(
        driver.RunScript("frames 30\nstats\nwait 1\nstats\nstats\n", "s", test::LinesInto(errors)),
        0)
        << errors.str();
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_NE(printed[0].find("\"kind\":\"stats\",\"frames\":30,"), std::string::npos)
        << printed[0];
    EXPECT_NE(printed[1].find("\"frames\":60,"), std::string::npos) << printed[1];
    EXPECT_NE(printed[2].find("\"frames\":0,\"p50\":0,"), std::string::npos) << printed[2];
}

// Burns a known amount of processor time in its update of one frame.
class SlowUpdate : public engine::Component {
  public:
    long long slowFrame = -1;
    double milliseconds = 0;

  protected:
    void Update() override {
        if (GetScene().FrameCount() == slowFrame) {
            test::BurnProcessor(milliseconds);
        }
    }
};

double Figure(const std::string& line, const std::string& name) {
    std::smatch match;
    const std::regex figure("\"" + name + "\":([0-9.e+-]+)");
    return std::regex_search(line, match, figure) ? std::stod(match[1]) : -1;
}

// A scene whose update burns 30 ms of processor time in frame 20.
class TracedFrames : public ::testing::Test {
  protected:
    TracedFrames() {
        slow.slowFrame = 20;
        slow.milliseconds = 30;
    }

    ScriptDriver::Hooks Printing() {
        ScriptDriver::Hooks hooks;
        hooks.printLine = [this](const std::string& line) { printed.push_back(line); };
        return hooks;
    }

    engine::Scene scene;
    SlowUpdate& slow = scene.Root().CreateChild("Slow").AddComponent<SlowUpdate>();
    std::vector<std::string> printed;
    ScriptDriver driver{scene, nullptr, Printing()};
    std::ostringstream errors;
};

TEST_F(TracedFrames, AFrameOverTheBoundIsWrittenWithItsPhasesAndAFastOneIsNot) {
    driver.TraceFramesOver(15);
    ASSERT_EQ(driver.RunScript("frames 40\n", "s", test::LinesInto(errors)), 0) << errors.str();
    ASSERT_EQ(printed.size(), 1u);
    const std::string& line = printed[0];
    EXPECT_NE(line.find("\"kind\":\"slowframe\""), std::string::npos) << line;
    EXPECT_NEAR(Figure(line, "t"), 20.0 / ScriptDriver::kFramesPerSecond, 1e-3) << line;
    EXPECT_GE(Figure(line, "ms"), 30) << line;
    EXPECT_GE(Figure(line, "wallMs"), 30) << line;
    EXPECT_GE(Figure(line, "updates"), 29) << line;
    for (const char* phase : {"input", "network", "layout", "drawing", "disk"}) {
        EXPECT_GE(Figure(line, phase), 0) << phase << " missing: " << line;
    }
    EXPECT_LT(Figure(line, "other") + Figure(line, "input") + Figure(line, "routines"), 1) << line;
}

TEST_F(TracedFrames, NoFrameIsTracedUnlessAsked) {
    ASSERT_EQ(driver.RunScript("frames 40\n", "s", test::LinesInto(errors)), 0) << errors.str();
    EXPECT_TRUE(printed.empty());
}

}  // namespace
}  // namespace halden
