// Normalisation of the weather feeds, occurrences and contacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ContentNormaliser.h"
#include "text/Extensions.h"

namespace halden {
namespace {

// Builds one awareness level as the feed nests it: colour and type sit on the level itself, the
// times one step deeper on its awareness element. Times stay raw text, so a test can pass an empty
// string for a missing one.
API::AwarenessLocalWeather Level(const std::string& color, const std::string& type,
                                 const std::string& start, const std::string& end) {
    API::AwarenessLocalWeather level;
    level.dataAttributes.awarenessLevelID = color;
    level.dataAttributes.awarenessTypeID = type;
    level.awareness.dataAttributes.startTime = start;
    level.awareness.dataAttributes.endTime = end;
    return level;
}

API::Data Item(const std::string& key, const std::string& value) {
    API::Data item;
    item.dataAttributes.name = key;
    item.value = value;
    return item;
}

// The default coordinates end in a zero altitude, so a test that leaves them out also checks that
// CleanPoint's rule reaches the finished record.
API::Placemarks Placemark(const std::string& name, std::vector<API::Data> data,
                          const std::string& coordinates = "-16.9,32.7,0") {
    API::Placemarks placemark;
    placemark.name = name;
    // A fixed text that no data item uses. A test can therefore tell a description taken from the
    // placemark from one supplied by a DESCRICAO item.
    placemark.description = "from the placemark";
    placemark.ExtendedData.Data = std::move(data);
    placemark.Point.coordinates = coordinates;
    return placemark;
}

API::MapPointers Folders(std::vector<API::Folders> folders) {
    API::MapPointers pointers;
    pointers.Document.Folder = std::move(folders);
    return pointers;
}

TEST(ContentNormaliserTest, GreenIsDroppedTheRestSortedByStartAndThePeriodSpansAll) {
    API::WeatherWarnings feed;
    feed.country.local.awarenessLevel = {
        Level("green", "rain", "2026-12-17T00:00:00", "2026-12-21T00:00:00"),
        Level("yellow", "coastal-event", "2026-12-19T06:00:00", "2026-12-19T18:00:00"),
        Level("red", "wind", "2026-12-18T06:00:00", "2026-12-18T18:00:00"),
    };
    // The period goes in inverted, with a start far in the future and the earliest possible end,
    // so that the first real dates replace both bounds. Warnings widens it in place, and seeding
    // it with ordinary dates could hide a bound that was never updated.
    ContentNormaliser::Period period{DateTime::Of(3000, 1, 1), DateTime()};
    const auto warnings = ContentNormaliser::Warnings(feed, API::WarningLocal::NS, period);
    // The size is asserted rather than expected, because the indexed reads below would run past
    // the end of a shorter list.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].warningColor, "red");
    EXPECT_EQ(warnings[0].warningType, "wind");
    EXPECT_EQ(warnings[0].warningLocal, API::WarningLocal::NS);
    EXPECT_EQ(warnings[0].startDate, "2026-12-18 06:00:00");
    EXPECT_EQ(warnings[0].startDateTime, DateTime::Of(2026, 12, 18, 6));
    EXPECT_EQ(warnings[1].warningColor, "yellow");
    EXPECT_EQ(warnings[1].warningType, "coastalevent");
    // Both bounds come from the green level, 17 to 21 December, although that level yields no
    // warning. The period must therefore be widened before green is filtered out; the yellow and
    // red levels alone would give 18 to 19 December.
    EXPECT_EQ(period.start, DateTime::Of(2026, 12, 17));
    EXPECT_EQ(period.end, DateTime::Of(2026, 12, 21));
}

TEST(ContentNormaliserTest, MissingFeedOrTimesNeverThrow) {
    ContentNormaliser::Period period{DateTime::Of(3000, 1, 1), DateTime()};
    // A default-constructed feed stands for a download that brought nothing, and gives an empty
    // list.
    EXPECT_TRUE(ContentNormaliser::Warnings({}, API::WarningLocal::OI, period).empty());
    API::WeatherWarnings feed;
    // A level without times is still a warning: it stays in the list and its start becomes the
    // sentinel date.
    feed.country.local.awarenessLevel = {Level("orange", "fog", "", "")};
    const auto warnings = ContentNormaliser::Warnings(feed, API::WarningLocal::OI, period);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].startDateTime, Extensions::kSentinelDate);
}

// The altitude goes only when it is a numeric zero after two numbers: 0 and 0.0 are cut, 120
// stays, and "a,b,0" keeps its last part because the first two are not numbers. Spaces and line
// breaks go wherever they stand, including after the commas.
TEST(ContentNormaliserTest, PointsLoseSpacesLineBreaksAndAZeroAltitude) {
    const struct {
        const char* raw;
        const char* clean;
    } cases[] = {
        {"\n  -16.85,32.75,0\n", "-16.85,32.75"},
        {"-16.85,32.75,0", "-16.85,32.75"},
        {"-16.85, 32.75, 0.0", "-16.85,32.75"},
        {"-16.85,32.75,0\r\n", "-16.85,32.75"},
        {"-16.85,32.75,120", "-16.85,32.75,120"},
        {"-16.85,32.75", "-16.85,32.75"},
        {"a,b,0", "a,b,0"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContentNormaliser::CleanPoint(c.raw), c.clean) << c.raw;
    }
}

// The " - " between day and hour becomes one space and the h becomes a colon; a date without an
// hour passes unchanged.
TEST(ContentNormaliserTest, EventDatesTakeTheHourFormsOfTheFeed) {
    EXPECT_EQ(ContentNormaliser::CleanEventDate("12/03/2024 - 14h30"), "12/03/2024 14:30");
    EXPECT_EQ(ContentNormaliser::CleanEventDate("12/03/2024 14h30"), "12/03/2024 14:30");
    EXPECT_EQ(ContentNormaliser::CleanEventDate("12/03/2024"), "12/03/2024");
}

// The second placemark has no data items, so a value left over from the first, such as its state
// or start date, would show up in it.
TEST(ContentNormaliserTest, OccurrencesCopyTheirDataAndNeverInheritFromThePlacemarkBefore) {
    API::Folders fires;
    fires.name = "Incêndios";
    fires.Placemark = {
        Placemark("Fogo no Pico", {Item("DATA INICIO", "12/03/2024 - 14h30"),
                                   Item("ESTADO", "Em curso"), Item("DESCRICAO", "Mato"),
                                   Item("CONCELHO", "Harbourton"), Item("UNKNOWN", "x")}),
        Placemark("Fogo na Serra", {}, "32.70,-16.95"),
    };
    // A folder without placemarks adds no event, so the three folders give 2 + 0 + 1 = 3 events
    // and the road closure lands at index 2.
    API::Folders empty;
    empty.name = "Inundações";
    API::Folders roads;
    roads.name = "Encerramento / Condicionamento de Trânsito";
    roads.Placemark = {Placemark("Estrada", {Item("DATA FIM", "13-03-2024 09h00")})};

    const auto events = ContentNormaliser::Occurrences(Folders({fires, empty, roads}));
    ASSERT_EQ(events.size(), 3u);
    const API::MapEvents& first = events[0];
    EXPECT_EQ(first.eventType, "Incêndios");
    EXPECT_EQ(first.eventName, "Fogo no Pico");
    // The DESCRICAO item takes precedence over the placemark's own description, which the second
    // event falls back to.
    EXPECT_EQ(first.eventDescription, "Mato");
    EXPECT_EQ(first.eventStartingDate, "12/03/2024 14:30");
    EXPECT_EQ(first.eventStartingDateTime, DateTime::Of(2024, 3, 12, 14, 30));
    EXPECT_EQ(first.eventState, "Em curso");
    EXPECT_EQ(first.eventCounty, "Harbourton");
    EXPECT_EQ(first.eventCoordinate, "-16.9,32.7");
    EXPECT_EQ(first.eventCoordinateVector2, engine::Vector2(-16.9f, 32.7f));

    const API::MapEvents& second = events[1];
    EXPECT_EQ(second.eventType, "Incêndios");
    EXPECT_EQ(second.eventDescription, "from the placemark");
    EXPECT_EQ(second.eventState, "");
    EXPECT_EQ(second.eventStartingDate, "");
    EXPECT_EQ(second.eventStartingDateTime, Extensions::kSentinelDate);
    // This point is written in the opposite order to the first one, yet both vectors have the
    // negative number as x and the positive one as y.
    EXPECT_EQ(second.eventCoordinateVector2, engine::Vector2(-16.95f, 32.7f));

    // Spaces and the slash leave the folder name while its accent stays, because the result has to
    // match an EventType name, as the ParseName check below confirms.
    EXPECT_EQ(events[2].eventType, "EncerramentoCondicionamentodeTrânsito");
    EXPECT_EQ(events[2].eventEndingDateTime, DateTime::Of(2024, 3, 13, 9));
    EXPECT_TRUE(ParseName<API::EventType>(events[2].eventType).has_value());
}

// In the agents folder each placemark's own name, without spaces, becomes the contact type; in the
// other folder the folder's name is the type. Two agents, one fire station and the closing
// PHARMACIES entry make four contacts.
TEST(ContentNormaliserTest, AgentsBecomeKindsOfTheirOwnAndPharmaciesCloseTheList) {
    API::Folders agents;
    agents.name = std::string(ContentNormaliser::kAgentsFolder);
    agents.Placemark = {Placemark("Cruz Vermelha Portuguesa", {Item("TELEFONE", "291 000 111")}),
                        Placemark("Sanas Quenby", {Item("EMAIL", " sanas @ quenby.example ")})};
    API::Folders firemen;
    firemen.name = "Bombeiros";
    firemen.Placemark = {
        Placemark("Bombeiros de Harbourton", {Item("MORADA", "Rua 1")}, "-16.91,32.65")};

    const auto contacts = ContentNormaliser::ContactList(Folders({agents, firemen}));
    ASSERT_EQ(contacts.size(), 4u);
    EXPECT_EQ(contacts[0].contactType, "CruzVermelhaPortuguesa");
    EXPECT_EQ(contacts[0].contactPhone, "291000111");
    EXPECT_EQ(contacts[1].contactType, "SanasQuenby");
    // The first agent has a phone and the second has none, so an empty text here shows that
    // nothing carried over between placemarks.
    EXPECT_EQ(contacts[1].contactPhone, "");
    EXPECT_EQ(contacts[1].contactEmail, "sanas@quenby.example");
    EXPECT_EQ(contacts[2].contactType, "Bombeiros");
    EXPECT_EQ(contacts[2].contactAddress, "Rua 1");
    // The second number of the text becomes x, the same order that ConvertToVector2 gives.
    EXPECT_EQ(contacts[2].contactCoordinateVector2, engine::Vector2(32.65f, -16.91f));
    EXPECT_EQ(contacts[3].contactType, "PHARMACIES");
    EXPECT_EQ(contacts[3].contactName, "");

    // The PHARMACIES entry does not depend on the download: with no folders it is the whole list.
    const auto none = ContentNormaliser::ContactList({});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].contactType, "PHARMACIES");
}

}  // namespace
}  // namespace halden
