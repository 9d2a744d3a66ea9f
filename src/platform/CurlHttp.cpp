// The web-request service on libcurl's multi interface.
#include "platform/CurlHttp.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/CurlEasy.h"

namespace halden::platform {

// The state of one request while it runs. libcurl keeps raw pointers to this object and its error
// buffer, so it must stay at one address until its handle is gone.
struct CurlHttp::Transfer {
    Id id = 0;
    CurlEasy easy;
    std::size_t maxBodyBytes = 0;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool bodyTooLarge = false;
    std::array<char, CURL_ERROR_SIZE> errorText{};
};

namespace {

void InitialiseCurlOnce() {
    static std::once_flag once;
    // The global setup is per process, so further CurlHttp objects must not repeat it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Only literal addresses count: a name such as "127.example.net" may resolve
// anywhere.
bool IsLoopbackHost(const std::string& host) {
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) == 1) {
        // In host byte order the top byte is the first number of the address, so the whole 127
        // block counts as this machine.
        return (ntohl(address.s_addr) >> 24) == 127;
    }
    // The URL parser returns an IPv6 host with its brackets, so the comparison includes them.
    return host == "localhost" || host == "[::1]";
}

// Plain http would carry medical data and content in the clear: it is only
// allowed to this machine.
bool IsAllowedAddress(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) {
        return false;
    }
    bool allowed = false;
    char* scheme = nullptr;
    char* host = nullptr;
    // Any failed step leaves the address refused. One without a scheme fails too, since no flag
    // lets libcurl guess it.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        const std::string_view schemeName(scheme);
        allowed = schemeName == "https" || (schemeName == "http" && IsLoopbackHost(host));
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    return allowed;
}

}  // namespace

std::size_t CurlHttp::WriteBody(char* data, std::size_t size, std::size_t count, void* transfer) {
    auto& receiver = *static_cast<Transfer*>(transfer);
    const std::size_t bytes = size * count;
    // The body never grows past the limit, so the subtraction cannot wrap. With a limit of 100 and
    // 90 bytes held, 10 more are taken and 11 are refused.
    if (bytes > receiver.maxBodyBytes - receiver.body.size()) {
        // libcurl will report just a write error, so this flag tells Finish the real cause.
        receiver.bodyTooLarge = true;
        return 0;  // aborts the transfer
    }
    receiver.body.append(data, bytes);
    return bytes;
}

// A redirect or an interim answer starts a new header block: only the last
// one describes the body.
std::size_t CurlHttp::WriteHeader(char* data, std::size_t size, std::size_t count, void* transfer) {
    auto& receiver = *static_cast<Transfer*>(transfer);
    const std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        receiver.headers.clear();
        return bytes;
    }
    const std::size_t colon = line.find(':');
    // Lines without a colon, such as the blank one ending the block, and headers beyond the cap
    // are skipped. The full count is still returned, because a smaller one would abort the
    // transfer.
    if (colon == std::string_view::npos || receiver.headers.size() >= kMaxHeaders) {
        return bytes;
    }
    std::string name(line.substr(0, colon));
    // Header names are case-insensitive, so they are stored in lower case for plain comparison.
    // Repeated headers stay as separate entries.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
        value.remove_prefix(1);
    }
    while (!value.empty() &&
           (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) {
        value.remove_suffix(1);
    }
    receiver.headers.emplace_back(std::move(name), std::string(value));
    return bytes;
}

CurlHttp::CurlHttp() : CurlHttp(Limits{}) {}

CurlHttp::CurlHttp(Limits limits) : limits_(limits) {
    InitialiseCurlOnce();
}

// Each easy handle must leave the multi handle before it is cleaned up, which happens when
// running_ is destroyed.
CurlHttp::~CurlHttp() {
    for (auto& [id, transfer] : running_) {
        curl_multi_remove_handle(multi_.Get(), transfer->easy.Get());
    }
}

// A request that is refused or cannot be added still gets an id, with its error waiting in
// finished_. The caller can therefore handle it through IsDone and Take like any other answer.
Http::Id CurlHttp::Send(HttpRequest request) {
    const Id id = nextId_++;
    if (!IsAllowedAddress(request.url)) {
        Fail(id, "Only https addresses are allowed, and http to this machine");
        return id;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->maxBodyBytes = limits_.maxBodyBytes;
    Configure(*transfer);
    CURL* handle = transfer->easy.Get();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    // Zero or less sets no overall deadline. Rounding up keeps a tiny one alive: 0.0004 seconds
    // becomes 1 ms, whereas 0 would mean no limit to libcurl.
    if (request.deadlineSeconds > 0) {
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(std::ceil(request.deadlineSeconds * 1000)));
    }
    if (request.method == "POST") {
        // The size must be set before the copy, or libcurl measures the body as a C string and
        // cuts it at the first zero byte. The copy is needed because the request is gone once Send
        // returns.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        if (!request.contentType.empty()) {
            transfer->easy.AddHeader("Content-Type: " + request.contentType);
        }
    } else if (request.method != "GET") {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    if (curl_multi_add_handle(multi_.Get(), handle) != CURLM_OK) {
        Fail(id, "The transfer could not be started");
        return id;
    }
    // Moving the unique_ptr leaves the Transfer itself in place, so the pointers given to libcurl
    // in Configure stay valid.
    running_.emplace(id, std::move(transfer));
    return id;
}

void CurlHttp::Configure(Transfer& transfer) const {
    CURL* handle = transfer.easy.Get();
    // Lets Finish get from a bare handle back to its Transfer.
    curl_easy_setopt(handle, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &WriteHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, transfer.errorText.data());
    // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect may not lead from https back to plain http.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    // Tile servers ask clients to name themselves.
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Halden/" HALDEN_APP_VERSION);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, limits_.connectTimeoutSeconds);
    // Ends a transfer that stays below this speed for the set number of seconds, so a stalled one
    // stops even without a deadline.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds);
    // Stops early when the server announces too large a size. WriteBody enforces the same limit
    // when no size is announced.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits_.maxBodyBytes));
}

bool CurlHttp::IsDone(Id id) const {
    return finished_.contains(id);
}

// Hands the response over once. An unknown, unfinished or already taken id yields a default
// response, so ask IsDone first.
HttpResponse CurlHttp::Take(Id id) {
    auto node = finished_.extract(id);
    return node ? std::move(node.mapped()) : HttpResponse{};
}

// Works for a finished, running or unknown id. A running transfer is detached first, because
// erasing it cleans up its handle.
void CurlHttp::Cancel(Id id) {
    finished_.erase(id);
    const auto it = running_.find(id);
    if (it != running_.end()) {
        curl_multi_remove_handle(multi_.Get(), it->second->easy.Get());
        running_.erase(it);
    }
}

// Transfers advance only here, so this must be called regularly while any is running. It does not
// wait for the network, and the body and header callbacks run inside it on the caller's thread.
void CurlHttp::Poll() {
    if (running_.empty()) {
        return;
    }
    int stillRunning = 0;
    curl_multi_perform(multi_.Get(), &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_.Get(), &queued)) {
        if (message->msg == CURLMSG_DONE) {
            // The message belongs to the handle: copy it out before removing it.
            CURL* handle = message->easy_handle;
            const CURLcode code = message->data.result;
            Finish(handle, code);
        }
    }
}

void CurlHttp::Finish(CURL* handle, CURLcode code) {
    Transfer* transfer = nullptr;
    curl_easy_getinfo(handle, CURLINFO_PRIVATE, &transfer);
    // Detaches the handle without destroying it, so the status can still be read below.
    curl_multi_remove_handle(multi_.Get(), handle);
    HttpResponse response;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer->body);
    response.headers = std::move(transfer->headers);
    // Size comes first: a body refused by WriteBody also arrives as a failed code, and the next
    // branch would hide the reason behind a general message.
    if (transfer->bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.result = HttpResponse::Result::ConnectionError;
        response.error =
            "The answer is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
        response.body.clear();
    } else if (code != CURLE_OK) {
        response.result = HttpResponse::Result::ConnectionError;
        // The buffer starts zeroed, so an empty one means libcurl wrote no details and the code's
        // general text is used.
        response.error =
            transfer->errorText[0] ? transfer->errorText.data() : curl_easy_strerror(code);
        response.body.clear();
    } else if (response.status >= 400) {
        // The body is kept here, unlike in the two cases above: a 404 gives the error "HTTP 404"
        // together with whatever the server sent.
        response.result = HttpResponse::Result::ProtocolError;
        response.error = "HTTP " + std::to_string(response.status);
    } else {
        response.result = HttpResponse::Result::Success;
    }
    // The response is filed before the erase, which destroys the Transfer that holds the id.
    finished_.emplace(transfer->id, std::move(response));
    running_.erase(transfer->id);
}

// For requests that never entered running_: the id counts as done at once, without a Poll.
void CurlHttp::Fail(Id id, std::string error) {
    HttpResponse response;
    response.result = HttpResponse::Result::ConnectionError;
    response.error = std::move(error);
    finished_.emplace(id, std::move(response));
}

bool CurlHttp::InFlight() const {
    return !running_.empty();
}

void CurlHttp::WaitForActivity(double seconds) {
    if (running_.empty() || seconds <= 0) {
        return;
    }
    // Capping at 60 seconds before the conversion keeps the value within int: 0.5 gives 500 and
    // 300 gives 60000.
    const int milliseconds = static_cast<int>(std::min(seconds, 60.0) * 1000);
    // Returns early when a socket becomes ready. It only waits, so a Poll must follow to move the
    // data.
    curl_multi_poll(multi_.Get(), nullptr, 0, milliseconds, nullptr);
}

}  // namespace halden::platform
