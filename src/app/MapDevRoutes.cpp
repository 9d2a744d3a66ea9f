// The dev server's map tiles and web services.
#include "app/MapDevRoutes.h"

#include <httplib.h>

namespace halden {

namespace {

void Json(httplib::Response& response, const std::string& body) {
    response.set_content(body, "application/json; charset=utf-8");
}

}  // namespace

// The handlers keep `this`, so the object must live as long as the server answers requests. The
// server may run handlers on several threads at once, so tiles_ and answers_ can be in use by more
// than one request.
void MapDevRoutes::Add(httplib::Server& server) {
    // Match 0 is the whole path, so the style is 1 and z, x and y are 2 to 4. The limits on the
    // digits also protect std::stoi: at most seven digits fit an int, so it cannot throw on a path
    // that matches.
    server.Get(R"(/tiles/([a-z]+)/(\d{1,2})/(\d{1,7})/(\d{1,7})\.png)",
               [this](const httplib::Request& request, httplib::Response& response) {
                   const platform::TileKey key{std::stoi(request.matches[2]),
                                               std::stoi(request.matches[3]),
                                               std::stoi(request.matches[4])};
                   const auto png = tiles_.Png(request.matches[1].str(), key);
                   // Returns before the cache header is set, so a client is not told to keep a
                   // missing tile for a day.
                   if (!png) {
                       response.status = 404;
                       return;
                   }
                   response.set_header("Cache-Control", "max-age=" + std::to_string(kTileMaxAge));
                   response.set_content(*png, "image/png");
               });
    server.Get("/maps/api/place/autocomplete/json",
               [this](const httplib::Request& request, httplib::Response& response) {
                   Json(response, answers_.Autocomplete(request.get_param_value("input")));
               });
    // A parameter the request lacks arrives as an empty string, here and in the other services,
    // and is passed on as such.
    server.Get("/maps/api/geocode/json",
               [this](const httplib::Request& request, httplib::Response& response) {
                   Json(response, answers_.Geocode(request.get_param_value("latlng")));
               });
    server.Get("/maps/api/place/details/json",
               [this](const httplib::Request& request, httplib::Response& response) {
                   // Both spellings of the parameter are accepted; place_id wins when a request
                   // has both.
                   Json(response, answers_.Details(request.has_param("place_id")
                                                       ? request.get_param_value("place_id")
                                                       : request.get_param_value("placeid")));
               });
    server.Get("/maps/api/directions/json",
               [this](const httplib::Request& request, httplib::Response& response) {
                   Json(response, answers_.Directions(request.get_param_value("origin"),
                                                      request.get_param_value("destination")));
               });
}

}  // namespace halden
