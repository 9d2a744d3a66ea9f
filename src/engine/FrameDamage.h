// What the last frame drew, item by item, and what the next frame must
// redraw of it. Each item is marked by what decides its pixels (its look)
// and the device pixels it may touch (its box); the damage is the union of
// the old and new boxes of the items that changed, appeared or went. A
// scroll content that moved by whole device pixels, with nothing else
// changed inside its viewport, has its viewport's pixels moved instead,
// and only the strip that came into view is damaged. An item drawn at
// another depth than before damages its old and new boxes; a first frame
// needs the whole surface.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/NodeTable.h"
#include "engine/PixelBox.h"
#include "engine/PixelRegion.h"

namespace halden::engine {

class Node;

class FrameDamage {
  public:
    // One item of a frame as the damage sees it.
    struct Mark {
        const Node* node = nullptr;  // null for the caret
        std::uint64_t look = 0;
        // Its look apart from where its scroll content lies, and that content.
        std::uint64_t shape = 0;
        const Node* scrolled = nullptr;
        PixelBox box;
        // Where it is one flat colour (a colour fill's inner pixels), if at all.
        PixelBox flat;
        // Not drawn: under an opaque fill, clear or out of view.
        bool hidden = false;
        // Drawn as a stand-in of its final picture: drawn again next frame.
        bool stale = false;
        // Its look apart from its layer's alpha: what decides its box.
        std::uint64_t placing = 0;
    };
    // Where a scroll content lies in a frame: its origin's whole device
    // pixel, and the pixels its viewport's clip touches and covers in full.
    struct Content {
        const Node* node = nullptr;
        int x = 0, y = 0;
        PixelBox touched;
        PixelBox covered;
    };
    // What a frame does to the surface: all of it, or move `moved`'s pixels
    // by (dx, dy) (the box is where they land) and then redraw `damage`.
    struct Plan {
        bool whole = true;
        PixelBox moved;
        int dx = 0, dy = 0;
        PixelRegion damage;
    };

    // Above this share of the surface damaged, the whole is drawn.
    static constexpr double kMostPartial = 0.6;

    Plan Next(const std::vector<Mark>& marks, const std::vector<Content>& contents,
              const PixelBox& surface) const;
    // The frame just drawn, for the next one.
    void Keep(std::vector<Mark> marks, std::vector<Content> contents, const PixelBox& surface);
    void Forget();
    // The mark of `node` in the last frame, if it had one.
    const Mark* Previous(const Node* node) const;

  private:
    struct Scroll {
        const Node* content = nullptr;
        PixelBox viewport;
        PixelBox covered;
        PixelBox moved;
        int dx = 0, dy = 0;
    };
    // The content that moved the largest viewport's pixels by whole pixels.
    Scroll ChooseScroll(const std::vector<Content>& contents) const;
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // For each item, whether it kept its place in the drawing order among
    // the items of both frames (`previous`: its index in the last frame).
    static std::vector<bool> KeptOrder(const std::vector<size_t>& previous);
    // The damage of one item, old and new, with `scroll` chosen.
    static void AddChange(const Mark* old, const Mark* now, const Scroll& scroll,
                          PixelRegion& damage);

    bool kept_ = false;
    PixelBox surface_;
    std::vector<Mark> marks_;
    std::vector<Content> contents_;
    NodeTable<size_t> index_;
};

}  // namespace halden::engine
