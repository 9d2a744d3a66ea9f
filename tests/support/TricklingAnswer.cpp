// A server's answer that never ends, two bytes a second.
#include "support/TricklingAnswer.h"

#include <chrono>

namespace halden::test {

TricklingAnswer::~TricklingAnswer() {
    std::lock_guard lock(mutex_);
    released_ = true;
    wake_.notify_all();
}

void TricklingAnswer::ServeAt(httplib::Server& server, const std::string& path) {
    const auto handler = [this](const httplib::Request&, httplib::Response& response) {
        // Chunked, because the length of an endless answer cannot be announced up front.
        response.set_chunked_content_provider(
            "text/plain", [this](std::size_t, httplib::DataSink& sink) { return SendSome(sink); });
    };
    server.Get(path, handler);
    server.Post(path, handler);
}

// The server calls this again as long as it returns true. A failed write ends the answer;
// otherwise a full second without a release returns true and brings the next two bytes, while a
// release returns false at once.
bool TricklingAnswer::SendSome(httplib::DataSink& sink) {
    if (!sink.write("{ ", 2)) {
        return false;
    }
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::seconds(1), [this] { return released_; });
}

}  // namespace halden::test
