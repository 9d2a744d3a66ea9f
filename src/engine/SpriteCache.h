// The artwork of sprites, read once per file: SVG through librsvg, PNG
// through Cairo. A file rewritten since it was read (a picture downloaded
// again) is read again: its file is looked at once a frame, and at each
// draw outside frames. Pictures not drawn for the longest time leave the
// cache when it holds more than its budget of pixels. A file that cannot be
// read is logged and drawn as nothing. Pictures are kept as rasters at the
// sizes and tints they are shown at; while a picture's size keeps changing
// from frame to frame (a pinch, a growing button) it is drawn scaled from
// the raster it had, and drawn sharp again once the size holds for a frame.
// An SVG file's vectors are parsed only when a raster must be drawn from
// them: with a folder to keep rasters in (KeepRastersIn), a raster drawn in
// an earlier run for the same content, size and tint is read from there.
// An SVG document the app writes for itself (Hold) is drawn from the bytes
// it is made of, so a frame never waits for its file to reach the disk, or
// by the app's own drawing of the same picture when it comes with one.
#pragma once

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/Color.h"
#include "engine/GObjectPtr.h"
#include "engine/SpriteDiskCache.h"

namespace halden::engine {

class SpriteCache {
  public:
    static constexpr std::uintmax_t kPixelBudgetBytes = 256u << 20;
    // Pictures shown larger than this many device pixels a side are drawn
    // from their vectors each time.
    static constexpr int kLargestRaster = 4096;

    explicit SpriteCache(std::uintmax_t budgetBytes = kPixelBudgetBytes) : budget_(budgetBytes) {}

    // Relative artwork paths are read from here.
    void SetAssetRoot(std::filesystem::path root) { root_ = std::move(root); }

    // Every cache of the process keeps the rasters of SVG artwork in this
    // folder too, from run to run (empty: nowhere, the default).
    // A folder given up, or another named, first has what waits for it
    // written.
    static void KeepRastersIn(const std::filesystem::path& folder);
    // Returns once the rasters handed to the folder so far are written.
    static void WaitForKeptRasters();

    // The app's own drawing of a document's picture into (0, 0, width,
    // height) of the current user space, in place of librsvg's. `way` names
    // it, and changes whenever it would draw other pixels: it enters the key
    // of the rasters kept from it, so they are never mixed with another
    // way's.
    struct Painter {
        std::string way;
        std::function<void(cairo_t*, double width, double height)> paint;
    };

    // Every cache of the process draws `file` from this SVG document from
    // now on, without looking at the file (with `painter`, when given): the
    // app writes the document into it behind the drawing, and no one else
    // writes there.
    static void Hold(const std::filesystem::path& file, std::string svg, Painter painter = {});

    // A picture keeps rasters of this many sizes and tints at most.
    static constexpr size_t kRastersPerPicture = 8;

    // Starts a frame of the renderer; sizes are compared frame to frame.
    void BeginFrame() {
        ++frame_;
        drewStandIn_ = false;
    }
    // True when this frame drew a picture scaled from another size: the next
    // frame must be drawn, even with nothing changed, to show it sharp.
    bool DrewStandIn() const { return drewStandIn_; }

    // Draws the artwork into (0, 0, width, height) of the current user space,
    // multiplied by the tint within its own alpha, at the given alpha.
    bool Draw(cairo_t* cr, const std::string& path, double width, double height,
              const Color& tint = Color::White(), double alpha = 1);

    // What `paint` draws, multiplied by the tint within its own alpha, laid
    // on at `alpha`. It is drawn once into a group and then used as a pattern
    // and as a mask: drawing it again under another operator would apply the
    // operator to each of its elements in turn, and keep only where they
    // overlap.
    static void PaintTinted(cairo_t* cr, const std::function<void(cairo_t*)>& paint,
                            const Color& tint, double alpha);

    size_t LoadedCount() const { return loaded_.size(); }
    std::uintmax_t Bytes() const { return bytes_; }

  private:
    // A file's time and size, or the document held for it.
    struct Stamp {
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
        std::uint64_t held = 0;  // the hold's number, 0 for a file
        bool operator==(const Stamp&) const = default;
    };
    struct Held {
        std::uint64_t number = 0;
        std::string svg;
        Painter painter;
    };
    struct HeldDocuments;
    // Device pixels a side, and the tint's channels (white: none).
    using RasterKey = std::tuple<int, int, float, float, float>;
    struct Raster {
        CairoSurfacePtr surface;
        std::uint64_t lastFrame = 0;
    };
    struct Artwork {
        std::string file;
        // An SVG file read whole: its content's hash and length. Its vectors
        // are parsed when first needed, from the bytes hashed (`source`, let
        // go once parsed), so a raster is never kept under the key of other
        // bytes; a file they cannot be parsed from draws nothing.
        bool isSvg = false;
        bool unreadable = false;
        SpriteDiskCache::Key content;
        std::string source;
        GObjectPtr<RsvgHandle> svg;
        Painter painter;  // draws it in place of its vectors, when set
        CairoSurfacePtr png;
        // Drawn once at each size in device pixels and tint it is shown at:
        // librsvg takes far longer to draw a picture, and a tint to be
        // composited, than Cairo to copy a raster.
        std::map<RasterKey, Raster> rasters;
        // A size asked for and answered by a scaled stand-in, and when.
        RasterKey standInFor;
        std::uint64_t standInFrame = 0;
        Stamp stamp;
        std::uint64_t checkedFrame = 0;  // the frame its file was last looked at
        std::uintmax_t bytes = 0;
        std::uint64_t lastUse = 0;
    };
    Artwork& Load(const std::string& path);
    cairo_surface_t* RasterFor(Artwork& artwork, const std::string& path, const RasterKey& key);
    cairo_surface_t* StandIn(Artwork& artwork, const RasterKey& key);
    CairoSurfacePtr Rasterize(Artwork& artwork, const RasterKey& key) const;
    CairoSurfacePtr Drawn(Artwork& artwork, const RasterKey& key) const;
    static RsvgHandle* Vectors(Artwork& artwork);
    void Forget(Artwork& artwork, std::map<RasterKey, Raster>::iterator raster);
    Artwork Read(const std::string& file, const Stamp& stamp) const;
    static Artwork FromSvg(const std::string& file, const Stamp& stamp, std::string svg,
                           Painter painter = {});
    // Draws the picture from its vectors or its painter; false when it has
    // neither.
    static bool PaintArtwork(Artwork& artwork, cairo_t* cr, double width, double height);
    static std::shared_ptr<const Held> HeldFor(const std::filesystem::path& file);
    static Stamp StampOf(const std::filesystem::path& file, const Held* held);
    void KeepWithinBudget(const std::string& keep);

    std::uintmax_t budget_;
    std::filesystem::path root_;
    std::map<std::string, Artwork> loaded_;
    std::uintmax_t bytes_ = 0;
    std::uint64_t uses_ = 0;
    std::uint64_t frame_ = 0;
    bool drewStandIn_ = false;
};

}  // namespace halden::engine
