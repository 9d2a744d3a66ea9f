// The web-request service. Transfers run in the background of the platform;
// their state is advanced by Poll, which the frame loop calls once a frame,
// and read on the frame-loop thread.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halden::platform {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::string contentType;  // of the body, for POST
    std::string body;
    // The whole transfer, connection included, must end within this many
    // seconds or it is aborted as a failure; 0 sets no such bound.
    double deadlineSeconds = 0;
};

struct HttpResponse {
    enum class Result { InProgress, Success, ConnectionError, ProtocolError };
    Result result = Result::InProgress;
    long status = 0;
    std::string body;
    std::string error;  // empty on success
    // Header fields of the final answer, names in lower case.
    std::vector<std::pair<std::string, std::string>> headers;

    const std::string* Header(std::string_view name) const {
        for (const auto& [key, value] : headers) {
            if (key == name) {
                return &value;
            }
        }
        return nullptr;
    }
};

class Http {
  public:
    using Id = unsigned long long;

    virtual ~Http() = default;

    virtual Id Send(HttpRequest request) = 0;
    virtual bool IsDone(Id id) const = 0;
    // The outcome of a finished transfer; it is forgotten afterwards.
    virtual HttpResponse Take(Id id) = 0;
    // Abandons a transfer that is no longer wanted (a map tile that left the
    // view); its outcome is never reported. Unknown ids are ignored.
    virtual void Cancel(Id id) = 0;

    // Advances the transfers; called by the frame loop.
    virtual void Poll() = 0;
    virtual bool InFlight() const = 0;
    // Blocks at most `seconds` until a transfer makes progress (the headless
    // driver paces frames at real time with it while something is in flight).
    virtual void WaitForActivity(double seconds) = 0;
};

}  // namespace halden::platform
