// A year button of the picker.
#include "widgets/VellYear.h"

#include "text/CompositeFormat.h"

namespace halden {

std::string VellYear::Get_Text() const {
    return CompositeFormat::Format("{0}", dateTime.Year());
}

VellDateButton::Look VellYear::LookAgainst(DateTime working) const {
    return dateTime.Year() == working.Year() ? Look::Select : Look::NotSelect;
}

}  // namespace halden
