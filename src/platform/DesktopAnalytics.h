// The analytics client on a desktop: each event is appended as one JSON line
// to a file and told to the observers (the driver prints them). The file is
// bounded: a line that would take it past its cap first moves it to
// "<file>.1", replacing the older one.
#pragma once

#include <cstddef>
#include <filesystem>

#include "platform/Analytics.h"
#include "platform/ObserverList.h"

namespace halden::platform {

class DesktopAnalytics : public Analytics {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    explicit DesktopAnalytics(std::filesystem::path file, std::size_t maxFileBytes = kMaxFileBytes)
        : file_(std::move(file)), maxFileBytes_(maxFileBytes) {}

    void LogEvent(const AnalyticsEvent& event) override;
    ObserverList<const AnalyticsEvent&>& Events() { return observers_; }

  private:
    bool Append(const std::string& line) const;

    void RotateBefore(std::size_t lineBytes) const;

    std::filesystem::path file_;
    std::size_t maxFileBytes_;
    ObserverList<const AnalyticsEvent&> observers_;
    bool warned_ = false;
};

}  // namespace halden::platform
