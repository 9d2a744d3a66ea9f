// The state of the current run.
#include "data/SessionData.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/Device.h"
#include "platform/Services.h"

namespace halden {

void SessionData::Erase() {
    firebaseMenus = API::FirebaseMenus::Normal;
    footerMenu = API::FooterMenu::none;
    oldFooterMenu = API::FooterMenu::none;
    useLocalData = false;
    userLocation = {0, 0};
    eventTypesFilter.clear();
    rejectPermissionGPS = false;
    appVersion.clear();
}

int SessionData::VersionNumber(const std::string& version) {
    std::string digits;
    std::copy_if(version.begin(), version.end(), std::back_inserter(digits),
                 [](char c) { return c != '.'; });
    // Read as the platform's integer parser does: surrounding white space
    // and one sign are allowed, nothing else.
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(digits.begin(), digits.end(), isSpace);
    const auto last = std::find_if_not(digits.rbegin(), digits.rend(), isSpace).base();
    if (first >= last) {
        return 0;
    }
    const char* begin = &*first;
    const char* end = begin + (last - first);
    if (*begin == '+' && end - begin > 1 && begin[1] != '-') {
        ++begin;
    }
    int number = 0;
    const auto [stop, error] = std::from_chars(begin, end, number);
    return error == std::errc() && stop == end ? number : 0;
}

bool SessionData::Check_AppVersion() const {
    const int server = VersionNumber(appVersion);
    const int local = VersionNumber(platform::Services::GetDevice().AppVersion());
    return local < server;
}

void SessionData::CheckFilter(API::EventType _eventType) {
    const auto found = std::find(eventTypesFilter.begin(), eventTypesFilter.end(), _eventType);
    if (found != eventTypesFilter.end()) {
        eventTypesFilter.erase(found);
    } else {
        eventTypesFilter.push_back(_eventType);
    }
}

bool SessionData::CheckBelongFilter(const std::string& eventType) const {
    return eventTypesFilter.empty() ||
           std::any_of(eventTypesFilter.begin(), eventTypesFilter.end(),
                       [&](API::EventType member) { return NameOf(member) == eventType; });
}

}  // namespace halden
