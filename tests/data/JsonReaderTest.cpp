// Reading records through their field lists, and the round trip of every
// record through the writer and the reader.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "data/API.h"
#include "data/json/JsonReader.h"
#include "data/json/JsonWriter.h"

namespace halden::json {
namespace {

// Checks that JsonReader and JsonWriter agree on the records in API.h and that the reader copes
// with documents that don't fit them. The typed test fills each listed record through its Fields()
// list, writes it, reads it back and compares the two texts. The other tests feed inline text or
// files loaded by Document, covering shape differences, wrong types, number ranges, malformed
// input and nesting. Two outcomes are kept apart throughout: a misfitting value leaves a default
// and the read succeeds, while malformed text makes the whole read fail.
std::string Document(const std::string& name) {
    std::ifstream file(std::string(HALDEN_SOURCE_DIR) + "/tests/data/documents/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Gives every field of a record a value of its own that differs from the
// default, so a field the reader drops shows in the round trip.
class Filler {
  public:
    template <class T>
    void Fill(T& value) {
        // Counts nested calls too, so strings and numbers differ from field to field and two
        // swapped fields would show.
        ++counter_;
        if constexpr (std::is_same_v<T, std::string>) {
            // The quotes, the line break and the non-ASCII letter make every string pass through
            // escaping on the way out and back.
            value = "text \"" + std::to_string(counter_) + "\"\n é";
        } else if constexpr (std::is_same_v<T, bool>) {
            value = true;
        } else if constexpr (std::is_same_v<T, float>) {
            // Multiples of 1.1 mostly have no exact binary form, so they test whether the written
            // digits are enough to restore the same float.
            value = counter_ * 1.1f;
        } else if constexpr (std::is_integral_v<T>) {
            value = counter_;
        } else if constexpr (std::is_enum_v<T>) {
            // Takes the second listed member, or the first when the enum has no other.
            value = std::size(EnumNames<T>::members) > 1 ? EnumNames<T>::members[1].value
                                                         : EnumNames<T>::members[0].value;
        } else if constexpr (std::is_same_v<T, engine::Vector2>) {
            value = {-16.91f, counter_ + 0.25f};
        } else if constexpr (requires { value.emplace_back(); }) {
            // Two elements make the writer produce a real array with a separator. Each new element
            // is filled completely before the next emplace_back, which may move the storage and
            // invalidate the reference.
            Fill(value.emplace_back());
            Fill(value.emplace_back());
        } else {
            // Recurses into each member named by the record's Fields() list. A member left out of
            // that list is neither filled nor checked by this test.
            std::apply([&](const auto&... field) { (Fill(value.*(field.member)), ...); },
                       T::Fields());
        }
    }

  private:
    int counter_ = 0;
};

template <class T>
class RecordRoundTripTest : public ::testing::Test {};

using AllRecords = ::testing::Types<
    API::AllDataStruct, API::HALDEN_Setting, API::HaldenContact, API::Notifications,
    API::WeatherWarnings, API::CountryWeather, API::AttributesCountryWeather,
    API::LocalCountryWeather, API::AttributesLocalWeather, API::AwarenessLocalWeather,
    API::AttributesAttributesLocalWeather, API::AwarenessAwarenessLocalWeather,
    API::AttributesAwarenessLocalWeather, API::MapPointers, API::Documents, API::Folders,
    API::Placemarks, API::ExtendedData, API::Data, API::AttributesData, API::PointStruckPlacemark,
    API::WarningsStruct, API::WeatherStruct, API::MapEvents, API::Contacts, API::UserForm,
    API::EmailStruct>;
TYPED_TEST_SUITE(RecordRoundTripTest, AllRecords);

TYPED_TEST(RecordRoundTripTest, WriterAndReaderKeepEveryField) {
    TypeParam original;
    Filler().Fill(original);
    const std::string written = ToJson(original);
    // Needed beside the final comparison: a field that the writer drops would be missing from both
    // texts, and they would still be equal.
    std::apply(
        [&](const auto&... field) {
            const auto present = [&](std::string_view name) {
                EXPECT_NE(written.find("\"" + std::string(name) + "\":"), written.npos) << name;
            };
            (present(field.name), ...);
        },
        TypeParam::Fields());

    TypeParam read;
    JsonReader reader;
    ASSERT_TRUE(reader.Read(written, read)) << written;
    // Comparing texts spares the records an equality operator.
    EXPECT_EQ(ToJson(read), written);
}

TEST(JsonReaderTest, KeysComeOutInDeclarationOrder) {
    API::EmailStruct email;
    email.emergencyType = "Geral";
    const std::string written = ToJson(email);
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test.
    // The one below includes the closing brace and so pins the last two keys.
    EXPECT_EQ(written.rfind(R"({"emergencyType":"Geral","userName":"","userBirthdate":"")", 0), 0u)
        << written;
    EXPECT_NE(written.find(R"("emergencyPhone":"","emergencyCoordinates":""})"), written.npos);
}

TEST(JsonReaderTest, ContentShapedDocumentDecodesIntoTheAttributeFields) {
    API::AllDataStruct all;
    JsonReader reader;
    // The file is read as it stands, without WebRequest::RenameAttributes.
    ASSERT_TRUE(reader.Read(Document("weather_and_points.json"), all));
    EXPECT_EQ(all.HALDEN_Settings.appVersion, "1.2.3");
    const API::CountryWeather& country = all.WeatherOuterIsle.country;
    EXPECT_EQ(country.dataAttributes.countryNome, "Quenby");
    EXPECT_EQ(country.local.dataAttributes.localName, "OuterIsle");
    ASSERT_EQ(country.local.awarenessLevel.size(), 1u);
    const API::AwarenessLocalWeather& level = country.local.awarenessLevel[0];
    EXPECT_EQ(level.dataAttributes.awarenessTypeID, "coastal-event");
    EXPECT_EQ(level.awareness.dataAttributes.startTime, "2026-12-19T00:00:00");
    EXPECT_TRUE(all.WeatherSouthCoast.country.local.awarenessLevel.empty());
}

TEST(JsonReaderTest, ObjectWhereAnArrayIsExpectedIsAOneElementArray) {
    API::AllDataStruct all;
    JsonReader reader;
    ASSERT_TRUE(reader.Read(Document("weather_and_points.json"), all));
    const auto& folders = all.Points_MAP.Document.Folder;
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].name, "Incêndios");
    ASSERT_EQ(folders[0].Placemark.size(), 1u);
    const API::Placemarks& placemark = folders[0].Placemark[0];
    EXPECT_EQ(placemark.name, "Fogo em Pico Alto");
    // The reader hands text over untrimmed, line breaks included; splitting the coordinates is
    // left to later code.
    EXPECT_EQ(placemark.Point.coordinates, "\n  -16.85,32.75,0\n");
    ASSERT_EQ(placemark.ExtendedData.Data.size(), 2u);
    EXPECT_EQ(placemark.ExtendedData.Data[0].dataAttributes.name, "DATA INICIO");
    EXPECT_EQ(placemark.ExtendedData.Data[1].value, "Em curso");
}

TEST(JsonReaderTest, ReportsTheKeysOfObjectsReadAsOneElementArrays) {
    std::vector<std::string> keys;
    API::AllDataStruct all;
    JsonReader reader;
    reader.ReportSingleElementArrays(&keys);
    ASSERT_TRUE(reader.Read(Document("weather_and_points.json"), all));
    // The inner Placemark comes before the Folder that holds it, so a key is reported once its
    // object has been read. Data is a real array of two here and is not listed.
    EXPECT_EQ(keys, (std::vector<std::string>{"Placemark", "Folder"}));
}

TEST(JsonReaderTest, WrongTypesLeaveDefaultsAndNonRecordsInArraysAreSkipped) {
    API::AllDataStruct all;
    JsonReader reader;
    ASSERT_TRUE(reader.Read(Document("wrong_types.json"), all));
    EXPECT_EQ(all.emailURL, "");
    EXPECT_EQ(all.HALDEN_Settings.appVersion, "");
    // Elements that are not records take no slot, so the indexes below count only the records.
    ASSERT_EQ(all.Notifications.size(), 3u);
    EXPECT_EQ(all.Notifications[0].id, 0);
    EXPECT_EQ(all.Notifications[0].title, "");
    EXPECT_EQ(all.Notifications[0].num, "1");
    // The number is refused as a whole, not cut down to its low 32 bits.
    EXPECT_EQ(all.Notifications[1].id, 0);  // beyond 32 bits
    EXPECT_EQ(all.Notifications[1].title_en, "Storm");
    EXPECT_EQ(all.Notifications[1].description, "");
    EXPECT_EQ(all.Notifications[2].id, 12);
    EXPECT_EQ(all.HALDEN_Contacts.email, "geral@halden.example");
    EXPECT_EQ(all.HALDEN_Contacts.phone, "");
    EXPECT_EQ(all.HALDEN_Contacts.website, "");
}

TEST(JsonReaderTest, NumbersOutOfRangeAndUnknownEnumValuesKeepDefaults) {
    API::Contacts contact;
    JsonReader reader;
    ASSERT_TRUE(reader.Read(
        R"({"contactDistance":3.5e38,"contactCoordinateVector2":{"x":-1e39,"y":2}})", contact));
    // 3.5e38 is just above the largest float, about 3.4e38. Each number is judged alone: x
    // overflows and stays 0 while y beside it is taken as 2.
    EXPECT_EQ(contact.contactDistance, 0);
    EXPECT_EQ(contact.contactCoordinateVector2, engine::Vector2(0, 2));

    API::WarningsStruct warning;
    ASSERT_TRUE(reader.Read(Document("saved_records.json"), warning));
    EXPECT_EQ(warning.warningLocal, API::WarningLocal::UP);
    EXPECT_EQ(warning.warningColor, "red");
    ASSERT_TRUE(reader.Read(R"({"warningLocal":77,"warningType":"fog"})", warning));
    // The same object held UP from the previous read, and 77 matches no member. Getting OI shows
    // that a read starts from a fresh record and does not merge into the old values.
    EXPECT_EQ(warning.warningLocal, API::WarningLocal::OI);
    EXPECT_EQ(warning.warningType, "fog");
    // Beyond a double: simdjson refuses the whole text rather than guess.
    EXPECT_FALSE(reader.Read(R"({"warningType":"wind","x":1.8e308})", warning));
}

TEST(JsonReaderTest, NegativeZeroKeepsItsSignThroughWriterAndReader) {
    API::MapEvents event;
    event.eventCoordinateVector2 = {-0.0f, 32.0f};
    const std::string written = ToJson(event);
    API::MapEvents read;
    ASSERT_TRUE(JsonReader().Read(written, read));
    // An ordinary comparison cannot see the difference, because -0.0f == 0.0f is true.
    EXPECT_TRUE(std::signbit(read.eventCoordinateVector2.x));
    EXPECT_EQ(ToJson(read), written);
}

TEST(JsonReaderTest, RejectsWhatIsNotAnObjectOfTheRecordAndLeavesItUntouched) {
    API::HALDEN_Setting setting;
    setting.appVersion = "kept";
    JsonReader reader;
    // Faults in values no field takes count as much as in the others.
    for (const char* text :
         {"", "{", R"({"appVersion":"1"} trailing)", R"({"appVersion":"1"}{})", "[1,2]", "42",
          "\"x\"", "{\"appVersion\":\"\xff\"}", R"({"appVersion":"1","x":tru})",
          R"({"x":[1,2,],"appVersion":"1"})", R"({"x":{"a" 1},"appVersion":"1"})",
          R"({"x":"\q","appVersion":"1"})", R"({"x":01,"appVersion":"1"})",
          R"({"x":nul,"appVersion":"1"})", R"({"appVersion":12a})", R"({"appVersion":["1",]})",
          R"({"x":[{"a":1}},"appVersion":"1"})"}) {
        // In many of these texts a good appVersion stands before the fault, yet "kept" survives.
        // The record is therefore replaced only once the whole text has proved valid.
        EXPECT_FALSE(reader.Read(text, setting)) << text;
        EXPECT_EQ(setting.appVersion, "kept");
    }
}

TEST(JsonReaderTest, NestingDeeperThanTheLimitIsRejected) {
    // The enclosing object adds one level to the kMaxDepth arrays, so the text goes just past the
    // limit. The shallow one has five levels. No field takes the key in either, so skipped values
    // count towards depth as well.
    const std::string deep = "{\"a\":" + std::string(JsonReader::kMaxDepth, '[') +
                             std::string(JsonReader::kMaxDepth, ']') + "}";
    const std::string shallow = "{\"a\":[[[[]]]]}";
    API::HALDEN_Setting setting;
    JsonReader reader;
    EXPECT_FALSE(reader.Read(deep, setting));
    EXPECT_TRUE(reader.Read(shallow, setting));
}

}  // namespace
}  // namespace halden::json
