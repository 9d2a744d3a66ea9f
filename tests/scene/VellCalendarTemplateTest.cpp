// The date and time picker on the tree its template builds, driven by
// touches: the first cell of the day grid, the arrows of each panel, the way
// from years to months to days, the timer and its lists, the hand-back of
// the choice and closing without one.
#include "scene/VellCalendarTemplate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Text.h"
#include "scene/SceneFixture.h"
#include "text/Translate.h"
#include "widgets/VellCalendar.h"
#include "widgets/VellCalendarHeader.h"
#include "widgets/VellDay.h"
#include "widgets/VellTimer.h"

namespace halden {
namespace {

using engine::Node;
using Format = VellCalendar::ReturnFormat;

// Drives the picker the way a user would: Open shows it with a date and a format, Press taps a
// node by name and waits for the clip, and the checks read the labels, the working date and the
// panels' alpha. Dates handed back by the picker's callback collect in chosen, so an empty list
// means that no choice has been made yet. The picker is built once per test and may be opened
// several times.
class VellCalendarTemplateTest : public test::SceneFixture {
  protected:
    VellCalendar* calendar = nullptr;
    std::vector<DateTime> chosen;

    VellCalendarTemplateTest() {
        StartScene();
        // The tests compare month and weekday names with English words, so the language is fixed
        // before the picker is built.
        Translate::instance->SetLanguage(DeviceLanguage::English);
        Node& holder = scene.Root().CreateChild("Holder");
        holder.AddComponent<engine::Canvas>().SetSortingOrder(10);
        calendar = &VellCalendarTemplate::Build(holder, *context);
        scene.RunFrames(1);
    }

    void Open(DateTime date, Format format) {
        // The callback captures the fixture, and chosen is not cleared between openings: a second
        // choice would be added after the first.
        calendar->Show(date, format, [this](DateTime picked) { chosen.push_back(picked); });
        Settle();
    }
    // Runs a little longer than a clip, so a panel change or a hide has finished before anything
    // is checked or touched.
    void Settle() { scene.RunFor(VellCalendarTemplate::kClip + 0.05); }
    void Press(const std::string& name) {
        Tap(calendar->GetNode(), name);
        Settle();
    }
    std::string TextOf(const std::string& name) const {
        return Named(calendar->GetNode(), name).GetComponentInChildren<engine::Text>()->GetText();
    }
    std::string Label() const { return calendar->VellCalendarHeader->text->GetText(); }
    DateTime Working() const { return calendar->WorkingDate(); }
};

// The two cases are the extremes: a month whose 1st needs no leading cells and one that needs six.
// For November 2025 the 1st is a Saturday, so the grid goes back six days to 26 October.
TEST_F(VellCalendarTemplateTest, TheDayGridStartsOnTheSundayOnOrBeforeTheFirst) {
    struct Case {
        DateTime opened;
        DateTime firstCell;
    };
    const Case cases[] = {
        {DateTime::Of(2026, 2, 14), DateTime::Of(2026, 2, 1)},     // the 1st is a Sunday
        {DateTime::Of(2025, 11, 20), DateTime::Of(2025, 10, 26)},  // the 1st is a Saturday
    };
    for (const Case& c : cases) {
        Open(c.opened, Format::Date);
        EXPECT_EQ(calendar->FixDateForCalendar(), c.firstCell);
        EXPECT_EQ(calendar->vellDays.front()->dateTime, c.firstCell);
        EXPECT_EQ(TextOf("DayButton_0"), std::to_string(c.firstCell.Day()));
        // The grid has 42 cells, six full weeks, so the last one lies 41 days after the first.
        EXPECT_EQ(calendar->vellDays.back()->dateTime, c.firstCell.AddDays(41));
        calendar->Hide();
        Settle();
    }
    // Still reads the second case, November 2025: cell 0 is 26 October, so cell 6 is 1 November.
    // The texts can be read although the picker is hidden.
    EXPECT_EQ(TextOf("DayButton_6"), "1");  // Saturday 1 November
    EXPECT_EQ(TextOf("Weekday_0"), "SUN");
}

// From 31 January the next month has no 31st, so the day drops to 28. Going back gives 28 January
// and not the 31st, because the working date keeps the shortened day; the time, 9:15, is
// untouched.
TEST_F(VellCalendarTemplateTest, TheDaysArrowsTurnMonthsKeepingTheDayWithinTheMonth) {
    Open(DateTime::Of(2025, 1, 31, 9, 15), Format::Date);
    EXPECT_EQ(Label(), "<b>\u25BC</b> JANUARY");
    Press("CalendarRight");
    EXPECT_EQ(Working(), DateTime::Of(2025, 2, 28, 9, 15));
    EXPECT_EQ(Label(), "<b>\u25BC</b> FEBRUARY");
    EXPECT_EQ(calendar->footerLabel->GetText(), "FEBRUARY 2025");
    Press("CalendarLeft");
    EXPECT_EQ(Working(), DateTime::Of(2025, 1, 28, 9, 15));
}

// A page holds 16 years, so it runs from 1980 to 1995, and one turn to the left starts it at 1980
// - 16 = 1964.
TEST_F(VellCalendarTemplateTest, AYearPageStartsAtTheWorkingYearAndTurnsBySixteen) {
    Open(DateTime::Of(1980, 3, 7), Format::Date);
    Press("CalendarCenter");  // months
    EXPECT_EQ(TextOf("MonthButton_2"), "MARCH");
    Press("CalendarCenter");  // years
    EXPECT_EQ(TextOf("YearButton_0"), "1980");
    EXPECT_EQ(TextOf("YearButton_15"), "1995");
    EXPECT_EQ(Label(), "<b>\u25BC</b> 1980 - 1995");
    Press("CalendarLeft");
    EXPECT_EQ(TextOf("YearButton_0"), "1964");
    EXPECT_EQ(calendar->footerLabel->GetText(), "-");
    // The year page has no way further out.
    EXPECT_FALSE(calendar->VellCalendarHeader->centerButton->Interactable());
}

// The year page opens at 2026, and three turns back give 2026 - 48 = 1978, which makes
// YearButton_2 the year 1980. The time of day given at opening, 14:05, has to survive every step.
TEST_F(VellCalendarTemplateTest, AYearThenAMonthThenADayHandTheDateBack) {
    Open(DateTime::Of(2026, 12, 25, 14, 5), Format::Date);
    Press("CalendarCenter");
    Press("CalendarCenter");
    Press("CalendarLeft");
    Press("CalendarLeft");
    Press("CalendarLeft");  // 1978 to 1993
    Press("YearButton_2");  // 1980
    EXPECT_EQ(calendar->monthCanvasGroup->Alpha(), 1.0f);
    EXPECT_EQ(calendar->yearCanvasGroup->Alpha(), 0.0f);
    Press("MonthButton_2");  // March
    EXPECT_EQ(calendar->dayCanvasGroup->Alpha(), 1.0f);
    // Choosing a year or a month just moves to the next panel; the callback waits for the day.
    EXPECT_TRUE(chosen.empty());
    // 1 March 1980 was a Saturday: the 7th is the thirteenth cell.
    Press("DayButton_12");
    // The grid for March 1980 starts on Sunday 24 February, and as 1980 is a leap year, twelve
    // days later is 7 March.
    EXPECT_EQ(chosen, std::vector<DateTime>{DateTime::Of(1980, 3, 7, 14, 5)});
    EXPECT_FALSE(calendar->GetNode().ActiveSelf());  // the hide clip put it away
}

// A step past December 9999 leaves the date as it was. On the month panel the arrows move by a
// year, so right is refused again while left goes to 9998.
TEST_F(VellCalendarTemplateTest, TheArrowsStopAtTheLastYearOfTheCalendar) {
    Open(DateTime::Of(9999, 12, 15), Format::Date);
    Press("CalendarRight");
    EXPECT_EQ(Working(), DateTime::Of(9999, 12, 15));
    Press("CalendarCenter");
    Press("CalendarRight");
    EXPECT_EQ(Working(), DateTime::Of(9999, 12, 15));
    Press("CalendarLeft");
    EXPECT_EQ(Working(), DateTime::Of(9998, 12, 15));
}

// Taking an hour from 0:30 borrows from the day and here from the month too: 1 March becomes 28
// February at 23:30, and the header and footer must follow.
TEST_F(VellCalendarTemplateTest, DeductingAnHourAtHalfPastMidnightGoesToTheDayBefore) {
    Open(DateTime::Of(2025, 3, 1, 0, 30), Format::Time);
    EXPECT_EQ(calendar->timeCanvasGroup->Alpha(), 1.0f);
    EXPECT_EQ(calendar->dayCanvasGroup->Alpha(), 0.0f);
    Press("HoursDown");
    EXPECT_EQ(Working(), DateTime::Of(2025, 2, 28, 23, 30));
    EXPECT_EQ(calendar->vellTimer->hoursText->GetText(), "23");
    EXPECT_EQ(Label(), "<b>\u25BC</b> 28/02/2025");
    EXPECT_EQ(calendar->footerLabel->GetText(), "FRIDAY, 28 FEBRUARY 2025");
    Press("MinutesUp");
    EXPECT_EQ(calendar->vellTimer->minuteText->GetText(), "31");
    // A time alone has no day to move to.
    EXPECT_FALSE(Named(calendar->GetNode(), "CalendarLeft").ActiveSelf());
}

// With this format a day does not end the choice but leads to the timer. June 2025 starts on a
// Sunday, so cell 20 is the 21st. The hour list replaces the hour and keeps the 45 minutes, and
// the confirm button hands the date back.
TEST_F(VellCalendarTemplateTest, ADateAndTimeGoFromTheDayToTheTimerAndItsLists) {
    Open(DateTime::Of(2025, 6, 10, 8, 45), Format::DateTime);
    Press("DayButton_20");  // Saturday 21 June
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(calendar->timeCanvasGroup->Alpha(), 1.0f);
    EXPECT_EQ(Working(), DateTime::Of(2025, 6, 21, 8, 45));
    Press("HoursButton");
    EXPECT_TRUE(calendar->vellTimer->hour_DropDown->ActiveSelf());
    EXPECT_FALSE(calendar->vellTimer->minute_DropDown->ActiveSelf());
    Press("HourChild_3");
    EXPECT_EQ(Working(), DateTime::Of(2025, 6, 21, 3, 45));
    EXPECT_FALSE(calendar->vellTimer->hour_DropDown->ActiveSelf());  // the list closes
    Press("TimerConfirm");
    EXPECT_EQ(chosen, std::vector<DateTime>{DateTime::Of(2025, 6, 21, 3, 45)});
}

TEST_F(VellCalendarTemplateTest, ClosingWithoutAChoiceCallsNothing) {
    Open(DateTime::Of(2025, 6, 10), Format::Date);
    Press("CalendarClose");
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(calendar->GetNode().ActiveSelf());
    // A touch on the veil above the card is swallowed: the picker stays.
    Open(DateTime::Of(2025, 6, 10), Format::Date);
    TapAt({540, 120});
    Settle();
    EXPECT_TRUE(calendar->GetNode().ActiveSelf());
    EXPECT_TRUE(chosen.empty());
}

}  // namespace
}  // namespace halden
