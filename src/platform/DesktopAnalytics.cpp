// The analytics client on a desktop.
#include "platform/DesktopAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Log.h"
#include "platform/FileDescriptor.h"
#include "platform/JsonString.h"

namespace halden::platform {

void DesktopAnalytics::LogEvent(const AnalyticsEvent& event) {
    const std::string line = "{\"name\":" + JsonString::Quote(event.name) +
                             ",\"parameter\":" + JsonString::Quote(event.parameter) +
                             ",\"value\":" + JsonString::Quote(event.value) + "}\n";
    // Analytics never fails visibly; one warning tells the developer.
    if (!Append(line) && !warned_) {
        warned_ = true;
        engine::Log::Warning("Analytics events cannot be written to " + file_.string());
    }
    observers_.Notify(event);
}

bool DesktopAnalytics::Append(const std::string& line) const {
    RotateBefore(line.size());
    FileDescriptor file(::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    // One write of a whole line, so lines of two runs never interleave.
    return file.IsOpen() &&
           ::write(file.Get(), line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
           file.Close();
}

void DesktopAnalytics::RotateBefore(std::size_t lineBytes) const {
    struct stat status {};
    if (::stat(file_.c_str(), &status) == 0 && status.st_size > 0 &&
        static_cast<std::size_t>(status.st_size) + lineBytes > maxFileBytes_) {
        const std::string older = file_.string() + ".1";
        ::rename(file_.c_str(), older.c_str());
    }
}

}  // namespace halden::platform
