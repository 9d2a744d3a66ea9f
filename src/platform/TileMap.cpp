// The desktop map component.
#include "platform/TileMap.h"

#include <algorithm>
#include <cmath>

#include "engine/DrawList.h"
#include "engine/InputRouter.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"
#include "engine/Scene.h"
#include "engine/SpriteCache.h"
#include "platform/LocationService.h"
#include "platform/RegionData.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/Storage.h"

namespace halden::platform {

namespace {

constexpr int kMaxAncestorLevels = 6;
// Ancestors smoothed a frame once the zoom rests, in the kept picture.
constexpr int kSmoothedPerFrame = 2;

struct Style {
    const char* name;
    engine::Color sea;
    engine::Color land;
};

constexpr Style kStyles[] = {
    {"terrain", {0.67f, 0.83f, 0.93f, 1}, {0.93f, 0.92f, 0.86f, 1}},
    {"satellite", {0.05f, 0.12f, 0.22f, 1}, {0.24f, 0.33f, 0.20f, 1}},
    {"relief", {0.78f, 0.87f, 0.92f, 1}, {0.86f, 0.84f, 0.74f, 1}},
};

const Style& StyleNamed(const std::string& name) {
    for (const Style& style : kStyles) {
        if (name == style.name) {
            return style;
        }
    }
    return kStyles[0];
}

void SetSource(cairo_t* cr, const engine::Color& c, float alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

float Distance(engine::Vector2 a, engine::Vector2 b) {
    return (a - b).Length();
}

// To the nearest whole number, after snapping to a grid fine enough to
// keep the value but coarse enough to take the last bits of rounding error
// away, so that a value on a half rounds alike however it was reached.
double Snapped(double value) {
    constexpr double kGrid = 1024;
    return std::round(value * kGrid) / kGrid;
}

int SnappedRound(double value) {
    return static_cast<int>(std::floor(Snapped(value) + 0.5));
}

// The fewest whole view units that are whole device pixels at `scale`
// pixels a unit (one when none up to 16 is).
double PixelGridUnits(double scale) {
    for (int units = 1; units <= 16; ++units) {
        const double pixels = units * std::abs(scale);
        if (pixels >= 1 - 1e-9 && std::abs(pixels - std::round(pixels)) < 1e-9) {
            return units;
        }
    }
    return 1;
}

// A rectangle in user space: left, top, right, bottom.
struct Extents {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// What the current path covers, stroked with the current line.
Extents StrokeExtents(cairo_t* cr) {
    Extents extents;
    cairo_stroke_extents(cr, &extents.left, &extents.top, &extents.right, &extents.bottom);
    return extents;
}

bool InClip(cairo_t* cr, const Extents& drawn) {
    Extents clip;
    cairo_clip_extents(cr, &clip.left, &clip.top, &clip.right, &clip.bottom);
    return drawn.left < clip.right && clip.left < drawn.right && drawn.top < clip.bottom &&
           clip.top < drawn.bottom;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

TileMap::Setup TileMap::FromSettings() {
    Setup setup;
    setup.tileUrl = Settings::Get("HALDEN_TILE_URL");
    setup.satelliteTileUrl = Settings::Get("HALDEN_TILE_URL_SATELLITE");
    setup.attribution = Settings::Get("HALDEN_TILE_ATTRIBUTION");
    setup.packFile = Settings::Get("HALDEN_MAP_PACK");
    setup.webBase = Settings::Get("HALDEN_MAPS_WEB_BASE");
    if (Storage* storage = Services::Current().storage) {
        setup.cacheFolder = storage->TemporaryCachePath() / "tiles";
    }
    return setup;
}

TileMap& TileMap::AttachTo(engine::Node& parent, Setup setup) {
    engine::Node& node = parent.CreateChild("Map");
    node.Rect().anchorMin = {0, 0};
    node.Rect().anchorMax = {1, 1};
    node.Rect().sizeDelta = {0, 0};
    node.SetActive(false);  // comes to life with its setup
    TileMap& map = node.AddComponent<TileMap>();
    map.setup = std::move(setup);
    node.SetActive(true);
    return map;
}

TileMap::TileMap() = default;
TileMap::~TileMap() = default;

std::string TileMap::StyleOf(const std::string& identifier) {
    const std::string_view prefix = "google.";
    const std::string style =
        identifier.starts_with(prefix) ? identifier.substr(prefix.size()) : identifier;
    return StyleNamed(style).name;
}

void TileMap::Awake() {
    web_ = std::make_unique<MapWebClient>(Services::GetHttp(), setup.webBase);
    if (!setup.tileUrl.empty()) {
        tiles_ = std::make_unique<TileLoader>(Services::GetHttp(), setup.tiles);
    }
    SetMapType(mapType_);
}

void TileMap::SetMapType(const std::string& identifier) {
    mapType_ = identifier;
    ++revision_;
    ++drawings_;
    if (!tiles_) {
        return;
    }
    const std::string style = StyleOf(identifier);
    TileSource source;
    source.urlTemplate = style == "satellite" && !setup.satelliteTileUrl.empty()
                             ? setup.satelliteTileUrl
                             : Replaced(setup.tileUrl, "{style}", style);
    if (!setup.cacheFolder.empty()) {
        source.cacheFile = setup.cacheFolder / ("tiles-" + style + ".mbtiles");
    }
    source.packFile = setup.packFile;
    tiles_->SetSource(std::move(source));
}

void TileMap::SetPosition(engine::Vector2 position) {
    camera_.SetCenter(position.x, position.y);
    ++revision_;
}

int TileMap::GetZoom() const {
    return static_cast<int>(std::lround(camera_.Zoom()));
}

void TileMap::SetZoom(int zoom) {
    camera_.SetZoom(zoom);
    ++revision_;
}

void TileMap::SetZoomRange(const ZoomRange& range) {
    camera_.SetZoomRange(range);
    ++revision_;
}

void TileMap::SetPositionRange(const PositionRange& range) {
    camera_.SetPositionRange(range);
    ++revision_;
}

MapView::ListenerId TileMap::OnChangePosition(Listener listener) {
    const ListenerId id = nextListener_++;
    listeners_[id] = {false, positionChanged_.Add(std::move(listener))};
    return id;
}

MapView::ListenerId TileMap::OnChangeZoom(Listener listener) {
    const ListenerId id = nextListener_++;
    listeners_[id] = {true, zoomChanged_.Add(std::move(listener))};
    return id;
}

void TileMap::RemoveListener(ListenerId id) {
    const auto it = listeners_.find(id);
    if (it == listeners_.end()) {
        return;
    }
    (it->second.first ? zoomChanged_ : positionChanged_).Remove(it->second.second);
    listeners_.erase(it);
}

engine::ScreenRect TileMap::ViewRect() const {
    return engine::RectResolver::ScreenRectOf(GetNode());
}

engine::Vector2 TileMap::ToScreenPoint(engine::Vector2 position) const {
    const engine::ScreenRect view = ViewRect();
    MapCamera camera = camera_;
    camera.SetViewSize({view.width, view.height});
    return camera.ToView(position) + engine::Vector2{view.x, view.y};
}

void TileMap::AddPolyline(MapPolyline line) {
    lines_.push_back(std::move(line));
    ++revision_;
    ++drawings_;
}

void TileMap::RemoveFirstDrawing() {
    if (!lines_.empty()) {
        lines_.erase(lines_.begin());
        ++revision_;
        ++drawings_;
    }
}

MapMarker& TileMap::Create(engine::Vector2 position, std::optional<engine::Sprite> texture,
                           const std::string& label, int geoNum) {
    markers_.push_back(std::make_unique<MapMarker>(
        position, texture ? std::move(texture) : defaultTexture, label, geoNum));
    ++markerSet_;
    ++revision_;
    return *markers_.back();
}

void TileMap::Remove(MapMarker& marker) {
    std::erase_if(markers_, [&](const auto& owned) { return owned.get() == &marker; });
    ++markerSet_;
    ++revision_;
}

void TileMap::Update() {
    const engine::ScreenRect view = ViewRect();
    camera_.SetViewSize({view.width, view.height});
    HandlePointers();
    Coast();
    FollowUser();
    LoadTiles();
    web_->Poll();
    PlaceMarkers();
    if (TellChanges()) {
        // What the listeners told of the move changed is seen in this frame.
        PlaceMarkers();
    }
    WorkAhead();
}

bool TileMap::NeedsFrames() const {
    return !fingers_.empty() || inertia_.Coasting() || (tiles_ && tiles_->Busy()) || HasWorkAhead();
}

bool TileMap::KeepsPicture() const {
    return setup.markerLayer && !markers_.empty();
}

bool TileMap::HasWorkAhead() const {
    if (!KeepsPicture()) {
        return roughTiles_;
    }
    const MapMarkerLayer::View view = LayerView();
    return painted_ && markerLooks_ == paintedLooks_ &&
           (markerLayer_.WantsFrame(view) ||
            picture_.Behind(view, markerLayer_.Revision(), roughTiles_));
}

// Painted straight into the frame, ancestors are smoothed in the next one.
// Through the kept picture the markers' layer goes first, and then the
// picture is painted ahead, with every ancestor smooth, from the tiles of
// its first band: when tiles arrive meanwhile it starts again, and the map
// asks for a frame only once the picture is whole. Markers changed since the
// last frame wait for the next one, which sees them; so every marker's
// picture the work ahead needs was made by the last frame.
void TileMap::WorkAhead() {
    if (!KeepsPicture()) {
        if (roughTiles_) {
            ++revision_;
        }
        return;
    }
    if (!HasWorkAhead()) {
        return;
    }
    const MapMarkerLayer::View view = LayerView();
    if (markerLayer_.WantsFrame(view)) {
        markerLayer_.Advance(view, device_, [this] { return Stamps(device_, nullptr); });
        return;
    }
    std::vector<TilePicture> pictures = TilePictures();
    if (pictures != aheadTiles_) {
        picture_.DropAhead();
        aheadTiles_ = std::move(pictures);
    }
    if (picture_.PaintAhead(view, drawings_, markerLayer_.Revision(),
                            [this](cairo_t* into) { return PaintMap(into, aheadTiles_, true); })) {
        ++revision_;
    }
}

MapMarkerLayer::View TileMap::LayerView() const {
    return {camera_.CenterWorld(), camera_.Zoom(), MapCamera::kViewScale, camera_.ViewSize()};
}

void TileMap::HandlePointers() {
    for (const engine::PointerEvent& event : GetScene().GetInput().PointerEvents()) {
        switch (event.phase) {
            case engine::PointerPhase::Down:
                Press(event.id, event.position);
                break;
            case engine::PointerPhase::Move:
                Move(event.id, event.position);
                break;
            case engine::PointerPhase::Up:
                Lift(event.id, event.position);
                break;
        }
    }
    if (pinchMoved_ && fingers_.size() == 2) {
        Pinch();
    }
    pinchMoved_ = false;
}

engine::Vector2 TileMap::FingersMiddle() const {
    const engine::ScreenRect view = ViewRect();
    return (fingers_[0].position + fingers_[1].position) / 2 - engine::Vector2{view.x, view.y};
}

// The place first under the fingers' middle stays under it, as the fingers
// spread and move together.
void TileMap::Pinch() {
    const double spread = std::max(1.0f, Distance(fingers_[0].position, fingers_[1].position));
    camera_.PlaceUnder(pinchPlace_, pinchZoom_ + std::log2(spread / pinchDistance_),
                       FingersMiddle());
}

bool TileMap::BeginsOnMap(engine::Vector2 screen) const {
    if (!ViewRect().Contains(screen)) {
        return false;
    }
    const auto items = engine::DrawList::Build(GetScene().Root());
    return engine::InputRouter::Raycast(items, screen) == &GetNode();
}

void TileMap::Press(int id, engine::Vector2 screen) {
    if (fingers_.size() >= 2 || !BeginsOnMap(screen)) {
        return;
    }
    fingers_.push_back({id, screen, screen});
    inertia_.Hold();
    if (fingers_.size() == 2) {
        StartPinch();
    } else {
        dragged_ = false;
    }
}

void TileMap::StartPinch() {
    dragged_ = true;  // a pinch is never a tap
    pinchDistance_ = std::max(1.0f, Distance(fingers_[0].position, fingers_[1].position));
    pinchZoom_ = camera_.Zoom();
    pinchPlace_ = camera_.PlaceAt(FingersMiddle());
}

void TileMap::Move(int id, engine::Vector2 screen) {
    const auto finger = std::find_if(fingers_.begin(), fingers_.end(),
                                     [id](const Finger& f) { return f.id == id; });
    if (finger == fingers_.end()) {
        return;
    }
    const engine::Vector2 delta = screen - finger->position;
    finger->position = screen;
    if (fingers_.size() == 2) {
        pinchMoved_ = true;  // applied once both fingers of the frame moved
        return;
    }
    if (!dragged_ && Distance(screen, finger->start) > engine::InputRouter::kDragThreshold) {
        dragged_ = true;
    }
    if (dragged_) {
        camera_.Pan(delta);
        inertia_.Track(delta, GetScene().DeltaTime());
    }
}

void TileMap::Lift(int id, engine::Vector2 screen) {
    const auto finger = std::find_if(fingers_.begin(), fingers_.end(),
                                     [id](const Finger& f) { return f.id == id; });
    if (finger == fingers_.end()) {
        return;
    }
    fingers_.erase(finger);
    if (!fingers_.empty()) {
        fingers_.front().start = fingers_.front().position;  // the other finger drags on
        return;
    }
    if (!dragged_) {
        Tap(screen);
    }
    inertia_.Release(std::round(camera_.Zoom()));
}

void TileMap::Tap(engine::Vector2 screen) {
    PlaceMarkers();
    // The marker drawn last is the one on top.
    for (auto it = markers_.rbegin(); it != markers_.rend(); ++it) {
        MapMarker& marker = **it;
        if (marker.GetScale() > 0 && marker.InMapView() && marker.ScreenRect().Contains(screen)) {
            const int index = marker.Geo_Num;
            marker.OnRelease.Notify();
            marker.OnClick.Notify();
            if (index != MapMarker::kSilentIndex && onMarkerTapped) {
                onMarkerTapped(index);
            }
            return;
        }
    }
}

void TileMap::Coast() {
    if (!fingers_.empty()) {
        return;
    }
    const DragInertia::Motion motion = inertia_.Advance(GetScene().DeltaTime(), camera_.Zoom());
    if (motion.pan.x != 0 || motion.pan.y != 0) {
        camera_.Pan(motion.pan);
    }
    if (motion.zooming) {
        camera_.ZoomAround(motion.zoom, camera_.ViewSize() / 2);
    }
}

void TileMap::FollowUser() {
    const LocationService* location = Services::Current().location;
    if (location && location->GetStatus() == LocationService::Status::Running) {
        const LocationFix fix = location->LastFix();
        const engine::Vector2 position{static_cast<float>(fix.longitude),
                                       static_cast<float>(fix.latitude)};
        if (!(position == userPosition_)) {
            userPosition_ = position;
            ++revision_;
            ++drawings_;
        }
    }
    const bool fixed =
        userPosition_.x * userPosition_.x + userPosition_.y * userPosition_.y >= 1e-10f;
    if (follow_ && fixed && fingers_.empty() && !inertia_.Coasting()) {
        camera_.SetCenter(userPosition_.x, userPosition_.y);
    }
}

void TileMap::LoadTiles() {
    if (tiles_) {
        const double now = GetScene().Time();
        tiles_->Want(camera_.VisibleTiles(), now);
        tiles_->Poll(now);
    }
}

// Each marker's foot in world pixels of zoom 0 is worked out again only
// when the marker moves: the projection costs more than the rest of placing
// it, a thousand times a frame.
void TileMap::PlaceMarkers() {
    const engine::ScreenRect view = ViewRect();
    const WorldPoint centre = camera_.CenterWorld();
    const double scale = std::exp2(camera_.Zoom()), k = MapCamera::kViewScale;
    const double originX = view.x + camera_.ViewSize().x / 2.0 - centre.x * k;
    const double originY = view.y + camera_.ViewSize().y / 2.0 - centre.y * k;
    feet_.resize(markers_.size(), {{NAN, NAN}, {}});
    std::uint64_t revisions = 0, looks = 0;
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        MapMarker& marker = *markers_[i];
        Foot& foot = feet_[i];
        if (!(foot.position == marker.GetPosition())) {
            foot = {marker.GetPosition(), WebMercator::ToWorld(marker.GetPosition(), 0)};
        }
        const float width = marker.Width(), height = marker.Height();
        const engine::ScreenRect rect{
            static_cast<float>(originX + foot.world.x * scale * k) - width / 2,
            static_cast<float>(originY + foot.world.y * scale * k) - height, width, height};
        const engine::ScreenRect seen = rect.Intersect(view);
        marker.Place(rect, marker.GetScale() > 0 && seen.width > 0 && seen.height > 0);
        revisions += marker.Revision();
        looks += marker.LookRevision();
    }
    markerRevisions_ = revisions;
    // Revisions only rise, so the sum changes with any marker's look.
    markerLooks_ = looks * 0x9E3779B97F4A7C15ull ^ markerSet_;
}

bool TileMap::TellChanges() {
    const engine::Vector2 centre = camera_.Center();
    const bool moved = !(centre == toldCentre_);
    const bool zoomed = camera_.Zoom() != toldZoom_;
    toldCentre_ = centre;
    toldZoom_ = camera_.Zoom();
    if (moved || zoomed) {
        ++revision_;
    }
    if (moved) {
        positionChanged_.Notify();
    }
    if (zoomed) {
        zoomChanged_.Notify();
    }
    return moved || zoomed;
}

std::uint64_t TileMap::Revision() const {
    const std::uint64_t tiles = tiles_ ? tiles_->Revision() : 0;
    return revision_ * 0x9E3779B97F4A7C15ull ^ tiles * 0xC2B2AE3D27D4EB4Full ^ markerRevisions_;
}

void TileMap::Paint(cairo_t* cr, double width, double height, float alpha,
                    engine::SpriteCache& sprites) {
    cairo_matrix_t device;
    cairo_get_matrix(cr, &device);
    camera_.SetViewSize({static_cast<float>(width), static_cast<float>(height)});
    camera_.SetPixelGrid(PixelGridUnits(device.xx));
    painted_ = true;
    device_ = device;
    paintedLooks_ = markerLooks_;
    if (alpha < 1) {
        cairo_push_group(cr);
    }
    std::vector<TilePicture> pictures = TilePictures();
    const bool kept = KeepsPicture();
    // The markers' layer is readied first: the picture painted ahead is
    // shown only with the looks the layer has in this frame, and the tiles
    // it was painted from count as shown only when it is.
    if (kept) {
        markerLayer_.Prepare(LayerView(), markerLooks_, device,
                             [&] { return Stamps(device, &sprites); });
        if (picture_.AheadFor(LayerView(), device, drawings_, markerLayer_.Revision())) {
            shownTiles_ = aheadTiles_;
        }
    }
    ChooseRoughTiles(pictures, kept);
    if (kept) {
        picture_.Paint(cr, LayerView(), drawings_, markerLayer_.Revision(), ChangedTiles(pictures),
                       [&](cairo_t* into) { return PaintMap(into, pictures, true); });
    } else {
        markerLayer_.Drop();
        picture_.Drop();
        PaintMap(cr, pictures, false);
        PaintMarkers(cr, sprites);
    }
    shownTiles_ = pictures;
    PaintAttribution(cr, width, height);
    if (alpha < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
}

// While the zoom moves, ancestors scaled up smoothly over the whole view
// would cost several frames' time: they are scaled roughly, and smoothly
// once the zoom rests; in the kept picture a few a frame, each painted again
// where it lies.
void TileMap::ChooseRoughTiles(std::vector<TilePicture>& pictures, bool kept) {
    const bool zoomMoves = camera_.Zoom() != paintedZoom_;
    paintedZoom_ = camera_.Zoom();
    int smoothing = kept ? kSmoothedPerFrame : static_cast<int>(pictures.size());
    roughTiles_ = false;
    for (TilePicture& picture : pictures) {
        if (picture.levels == 0) {
            continue;
        }
        const auto was = std::find_if(shownTiles_.begin(), shownTiles_.end(), [&](const auto& p) {
            return p.key == picture.key && p.surface == picture.surface &&
                   p.levels == picture.levels;
        });
        const bool smooth = was != shownTiles_.end() && !was->rough;
        picture.rough = zoomMoves || (!smooth && smoothing-- <= 0);
        roughTiles_ = roughTiles_ || picture.rough;
    }
}

// Everything the map shows but the attribution. `layered`: the markers come
// through their layer, and the sea lies under all that opaque tiles leave, so that the
// picture kept of the map is opaque.
bool TileMap::PaintMap(cairo_t* cr, const std::vector<TilePicture>& pictures, bool layered) {
    // The outline only where a tile is missing: a full view of tiles is
    // drawn in one pass.
    const bool missing = std::any_of(pictures.begin(), pictures.end(),
                                     [](const TilePicture& p) { return !p.surface; });
    // Opaque tiles at a whole zoom cover every pixel of the view (at a
    // fraction of one their edges fall within pixels): the sea under them
    // would only be painted over, and it costs as much as half the tiles.
    const bool opaque = camera_.Zoom() == camera_.TileZoom() &&
                        std::all_of(pictures.begin(), pictures.end(), [](const TilePicture& p) {
                            return p.surface && cairo_image_surface_get_format(p.surface.get()) ==
                                                    CAIRO_FORMAT_RGB24;
                        });
    if (missing || (layered && !opaque)) {
        SetSource(cr, StyleNamed(StyleOf(mapType_)).sea);
        cairo_paint(cr);
    }
    if (missing) {
        PaintOutline(cr);
    }
    PaintTiles(cr, pictures);
    const bool lines = PaintLines(cr);
    const bool user = PaintUser(cr);
    if (layered) {
        markerLayer_.Paint(cr, LayerView());
    }
    return missing || lines || user;
}

// The tiles in view whose picture is not the one the last frame showed.
std::vector<MapPicture::Area> TileMap::ChangedTiles(
    const std::vector<TilePicture>& pictures) const {
    std::vector<MapPicture::Area> changed;
    const double side = camera_.TileSide();
    for (const TilePicture& picture : pictures) {
        const auto was = std::find_if(shownTiles_.begin(), shownTiles_.end(),
                                      [&](const TilePicture& p) { return p.key == picture.key; });
        if (was != shownTiles_.end() &&
            (was->surface != picture.surface || was->levels != picture.levels ||
             was->rough != picture.rough)) {
            const engine::Vector2 origin = camera_.TileOrigin(picture.key);
            changed.push_back({std::floor(origin.x), std::floor(origin.y), std::ceil(side) + 1,
                               std::ceil(side) + 1});
        }
    }
    return changed;
}

// Each tile in view with the picture it is drawn from: its own, or its
// nearest loaded ancestor's; none when neither is there.
std::vector<TileMap::TilePicture> TileMap::TilePictures() const {
    std::vector<TilePicture> pictures;
    for (const TileKey& key : camera_.VisibleTiles()) {
        TilePicture picture{key, tiles_ ? tiles_->Find(key) : nullptr, 0};
        TileKey source = key;
        while (tiles_ && !picture.surface && picture.levels < kMaxAncestorLevels && source.z > 0) {
            source = source.Parent();
            ++picture.levels;
            picture.surface = tiles_->Find(source);
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

void TileMap::PaintTiles(cairo_t* cr, const std::vector<TilePicture>& pictures) const {
    const double side = camera_.TileSide();
    for (const auto& [key, surface, levels, rough] : pictures) {
        if (!surface) {
            continue;
        }
        const engine::Vector2 origin = camera_.TileOrigin(key);
        // The part of the ancestor that covers this tile, scaled up.
        const int parts = 1 << levels;
        const double part = static_cast<double>(WebMercator::kTileSize) / parts;
        const double scale = side / part;
        const double pictureScale = cairo_image_surface_get_width(surface.get()) /
                                    static_cast<double>(WebMercator::kTileSize);
        // On whole device pixels: a tile shown at its own size is then a
        // plain copy, the same wherever the frame is cut.
        double x = origin.x, y = origin.y;
        cairo_user_to_device(cr, &x, &y);
        // Snapped first: on the pixel grid the view's centre keeps, tile
        // edges fall on whole pixels, where rounding noise would otherwise
        // move a tile by a pixel from one frame to the next.
        x = std::floor(Snapped(x));
        y = std::floor(Snapped(y));
        cairo_device_to_user(cr, &x, &y);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rectangle(cr, 0, 0, std::ceil(side) + 1, std::ceil(side) + 1);
        cairo_clip(cr);
        cairo_scale(cr, scale / pictureScale, scale / pictureScale);
        cairo_set_source_surface(cr, surface.get(), -(key.x % parts) * part * pictureScale,
                                 -(key.y % parts) * part * pictureScale);
        cairo_pattern_set_filter(cairo_get_source(cr),
                                 levels > 0 && !rough ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_FAST);
        // Smoothing at the ancestor's own edge must not blend in the
        // nothing beyond it, which would show whatever lies under the map
        // as a seam between tiles.
        if (levels > 0) {
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        }
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

void TileMap::PaintOutline(cairo_t* cr) const {
    const Style& style = StyleNamed(StyleOf(mapType_));
    SetSource(cr, style.land);
    cairo_new_path(cr);
    for (const RegionLine& coast : RegionData::Quenby().coastlines) {
        for (const engine::Vector2& point : coast.points) {
            const WorldPoint at = camera_.ViewPoint(point);
            cairo_line_to(cr, at.x, at.y);
        }
        cairo_close_path(cr);
    }
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.35, 0.45, 0.5, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

bool TileMap::PaintLines(cairo_t* cr) const {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    bool drawn = false;
    for (const MapPolyline& line : lines_) {
        cairo_new_path(cr);
        for (const engine::Vector2& point : line.points) {
            const WorldPoint at = camera_.ViewPoint(point);
            cairo_line_to(cr, at.x, at.y);
        }
        SetSource(cr, line.color);
        cairo_set_line_width(cr, line.width);
        drawn = InClip(cr, StrokeExtents(cr)) || drawn;
        cairo_stroke(cr);
    }
    return drawn;
}

bool TileMap::PaintUser(cairo_t* cr) const {
    if (userPosition_.x * userPosition_.x + userPosition_.y * userPosition_.y < 1e-10f) {
        return false;
    }
    const WorldPoint at = camera_.ViewPoint(userPosition_);
    cairo_new_path(cr);
    cairo_arc(cr, at.x, at.y, 22, 0, 2 * M_PI);
    const bool drawn = InClip(cr, StrokeExtents(cr));
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    cairo_arc(cr, at.x, at.y, 15, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.10, 0.45, 0.91, 1);
    cairo_fill(cr);
    return drawn;
}

// A marker's picture at its size in device pixels, drawn once: a thousand
// markers then cost a thousand copies, not a thousand drawings. A marker
// without any picture is a plain pin. Without `sprites` (between frames) the
// picture is one made before: the work between frames waits for markers
// changed since the last frame, or a new device scale, to be drawn by a
// frame, whose layer made every picture its markers need.
cairo_surface_t* TileMap::MarkerPicture(const std::optional<engine::Sprite>& texture, double width,
                                        double height, engine::SpriteCache* sprites) const {
    const int w = std::max(1, static_cast<int>(std::lround(width)));
    const int h = std::max(1, static_cast<int>(std::lround(height)));
    const auto key = std::make_tuple(texture ? texture->path : std::string(), w, h);
    if (texture && !sprites) {
        return markerPictures_.at(key).get();
    }
    auto& picture = markerPictures_[key];
    if (!picture) {
        picture.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        cairo_t* raster = cairo_create(picture.get());
        if (texture) {
            sprites->Draw(raster, texture->path, w, h);
        } else {
            cairo_arc(raster, w / 2.0, w / 2.0, w / 3.0, 0, 2 * M_PI);
            cairo_set_source_rgba(raster, 0.85, 0.15, 0.15, 1);
            cairo_fill(raster);
        }
        cairo_destroy(raster);
    }
    return picture.get();
}

// Every shown marker's picture on whole device pixels of the frame whose
// user → device matrix is `device`, placed in double precision. The
// marker's own part of its place and the view's are rounded apart: marker
// and view positions come from floats, so their sum often lies on a half
// pixel, where the last bit of a pan would round a marker one way in one
// frame and the other way in the next, and markers kept from an earlier
// frame would no longer stand where a fresh drawing puts them.
std::vector<MapMarkerLayer::Stamp> TileMap::Stamps(const cairo_matrix_t& device,
                                                   engine::SpriteCache* sprites) const {
    const double scale = std::max(0.01, std::abs(device.xx));
    const double k = MapCamera::kViewScale;
    const WorldPoint centre = camera_.CenterWorld();
    const engine::Vector2 size = camera_.ViewSize();
    const int viewX = SnappedRound(device.xx * (size.x / 2.0 - centre.x * k) + device.x0);
    const int viewY = SnappedRound(device.yy * (size.y / 2.0 - centre.y * k) + device.y0);
    std::vector<MapMarkerLayer::Stamp> stamps;
    stamps.reserve(markers_.size());
    for (const auto& marker : markers_) {
        if (marker->GetScale() <= 0) {
            continue;
        }
        const WorldPoint foot = WebMercator::ToWorld(marker->GetPosition(), camera_.Zoom());
        const double left = foot.x * k - marker->Width() / 2.0;
        const double top = foot.y * k - marker->Height();
        stamps.push_back({MarkerPicture(marker->Texture(), marker->Width() * scale,
                                        marker->Height() * scale, sprites),
                          static_cast<int>(std::lround(device.xx * left)) + viewX,
                          static_cast<int>(std::lround(device.yy * top)) + viewY});
    }
    return stamps;
}

void TileMap::PaintMarkers(cairo_t* cr, engine::SpriteCache& sprites) const {
    cairo_matrix_t device;
    cairo_get_matrix(cr, &device);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    MapMarkerLayer::Blit(cr, Stamps(device, &sprites));
    cairo_restore(cr);
}

void TileMap::PaintAttribution(cairo_t* cr, double width, double height) const {
    if (setup.attribution.empty()) {
        return;
    }
    cairo_select_font_face(cr, "Roboto", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 24);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, setup.attribution.c_str(), &extents);
    const double pad = 8;
    const double x = width - extents.x_advance - 2 * pad, y = height - extents.height - 2 * pad;
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_rectangle(cr, x, y, extents.x_advance + 2 * pad, extents.height + 2 * pad);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.2, 0.2, 0.2, 1);
    cairo_move_to(cr, x + pad, height - pad - extents.height - extents.y_bearing);
    cairo_show_text(cr, setup.attribution.c_str());
}

}  // namespace halden::platform
