// The flapping mode's choice of outcome and how each one is served.
#include "app/FlapMode.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace halden {

namespace {

using Outcome = FlapMode::Outcome;

// A loopback port that refuses connections: bound for a moment, then
// closed, so nothing listens on it.
int DeadPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 9;  // discard: closed on any machine that serves nothing on it
    if (socket >= 0 && bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (socket >= 0) {
        close(socket);
    }
    return port;
}

// The body served in pieces, `piece` bytes at a time with `gap` seconds
// between them; a cut answer stops after half of it and drops the
// connection.
struct Served {
    std::string body;
    size_t piece;
    double gap;
    bool cut;
};

constexpr size_t kTricklePieces = 20;
constexpr double kSlice = 0.05;

}  // namespace

FlapMode::FlapMode(std::uint64_t seed, std::vector<std::string> flapping, Timing timing)
    : flapping_(std::move(flapping)), timing_(timing), deadPort_(DeadPort()), random_(seed) {}

FlapMode::~FlapMode() {
    Stop();
}

FlapMode::Outcome FlapMode::Next() {
    // The answer comes as often as all the failures together.
    static constexpr Outcome kDraws[] = {
        Outcome::Success, Outcome::Success, Outcome::Success,  Outcome::Success,
        Outcome::Success, Outcome::Success, Outcome::NotFound, Outcome::ServerError,
        Outcome::CutBody, Outcome::Stall,   Outcome::Trickle,  Outcome::Refused,
    };
    std::lock_guard lock(mutex_);
    return kDraws[random_() % std::size(kDraws)];
}

std::string_view FlapMode::NameOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::Success:
            return "success";
        case Outcome::NotFound:
            return "404";
        case Outcome::ServerError:
            return "500";
        case Outcome::CutBody:
            return "cut";
        case Outcome::Stall:
            return "stall";
        case Outcome::Trickle:
            return "trickle";
        case Outcome::Refused:
            return "refused";
    }
    return "success";
}

void FlapMode::Install(httplib::Server& server) {
    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            return Before(request, response) ? httplib::Server::HandlerResponse::Handled
                                             : httplib::Server::HandlerResponse::Unhandled;
        });
    server.set_post_routing_handler(
        [this](const httplib::Request&, httplib::Response& response) { After(response); });
}

bool FlapMode::Flaps(const std::string& path) const {
    return std::any_of(flapping_.begin(), flapping_.end(),
                       [&path](const std::string& prefix) { return path.starts_with(prefix); });
}

// True when the outcome is answered here; the answer and the two ways of
// serving it slowly go on to the routes, marked for After.
bool FlapMode::Before(const httplib::Request& request, httplib::Response& response) {
    if (!Flaps(request.path)) {
        return false;
    }
    const Outcome outcome = Next();
    switch (outcome) {
        case Outcome::Success:
            return false;
        case Outcome::NotFound:
        case Outcome::ServerError:
            response.status = outcome == Outcome::NotFound ? 404 : 500;
            response.set_content("flap", "text/plain");
            return true;
        case Outcome::Stall:
            Pause(timing_.stallSeconds);
            response.status = 503;
            response.set_content("flap", "text/plain");
            return true;
        case Outcome::Refused:
            response.set_redirect("http://127.0.0.1:" + std::to_string(deadPort_) + request.target,
                                  307);
            return true;
        case Outcome::CutBody:
        case Outcome::Trickle:
            response.set_header(kOutcomeHeader, std::string(NameOf(outcome)));
            return false;
    }
    return false;
}

void FlapMode::After(httplib::Response& response) const {
    const std::string mark = response.get_header_value(kOutcomeHeader);
    if (mark.empty() || response.body.empty()) {
        return;
    }
    const bool cut = mark == NameOf(Outcome::CutBody);
    auto served = std::make_shared<Served>();
    served->body = std::move(response.body);
    served->piece = cut ? std::max<size_t>(served->body.size() / 2, 1)
                        : std::max<size_t>(served->body.size() / kTricklePieces, 1);
    served->gap = cut ? 0 : timing_.trickleGapSeconds;
    served->cut = cut;
    response.body.clear();
    const std::string type = response.get_header_value("Content-Type");
    const size_t length = served->body.size();
    response.set_content_provider(
        length, type, [this, served](size_t offset, size_t, httplib::DataSink& sink) {
            if (served->cut && offset > 0) {
                return false;  // drops the connection short of the length it announced
            }
            Pause(served->gap);
            const size_t count = std::min(served->piece, served->body.size() - offset);
            sink.write(served->body.data() + offset, count);
            return !stopping_.load();
        });
}

void FlapMode::Pause(double seconds) const {
    for (double waited = 0; waited < seconds && !stopping_.load(); waited += kSlice) {
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(kSlice, seconds)));
    }
}

}  // namespace halden
