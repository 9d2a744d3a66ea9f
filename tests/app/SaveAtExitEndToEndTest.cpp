// The end of a headless run waits for the data file's writer: a save asked
// for by the script's last line is in the file once the player has exited.
#include <gtest/gtest.h>

#include <string>

#include "support/EndToEndFixture.h"

namespace halden {
namespace {

class SaveAtExitEndToEndTest : public test::EndToEndFixture {};

TEST_F(SaveAtExitEndToEndTest, TheSaveOfTheLastLineIsInTheFileAfterTheRun) {
    Run("wait 3\ntap name:ProfileTab\nwait 1.5\ntap name:AcceptTermsButton\n", ContentUrl());
    ASSERT_EQ(status, 0);
    const std::string state = StoredState();
    ASSERT_FALSE(state.empty()) << "the data file holds a whole state";
    EXPECT_NE(state.find("\"acceptTermsAndConditions\":true"), std::string::npos);
}

}  // namespace
}  // namespace halden
