// How the warnings screen writes a moment: hour, minute, day and month, each
// with two digits, on the 24-hour clock and without the year ("07:05 03/11").
#pragma once

#include <string>

#include "text/DateTime.h"

namespace halden {

class WarningDateText {
  public:
    static std::string Of(DateTime moment);
};

}  // namespace halden
