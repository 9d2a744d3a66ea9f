// The warnings screen's date text.
#include "map/WarningDateText.h"

#include "text/CompositeFormat.h"

namespace halden {

std::string WarningDateText::Of(DateTime moment) {
    return CompositeFormat::Format("{0:00}:{1:00} {2:00}/{3:00}", moment.Hour(), moment.Minute(),
                                   moment.Day(), moment.Month());
}

}  // namespace halden
