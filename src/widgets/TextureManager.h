// Scaling and quarter-turn rotation of pictures. Scaling uses every
// processor core: the result rows are cut into one slice per core (one per
// row when there are fewer rows), each scaled on a thread of its own, the
// last on the calling thread, which then waits on a latch for the others.
// The working data of a scaling belongs to that call, so two scalings may
// run at the same time on different threads.
//
// Rows are counted from the bottom of the picture in the arithmetic, as
// the scaling and rotation rules are written that way; the pixels are
// stored from the top. Each slice reads the stored bytes as colours of four
// floats and writes its rows' bytes itself, so no step of a scaling runs
// on one thread alone.
#pragma once

#include <cstdint>
#include <vector>

#include "data/Texture2D.h"
#include "engine/Color.h"

namespace halden {

class TextureManager {
  public:
    // A range of result rows, end excluded.
    struct ThreadData {
        int start = 0;
        int end = 0;
    };
    // One scaling's working data.
    struct ScaleJob {
        const Texture2D& source;
        std::vector<std::uint8_t> result;  // stored from the top, like a texture
        int width = 0;
        int height = 0;
        float ratioX = 0;
        float ratioY = 0;

        // The source colour at column x, row y from the bottom.
        engine::Color At(int x, int y) const;
        void Put(int x, int y, const engine::Color& color);
    };

    // Scales the sprite's texture in place to fit maxWidth × maxHeight
    // (enlarging too), bilinear; returns a sprite over it with pivot (0, 0).
    static TextureSprite Resize(TextureSprite& sprite, int maxWidth, int maxHeight);
    // Scales in place to width × height; throws std::invalid_argument for a
    // size below 1 × 1.
    static Texture2D& ThreadedScale(Texture2D& texture, int width, int height, bool useBilinear);
    // The same on `cores` slices at most (1: all on the calling thread).
    static Texture2D& ScaleOn(Texture2D& texture, int width, int height, bool useBilinear,
                              int cores);
    static void BilinearScale(ScaleJob& job, ThreadData rows);
    static void PointScale(ScaleJob& job, ThreadData rows);
    static engine::Color ColorLerpUnclamped(const engine::Color& c1, const engine::Color& c2,
                                            float value);
    // Quarter turns (90, 180, 270); about 0 gives the sprite itself, any
    // other angle a new sprite of the unturned picture.
    static TextureSprite RotateTexture(const TextureSprite& sprite, float degree);
    static Texture2D DrawTexture(const Texture2D& texture, bool clockwise);

    // The slices of a result `height` rows high on `cores` processors.
    static std::vector<ThreadData> Slices(int height, int cores);
};

}  // namespace halden
