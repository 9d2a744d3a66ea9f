// The busy day's content document: its counts, its variety, and that the
// app's own loader and screens take it whole.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/LargeContent.h"
#include "app/ServeCommand.h"
#include "data/API.h"
#include "data/ContentNormaliser.h"
#include "data/WebRequest.h"
#include "data/json/JsonReader.h"
#include "support/EndToEndFixture.h"

namespace halden {
namespace {

const DateTime kNow = DateTime::Of(2027, 3, 1, 10, 30);

std::string Sample() {
    std::ifstream file(ServeCommand::DefaultContent());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

API::AllDataStruct Read(const std::string& text) {
    API::AllDataStruct document;
    json::JsonReader reader;
    EXPECT_TRUE(reader.Read(WebRequest::RenameAttributes(text), document));
    return document;
}

TEST(LargeContentTest, HoldsTheCountsOfEveryKindTypeAndLevel) {
    const std::optional<std::string> large = LargeContent::Build(Sample(), kNow);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->find("dataAttributes"), std::string::npos) << "the feed's own key names";
    API::AllDataStruct document = Read(*large);
    EXPECT_EQ(document.Notifications.size(), 100u);
    const std::vector<API::MapEvents> occurrences =
        ContentNormaliser::Occurrences(document.Points_MAP);
    EXPECT_EQ(occurrences.size(), 1000u);
    // The pharmacy entry comes on top of the placemarks.
    EXPECT_EQ(ContentNormaliser::ContactList(document.Contacts).size(), 501u);

    std::set<std::string> kinds;
    size_t dated = 0;
    for (const API::MapEvents& event : occurrences) {
        kinds.insert(event.eventType);
        // The sample's untitled point has no dates, nor have its copies.
        if (event.eventStartingDate.empty()) {
            continue;
        }
        ++dated;
        EXPECT_LE(std::abs(event.eventStartingDateTime.TotalDaysSince(kNow)), 15)
            << event.eventName;
    }
    EXPECT_EQ(kinds.size(), 11u) << "every kind of the sample (two folders share one)";
    EXPECT_GT(dated, 900u);

    size_t warnings = 0;
    std::set<std::pair<std::string, std::string>> combinations;
    const API::WeatherWarnings* regions[] = {
        &document.WeatherOuterIsle, &document.WeatherNorthCoast, &document.WeatherMontainRegion,
        &document.WeatherSouthCoast};
    for (size_t region = 0; region < 4; ++region) {
        ContentNormaliser::Period period{kNow, kNow};
        for (const API::WarningsStruct& warning : ContentNormaliser::Warnings(
                 *regions[region], static_cast<API::WarningLocal>(region), period)) {
            ++warnings;
            combinations.emplace(warning.warningType, warning.warningColor);
            EXPECT_LE(std::abs(warning.startDateTime.TotalDaysSince(kNow)), 4);
        }
    }
    EXPECT_EQ(warnings, 200u);
    EXPECT_EQ(combinations.size(), 8u * 3u) << "every type at every level but green";
}

TEST(LargeContentTest, RefusesWhatIsNoContentDocument) {
    EXPECT_FALSE(LargeContent::Build("[1, 2]", kNow));
    EXPECT_FALSE(LargeContent::Build("{\"Notifications\":", kNow));
}

class LargeContentEndToEndTest : public test::EndToEndFixture {
  protected:
    void SetUp() override {
        server.ServeLarge(DateTime::Now());
        EndToEndFixture::SetUp();
    }
};

TEST_F(LargeContentEndToEndTest, TheAppLoadsAndListsTheWholeDocument) {
    Run("wait 12\ntap name:NotificationTab\nwait 2\ndump\n", ContentUrl());
    ASSERT_EQ(status, 0);
    EXPECT_FALSE(Has("log", "\"level\":\"error\""));
    const std::vector<std::string> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    const Screen screen = Read(dumps[0]);
    EXPECT_EQ(screen.top, "NotificationMenu");
    EXPECT_TRUE(Contains(screen.texts, "Aviso vermelho de vento - Vale Fundo 1"))
        << "the newest of the hundred, first";
    // Sent five minutes before the server built the document, written to the
    // minute: the seconds cut off, with the start-up's, can make it six.
    EXPECT_TRUE(Contains(screen.texts, "Há 5 min") || Contains(screen.texts, "Há 6 min"));
}

}  // namespace
}  // namespace halden
