// The kind and text test of an occurrence.
#include "map/EventFilter.h"

#include "data/SessionData.h"
#include "map/EventTexts.h"
#include "text/TextEdits.h"

namespace halden {

EventFilter::EventFilter(const std::vector<API::MapEvents>& events) {
    // Entries keep the order of `events`, so the index given to Passes is the occurrence's place
    // in the list the filter was built from; when that list changes, a new filter has to be built.
    entries_.reserve(events.size());
    for (const API::MapEvents& event : events) {
        entries_.push_back({event.eventType,
                            TextEdits::LowerCase(EventTexts::Clean(event.eventLocal)),
                            TextEdits::LowerCase(EventTexts::Clean(event.eventName))});
    }
}

bool EventFilter::Passes(size_t index, const SessionData& session,
                         std::string_view loweredSearch) const {
    // at() throws std::out_of_range for an index not below Count().
    const Entry& entry = entries_.at(index);
    if (!session.CheckBelongFilter(entry.kind)) {
        return false;
    }
    return loweredSearch.empty() || entry.local.find(loweredSearch) != std::string::npos ||
           entry.name.find(loweredSearch) != std::string::npos;
}

}  // namespace halden
