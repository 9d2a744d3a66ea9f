// The analytics client on a desktop.
#include "platform/DesktopAnalytics.h"

#include <optional>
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
        if (!storage_.AppendToFile(file_, line, kPrivateFile)) {
            fileBytes_.reset();  // part of the line may have gone in
            if (!std::exchange(warned_, true)) {
                engine::Log::Warning("Analytics events cannot be written to " + file_.string());
            }
        } else if (fileBytes_) {
            *fileBytes_ += line.size();
        }
    }
}

std::size_t DesktopAnalytics::FileBytes() {
    if (!fileBytes_) {
        // A file past the cap, or one that cannot be read, counts as full.
        const std::optional<std::string> bytes = storage_.ReadFile(file_, maxFileBytes_);
        fileBytes_ = bytes ? bytes->size() : storage_.FileExists(file_) ? maxFileBytes_ : 0;
    }
    return *fileBytes_;
}

void DesktopAnalytics::RotateBefore(std::size_t lineBytes) {
    const std::size_t size = FileBytes();
    if (size > 0 && size + lineBytes > maxFileBytes_ &&
        storage_.MoveFile(file_, file_.string() + ".1", kPrivateFile)) {
        fileBytes_ = 0;
    }
}

}  // namespace halden::platform
