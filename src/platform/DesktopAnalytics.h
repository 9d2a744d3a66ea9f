// The analytics client on a desktop: each event is appended as one JSON line
// to a file and told to the observers (the driver prints them). The lines
// reach the file on a writer thread of their own, in the order of the
// events, so a slow disk never holds up a frame; the end of the client
// waits for the last of them. The file is bounded: a line that would take it
// past its cap first moves it to "<file>.1", replacing the older one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Analytics.h"
#include "platform/BackgroundWriter.h"
#include "platform/ObserverList.h"

namespace halden::platform {

class Storage;

class DesktopAnalytics : public Analytics {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    DesktopAnalytics(Storage& storage, std::filesystem::path file,
                     std::size_t maxFileBytes = kMaxFileBytes);

    void LogEvent(const AnalyticsEvent& event) override;
    ObserverList<const AnalyticsEvent&>& Events() { return observers_; }
    // Returns once the lines of the events so far are in the file.
    void Flush() { writer_.Flush(); }

  private:
    // On the writer thread.
    void AppendWaiting();
    void RotateBefore(std::size_t lineBytes);
    // The file's size, read once from the storage and then counted.
    std::size_t FileBytes();

    Storage& storage_;
    std::filesystem::path file_;
    std::size_t maxFileBytes_;
    ObserverList<const AnalyticsEvent&> observers_;
    std::mutex mutex_;
    std::vector<std::string> waiting_;  // lines not yet handed to the disk
    bool warned_ = false;
    std::optional<std::size_t> fileBytes_;  // unknown until read; writer thread only
    // Last, so it stops first: the lines still waiting are written.
    BackgroundWriter writer_{storage_};
};

}  // namespace halden::platform
