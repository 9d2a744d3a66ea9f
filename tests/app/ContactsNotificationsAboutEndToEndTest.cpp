// The contacts, notifications and about screens in the real app against the
// dev server, driven by the headless player at a position in Harbourton.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/EndToEndFixture.h"

namespace halden {
namespace {

// Each test hands the player a script of waits, taps and dumps, then reads back what the run left
// behind. `status` must be 0 before anything else counts. Dumps become a `Screen` with its top
// menu, node names and texts, while analytics calls and opened addresses are looked up as logged
// events. A dump shows the screen at its place in the script, so its order among the taps decides
// what a test sees.
class ContactsNotificationsAboutEndToEndTest : public test::EndToEndFixture {
  protected:
    // The texts of the nodes whose path ends with `tail`, in drawing order.
    static std::vector<std::string> TextsAt(const Screen& screen, const std::string& tail) {
        std::vector<std::string> found;
        for (const auto& [path, text] : screen.textsByPath) {
            // The length test comes first because the sizes are unsigned: for a path shorter than
            // `tail` the subtraction would wrap to a huge position and `compare` would throw.
            if (path.size() >= tail.size() &&
                path.compare(path.size() - tail.size(), tail.size(), tail) == 0) {
                found.push_back(text);
            }
        }
        return found;
    }
    // The closing quote is part of the text looked for, so an address that merely begins with
    // `url` does not count.
    bool Opened(const std::string& url) const { return Has("open_url", "\"url\":\"" + url + "\""); }
};

TEST_F(ContactsNotificationsAboutEndToEndTest, AKindListsItsContactsNearestFirst) {
    Run("wait 3\ntap name:ContactTab\nwait 1.5\ndump\ntap name:KindRow_Bombeiros\nwait 1\ndump\n",
        ContentUrl());
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(Has("analytics", "\"parameter\":\"Footer\",\"value\":\"B_ContactsMenu\""));
    EXPECT_TRUE(Has("analytics", "\"parameter\":\"Contacts\",\"value\":\"B_Bombeiros\""));
    const std::vector<std::string> dumps = Dumps();
    // An assertion, not an expectation, since the lines below index `dumps` and would read past
    // its end if a dump were missing.
    ASSERT_EQ(dumps.size(), 2u);
    const Screen kinds = Read(dumps[0]);
    EXPECT_EQ(kinds.top, "ContactsMenu");
    EXPECT_TRUE(Contains(kinds.names, "KindRow_Hospitais"));
    // Distances have to be compared as numbers: as text, "14.02km" would come before "172m".
    EXPECT_EQ(TextsAt(Read(dumps[1]), "/ContactRow/Text"),
              (std::vector<std::string>{
                  "Bombeiros Voluntários de Harbourton\nHarbourton -> 172m",
                  "Bombeiros Voluntários de Harbourton - Posto do Cais\nHarbourton -> 172m",
                  "Bombeiros Voluntários de Porto Novo\nPorto Novo -> 14.02km"}));
}

TEST_F(ContactsNotificationsAboutEndToEndTest, TheDetailCallsTheFirstNumberAndRoutesThere) {
    Run("wait 3\ntap name:ContactTab\nwait 1.5\ntap name:KindRow_Bombeiros\nwait 1\n"
        "tap name:ContactRow\nwait 1\ndump\ntap name:PhoneRow\ntap name:DirectionsButton\n"
        "back\nwait 1\nback\nwait 1\ndump\n",
        ContentUrl());
    ASSERT_EQ(status, 0);
    const std::vector<std::string> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    const Screen detail = Read(dumps[0]);
    EXPECT_TRUE(Contains(detail.texts, "291200100/291200199")) << "both numbers shown";
    EXPECT_TRUE(Contains(detail.texts, "Rua dos Bombeiros, 5 9000-101 Harbourton"));
    EXPECT_TRUE(Has("analytics", "\"value\":\"C_BombeirosVoluntáriosdeHarbourton\""));
    // The screen shows both numbers joined by a slash, but the tap dials only the part before it.
    EXPECT_TRUE(Opened("tel://291200100"));
    EXPECT_TRUE(
        Opened("https://www.google.com/maps/dir/32.65,-16.91/32.6511,-16.9087/"
               "@32.65,-16.91,1500m/am=t/data=!3m1!1e3!4m2!4m1!3e0"));
    EXPECT_TRUE(Contains(Read(dumps[1]).names, "KindRow_Bombeiros")) << "back twice: the kinds";
}

TEST_F(ContactsNotificationsAboutEndToEndTest,
       TheNotificationsTabListsTheSamplesNotificationsWithTheirAges) {
    Run("wait 3\ntap name:NotificationTab\nwait 1.5\ndump\n", ContentUrl());
    ASSERT_EQ(status, 0);
    const std::vector<std::string> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    const Screen list = Read(dumps[0]);
    EXPECT_EQ(list.top, "NotificationMenu");
    EXPECT_EQ(TextsAt(list, "/NotificationTitle"),
              (std::vector<std::string>{"Aviso vermelho de vento", "Incêndio em Serra Verde",
                                        "Vereda do Pico Alto encerrada", "Emergency drill"}));
    const std::vector<std::string> ages = TextsAt(list, "/NotificationDate");
    ASSERT_EQ(ages.size(), 4u);
    // Ages depend on the clock at the time of the run, so only their form is checked: "Há 5 min"
    // and "18/12 às 06:00" both pass. The optional minus admits a date that lies ahead of the
    // clock.
    const std::regex age(R"(Há -?\d+ (s|min|h)|\d\d/\d\d às \d\d:\d\d)");
    for (const std::string& one : ages) {
        EXPECT_TRUE(std::regex_match(one, age)) << one;
    }
    EXPECT_FALSE(Contains(list.names, "NoNotification"));
}

TEST_F(ContactsNotificationsAboutEndToEndTest, TheHeadersLogoOpensTheAboutScreen) {
    Run("wait 3\ntap name:LogoButton\nwait 1.5\ndump\ntap name:PhoneButton\ntap name:MakerButton\n",
        ContentUrl());
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(Has("analytics", "\"parameter\":\"Header\",\"value\":\"B_HaldenLogo\""));
    const std::vector<std::string> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    const Screen about = Read(dumps[0]);
    EXPECT_EQ(about.top, "HaldenMenu");
    EXPECT_TRUE(Contains(about.texts, "Versão "));
    EXPECT_TRUE(Contains(about.texts, "geral@halden-quenby.example"));
    EXPECT_TRUE(Contains(about.texts, "291 700 112"));
    EXPECT_TRUE(Has("analytics", "\"parameter\":\"Halden\",\"value\":\"B_Phone\""));
    // Shown as "291 700 112" but dialled without the spaces.
    EXPECT_TRUE(Opened("tel://291700112"));
    EXPECT_TRUE(Opened(platform::Settings::Get("HALDEN_MAKER_URL")));
}

}  // namespace
}  // namespace halden
