// Faults the monkey found, each replayed end to end through the headless
// player against the dev server, from the shortest script that showed it.
#include <gtest/gtest.h>

#include <string>

#include "support/EndToEndFixture.h"

namespace halden {
namespace {

class CampaignEndToEndTest : public test::EndToEndFixture {};

// Two notifications tapped in the tray in quick succession, or one while the
// start-up screen is still up: one start-up screen, which runs its course.
TEST_F(CampaignEndToEndTest, NotificationsTappedInQuickSuccessionOpenOneStartUpScreen) {
    const std::string push = "push {\"data\":{\"Personalizada\":\"x\"},\"opened\":true}\n";
    for (const std::string gap : {"frames 1\n", "wait 0.5\n"}) {
        Run("wait 10\n" + push + gap + push + "wait 12\n", ContentUrl());
        EXPECT_EQ(status, 0) << gap;
        EXPECT_FALSE(Has("log", "couldn't be started")) << gap;
        EXPECT_FALSE(Has("log", "\"level\":\"error\"")) << gap;
        int startUps = 0;
        for (const std::string& line : Events("screen")) {
            startUps += line.find(R"("event":"open","class":"SplashMenu")") != std::string::npos;
        }
        EXPECT_EQ(startUps, 2) << gap << ": the cold start's and the notifications' one";
    }
}

}  // namespace
}  // namespace halden
