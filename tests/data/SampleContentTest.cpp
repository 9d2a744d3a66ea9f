// The shipped sample content document: every kind the app knows, in the
// shapes a feed converted from XML takes.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/API.h"
#include "data/ContentNormaliser.h"
#include "data/WebRequest.h"
#include "data/json/JsonReader.h"

namespace halden {
namespace {

// Checks that the sample content document covers the kinds, levels and languages the app
// distinguishes, so that running on it exercises them all. SetUp loads the raw text, renames the
// attribute keys and reads the result into one document shared by the checks, recording which
// single elements came as objects. The tests then look at the raw text for its notation, and at
// the decoded or normalised records for coverage. Expected kinds come from the enum name lists, so
// a new enum member needs a matching sample entry.
class SampleContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ifstream file(std::string(HALDEN_SOURCE_DIR) + "/assets/sample/Get_AllData.json");
        std::stringstream text;
        text << file.rdbuf();
        raw = text.str();
        json::JsonReader reader;
        // Has to be set before Read, which fills the list as it goes.
        reader.ReportSingleElementArrays(&singleElements);
        // The renamed text is only a temporary, so raw keeps the original keys for the tests that
        // search it. A failure here is fatal and the test body does not run.
        ASSERT_TRUE(reader.Read(WebRequest::RenameAttributes(raw), document));
    }

    std::vector<const API::WeatherWarnings*> Feeds() const {
        // Pointers into the fixture's own document, valid for the length of the test.
        return {&document.WeatherOuterIsle, &document.WeatherNorthCoast,
                &document.WeatherMontainRegion, &document.WeatherSouthCoast};
    }

    std::string raw;
    std::vector<std::string> singleElements;
    API::AllDataStruct document;
};

TEST_F(SampleContentTest, IsWrittenWithAttributeKeysAndSingleElementsAsObjects) {
    EXPECT_NE(raw.find("\"@attributes\""), std::string::npos);
    EXPECT_EQ(raw.find("dataAttributes"), std::string::npos);
    const std::set<std::string> keys(singleElements.begin(), singleElements.end());
    EXPECT_TRUE(keys.count("awarenessLevel"));
    EXPECT_TRUE(keys.count("Placemark"));
    EXPECT_TRUE(keys.count("Data"));
    EXPECT_NE(raw.find("h30"), std::string::npos);    // "h" times
    EXPECT_NE(raw.find(",0\\n"), std::string::npos);  // points with line breaks
    EXPECT_NE(raw.find("\"value\": \"-\""), std::string::npos);
    EXPECT_FALSE(document.emailURL.empty());
}

TEST_F(SampleContentTest, HoldsEveryWarningKindAndLevel) {
    std::set<std::string> kinds;
    std::set<std::string> levels;
    for (const API::WeatherWarnings* feed : Feeds()) {
        EXPECT_FALSE(feed->country.local.awarenessLevel.empty());
        for (const auto& level : feed->country.local.awarenessLevel) {
            std::string kind = level.dataAttributes.awarenessTypeID;
            // The feed writes kinds with hyphens, which enum names cannot contain: "coastal-event"
            // is compared as "coastalevent".
            std::erase(kind, '-');
            kinds.insert(kind);
            levels.insert(level.dataAttributes.awarenessLevelID);
        }
    }
    for (const auto& member : EnumNames<API::WarningType>::members) {
        EXPECT_TRUE(kinds.count(std::string(member.name))) << member.name;
    }
    for (const auto& member : EnumNames<API::WarningColorsType>::members) {
        EXPECT_TRUE(levels.count(std::string(member.name))) << member.name;
    }
}

TEST_F(SampleContentTest, HoldsEveryOccurrenceAndContactKindInsideTheRegion) {
    std::set<std::string> eventKinds;
    for (const API::MapEvents& event : ContentNormaliser::Occurrences(document.Points_MAP)) {
        eventKinds.insert(event.eventType);
        EXPECT_GE(event.eventCoordinateVector2.x, -17.3f) << event.eventName;
        EXPECT_LE(event.eventCoordinateVector2.x, -16.2f) << event.eventName;
        EXPECT_GE(event.eventCoordinateVector2.y, 32.6f) << event.eventName;
        EXPECT_LE(event.eventCoordinateVector2.y, 33.1f) << event.eventName;
    }
    for (const auto& member : EnumNames<API::EventType>::members) {
        // The set's count is 0 or 1 and is compared with a bool, so each kind must occur except
        // none, which must not.
        EXPECT_EQ(eventKinds.count(std::string(member.name)), member.value != API::EventType::none)
            << member.name;
    }
    std::set<std::string> contactKinds;
    for (const API::Contacts& contact : ContentNormaliser::ContactList(document.Contacts)) {
        contactKinds.insert(contact.contactType);
        // Pharmacy entries are left out of the bounds check. For the others the axes are swapped
        // compared with the events above: latitude in x, longitude in y.
        if (contact.contactType != "PHARMACIES") {
            EXPECT_GE(contact.contactCoordinateVector2.y, -17.3f) << contact.contactName;
            EXPECT_LE(contact.contactCoordinateVector2.y, -16.2f) << contact.contactName;
            EXPECT_GE(contact.contactCoordinateVector2.x, 32.6f) << contact.contactName;
            EXPECT_LE(contact.contactCoordinateVector2.x, 33.1f) << contact.contactName;
        }
    }
    for (const auto& member : EnumNames<API::ContactType>::members) {
        // The agents' folder gives each agent a kind of its own.
        const bool expected = member.value != API::ContactType::OutrosAgentesdeProteçãoCivil;
        EXPECT_EQ(contactKinds.count(std::string(member.name)), expected) << member.name;
    }
    // The folder's own kind is expected to be absent above, so the raw text is searched to prove
    // that the folder is really in the sample.
    EXPECT_NE(raw.find(ContentNormaliser::kAgentsFolder), std::string::npos);
}

TEST_F(SampleContentTest, NotificationsSpeakTheFourLanguages) {
    int pt = 0, en = 0, fr = 0, de = 0;
    for (const API::Notifications& notification : document.Notifications) {
        // Adds one for each title that is filled in. A notification may lack some languages, as
        // long as each language appears somewhere.
        pt += !notification.title_pt.empty();
        en += !notification.title_en.empty();
        fr += !notification.title_fr.empty();
        de += !notification.title_de.empty();
    }
    EXPECT_GT(pt, 0);
    EXPECT_GT(en, 0);
    EXPECT_GT(fr, 0);
    EXPECT_GT(de, 0);
}

}  // namespace
}  // namespace halden
