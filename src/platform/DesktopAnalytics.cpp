// The analytics client on a desktop.
#include "platform/DesktopAnalytics.h"

#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "platform/JsonString.h"
#include "platform/Storage.h"

namespace halden::platform {

namespace {

constexpr auto kPrivateFile =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

}  // namespace

DesktopAnalytics::DesktopAnalytics(Storage& storage, std::filesystem::path file,
                                   std::size_t maxFileBytes)
    : storage_(storage), file_(std::move(file)), maxFileBytes_(maxFileBytes) {}

void DesktopAnalytics::LogEvent(const AnalyticsEvent& event) {
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back("{\"name\":" + JsonString::Quote(event.name) +
                           ",\"parameter\":" + JsonString::Quote(event.parameter) +
                           ",\"value\":" + JsonString::Quote(event.value) + "}\n");
    }
    // Each job takes every line waiting, so one that replaces another
    // loses none.
    writer_.Queue(file_, [this] { AppendWaiting(); });
    observers_.Notify(event);
}

void DesktopAnalytics::AppendWaiting() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(mutex_);
        lines.swap(waiting_);
    }
    for (const std::string& line : lines) {
        RotateBefore(line.size());
        // Analytics never fails visibly; one warning tells the developer.
        if (!storage_.AppendToFile(file_, line, kPrivateFile) && !std::exchange(warned_, true)) {
            engine::Log::Warning("Analytics events cannot be written to " + file_.string());
        }
    }
}

void DesktopAnalytics::RotateBefore(std::size_t lineBytes) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file_, error);
    if (!error && size > 0 && size + lineBytes > maxFileBytes_) {
        storage_.MoveFile(file_, file_.string() + ".1", kPrivateFile);
    }
}

}  // namespace halden::platform
