// A day button of the picker.
#include "widgets/VellDay.h"

#include "text/CompositeFormat.h"

namespace halden {

// Supplies the two answers VellDateButton::Init asks of a day: the number without a leading zero,
// and the look, which depends on the working date's month.
std::string VellDay::Get_Text() const {
    return CompositeFormat::Format("{0}", dateTime.Day());
}

VellDateButton::Look VellDay::LookAgainst(DateTime working) const {
    if (dateTime.Year() == working.Year() && dateTime.Month() == working.Month() &&
        dateTime.Day() == working.Day()) {
        return Look::Select;
    }
    return dateTime.Month() == working.Month() ? Look::NotSelect : Look::OtherMonth;
}

}  // namespace halden
