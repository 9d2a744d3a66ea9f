// The picker's panels, their navigation and the hand-back of the choice.
#include "widgets/VellCalendar.h"

#include <array>

#include "engine/Animation.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "shell/SceneWiring.h"
#include "text/CompositeFormat.h"
#include "text/TextEdits.h"
#include "text/Translate.h"
#include "widgets/VellCalendarHeader.h"
#include "widgets/VellDay.h"
#include "widgets/VellMonth.h"
#include "widgets/VellTimer.h"
#include "widgets/VellYear.h"

namespace halden {

namespace {

// Translation keys in calendar order. MonthName subtracts 1 from a month number of 1 to 12 to
// index this table, so the order must not change.
constexpr std::array<const char*, 12> kMonthKeys = {
    "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
    "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// Sunday comes first because the index is DateTime::DayOfWeek(), where Sunday is 0. The day grid's
// columns rely on the same numbering.
constexpr std::array<const char*, 7> kWeekdayKeys = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                                     "THURSDAY", "FRIDAY", "SATURDAY"};
// The heads are cut after translation and upper-casing, so an English "SUNDAY" becomes "SUN".
constexpr int kWeekdayHeadLength = 3;

// Date arithmetic can step past either end of the calendar. Ticks are tested first, so a negative
// date is turned down before its year is asked for.
bool InRange(DateTime date) {
    return date.Ticks() >= 0 && date.Year() <= 9999;
}

}  // namespace

// Grid buttons.

void VellCalendar::CalendarButton::SelectButton(const CalendarColors& colors) const {
    Paint(colors.selectColorBackgroud, colors.selectColorText);
}

void VellCalendar::CalendarButton::NotSelectButton(const CalendarColors& colors) const {
    Paint(colors.notSelectColorBackgroud, colors.notSelectColorText);
}

void VellCalendar::CalendarButton::OtherMonthButton(const CalendarColors& colors) const {
    Paint(colors.otherColorBackgroud, colors.otherColorText);
}

void VellCalendar::CalendarButton::Paint(const engine::Color& background,
                                         const engine::Color& ink) const {
    // Either part may be absent from a button; the other is still painted.
    if (image) {
        image->SetColor(background);
    }
    if (text) {
        text->SetColor(ink);
    }
}

// Opening and closing.

void VellCalendar::Show(DateTime date, ReturnFormat _returnFormat, DateAction _Get_DateSelected) {
    // The three fields are set before anything is drawn: Reset_Calendar copies selectDateTime into
    // the header, and Populate_Timer reads returnFormat to choose the header buttons.
    returnFormat = _returnFormat;
    Get_DateSelected = std::move(_Get_DateSelected);
    selectDateTime = date;
    GetNode().SetActive(true);
    Reset_Calendar();
    // Reset_Calendar has just switched all four panels off, so exactly one is switched on here.
    // Both Date and DateTime start on the days; DateTime reaches the timer later, through
    // Select_Day.
    if (returnFormat == ReturnFormat::Time) {
        Set_Menus(SceneWiring::Required(timeCanvasGroup, *this, "VellCalendar", "timeCanvasGroup"),
                  true);
        Populate_Timer();
    } else {
        Set_Menus(SceneWiring::Required(dayCanvasGroup, *this, "VellCalendar", "dayCanvasGroup"),
                  true);
        Populate_DayGrid();
    }
    Play(animationCalendar, "Show", "animationCalendar");
}

// This only starts the clip. The node stays active until Close runs, so the picker remains visible
// while it slides out.
void VellCalendar::Hide() {
    Play(animationCalendar, "Hide", "animationCalendar");
}

void VellCalendar::Close() {
    GetNode().SetActive(false);
}

void VellCalendar::Change_FooterText(const std::string& text) {
    SetFooter(text);
}

// The header holds the only copy of the date being navigated. selectDateTime keeps the date given
// to Show and does not follow the navigation.
DateTime VellCalendar::WorkingDate() const {
    return Header().dateTime;
}

// Steps.

void VellCalendar::Reset_Calendar() {
    SetWorkingDate(selectDateTime);
    for (auto [group, name] : {std::pair{yearCanvasGroup, "yearCanvasGroup"},
                               std::pair{monthCanvasGroup, "monthCanvasGroup"},
                               std::pair{dayCanvasGroup, "dayCanvasGroup"},
                               std::pair{timeCanvasGroup, "timeCanvasGroup"}}) {
        Set_Menus(SceneWiring::Required(group, *this, "VellCalendar", name), false);
    }
}

// Alpha alone would leave an invisible panel that still catches clicks meant for the one shown, so
// input is switched along with it.
void VellCalendar::Set_Menus(engine::CanvasGroup& group, bool on) {
    group.SetAlpha(on ? 1.0f : 0.0f);
    group.SetInteractable(on);
    group.SetBlocksRaycasts(on);
}

DateTime VellCalendar::FixDateForCalendar() const {
    const DateTime working = WorkingDate();
    // For 15 May 2024 the first of the month is a Wednesday, day 3, so the grid starts three days
    // earlier, on Sunday 28 April.
    const DateTime first = DateTime::Of(working.Year(), working.Month(), 1);
    return first.AddDays(-first.DayOfWeek());
}

void VellCalendar::Populate_DayGrid() {
    const DateTime working = WorkingDate();
    // Each cell carries the working hour and minute, so picking another day keeps the time: 14:35
    // adds 875 minutes to midnight. Seconds are not carried over.
    const DateTime first = FixDateForCalendar().AddMinutes(working.Hour() * 60 + working.Minute());
    for (size_t i = 0; i < vellDays.size(); ++i) {
        vellDays[i]->Init(first.AddDays(static_cast<double>(i)),
                          [this](DateTime date) { Select_Day(date); });
    }
    // Stops at the shorter of the two lists, so a scene without column heads sets nothing.
    for (size_t i = 0; i < weekdayLabels.size() && i < kWeekdayKeys.size(); ++i) {
        weekdayLabels[i]->SetText(
            TextEdits::FirstCharacters(WeekdayName(static_cast<int>(i)), kWeekdayHeadLength));
    }
    Header().Set_Buttons([this] { Press_LeftDay(); }, [this] { Press_CenterDay(); },
                         [this] { Press_RighDay(); });
    const std::string month = MonthName(working.Month());
    SetHeaderLabel(month);
    SetFooter(CompositeFormat::Format("{0} {1}", month, working.Year()));
}

void VellCalendar::Populate_MonthGrid() {
    const DateTime working = WorkingDate();
    // January has 31 days, so the working day exists in it whatever the working month is. Each
    // cell is then counted from this base and not from the cell before, so a short month cannot
    // affect the months after it.
    const DateTime base = DateTime::Of(working.Year(), 1, working.Day(), working.Hour(),
                                       working.Minute(), working.Second());
    for (size_t i = 0; i < vellMonths.size(); ++i) {
        vellMonths[i]->Init(base.AddMonths(static_cast<int>(i)),
                            [this](DateTime date) { Select_Month(date); });
    }
    Header().Set_Buttons([this] { Press_LeftMonth(); }, [this] { Press_CenterMonth(); },
                         [this] { Press_RighMonth(); });
    const std::string year = CompositeFormat::Format("{0}", working.Year());
    SetHeaderLabel(year);
    SetFooter(year);
}

void VellCalendar::Populate_YearGrid() {
    const DateTime working = WorkingDate();
    for (size_t i = 0; i < vellYears.size(); ++i) {
        // The page starts at the working year itself and is not aligned to any round number. The
        // cells are not range-checked here; Select_Year does that when one is picked.
        vellYears[i]->Init(working.AddYears(static_cast<int>(i)),
                           [this](DateTime date) { Select_Year(date); });
    }
    // Years are the topmost panel, so the centre button has nowhere to go and gets no action.
    Header().Set_Buttons([this] { Press_LeftYear(); }, nullptr, [this] { Press_RighYear(); });
    // With 16 cells and a working year of 2024 the last year is 2039, giving "2024 - 2039".
    // Without cells the formula would give the year before, so the label repeats the working year
    // instead.
    const int last = working.Year() + static_cast<int>(vellYears.size()) - 1;
    SetHeaderLabel(CompositeFormat::Format("{0} - {1}", working.Year(),
                                           vellYears.empty() ? working.Year() : last));
    SetFooter("-");
}

void VellCalendar::Populate_Timer() {
    const DateTime working = WorkingDate();
    // The timer keeps no separate result for the picker: its steps and typed values come back
    // through these callbacks, change the working date and call this method again to redraw.
    SceneWiring::Required(vellTimer, *this, "VellCalendar", "vellTimer")
        .Init(
            working, [this](DateTime date) { Select_Timer(date); }, [this] { Add_Hour(); },
            [this] { Deduct_Hour(); }, [this] { Add_Minute(); }, [this] { Deduct_Minute(); },
            [this](int hour, int minute) { Update_Date(hour, minute); });
    // A caller that wants only a time gets no arrows and no way back to the day grid.
    if (returnFormat == ReturnFormat::Time) {
        Header().Set_Buttons(nullptr, nullptr, nullptr);
    } else {
        Header().Set_Buttons([this] { Press_LeftTimer(); }, [this] { Press_CenterTimer(); },
                             [this] { Press_RighTimer(); });
    }
    // Day first, both parts padded to two digits: 5 March 2024 shows as "05/03/2024". The footer
    // spells the same date out as "TUESDAY, 5 MARCH 2024" when the names are English.
    SetHeaderLabel(CompositeFormat::Format("{0:00}/{1:00}/{2}", working.Day(), working.Month(),
                                           working.Year()));
    SetFooter(
        CompositeFormat::Format("{0}, {1} ", WeekdayName(working.DayOfWeek()), working.Day()) +
        CompositeFormat::Format("{0} {1}", MonthName(working.Month()), working.Year()));
}

// Selections.

void VellCalendar::Select_Day(DateTime date) {
    // Without a time to choose, the day ends the selection. The callback gets the cell's own date,
    // as the working date has not been moved to it, and runs before the hide clip starts. An empty
    // callback still closes the picker.
    if (returnFormat != ReturnFormat::DateTime) {
        if (Get_DateSelected) {
            Get_DateSelected(date);
        }
        Hide();
        return;
    }
    // The working date must move first, because Populate_Timer draws from it and not from an
    // argument.
    SetWorkingDate(date);
    Populate_Timer();
    Play(dayGrid, "Hide", "dayGrid");
    Play(timeGrid, "Show", "timeGrid");
}

void VellCalendar::Select_Month(DateTime date) {
    // Picking a month or a year only goes one panel down; the callback waits for a day or a time.
    SetWorkingDate(date);
    Populate_DayGrid();
    Play(monthGrid, "Hide", "monthGrid");
    Play(dayGrid, "Show", "dayGrid");
}

void VellCalendar::Select_Year(DateTime date) {
    // Near the end of the calendar the year grid can offer years past 9999. Picking one leaves the
    // panel as it is.
    if (!InRange(date)) {
        return;
    }
    SetWorkingDate(date);
    Populate_MonthGrid();
    Play(yearGrid, "Hide", "yearGrid");
    Play(monthGrid, "Show", "monthGrid");
}

// The argument is ignored: every hour and minute change has already been stored in the working
// date, which is what the caller receives.
void VellCalendar::Select_Timer(DateTime) {
    if (Get_DateSelected) {
        Get_DateSelected(WorkingDate());
    }
    Hide();
}

// Header actions.

void VellCalendar::Press_LeftDay() {
    MoveTo(WorkingDate().AddMonths(-1), &VellCalendar::Populate_DayGrid);
}

// Goes one panel up, the reverse of Select_Month. The working date stays, so the month grid opens
// on the year that was shown.
void VellCalendar::Press_CenterDay() {
    Play(monthGrid, "Show", "monthGrid");
    Play(dayGrid, "Hide", "dayGrid");
    Populate_MonthGrid();
}

void VellCalendar::Press_RighDay() {
    MoveTo(WorkingDate().AddMonths(1), &VellCalendar::Populate_DayGrid);
}

void VellCalendar::Press_LeftMonth() {
    MoveTo(WorkingDate().AddYears(-1), &VellCalendar::Populate_MonthGrid);
}

void VellCalendar::Press_CenterMonth() {
    Play(yearGrid, "Show", "yearGrid");
    Play(monthGrid, "Hide", "monthGrid");
    Populate_YearGrid();
}

void VellCalendar::Press_RighMonth() {
    MoveTo(WorkingDate().AddYears(1), &VellCalendar::Populate_MonthGrid);
}

void VellCalendar::Press_LeftYear() {
    // Pages by the constant 16, while the grid draws as many years as it has cells; the pages join
    // without gap or overlap only while the two agree. From 2024 this goes back to 2008, whose
    // page ends at 2023.
    MoveTo(WorkingDate().AddYears(-kYearsPerPage), &VellCalendar::Populate_YearGrid);
}

void VellCalendar::Press_RighYear() {
    MoveTo(WorkingDate().AddYears(kYearsPerPage), &VellCalendar::Populate_YearGrid);
}

void VellCalendar::Press_LeftTimer() {
    MoveTo(WorkingDate().AddDays(-1), &VellCalendar::Populate_Timer);
}

void VellCalendar::Press_CenterTimer() {
    Play(dayGrid, "Show", "dayGrid");
    Play(timeGrid, "Hide", "timeGrid");
    Populate_DayGrid();
}

void VellCalendar::Press_RighTimer() {
    MoveTo(WorkingDate().AddDays(1), &VellCalendar::Populate_Timer);
}

// Timer actions.

void VellCalendar::Add_Hour() {
    // The step is taken on the whole date, so it can cross midnight: 23:30 becomes 00:30 on the
    // next day, and the header and footer follow. The other three timer steps carry over in the
    // same way.
    MoveTo(WorkingDate().AddHours(1), &VellCalendar::Populate_Timer);
}

void VellCalendar::Deduct_Hour() {
    MoveTo(WorkingDate().AddHours(-1), &VellCalendar::Populate_Timer);
}

void VellCalendar::Add_Minute() {
    MoveTo(WorkingDate().AddMinutes(1), &VellCalendar::Populate_Timer);
}

void VellCalendar::Deduct_Minute() {
    MoveTo(WorkingDate().AddMinutes(-1), &VellCalendar::Populate_Timer);
}

void VellCalendar::Update_Date(int hour, int minute) {
    // Values that are no time of day are dropped without a redraw, and the working date stays as
    // it was.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
        return;
    }
    const DateTime working = WorkingDate();
    // Only the time is replaced, so unlike the hour and minute steps this cannot change the day.
    SetWorkingDate(DateTime::Of(working.Year(), working.Month(), working.Day(), hour, minute));
    Populate_Timer();
}

// Names.

std::string VellCalendar::MonthName(int month) {
    // A month outside 1 to 12 makes at() throw std::out_of_range; 0 wraps to a huge index and
    // throws too.
    return TextEdits::UpperCase(Translate::This(kMonthKeys.at(static_cast<size_t>(month - 1))));
}

std::string VellCalendar::WeekdayName(int dayOfWeek) {
    return TextEdits::UpperCase(Translate::This(kWeekdayKeys.at(static_cast<size_t>(dayOfWeek))));
}

// Helpers.

void VellCalendar::MoveTo(DateTime date, void (VellCalendar::*redraw)()) {
    // The check comes before the store, so a refused step, such as one month on from December
    // 9999, leaves the date, grid and labels matching.
    if (!InRange(date)) {
        return;
    }
    SetWorkingDate(date);
    (this->*redraw)();
}

void VellCalendar::SetWorkingDate(DateTime date) {
    Header().dateTime = date;
}

void VellCalendar::SetFooter(const std::string& text) {
    SceneWiring::Required(footerLabel, *this, "VellCalendar", "footerLabel").SetText(text);
}

void VellCalendar::SetHeaderLabel(const std::string& label) {
    Header().Set_Label(label);
}

void VellCalendar::Play(engine::Animation* panel, const char* clip, const char* field) const {
    // The field name is passed along so that Required can tell which scene reference it was asked
    // for.
    SceneWiring::Required(panel, *this, "VellCalendar", field).Play(clip);
}

// Within the class the plain name VellCalendarHeader means the member pointer, which hides the
// class of that name; the class is therefore written with its namespace.
halden::VellCalendarHeader& VellCalendar::Header() const {
    return SceneWiring::Required(VellCalendarHeader, *this, "VellCalendar", "VellCalendarHeader");
}

}  // namespace halden
