// Which occurrences the occurrences screen shows: those of a selected kind
// (every kind while none is selected) whose local, or else whose name,
// holds the search text in any letter case. The lower-cased texts are made
// once per list, so a keystroke costs one lower-casing of the search.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/API.h"
#include "text/TextEdits.h"

namespace halden {

class SessionData;

class EventFilter {
  public:
    EventFilter() = default;
    explicit EventFilter(const std::vector<API::MapEvents>& events);

    size_t Count() const { return entries_.size(); }
    // `loweredSearch` as TextEdits::LowerCase gives it.
    bool Passes(size_t index, const SessionData& session, std::string_view loweredSearch) const;

  private:
    struct Entry {
        std::string kind;
        std::string local;  // cleaned and lower-cased
        std::string name;
    };
    std::vector<Entry> entries_;
};

}  // namespace halden
