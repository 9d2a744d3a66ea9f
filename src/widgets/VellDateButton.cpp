// A date button of the picker: its text, its colours and its press.
#include "widgets/VellDateButton.h"

#include "engine/Text.h"
#include "shell/SceneWiring.h"
#include "widgets/VellCallback.h"

namespace halden {

// Fills a date button and runs its press; the subclass supplies the text and the look. Init stores
// the date before it asks for either, since both are worked out from dateTime. The switch then
// turns the look into one of the calendar's colour sets, and a later press hands back that same
// date.
void VellDateButton::Init(DateTime date, VellCalendar::DateAction _selectAction) {
    dateTime = date;
    selectAction = std::move(_selectAction);
    const VellCalendar& calendar =
        SceneWiring::Required(vellCalendar, *this, "VellDateButton", "vellCalendar");
    SceneWiring::Required(calendarButton.text, *this, "VellDateButton", "calendarButton.text")
        .SetText(Get_Text());
    switch (LookAgainst(calendar.WorkingDate())) {
        case Look::Select:
            calendarButton.SelectButton(calendar.calendarColors);
            break;
        case Look::NotSelect:
            calendarButton.NotSelectButton(calendar.calendarColors);
            break;
        case Look::OtherMonth:
            calendarButton.OtherMonthButton(calendar.calendarColors);
            break;
    }
}

void VellDateButton::Press_Button() {
    // The stored date goes along by value, so an action that calls Init again does not change the
    // date it was given.
    VellCallback::Run(selectAction, dateTime);
}

}  // namespace halden
