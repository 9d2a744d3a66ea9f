// The accessibility audit of the whole app at its hardest: the largest text
// size, set on the profile screen as a user sets it, and the longest of the
// four languages, on every footer tab and the panels and pop-ups over them.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/EndToEndFixture.h"

namespace halden {
namespace {

class AccessibilityEndToEndTest : public test::EndToEndFixture {
  protected:
    // The stored data file's text, as `halden state show` prints it.
    std::string StoredState() {
        const std::string command = std::string(HALDEN_BINARY) + " state show --data-dir " +
                                    (folder / "data").string() + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        std::string text;
        char buffer[4096];
        for (size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            text.append(buffer, n);
        }
        if (pipe) {
            pclose(pipe);
        }
        return text;
    }
};

struct Step {
    const char* commands;  // what brings the state up
    const char* screen;    // the class the audit names
};

const char* const kToBottom =
    "drag 540 1600 540 200 0.3\nwait 1\ndrag 540 1600 540 200 0.3\nwait 2\n";

TEST_F(AccessibilityEndToEndTest, AtTheLargestTextSizeInGermanEveryStatePasses) {
    std::string sizing =
        "wait 3\ntap name:ProfileTab\nwait 2\ntap name:AcceptTermsButton\nwait 1\n";
    sizing += kToBottom;
    for (int step = 0; step < 4; ++step) {  // one more than the largest: it stops there
        sizing += "tap name:BiggerTextButton\nwait 1\n";
    }
    Run(sizing, ContentUrl());
    ASSERT_EQ(status, 0);
    ASSERT_NE(StoredState().find("\"fontSize\":3"), std::string::npos) << StoredState();

    const Step steps[] = {
        {"wait 3\ntap name:LanguageButton\nwait 0.5\ntap name:LanguageChoice_3\nwait 2\n",
         "EmergencyMenu"},
        {"tap name:SideMenuButton\nwait 1\n", "SideMenu"},
        {"back\nwait 1\ntap name:WeatherTab\nwait 2\n", "WarningMenu"},
        {"tap name:WarningCard\nwait 1\n", "WarningMenu"},
        {"back\nwait 1\ntap name:OccasionTab\nwait 2\n", "OccasionMenu"},
        {"tap name:FilterButton\nwait 1\n", "OccasionMenu"},
        {"tap name:FilterButton\nwait 1\ntap name:ListButton\nwait 1\n", "OccasionMenu"},
        {"tap name:EventCard\nwait 1\n", "OccasionMenu"},
        {"tap name:NotificationTab\nwait 2\n", "NotificationMenu"},
        {"tap name:ContactTab\nwait 2\ntap name:KindRow_Bombeiros\nwait 1\ntap "
         "name:ContactRow\nwait 1\n",
         "ContactsMenu"},
        {"tap name:BookTab\nwait 2\n", "BookMenu"},
        {"tap name:ProfileTab\nwait 2\n", "ProfileMenu"},
        {"tap name:BirthDateButton\nwait 1\n", "ProfileMenu"},
    };
    std::string script;
    for (const Step& step : steps) {
        script += std::string(step.commands) + "audit\n";
    }
    Run(script, ContentUrl());
    ASSERT_EQ(status, 0);
    const std::vector<std::string> audits = Events("audit");
    ASSERT_EQ(audits.size(), std::size(steps));
    simdjson::dom::parser parser;
    for (size_t i = 0; i < audits.size(); ++i) {
        SCOPED_TRACE(steps[i].commands);
        simdjson::dom::element event = parser.parse(audits[i]);
        EXPECT_EQ(std::string_view(event["screen"]), steps[i].screen);
        EXPECT_EQ(simdjson::dom::array(event["failures"]).size(), 0U) << audits[i];
    }
    EXPECT_TRUE(Has("analytics", "L_German"));
}

}  // namespace
}  // namespace halden
