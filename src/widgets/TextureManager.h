// Scaling and quarter-turn rotation of pictures. Scaling uses every
// processor core: the result rows are cut into pieces, largest first, each
// a share of the rows still left, so that the calling thread starts at once
// on a piece that lasts about as long as the pool's threads take to wake,
// and the pieces left when a thread starts late or is slowed by other work
// are small; no piece's result rows outgrow a core's cache. The calling
// thread and the shared pool's threads take pieces in order until none is
// left, and the calling thread then waits on a latch for the others. The
// working data of a scaling belongs to that call, so two scalings may run
// at the same time on different threads.
//
// Rows are counted from the bottom of the picture in the arithmetic, as
// the scaling and rotation rules are written that way; the pixels are
// stored from the top. Colours are four floats held in one vector register
// and the float steps are those of the per-channel rules, so every pixel is
// the one the rules give, bit for bit. Each piece writes its own result
// rows, which are left unwritten until then.
#pragma once

#include <cstdint>
#include <vector>

#include "data/Texture2D.h"
#include "engine/Color.h"

namespace halden {

class TextureManager {
  public:
    // The channels r, g, b, a of a colour, computed on at once.
    using Lanes = float __attribute__((vector_size(16)));
    // A range of result rows, end excluded.
    struct ThreadData {
        int start = 0;
        int end = 0;
    };
    // A bilinear result column: the byte offsets in a source row of its two
    // source pixels, and the weight of the second.
    struct Column {
        size_t from = 0;
        size_t next = 0;
        float weight = 0;
    };
    // One scaling's working data.
    struct ScaleJob {
        const Texture2D& source;
        PixelBytes result;  // stored from the top, like a texture
        int width = 0;
        int height = 0;
        float ratioX = 0;
        float ratioY = 0;
        std::vector<Column> columns;  // bilinear only

        // The source colour at column x, row y from the bottom.
        Lanes At(int x, int y) const;
        void Put(int x, int y, Lanes color);
        // The first byte of source row y from the bottom.
        const std::uint8_t* SourceRow(int y) const;
        // Source row y from the bottom blended along each result column.
        void BlendRow(int y, std::vector<Lanes>& into) const;
        // Asks the processor to fetch source row y from the bottom.
        void AskForRow(int y) const;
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

    // The pieces a width × height result is cut into for `cores`, in the
    // order they are taken: one on a single core, one row each for a result
    // lower than twice the cores.
    static std::vector<ThreadData> Pieces(int width, int height, int cores);

  private:
    static std::vector<Column> Columns(const Texture2D& source, int width, float ratioX);
};

}  // namespace halden
