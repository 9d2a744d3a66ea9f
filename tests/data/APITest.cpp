// The enumeration tables and the record operations.
#include <gtest/gtest.h>

#include <string>

#include "data/API.h"

namespace halden {
namespace {

// Feeds text and numbers to the enumeration tables and the data records and compares what comes
// out with fixed answers. A record keeps its fields as text, and a conversion call derives the
// typed dates and points from them, so the text is set first, then converted, then read. Names are
// looked up in both directions, and a failed lookup gives an empty name or nullopt instead of an
// error. The address test alone changes state shared by the whole process, the environment, and
// clears it before it ends.
TEST(APITest, EnumerationNamesAndValuesAreTheFixedOnes) {
    EXPECT_EQ(NameOf(API::EventType::Incêndios), "Incêndios");
    EXPECT_EQ(static_cast<int>(API::EventType::Camadasemtítulo), 10);
    EXPECT_EQ(NameOf(API::ContactType::ServiçosdeUrgência), "ServiçosdeUrgência");
    EXPECT_EQ(static_cast<int>(API::ContactType::PHARMACIES), 14);
    EXPECT_EQ(NameOf(API::EmergencyType::Ambulância), "Ambulância");
    EXPECT_EQ(NameOf(API::AnimationsName::Hide), "Hide");
    EXPECT_EQ(static_cast<int>(API::AnimationsName::Show), 1);
    EXPECT_EQ(static_cast<int>(API::FirebaseSubscribe::FR), 9);
    EXPECT_EQ(static_cast<int>(API::StateContactMenu::none), 3);
    EXPECT_EQ(NameOf(static_cast<API::WarningLocal>(42)), "");
}

TEST(APITest, ParsesNamesExactlyAndIgnoringCase) {
    EXPECT_EQ(ParseName<API::EventType>("Inundações"), API::EventType::Inundações);
    EXPECT_EQ(ParseName<API::EventType>("inundações"), std::nullopt);
    // Case folding has to reach past ASCII here: Ç and Õ must match ç and õ, or this name would
    // not be found.
    EXPECT_EQ(ParseNameIgnoringCase<API::EventType>("INUNDAÇÕES"), API::EventType::Inundações);
    EXPECT_EQ(ParseNameIgnoringCase<API::ContactType>("direções"), API::ContactType::Direções);
    EXPECT_EQ(ParseNameIgnoringCase<API::WarningColorsType>("Red"), API::WarningColorsType::red);
    EXPECT_EQ(ParseNameIgnoringCase<API::WarningColorsType>("purple"), std::nullopt);
    // The number 8 is a member and 9 gives nullopt, so a number of unknown origin goes through
    // FromValue; a plain cast accepts a value such as 42 and leaves it without a name.
    EXPECT_EQ(FromValue<API::PanfletType>(8), API::PanfletType::PasseioCampo);
    EXPECT_EQ(FromValue<API::PanfletType>(9), std::nullopt);
}

TEST(APITest, EveryNameOfATableParsesBackToItsMember) {
    for (const auto& member : EnumNames<API::PanfletAnimation>::members) {
        EXPECT_EQ(ParseName<API::PanfletAnimation>(member.name), member.value) << member.name;
    }
    // This also proves that no two names of the table differ only in case: such a pair would give
    // one answer for both, and one of them would miss its own member.
    for (const auto& member : EnumNames<API::ContactType>::members) {
        EXPECT_EQ(ParseNameIgnoringCase<API::ContactType>(member.name), member.value)
            << member.name;
    }
}

// The record is held by value, so a case can be built from a temporary such as an empty
// notification.
struct TitleCase {
    DeviceLanguage language;
    API::Notifications notification;
    std::string expected;
};

TEST(APITest, TitleFallsBackFromTheLanguageToEnglishPortugueseFrenchGermanNeutral) {
    // With German asked for, the German and English titles are both empty, so Portuguese answers
    // with "Aviso" before the neutral title gets its turn.
    API::Notifications onlyPortugueseAndNeutral;
    onlyPortugueseAndNeutral.title_pt = "Aviso";
    onlyPortugueseAndNeutral.title = "Neutral";
    API::Notifications all;
    all.title_pt = "pt";
    all.title_en = "en";
    all.title_fr = "fr";
    all.title_de = "de";
    API::Notifications onlyNeutral;
    onlyNeutral.title = "n";
    API::Notifications onlyGerman;
    onlyGerman.title_de = "de";
    const TitleCase cases[] = {
        {DeviceLanguage::German, onlyPortugueseAndNeutral, "Aviso"},
        {DeviceLanguage::French, all, "fr"},
        {DeviceLanguage::German, all, "de"},
        {DeviceLanguage::Portuguese, all, "pt"},
        {DeviceLanguage::English, onlyNeutral, "n"},
        {DeviceLanguage::Portuguese, onlyGerman, "de"},
        {DeviceLanguage::English, API::Notifications{}, "-"},
    };
    for (const TitleCase& c : cases) {
        EXPECT_EQ(c.notification.Get_Title(c.language), c.expected);
    }
    API::Notifications body;
    // English is asked for but empty, and so is Portuguese, so the French text answers. Once
    // English is filled in, it wins over both.
    body.description_fr = "corps";
    EXPECT_EQ(body.Get_Description(DeviceLanguage::English), "corps");
    body.description_en = "body";
    body.description_pt = "corpo";
    EXPECT_EQ(body.Get_Description(), "body");  // no translation table: English
}

TEST(APITest, OccurrencePointPutsTheSmallerNumberInXContactPointDoesNotReorder) {
    // The sign and size of the numbers decide, not their order: both texts give x = -16.91 and y =
    // 32.65.
    for (const char* text : {"32.65,-16.91", "-16.91,32.65"}) {
        API::MapEvents event;
        event.eventCoordinate = text;
        event.ConvertData();
        EXPECT_FLOAT_EQ(event.eventCoordinateVector2.x, -16.91f) << text;
        EXPECT_FLOAT_EQ(event.eventCoordinateVector2.y, 32.65f) << text;
    }
    API::Contacts contact;
    // A contact's first number goes to y and its second to x, so a text with the longitude first
    // comes out swapped, as x = 32.65 and y = -16.91.
    contact.contactCoordinate = "-16.91,32.65";
    contact.ConvertData();
    EXPECT_FLOAT_EQ(contact.contactCoordinateVector2.x, 32.65f);
    EXPECT_FLOAT_EQ(contact.contactCoordinateVector2.y, -16.91f);
    // Three numbers are not a point. The vector becomes (0, 0) and does not keep the values of the
    // conversion before it.
    contact.contactCoordinate = "-16.91,32.65,0";
    contact.ConvertData();
    EXPECT_EQ(contact.contactCoordinateVector2, engine::Vector2(0, 0));
}

TEST(APITest, DateConversionsOfTheRecords) {
    API::MapEvents event;
    // The day comes first: 12/03 is 12 March, not 3 December.
    event.eventStartingDate = "12/03/2024 14:30";
    event.ConvertData();
    EXPECT_EQ(event.eventStartingDateTime, DateTime::Of(2024, 3, 12, 14, 30));
    EXPECT_EQ(event.eventEndingDateTime, DateTime::Of(9999, 1, 1, 1, 1, 1));  // none given

    API::AttributesAwarenessLocalWeather awareness;
    awareness.startTime = "2026-12-18T09:00:00";
    awareness.endTime = "2026-12-19T00:00:00";
    awareness.CovertDateTime();
    EXPECT_EQ(awareness.startTimeDateTime, DateTime::Of(2026, 12, 18, 9));
    EXPECT_EQ(awareness.endTimeDateTime, DateTime::Of(2026, 12, 19));

    API::Notifications notification;
    notification.dia_hora = "18-12-2026 09:05";
    notification.ConvertDateTime();
    EXPECT_EQ(notification.notificationDate, DateTime::Of(2026, 12, 18, 9, 5));

    API::WarningsStruct warning;
    warning.startDate = "2026-12-18 09:00:00";
    // A text that is no date gives the year 9999, as a missing end does for an occurrence, so the
    // warning reads as one that has not ended.
    warning.endDate = "not a date";
    warning.ConvertData();
    EXPECT_EQ(warning.startDateTime, DateTime::Of(2026, 12, 18, 9));
    EXPECT_EQ(warning.endDateTime.Year(), 9999);
}

TEST(APITest, AgeCountsWholeYearsOf365Days) {
    const DateTime now = DateTime::Of(2026, 6, 1, 12);
    API::UserForm form;
    form.userBirthDateTime = now.AddDays(-365);
    EXPECT_EQ(form.Get_Age(now), 1);
    form.userBirthDateTime = now.AddDays(-364);
    EXPECT_EQ(form.Get_Age(now), 0);
    // From 1990 to 2026 there are 36 * 365 = 13140 days plus 9 leap days, 13149 in all, and
    // dividing by 365 gives 36. The leap days make the age step up some days before the real
    // birthday.
    form.userBirthDateTime = DateTime::Of(1990, 6, 1, 12);
    EXPECT_EQ(form.Get_Age(now), 36);
}

TEST(APITest, AddressesComeFromTheWebHostAndAccessSegment) {
    setenv("HALDEN_WEB_HOST", "https://host.example", 1);
    setenv("HALDEN_ACCESS_SEGMENT", "abcdefghijk", 1);
    EXPECT_EQ(API::Get_AllDataURL(), "https://host.example/app/abcdefghijk/Get_AllData.php");
    EXPECT_EQ(API::MainURL(), "https://host.example/app/api/vellsoftcommunication/");
    EXPECT_EQ(API::Send_EmailURL(),
              "https://host.example/app/api/vellsoftcommunication/Call_SendMail/");
    // The variables are removed, not put back to earlier values, so tests that run later in this
    // process find neither of them set.
    unsetenv("HALDEN_WEB_HOST");
    unsetenv("HALDEN_ACCESS_SEGMENT");
}

}  // namespace
}  // namespace halden
