// Turns the content document's raw weather-feed and KML-like trees into the
// flat records the screens show: warnings per sub-region, occurrences and
// contacts. The loader (GetOnlineData) stores what these steps return.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/API.h"
#include "text/DateTime.h"

namespace halden {

class ContentNormaliser {
  public:
    // A sub-region's warning period, widened by every element of its feed.
    struct Period {
        DateTime start;
        DateTime end;
    };

    // The warnings that are not green, sorted by start (stable); `period`
    // widens to cover every element, green ones included.
    static std::vector<API::WarningsStruct> Warnings(const API::WeatherWarnings& weatherWarnings,
                                                     API::WarningLocal warningLocal,
                                                     Period& period);
    // One occurrence per placemark, folder by folder, in document order.
    // Both take the tree by value: the loader hands its own over to be
    // moved from.
    static std::vector<API::MapEvents> Occurrences(API::MapPointers mapPointers);
    // One contact per placemark, then the pharmacy entry.
    static std::vector<API::Contacts> ContactList(API::MapPointers contactList);

    // A KML point reduced to two comma-separated numbers: spaces and line
    // breaks go, and so does a zero altitude, on its own line or not.
    static std::string CleanPoint(std::string coordinates);
    // "12/03/2024 - 14h30" becomes "12/03/2024 14:30".
    static std::string CleanEventDate(std::string value);
    // A folder's name as a kind name: without "/" and spaces.
    static std::string KindOf(std::string_view folderName);

    static constexpr std::string_view kAgentsFolder = "Outros Agentes de Proteção Civil";
};

}  // namespace halden
