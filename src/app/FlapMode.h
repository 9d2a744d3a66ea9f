// The dev server's flapping mode: each request for the content, a tile or
// a map service gets, at random from a seeded generator, one of the ways a
// real network fails: the answer, 404, 500, the answer cut half-way, a
// stall with no byte, the answer trickled in small pieces, or a refused
// connection (a redirect to a loopback port nobody listens on). The same
// seed gives the same outcomes in the order the requests arrive.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace halden {

class FlapMode {
  public:
    enum class Outcome { Success, NotFound, ServerError, CutBody, Stall, Trickle, Refused };

    struct Timing {
        // A stall outlasts the client's own patience for a silent transfer.
        double stallSeconds = 40;
        // A trickled answer comes in 20 pieces this far apart.
        double trickleGapSeconds = 0.05;
    };
    static constexpr const char* kOutcomeHeader = "X-Halden-Flap";

    // `flapping` lists the path prefixes that flap; other paths always answer.
    FlapMode(std::uint64_t seed, std::vector<std::string> flapping, Timing timing);
    ~FlapMode();
    FlapMode(const FlapMode&) = delete;
    FlapMode& operator=(const FlapMode&) = delete;

    void Install(httplib::Server& server);
    // Ends the stalls and trickles in progress, so the server can stop.
    void Stop() { stopping_ = true; }

    Outcome Next();
    static std::string_view NameOf(Outcome outcome);

  private:
    bool Flaps(const std::string& path) const;
    bool Before(const httplib::Request& request, httplib::Response& response);
    void After(httplib::Response& response) const;
    void Pause(double seconds) const;

    std::vector<std::string> flapping_;
    Timing timing_;
    int deadPort_;
    std::mutex mutex_;
    std::mt19937_64 random_;
    std::atomic<bool> stopping_{false};
};

}  // namespace halden
