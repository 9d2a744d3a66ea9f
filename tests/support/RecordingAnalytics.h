// An analytics client for tests that records every event.
#pragma once

#include <vector>

#include "platform/Analytics.h"

namespace halden::test {

class RecordingAnalytics : public platform::Analytics {
  public:
    void LogEvent(const platform::AnalyticsEvent& event) override { events.push_back(event); }

    std::vector<platform::AnalyticsEvent> events;
};

}  // namespace halden::test
