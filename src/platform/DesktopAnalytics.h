// The analytics client on a desktop: each event is appended as one JSON line
// to a file and told to the observers (the driver prints them).
#pragma once

#include <filesystem>

#include "platform/Analytics.h"
#include "platform/ObserverList.h"

namespace halden::platform {

class DesktopAnalytics : public Analytics {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit DesktopAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

    void LogEvent(const AnalyticsEvent& event) override;
    ObserverList<const AnalyticsEvent&>& Events() { return observers_; }

  private:
    bool Append(const std::string& line) const;

    std::filesystem::path file_;
    ObserverList<const AnalyticsEvent&> observers_;
    bool warned_ = false;
};

}  // namespace halden::platform
