// The map web services over the web-request service: the paths and query
// parameters of the public services under a base address, the key as the
// `key` parameter. Answers are handed out by Poll, once a frame, on the
// frame-loop thread; requests still running when the client goes are
// abandoned.
#pragma once

#include <map>
#include <string>

#include "platform/Http.h"
#include "platform/MapWebServices.h"

namespace halden::platform {

class MapWebClient : public MapWebServices {
  public:
    // `base` is e.g. "https://maps.example/maps"; the services live under
    // base + "/api/…".
    MapWebClient(Http& http, std::string base);
    ~MapWebClient() override;
    MapWebClient(const MapWebClient&) = delete;
    MapWebClient& operator=(const MapWebClient&) = delete;

    void FindAutocomplete(const std::string& key, const std::string& input, Answer answer) override;
    void FindLocationName(const std::string& key, engine::Vector2 position, Answer answer) override;
    void FindPlaceDetails(const std::string& key, const std::string& placeId,
                          Answer answer) override;
    void FindDirection(const std::string& key, engine::Vector2 origin, engine::Vector2 destination,
                       Answer answer) override;

    // A service that has not answered by then counts as unreachable.
    static constexpr double kDeadlineSeconds = 30;

    void Poll();
    int Pending() const { return static_cast<int>(pending_.size()); }

    // A position as the services write it: "latitude,longitude".
    static std::string LatLng(engine::Vector2 position);

  private:
    void Send(const std::string& path, const std::string& query, const std::string& key,
              Answer answer);

    Http& http_;
    std::string base_;
    std::map<Http::Id, Answer> pending_;
};

}  // namespace halden::platform
