// The map web services over the web-request service.
#include "platform/MapWebClient.h"

#include <cstdio>
#include <utility>

#include "engine/Log.h"
#include "platform/UrlText.h"

namespace halden::platform {

// Turns each Find call into a GET-style address and hands the work to Send, which starts the
// request and files its callback in pending_ under the request's id. Poll later walks that map,
// takes the finished responses and calls their callbacks, so no callback runs unless Poll is
// called. The Http object is held by reference and must outlive the client, whose destructor still
// uses it.
MapWebClient::MapWebClient(Http& http, std::string base) : http_(http), base_(std::move(base)) {}

// Callbacks of cancelled requests are dropped without being called.
MapWebClient::~MapWebClient() {
    for (const auto& [id, answer] : pending_) {
        http_.Cancel(id);
    }
}

std::string MapWebClient::LatLng(engine::Vector2 position) {
    char text[64];
    // Latitude is y, so it goes first: x = 13.4, y = 52.52 gives "52.520000,13.400000".
    std::snprintf(text, sizeof text, "%.6f,%.6f", static_cast<double>(position.y),
                  static_cast<double>(position.x));
    return text;
}

void MapWebClient::FindAutocomplete(const std::string& key, const std::string& input,
                                    Answer answer) {
    Send("/api/place/autocomplete/json", "input=" + UrlText::Encode(input), key, std::move(answer));
}

void MapWebClient::FindLocationName(const std::string& key, engine::Vector2 position,
                                    Answer answer) {
    Send("/api/geocode/json", "latlng=" + LatLng(position), key, std::move(answer));
}

void MapWebClient::FindPlaceDetails(const std::string& key, const std::string& placeId,
                                    Answer answer) {
    Send("/api/place/details/json", "place_id=" + UrlText::Encode(placeId), key, std::move(answer));
}

void MapWebClient::FindDirection(const std::string& key, engine::Vector2 origin,
                                 engine::Vector2 destination, Answer answer) {
    Send("/api/directions/json", "origin=" + LatLng(origin) + "&destination=" + LatLng(destination),
         key, std::move(answer));
}

void MapWebClient::Send(const std::string& path, const std::string& query, const std::string& key,
                        Answer answer) {
    HttpRequest request;
    request.url = base_ + path + "?" + query + "&key=" + UrlText::Encode(key);
    request.deadlineSeconds = kDeadlineSeconds;
    pending_.emplace(http_.Send(std::move(request)), std::move(answer));
}

void MapWebClient::Poll() {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (!http_.IsDone(it->first)) {
            ++it;
            continue;
        }
        HttpResponse response = http_.Take(it->first);
        Answer answer = std::move(it->second);
        // The entry leaves the map before its callback runs, so the callback may start another
        // request; inserting into a std::map leaves `it` valid.
        it = pending_.erase(it);
        if (response.result != HttpResponse::Result::Success) {
            // The error text never holds the address, so the key stays out.
            engine::Log::Warning("Map: a web service did not answer (" + response.error + ")");
            // Callers see an empty body for every failure, even if the response carried some text.
            response.body.clear();
        }
        if (answer) {
            answer(response.body);
        }
    }
}

}  // namespace halden::platform
