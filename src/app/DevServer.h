// The dev server: plays the service's web host on loopback. It answers the
// content document (its emailURL pointing back at this server's form sink),
// the emergency form sink, the terms page, and the map's tiles and web
// services (MapDevRoutes).
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/FlapMode.h"
#include "app/FormFields.h"
#include "app/MapDevRoutes.h"
#include "text/DateTime.h"

namespace httplib {
class Server;
}

namespace halden {

class DevServer {
  public:
    using Form = FormFields::Fields;

    // `segment` is the content address's access segment.
    DevServer(std::filesystem::path contentFile, std::string segment);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Listens on 127.0.0.1 (port 0: any free port) in a thread of its own;
    // false when the port cannot be bound or the content file not read.
    bool Start(int port = 0);
    // Before Start: the content, tiles and map services flap (FlapMode).
    void SetFlap(std::uint64_t seed, FlapMode::Timing timing = {});
    // Before Start: the content file is served grown into a busy day's
    // document (LargeContent) with its dates around `now`.
    void ServeLarge(DateTime now) { largeAround_ = now; }
    void Stop();
    int Port() const { return port_; }
    std::string BaseUrl() const;
    std::string ContentUrl() const;
    std::string FormUrl() const;
    // The map's tile template (with {style}) and web-service base.
    std::string TileUrl() const;
    std::string MapsWebBase() const;

    // From now on the content document is served with its dates moved
    // around the moment of each request, as the clock tells it.
    void MoveDatesAround(std::function<DateTime()> clock);

    // Every form received, in order; also handed to the observer (the
    // `serve` command prints them).
    std::vector<Form> Forms() const;
    void SetFormObserver(std::function<void(const Form&)> observer);

    // The content document with its emailURL rewritten to FormUrl().
    static std::string RewriteEmailUrl(const std::string& document, const std::string& formUrl);

  private:
    void Routes();

    std::filesystem::path contentFile_;
    std::string segment_;
    std::string content_;
    std::unique_ptr<FlapMode> flap_;
    std::unique_ptr<httplib::Server> server_;
    MapDevRoutes maps_{platform::RegionData::Quenby()};
    std::thread thread_;
    std::atomic<bool> listenEnded_ = false;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Form> forms_;
    std::function<void(const Form&)> observer_;
    std::function<DateTime()> clock_;
    std::optional<DateTime> largeAround_;
};

}  // namespace halden
