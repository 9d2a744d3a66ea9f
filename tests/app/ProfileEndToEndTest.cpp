// The profile screen run as a new user would, through the headless player
// against the dev server: terms, three fields, the birth date by the year and
// month panels, two regions, save; then a restart on the same data, where the
// profile shows again, the two regions' topics are subscribed and the
// emergency button sends the profile.
#include <gtest/gtest.h>

#include <string>

#include "data/API.h"
#include "support/EndToEndFixture.h"
#include "text/DateTime.h"

namespace halden {
namespace {

class ProfileEndToEndTest : public test::EndToEndFixture {
  protected:
    // Taps through the picker from today's year page to 7 March 1980.
    static std::string PickSeventhOfMarch1980() {
        const int thisYear = DateTime::Now().Year();
        const int pages = (thisYear - 1980 + 15) / 16;
        const int firstOfPage = thisYear - 16 * pages;
        std::string script = "tap name:BirthDateButton\nwait 0.5\n";
        script += "tap name:CalendarCenter\nwait 0.5\ntap name:CalendarCenter\nwait 0.5\n";
        for (int i = 0; i < pages; ++i) {
            script += "tap name:CalendarLeft\nwait 0.3\n";
        }
        script += "tap name:YearButton_" + std::to_string(1980 - firstOfPage) + "\nwait 0.5\n";
        script += "tap name:MonthButton_2\nwait 0.5\n";
        const int cell = DateTime::Of(1980, 3, 1).DayOfWeek() + 6;
        return script + "tap name:DayButton_" + std::to_string(cell) + "\nwait 0.5\n";
    }
    static std::string Fill(const std::string& input, const std::string& text) {
        return "tap name:" + input + "\nwait 0.5\ntype name:PopUpInsertInput " + text +
               "\ntap name:PopUpInsertSave\nwait 0.5\n";
    }
    bool Sent(const std::string& key, const std::string& value) const {
        return Has("http", "[\"" + key + "\",\"" + value + "\"]");
    }
};

TEST_F(ProfileEndToEndTest, AProfileFilledAndSavedIsShownAndSentAfterARestart) {
    std::string first =
        "wait 3\ntap name:ProfileTab\nwait 1.5\ntap name:AcceptTermsButton\nwait 1\n";
    first += Fill("userNameInput", "Ana Silva") + Fill("phoneNumberInput", "+351 912 345 678") +
             Fill("bloodTypeInput", "0-");
    first += PickSeventhOfMarch1980();
    // To the end of the form, where the regions are.
    first += "drag 540 1600 540 200 0.3\nwait 1\ndrag 540 1600 540 200 0.3\nwait 2\n";
    // A new user has every region on: all four off, then two on.
    for (int i = 0; i < 4; ++i) {
        first += "tap name:RegionToggle_" + std::to_string(i) + "\nwait 0.3\n";
    }
    first += "tap name:RegionToggle_3\nwait 0.3\ntap name:RegionToggle_0\nwait 0.3\n";
    first += "tap name:SaveButton\nwait 1\ndump\ntap name:CenterButton\nwait 1\n";
    Run(first, ContentUrl());
    ASSERT_EQ(status, 0);
    for (const char* label : {"N_RegisterNorthShore", "N_RegisterSouthShore", "B_SaveData"}) {
        EXPECT_TRUE(Has("analytics", std::string("\"value\":\"") + label + "\"")) << label;
    }
    ASSERT_EQ(Dumps().size(), 1u);
    EXPECT_EQ(Read(Dumps()[0]).top, "PopUp");
    EXPECT_TRUE(Contains(Read(Dumps()[0]).texts, "O seu perfil foi guardado"));

    Run("wait 3\ndump\ntap name:EmergencyButton_0\nwait 1\ntap name:ProfileTab\nwait 1.5\ndump\n",
        ContentUrl());
    ASSERT_EQ(status, 0);
    for (const char* topic : {"appNorthShore", "appSouthShore"}) {
        EXPECT_TRUE(Has("topic", std::string("\"action\":\"subscribe\",\"topic\":\"") + topic))
            << topic;
    }
    for (const char* topic : {"appOuterIsle", "appUplands"}) {
        EXPECT_TRUE(Has("topic", std::string("\"action\":\"unsubscribe\",\"topic\":\"") + topic))
            << topic;
    }
    API::UserForm born;
    born.userBirthDateTime = DateTime::Of(1980, 3, 7);
    EXPECT_TRUE(Sent("userName", "Ana Silva"));
    EXPECT_TRUE(Sent("userPhone", "+351 912 345 678"));
    EXPECT_TRUE(Sent("userBloodType", "0-"));
    EXPECT_TRUE(Sent("userBirthdate", std::to_string(born.Get_Age()) + " - 07-03-1980"));
    EXPECT_TRUE(Sent("emergencyType", "Incêndio"));
    ASSERT_EQ(Dumps().size(), 2u);
    const Screen emergency = Read(Dumps()[0]);
    EXPECT_EQ(emergency.top, "EmergencyMenu");
    EXPECT_FALSE(Contains(emergency.names, "CreateProfileButton")) << "a profile exists";
    const Screen profile = Read(Dumps()[1]);
    EXPECT_EQ(profile.top, "ProfileMenu");
    for (const char* shown : {"Ana Silva", "+351 912 345 678", "0-", "07-03-1980"}) {
        EXPECT_TRUE(Contains(profile.texts, shown)) << shown;
    }
}

}  // namespace
}  // namespace halden
