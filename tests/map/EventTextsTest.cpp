// The texts of an occurrence card and of the detail card, the date text of
// the occurrences screen, and the Unicode case mappings.
#include "map/EventTexts.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "shell/TestTranslations.h"

namespace halden {
namespace {

// Compares the finished texts of occurrences, character for character, with strings written out in
// the tests. The fixture loads a small table of translations into a scene, and the expected
// strings use its third column with the value put in place of {0}. Because whole strings are
// compared, separators, blank lines and left-out parts are all fixed here, and a change to any of
// them shows up in several tests.
constexpr const char* kRows =
    "OCCASION_MENU_CLOSINGDATE;x;Closed {0};x;x\n"
    "OCCASION_MENU_OPENINGDATE;x;Opens {0};x;x\n"
    "OCCASION_MENU_NOOPENINGDATE;x;No opening;x;x\n"
    "OCCASION_MENU_STATUS;x;State {0};x;x\n"
    "OCCASION_MENU_ENTITY;x;Entity {0};x;x\n"
    "OCCASION_MENU_JUSTIFICATION;x;Why {0};x;x\n";

// This exact moment counts as no date given: as an end it yields the "No opening" text, and as a
// start it drops the closing line.
const DateTime kNoDate = DateTime::Of(9999, 1, 1, 1, 1, 1);

class EventTextsTest : public ::testing::Test {
  protected:
    engine::Scene scene;
    // Declared after the scene because it is built from it.
    test::TestTranslations translations{scene, kRows};

    // The line feeds in the name and the entity are deliberate: they are dropped without a space
    // in their place, so "Fallen\n wall" keeps its own space while "Fire\nbrigade" becomes
    // "Firebrigade".
    static API::MapEvents Event() {
        API::MapEvents event;
        event.eventName = "Fallen\n wall";
        event.eventLocal = "Rua Direita";
        event.eventParish = "Sé";
        event.eventCounty = "Harbourton";
        event.eventStartingDateTime = DateTime::Of(2026, 12, 18, 9, 15);
        event.eventEndingDateTime = DateTime::Of(2026, 12, 20, 18, 0);
        event.eventState = "Closed";
        event.eventResponsible = "Fire\nbrigade";
        event.eventDescription = "Rocks";
        return event;
    }
};

// A zero in either part hides the time, so 14:00 and 00:30 both show the date alone. The year is
// padded to four digits: 987 becomes 0987.
TEST_F(EventTextsTest, DateTextShowsTheTimeOnlyWhenHourAndMinuteAreBothSet) {
    const struct {
        DateTime date;
        const char* text;
    } cases[] = {
        {DateTime::Of(2024, 3, 5, 14, 30), "14:30 05/03/2024"},
        {DateTime::Of(2024, 3, 5, 14, 0), "05/03/2024"},
        {DateTime::Of(2026, 12, 1, 9, 0), "01/12/2026"},
        {DateTime::Of(2026, 12, 1, 9, 15), "09:15 01/12/2026"},
        {DateTime::Of(2026, 12, 1, 0, 30), "01/12/2026"},
        {DateTime::Of(987, 1, 2, 23, 59), "23:59 02/01/0987"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EventTexts::DateText(c.date), c.text);
    }
}

// Both an empty string and "-" count as missing, and a missing part takes its comma with it, so no
// separator is left at either end.
TEST_F(EventTextsTest, PlaceLineJoinsWhatIsPresentAndLeavesOutMissingParts) {
    const struct {
        const char* local;
        const char* parish;
        const char* county;
        const char* line;
    } cases[] = {
        {"Rua Direita", "Sé", "Harbourton", "Rua Direita, Sé, Harbourton"},
        {"", "Vale Fundo", "", "Vale Fundo"},
        {"-", "Vale Fundo", "Harbourton", "Vale Fundo, Harbourton"},
        {"Cais", "-", "Ilha\nExterior", "Cais, IlhaExterior"},
        {"", "", "-", ""},
    };
    for (const auto& c : cases) {
        API::MapEvents event;
        event.eventLocal = c.local;
        event.eventParish = c.parish;
        event.eventCounty = c.county;
        EXPECT_EQ(EventTexts::PlaceLine(event), c.line) << c.local << "|" << c.parish;
    }
}

// The end at 18:00 shows without its time because its minute is zero.
TEST_F(EventTextsTest, DurationShowsTheClosingDateOnlyForARealStart) {
    API::MapEvents event = Event();
    EXPECT_EQ(EventTexts::Duration(event), "Closed 09:15 18/12/2026\nOpens 20/12/2026");
    event.eventEndingDateTime = kNoDate;
    EXPECT_EQ(EventTexts::Duration(event), "Closed 09:15 18/12/2026\nNo opening");
    event.eventStartingDateTime = kNoDate;
    EXPECT_EQ(EventTexts::Duration(event), "No opening");
}

// A state of "-" is still shown and only an empty one is left out, whereas the entity and the
// reason disappear for a missing value.
TEST_F(EventTextsTest, ResumeShowsADashedStateButNoMissingEntityOrReason) {
    API::MapEvents event = Event();
    EXPECT_EQ(EventTexts::Resume(event), "State Closed\nEntity Firebrigade\nWhy Rocks");
    event.eventState = "-";
    event.eventResponsible = "-";
    event.eventDescription = "";
    EXPECT_EQ(EventTexts::Resume(event), "State -");
    event.eventState = "";
    event.eventDescription = "Rocks";
    EXPECT_EQ(EventTexts::Resume(event), "Why Rocks");
}

TEST_F(EventTextsTest, DetailHoldsEveryPartInItsOrder) {
    API::MapEvents event = Event();
    EXPECT_EQ(EventTexts::Detail(event),
              "Fallen wall\nRua Direita, Sé, Harbourton\n\nClosed 09:15 18/12/2026\n"
              "Opens 20/12/2026\n\nState Closed\n\nEntity Firebrigade\n\nWhy Rocks");
}

// The breaks differ from the full card: a single one stands between the place and the duration
// here, where the full card has a blank line. The entity and the reason are unset and leave no gap
// behind.
TEST_F(EventTextsTest, DetailOfASparseOccurrenceKeepsTheParishOffTheNameLine) {
    API::MapEvents event;
    event.eventName = "Landslide";
    event.eventParish = "Ponta Leste";
    event.eventState = "-";
    event.eventStartingDateTime = kNoDate;
    event.eventEndingDateTime = kNoDate;
    EXPECT_EQ(EventTexts::Detail(event), "Landslide\nPonta Leste\nNo opening\n\nState -");
}

}  // namespace
}  // namespace halden
