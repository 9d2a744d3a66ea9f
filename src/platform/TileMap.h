// The desktop map component: a Web-Mercator raster tile map drawn into its
// node's rectangle, with markers, polylines, the user's position, drag with
// inertia and pinch zoom, and the map web services. It is the view, the
// marker manager and the location service of the map at once; its inertia
// and web client are parts of it. The map's web services go through it too.
//
// Touches: a press that begins on the map (the map is the topmost target
// under it) drags it; a second finger pinches: the place under the middle of
// the fingers stays under it as they spread and move, and when the fingers lift the zoom settles on
// the nearest whole level. A press released over a marker without having dragged is a tap on that
// marker: its release and click notifications, then, unless its index is MapMarker::kSilentIndex,
// `onMarkerTapped` with its index.
//
// Tiles come through a TileLoader (memory, offline pack, disk cache,
// network); a tile not yet there shows its nearest loaded ancestor scaled
// up, or else the region's outline from the region data.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/GObjectPtr.h"
#include "engine/PaintedGraphic.h"
#include "engine/Sprite.h"
#include "platform/DragInertia.h"
#include "platform/MapCamera.h"
#include "platform/MapLocation.h"
#include "platform/MapMarkerLayer.h"
#include "platform/MapMarkerManager.h"
#include "platform/MapPicture.h"
#include "platform/MapView.h"
#include "platform/MapWebClient.h"
#include "platform/ObserverList.h"
#include "platform/TileLoader.h"

namespace halden::platform {

class TileMap : public engine::PaintedGraphic,
                public MapView,
                public MapMarkerManager,
                public MapLocation,
                public MapWebServices {
  public:
    // Where tiles and services come from; FromSettings reads the build's.
    struct Setup {
        // XYZ template; "{style}" stands for terrain, satellite or relief.
        std::string tileUrl;
        std::string satelliteTileUrl;  // empty: tileUrl with the satellite style
        std::string attribution;
        std::filesystem::path packFile;
        std::filesystem::path cacheFolder;  // empty: no disk cache
        std::string webBase;
        TileLoader::Options tiles;
        // Off: markers drawn straight into every frame, the slow way the
        // marker layer must match.
        bool markerLayer = true;
    };
    static Setup FromSettings();

    // Scene data, set before the node comes to life.
    Setup setup = FromSettings();
    std::optional<engine::Sprite> defaultTexture;
    std::function<void(int)> onMarkerTapped;

    TileMap();
    ~TileMap() override;

    // A map filling `parent`, on a node of its own, brought to life with
    // `setup` (screens use the map's template; tools and tests this).
    static TileMap& AttachTo(engine::Node& parent, Setup setup);

    DragInertia& Inertia() { return inertia_; }
    MapCamera& Camera() { return camera_; }
    // Null while no tile address is configured.
    TileLoader* Tiles() { return tiles_.get(); }

    // MapView
    engine::Vector2 GetPosition() const override { return camera_.Center(); }
    void SetPosition(engine::Vector2 position) override;
    int GetZoom() const override;
    void SetZoom(int zoom) override;
    void SetZoomRange(const ZoomRange& range) override;
    void SetPositionRange(const PositionRange& range) override;
    void SetMapType(const std::string& identifier) override;
    const std::string& GetMapType() const override { return mapType_; }
    void Redraw() override { ++revision_; }
    ListenerId OnChangePosition(Listener listener) override;
    ListenerId OnChangeZoom(Listener listener) override;
    void RemoveListener(ListenerId id) override;
    engine::Vector2 ToScreenPoint(engine::Vector2 position) const override;
    void AddPolyline(MapPolyline line) override;
    void RemoveFirstDrawing() override;
    int DrawingCount() const override { return static_cast<int>(lines_.size()); }

    // MapMarkerManager
    MapMarker& Create(engine::Vector2 position, std::optional<engine::Sprite> texture,
                      const std::string& label, int geoNum) override;
    void Remove(MapMarker& marker) override;
    int Count() const override { return static_cast<int>(markers_.size()); }
    MapMarker& At(int index) override { return *markers_.at(static_cast<std::size_t>(index)); }
    const std::optional<engine::Sprite>& DefaultTexture() const override { return defaultTexture; }

    // MapLocation
    engine::Vector2 Position() const override { return userPosition_; }
    void SetFollow(bool follow) override { follow_ = follow; }
    bool Follows() const override { return follow_; }

    // MapWebServices, through the web client made when the map comes to life
    void FindAutocomplete(const std::string& key, const std::string& input,
                          Answer answer) override {
        web_->FindAutocomplete(key, input, std::move(answer));
    }
    void FindLocationName(const std::string& key, engine::Vector2 position,
                          Answer answer) override {
        web_->FindLocationName(key, position, std::move(answer));
    }
    void FindPlaceDetails(const std::string& key, const std::string& placeId,
                          Answer answer) override {
        web_->FindPlaceDetails(key, placeId, std::move(answer));
    }
    void FindDirection(const std::string& key, engine::Vector2 origin, engine::Vector2 destination,
                       Answer answer) override {
        web_->FindDirection(key, origin, destination, std::move(answer));
    }

    // PaintedGraphic
    void Paint(cairo_t* cr, double width, double height, float alpha,
               engine::SpriteCache& sprites) override;
    std::uint64_t Revision() const override;

    // The style of a map type identifier ("google.satellite" → "satellite").
    static std::string StyleOf(const std::string& identifier);

  protected:
    void Awake() override;
    void Update() override;
    // A finger on the map, a glide, tiles still on their way from the
    // workers (finished tiles are only taken in at a frame), or work ahead.
    bool NeedsFrames() const override;

  private:
    struct Finger {
        int id = 0;
        engine::Vector2 position;
        engine::Vector2 start;
    };

    void HandlePointers();
    void Press(int id, engine::Vector2 screen);
    void Move(int id, engine::Vector2 screen);
    void Lift(int id, engine::Vector2 screen);
    bool BeginsOnMap(engine::Vector2 screen) const;
    void Tap(engine::Vector2 screen);
    void StartPinch();
    void Pinch();
    engine::Vector2 FingersMiddle() const;
    void Coast();
    void FollowUser();
    void LoadTiles();
    void PlaceMarkers();
    bool TellChanges();
    // Whether the map keeps its last picture (and draws markers through
    // their layer).
    bool KeepsPicture() const;
    // Markers or ancestor tiles still to be drawn sharp, or the kept
    // picture to be painted afresh.
    bool HasWorkAhead() const;
    // A little of that work, between frames, without changing what the map
    // shows until a whole picture is ready.
    void WorkAhead();
    MapMarkerLayer::View LayerView() const;
    engine::ScreenRect ViewRect() const;

    struct TilePicture {
        TileKey key;
        TileSurface surface;
        int levels = 0;      // how far up the picture's tile is
        bool rough = false;  // an ancestor scaled roughly
        bool operator==(const TilePicture&) const = default;
    };
    std::vector<TilePicture> TilePictures() const;
    // Which ancestors are scaled roughly in this frame.
    void ChooseRoughTiles(std::vector<TilePicture>& pictures, bool kept);
    // Whether it drew paths within the clip.
    bool PaintMap(cairo_t* cr, const std::vector<TilePicture>& pictures, bool layered);
    std::vector<MapPicture::Area> ChangedTiles(const std::vector<TilePicture>& pictures) const;
    void PaintTiles(cairo_t* cr, const std::vector<TilePicture>& pictures) const;
    cairo_surface_t* MarkerPicture(const std::optional<engine::Sprite>& texture, double width,
                                   double height, engine::SpriteCache* sprites) const;
    std::vector<MapMarkerLayer::Stamp> Stamps(const cairo_matrix_t& device,
                                              engine::SpriteCache* sprites) const;
    void PaintOutline(cairo_t* cr) const;
    // Each says whether it drew within the clip.
    bool PaintLines(cairo_t* cr) const;
    bool PaintUser(cairo_t* cr) const;
    void PaintMarkers(cairo_t* cr, engine::SpriteCache& sprites) const;
    void PaintAttribution(cairo_t* cr, double width, double height) const;

    MapCamera camera_;
    DragInertia inertia_;
    std::unique_ptr<MapWebClient> web_;
    std::unique_ptr<TileLoader> tiles_;
    std::string mapType_ = "google.terrain";
    std::vector<std::unique_ptr<MapMarker>> markers_;
    // A marker's position and its foot in world pixels of zoom 0, by index.
    struct Foot {
        engine::Vector2 position;
        WorldPoint world;
    };
    std::vector<Foot> feet_;
    std::vector<MapPolyline> lines_;
    ObserverList<> positionChanged_;
    ObserverList<> zoomChanged_;
    // A listener's id: which list holds it (true: zoom) and its id there.
    std::map<ListenerId, std::pair<bool, ObserverList<>::Id>> listeners_;
    ListenerId nextListener_ = 1;

    std::vector<Finger> fingers_;
    bool dragged_ = false;
    double pinchDistance_ = 0;
    double pinchZoom_ = 0;
    WorldPoint pinchPlace_;
    bool pinchMoved_ = false;

    engine::Vector2 userPosition_;
    bool follow_ = false;
    engine::Vector2 toldCentre_;
    double toldZoom_ = -1;
    std::uint64_t revision_ = 0;
    std::uint64_t markerRevisions_ = 0;
    std::uint64_t markerSet_ = 0;  // raised as markers come and go
    std::uint64_t markerLooks_ = 0;
    std::uint64_t drawings_ = 0;  // raised as lines, the map type or the user's position change
    MapMarkerLayer markerLayer_;
    MapPicture picture_;
    std::vector<TilePicture> shownTiles_;  // what the last frame drew
    std::vector<TilePicture> aheadTiles_;  // what the picture painted ahead is painted from
    // The last frame's user → device matrix and markers, for the work ahead.
    bool painted_ = false;
    cairo_matrix_t device_{};
    std::uint64_t paintedLooks_ = 0;
    double paintedZoom_ = -1;
    bool roughTiles_ = false;  // the last frame scaled some ancestors roughly
    mutable std::map<std::tuple<std::string, int, int>, engine::CairoSurfacePtr> markerPictures_;
};

}  // namespace halden::platform
