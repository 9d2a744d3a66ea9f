// The dev server's routes: content document, emergency form sink, terms page.
#include "app/DevServer.h"

#include <httplib.h>

#include <fstream>
#include <sstream>

#include "app/LargeContent.h"
#include "app/SampleDates.h"

namespace halden {

namespace {

// Used both for the route and for the address written into the document, so the two cannot drift
// apart.
constexpr const char* kFormPath = "/app/emergency/Send_Email.php";

// The flag is needed because an empty text is also what an empty file gives.
std::string ReadWhole(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Index just past the closing quote of the JSON string that starts at
// `open` (the opening quote), or npos when it never closes.
size_t EndOfString(const std::string& text, size_t open) {
    for (size_t i = open + 1; i < text.size(); ++i) {
        // Skips the escaped character, so an escaped quote does not end the string. For "a\"b"
        // with open at 0, the backslash at 2 skips the quote at 3, the quote at 5 closes and the
        // result is 6.
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return std::string::npos;
}

constexpr const char* kTermsPage =
    "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Halden - terms "
    "and conditions</title></head><body><h1>Terms and conditions</h1><p>The profile you enter "
    "stays on your phone. It is sent to the civil-protection service only when you press an "
    "emergency button, together with your position.</p></body></html>";

}  // namespace

DevServer::DevServer(std::filesystem::path contentFile, std::string segment)
    : contentFile_(std::move(contentFile)), segment_(std::move(segment)) {}

DevServer::~DevServer() {
    Stop();
}

// The port is 0 until Start has set it, so this and the addresses built on it are of use only
// after a successful Start.
std::string DevServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}
std::string DevServer::ContentUrl() const {
    return BaseUrl() + "/app/" + segment_ + "/Get_AllData.php";
}
std::string DevServer::FormUrl() const {
    return BaseUrl() + kFormPath;
}

// The file is read once, before anything is bound, so a failure here leaves no socket or thread
// behind. Later changes to the file are not served until the next Start.
bool DevServer::Start(int port) {
    bool ok = false;
    content_ = ReadWhole(contentFile_, ok);
    if (ok && largeAround_) {
        std::optional<std::string> large = LargeContent::Build(content_, *largeAround_);
        ok = large.has_value();
        content_ = std::move(large).value_or("");
    }
    if (!ok) {
        return false;
    }
    server_ = std::make_unique<httplib::Server>();
    // Stalled answers hold their threads, so a flapping server keeps more.
    const size_t threads = flap_ ? 16 : 4;
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Registered before the bind, so no client can connect while a route is still missing.
    Routes();
    // For port 0 the system picks the port and the bind happens here; a fixed port is bound in the
    // condition below.
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1") : port;
    if (port_ <= 0 || (port != 0 && !server_->bind_to_port("127.0.0.1", port))) {
        server_.reset();
        return false;
    }
    // The socket listens from the bind on, so a client that connects before
    // the thread accepts waits in the backlog.
    listenEnded_ = false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        listenEnded_ = true;
    });
    // A stop that comes before the accept loop has begun is ignored by the
    // server, and the join in Stop would then wait for ever.
    while (!server_->is_running() && !listenEnded_) {
        std::this_thread::yield();
    }
    return true;
}

// The paths are prefixes. The form sink and the terms page are not among them. Start picks its
// thread count and Routes installs the handlers by flap_, which is why this must come first.
void DevServer::SetFlap(std::uint64_t seed, FlapMode::Timing timing) {
    flap_ = std::make_unique<FlapMode>(
        seed,
        std::vector<std::string>{"/app/" + segment_ + "/Get_AllData.php", "/tiles/",
                                 std::string(MapDevRoutes::kWebBase) + "/"},
        timing);
}

// Flapping stops first so that answers held in a pause do not keep the join waiting. The server
// goes last because the thread uses it until joined. A second call finds nothing left to do, so
// the destructor may follow an explicit Stop.
void DevServer::Stop() {
    if (flap_) {
        flap_->Stop();
    }
    if (server_) {
        server_->stop();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    server_.reset();
}

void DevServer::Routes() {
    server_->Get("/app/" + segment_ + "/Get_AllData.php",
                 [this](const httplib::Request&, httplib::Response& response) {
                     // The loaded content is never changed: each request moves the dates in a copy
                     // of its own.
                     const std::string document =
                         clock_ ? SampleDates::MoveAround(content_, clock_()) : content_;
                     // Rewritten for each request because the port is not yet known when the
                     // routes are registered.
                     response.set_content(RewriteEmailUrl(document, FormUrl()),
                                          "application/json; charset=utf-8");
                 });
    server_->Post(kFormPath, [this](const httplib::Request& request, httplib::Response& response) {
        const Form form = FormFields::Parse(request.body);
        std::function<void(const Form&)> observer;
        {
            std::lock_guard lock(mutex_);
            forms_.push_back(form);
            // Copied under the lock but called outside it, so an observer may itself call Forms or
            // SetFormObserver without a deadlock.
            observer = observer_;
        }
        if (observer) {
            observer(form);
        }
        response.set_content("OK", "text/plain");
    });
    maps_.Add(*server_);
    if (flap_) {
        flap_->Install(*server_);
    }
    server_->Get("/disclaimer", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(kTermsPage, "text/html; charset=utf-8");
    });
}

// The clock is called on the server's threads, not on the caller's.
void DevServer::MoveDatesAround(std::function<DateTime()> clock) {
    clock_ = std::move(clock);
}

std::string DevServer::TileUrl() const {
    return BaseUrl() + MapDevRoutes::kTilePath;
}

std::string DevServer::MapsWebBase() const {
    return BaseUrl() + MapDevRoutes::kWebBase;
}

std::vector<DevServer::Form> DevServer::Forms() const {
    std::lock_guard lock(mutex_);
    return forms_;
}

// An empty function turns observing off. A request that has already copied the old observer may
// still call it after this returns.
void DevServer::SetFormObserver(std::function<void(const Form&)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

// Replaces only the first emailURL value and keeps the other text byte for byte. The address is
// inserted without escaping. A document without the key, or whose string never closes, comes back
// unchanged.
std::string DevServer::RewriteEmailUrl(const std::string& document, const std::string& formUrl) {
    const std::string key = "\"emailURL\"";
    const size_t at = document.find(key);
    if (at == std::string::npos) {
        return document;
    }
    // The search starts past the key, so the key's own quotes are not taken for the value's. In
    // {"emailURL":"a"} the key is at 1, the colon at 11, the value opens at 12 and the rest
    // resumes at 15.
    const size_t open = document.find('"', document.find(':', at + key.size()));
    const size_t close = open == std::string::npos ? open : EndOfString(document, open);
    if (close == std::string::npos) {
        return document;
    }
    return document.substr(0, open) + "\"" + formUrl + "\"" + document.substr(close);
}

}  // namespace halden
