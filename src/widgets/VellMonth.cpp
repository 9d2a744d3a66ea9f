// A month button of the picker.
#include "widgets/VellMonth.h"

namespace halden {

std::string VellMonth::Get_Text() const {
    return VellCalendar::MonthName(dateTime.Month());
}

VellDateButton::Look VellMonth::LookAgainst(DateTime working) const {
    return dateTime.Year() == working.Year() && dateTime.Month() == working.Month()
               ? Look::Select
               : Look::NotSelect;
}

}  // namespace halden
