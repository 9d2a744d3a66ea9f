// Moves the dates of a content document so that it reads as fresh: every
// date of the forms the feeds use (warning periods "2026-12-18T12:00:00",
// notification times "18-12-2026 09:05" and days "15-12-2026", occurrence
// times "18/12/2026 - 13h15" and days "21/12/2026") moves by one shift, chosen so that the newest
// notification is a few minutes old. The gaps between dates, and so every
// period and every order, stay as they are. A document without a
// notification time is left unchanged.
#pragma once

#include <string>
#include <string_view>

#include "text/DateTime.h"

namespace halden {

class SampleDates {
  public:
    // How old the newest notification is once moved.
    static constexpr long long kNewestAgeMinutes = 5;

    static std::string MoveAround(std::string_view document, DateTime now);
};

}  // namespace halden
