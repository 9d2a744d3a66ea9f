// The date and time picker that slides over the current screen: panels of
// years, months, days, and hours and minutes, a header whose label and three
// buttons change meaning with the panel, and a footer label. The caller opens
// it on a date, says whether it wants a date, a time or both, and gets the
// chosen value through a callback; closing without a choice calls nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "text/DateTime.h"

namespace halden::engine {
class Animation;
class CanvasGroup;
class Image;
class Text;
}  // namespace halden::engine

namespace halden {

class VellCalendarHeader;
class VellDay;
class VellMonth;
class VellTimer;
class VellYear;

class VellCalendar : public engine::Component {
  public:
    enum class ReturnFormat { DateTime = 0, Date = 1, Time = 2 };

    struct CalendarColors {
        engine::Color selectColorBackgroud;
        engine::Color notSelectColorBackgroud;
        engine::Color otherColorBackgroud;
        engine::Color selectColorText;
        engine::Color notSelectColorText;
        engine::Color otherColorText;
    };

    // The background and text of one grid button.
    struct CalendarButton {
        engine::Image* image = nullptr;
        engine::Text* text = nullptr;

        // The entry is the working date.
        void SelectButton(const CalendarColors& colors) const;
        void NotSelectButton(const CalendarColors& colors) const;
        // A day of the month before or after the one shown.
        void OtherMonthButton(const CalendarColors& colors) const;

      private:
        void Paint(const engine::Color& background, const engine::Color& ink) const;
    };

    using DateAction = std::function<void(DateTime)>;

    // Scene data.
    engine::Animation* animationCalendar = nullptr;  // "Show", "Hide"
    engine::Animation* yearGrid = nullptr;           // each panel: "Show", "Hide"
    engine::Animation* monthGrid = nullptr;
    engine::Animation* dayGrid = nullptr;
    engine::Animation* timeGrid = nullptr;
    engine::Text* footerLabel = nullptr;
    engine::CanvasGroup* yearCanvasGroup = nullptr;
    engine::CanvasGroup* monthCanvasGroup = nullptr;
    engine::CanvasGroup* dayCanvasGroup = nullptr;
    engine::CanvasGroup* timeCanvasGroup = nullptr;
    CalendarColors calendarColors;
    halden::VellCalendarHeader* VellCalendarHeader = nullptr;  // holds the working date
    VellTimer* vellTimer = nullptr;
    // In grid order: 16 years a page, the 12 months, six weeks of days.
    std::vector<VellYear*> vellYears;
    std::vector<VellMonth*> vellMonths;
    std::vector<VellDay*> vellDays;
    // The day panel's column heads, Sunday first (may be empty).
    std::vector<engine::Text*> weekdayLabels;

    // Set by Show.
    DateAction Get_DateSelected;
    ReturnFormat returnFormat = ReturnFormat::Date;
    DateTime selectDateTime;

    // Entry of the screens.
    void Show(DateTime date, ReturnFormat _returnFormat, DateAction _Get_DateSelected);
    void Hide();
    // Run by the end of the hide clip.
    void Close();
    void Press_DoNothing() {}
    void Change_FooterText(const std::string& text);

    DateTime WorkingDate() const;

    // Steps.
    void Reset_Calendar();
    static void Set_Menus(engine::CanvasGroup& group, bool on);
    void Populate_DayGrid();
    void Populate_MonthGrid();
    void Populate_YearGrid();
    void Populate_Timer();
    // The first cell of the day grid: the Sunday on or before the first of
    // the working month, at 00:00.
    DateTime FixDateForCalendar() const;

    // Selections.
    void Select_Day(DateTime date);
    void Select_Month(DateTime date);
    void Select_Year(DateTime date);
    void Select_Timer(DateTime date);

    // Header actions.
    void Press_LeftDay();
    void Press_CenterDay();
    void Press_RighDay();
    void Press_LeftMonth();
    void Press_CenterMonth();
    void Press_RighMonth();
    void Press_LeftYear();
    void Press_RighYear();
    void Press_LeftTimer();
    void Press_CenterTimer();
    void Press_RighTimer();

    // Timer actions.
    void Add_Hour();
    void Deduct_Hour();
    void Add_Minute();
    void Deduct_Minute();
    void Update_Date(int hour, int minute);

    // Translated names in upper case (keys JANUARY … and SUNDAY …).
    static std::string MonthName(int month);
    static std::string WeekdayName(int dayOfWeek);

  private:
    static constexpr int kYearsPerPage = 16;

    // Moves the working date and redraws with `redraw`; a date outside
    // years 1 to 9999 is refused and nothing changes.
    void MoveTo(DateTime date, void (VellCalendar::*redraw)());
    void SetWorkingDate(DateTime date);
    void SetFooter(const std::string& text);
    void SetHeaderLabel(const std::string& label);
    void Play(engine::Animation* panel, const char* clip, const char* field) const;
    halden::VellCalendarHeader& Header() const;
};

}  // namespace halden
