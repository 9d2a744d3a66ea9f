// Scaling and quarter-turn rotation of pictures. Scaling uses every
// processor core: the result rows are cut into one slice per core (one per
// row when there are fewer rows), each scaled on a thread of its own, the
// last on the calling thread, which then waits on a latch for the others.
// The working data of a scaling belongs to that call, so two scalings may
// run at the same time on different threads.
//
// Rows are counted from the bottom of the picture in the arithmetic, as
// the scaling and rotation rules are written that way; the pixels are
// stored from the top.
#pragma once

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
    // One scaling's working data: pixels from the bottom row up.
    struct ScaleJob {
        std::vector<engine::Color> source;
        std::vector<engine::Color> result;
        int sourceWidth = 0;
        int sourceHeight = 0;
        int width = 0;
        float ratioX = 0;
        float ratioY = 0;
    };

    // Scales the sprite's texture in place to fit maxWidth × maxHeight
    // (enlarging too), bilinear; returns a sprite over it with pivot (0, 0).
    static TextureSprite Resize(TextureSprite& sprite, int maxWidth, int maxHeight);
    // Scales in place to width × height; throws std::invalid_argument for a
    // size below 1 × 1.
    static Texture2D& ThreadedScale(Texture2D& texture, int width, int height, bool useBilinear);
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
    static std::vector<engine::Color> ReadPixels(const Texture2D& texture);
    static void WritePixels(Texture2D& texture, int width, int height,
                            const std::vector<engine::Color>& pixels);
};

}  // namespace halden
