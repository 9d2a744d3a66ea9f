// The files the app writes off the frame loop are whole after the run: the
// topics file holds the set the run's last subscribe and unsubscribe left,
// though the run ends right after them.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/DesktopMessaging.h"
#include "support/EndToEndFixture.h"

namespace halden {
namespace {

class DiskWritesEndToEndTest : public test::EndToEndFixture {
  protected:
    // The set the run's topic events leave, in their order.
    std::set<std::string> TopicsAskedFor() const {
        std::set<std::string> topics;
        for (const std::string& line : Events("topic")) {
            const size_t at = line.find("\"topic\":\"") + 9;
            const std::string topic = line.substr(at, line.find('"', at) - at);
            if (line.find("\"action\":\"subscribe\"") != std::string::npos) {
                topics.insert(topic);
            } else {
                topics.erase(topic);
            }
        }
        return topics;
    }
    std::set<std::string> TopicsStored() const {
        std::ifstream file(folder / "data" / platform::DesktopMessaging::kTopicsFileName);
        std::stringstream text;
        text << file.rdbuf();
        return platform::DesktopMessaging::ReadTopics(text.str());
    }
};

TEST_F(DiskWritesEndToEndTest, TheTopicsFileHoldsTheLastSetAskedForWhenTheRunEnds) {
    Run("wait 12\n", ContentUrl());
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(TopicsAskedFor().empty()) << "the start-up subscribes its language's topic";
    EXPECT_EQ(TopicsStored(), TopicsAskedFor());
}

}  // namespace
}  // namespace halden
