// The analytics client: events with a name and one text parameter. Logging
// an event never fails visibly.
#pragma once

#include <string>

namespace halden::platform {

struct AnalyticsEvent {
    std::string name;
    std::string parameter;
    std::string value;
    bool operator==(const AnalyticsEvent&) const = default;
};

class Analytics {
  public:
    virtual ~Analytics() = default;

    virtual void LogEvent(const AnalyticsEvent& event) = 0;
};

}  // namespace halden::platform
