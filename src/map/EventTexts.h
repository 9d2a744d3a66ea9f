// The texts an occurrence shows on its card and on the detail card, built
// from its record and the translation table.
#pragma once

#include <string>
#include <string_view>

#include "data/API.h"
#include "text/DateTime.h"

namespace halden {

class EventTexts {
  public:
    // A text field that is absent, empty or exactly "-" counts as missing.
    static bool IsMissing(std::string_view text);
    // The text without its line feeds, which the feed leaves inside values.
    static std::string Clean(std::string_view text);
    // "HH:mm dd/MM/yyyy" when both the hour and the minute are non-zero,
    // else "dd/MM/yyyy".
    static std::string DateText(const DateTime& date);
    // A year of 9999 stands for no date.
    static bool IsRealDate(const DateTime& date);

    // The local, then ", " parish, then ", " county, each when present.
    static std::string PlaceLine(const API::MapEvents& event);
    // The closing date when there is one, then the opening date or the
    // missing-opening text, one a line.
    static std::string Duration(const API::MapEvents& event);
    // Status, entity and justification, one a line, each when present.
    static std::string Resume(const API::MapEvents& event);
    // Everything the detail card shows, in one text.
    static std::string Detail(const API::MapEvents& event);

  private:
    static std::string ClosingText(const API::MapEvents& event);
    static std::string OpeningText(const API::MapEvents& event);
    static bool HasState(const API::MapEvents& event);
};

}  // namespace halden
