// What the picker's day, month and year buttons share: the date a button
// stands for, its text and colours drawn against the picker's working date,
// and the action a press runs with that date.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "text/DateTime.h"
#include "widgets/VellCalendar.h"

namespace halden {

class VellDateButton : public engine::Component {
  public:
    // Scene data.
    VellCalendar::CalendarButton calendarButton;
    VellCalendar* vellCalendar = nullptr;

    VellCalendar::DateAction selectAction;
    DateTime dateTime;

    void Init(DateTime date, VellCalendar::DateAction _selectAction);
    void Press_Button();
    // The text Init shows.
    virtual std::string Get_Text() const = 0;

  protected:
    enum class Look { Select, NotSelect, OtherMonth };
    virtual Look LookAgainst(DateTime working) const = 0;
};

}  // namespace halden
