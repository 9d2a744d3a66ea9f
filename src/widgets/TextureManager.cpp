// Threaded scaling and quarter turns of pictures.
#include "widgets/TextureManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <thread>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/WorkerPool.h"

namespace halden {

namespace {

using Lanes = TextureManager::Lanes;
using Ints = std::int32_t __attribute__((vector_size(16)));
using Bytes = std::uint8_t __attribute__((vector_size(4)));

// At most this many result bytes per piece; otherwise a piece is
// 1 / (kSharesPerCore × cores) of the rows still left, so the first piece
// of a half-size scaling on 15 cores, 32 rows, lasts about as long as the
// pool's threads take to wake.
constexpr size_t kPieceBytes = 256 * 1024;
constexpr int kSharesPerCore = 2;
// Source rows asked for ahead of their blending, and the bytes of a cache line.
constexpr int kRowsAhead = 4;
constexpr size_t kLine = 64;

bool Approximately(float a, float b) {
    return std::abs(b - a) < std::max(0.000001f * std::max(std::abs(a), std::abs(b)),
                                      std::numeric_limits<float>::denorm_min() * 8);
}

size_t Index(int x, int y, int width) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
}

// The four bytes at p as the very quotients byte / 255, looked up.
Lanes Load(const std::uint8_t* p) {
    static const std::array<float, 256> kChannel = [] {
        std::array<float, 256> table{};
        for (size_t i = 0; i < table.size(); ++i) {
            table[i] = static_cast<float>(i) / 255.0f;
        }
        return table;
    }();
    return Lanes{kChannel[p[0]], kChannel[p[1]], kChannel[p[2]], kChannel[p[3]]};
}

// The four lanes, each 0 … 255, as the four bytes at p; packed in two steps
// where the processor has the instructions (a compiler narrows lane by lane).
void Narrow(Ints lanes, std::uint8_t* p) {
#if defined(__SSE2__)
    const __m128i words = _mm_packs_epi32(__m128i(lanes), __m128i(lanes));
    const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
#else
    const Bytes bytes = __builtin_convertvector(lanes, Bytes);
#endif
    std::memcpy(p, &bytes, sizeof bytes);
}

// Clamped to 0 … 1, times 255, rounded half up: the float product is split
// into its whole part and its exact remainder, so no sum can round.
void Store(std::uint8_t* p, Lanes color) {
    const Lanes zero{}, one{1, 1, 1, 1};
    color = color < zero ? zero : color;
    color = color > one ? one : color;
    const Lanes scaled = color * 255.0f;
    const Ints whole = __builtin_convertvector(scaled, Ints);
    const Ints roundsUp = (scaled - __builtin_convertvector(whole, Lanes)) >= 0.5f;  // -1 or 0
    Narrow(whole - roundsUp, p);
}

Lanes Lerp(Lanes c1, Lanes c2, float value) {
    return c1 + (c2 - c1) * value;
}

}  // namespace

TextureSprite TextureManager::Resize(TextureSprite& sprite, int maxWidth, int maxHeight) {
    const Texture2D& texture = sprite.texture;
    const float factor =
        std::min(static_cast<float>(maxWidth) / static_cast<float>(texture.width),
                 static_cast<float>(maxHeight) / static_cast<float>(texture.height));
    ThreadedScale(sprite.texture,
                  static_cast<int>(std::floor(factor * static_cast<float>(texture.width))),
                  static_cast<int>(std::floor(factor * static_cast<float>(texture.height))), true);
    return {sprite.texture, {0, 0}, sprite.pixelsPerUnit};
}

Texture2D& TextureManager::ThreadedScale(Texture2D& texture, int width, int height,
                                         bool useBilinear) {
    return ScaleOn(texture, width, height, useBilinear,
                   static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

Texture2D& TextureManager::ScaleOn(Texture2D& texture, int width, int height, bool useBilinear,
                                   int cores) {
    if (width < 1 || height < 1 || texture.width < 1 || texture.height < 1) {
        throw std::invalid_argument("TextureManager.ThreadedScale needs sizes of at least 1 x 1");
    }
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const int shrink = useBilinear ? 1 : 0;
    const float ratioX = static_cast<float>(texture.width - shrink) / w;
    ScaleJob job{texture,
                 PixelBytes(Index(0, height, width) * 4),
                 width,
                 height,
                 ratioX,
                 static_cast<float>(texture.height - shrink) / h,
                 useBilinear ? Columns(texture, width, ratioX) : std::vector<Column>{}};
    const auto scale = useBilinear ? &BilinearScale : &PointScale;
    cores = std::max(1, cores);
    const std::vector<ThreadData> pieces = Pieces(width, height, cores);
    if (pieces.size() == 1) {
        scale(job, pieces.front());
    } else {
        engine::WorkerPool::Shared().Run(static_cast<int>(pieces.size()), cores - 1, [&](int k) {
            scale(job, pieces[static_cast<size_t>(k)]);
        });
    }
    texture.width = width;
    texture.height = height;
    texture.rgba = std::move(job.result);
    return texture;
}

TextureManager::Lanes TextureManager::ScaleJob::At(int x, int y) const {
    return Load(&source.rgba[Index(x, source.height - 1 - y, source.width) * 4]);
}

void TextureManager::ScaleJob::Put(int x, int y, Lanes color) {
    Store(&result[Index(x, height - 1 - y, width) * 4], color);
}

const std::uint8_t* TextureManager::ScaleJob::SourceRow(int y) const {
    return &source.rgba[Index(0, source.height - 1 - y, source.width) * 4];
}

void TextureManager::ScaleJob::BlendRow(int y, std::vector<Lanes>& into) const {
    const std::uint8_t* row = SourceRow(y);
    // A row further up is asked for line by line as this one is read: the
    // rows go down in memory, so the processor's own fetching ahead misses
    // each row's start (at half size, four rows ahead is two result rows).
    const std::uint8_t* ahead =
        y + kRowsAhead < source.height ? SourceRow(y + kRowsAhead) : nullptr;
    size_t line = 0;
    for (size_t x = 0; x < columns.size(); ++x) {
        const Column& column = columns[x];
        if (ahead != nullptr && column.next >= line) {
            __builtin_prefetch(ahead + line);
            line += kLine;
        }
        into[x] = Lerp(Load(row + column.from), Load(row + column.next), column.weight);
    }
}

void TextureManager::ScaleJob::AskForRow(int y) const {
    const std::uint8_t* row = SourceRow(y);
    const size_t bytes = Index(source.width, 0, source.width) * 4;
    for (size_t line = 0; line < bytes; line += kLine) {
        __builtin_prefetch(row + line);
    }
}

std::vector<TextureManager::ThreadData> TextureManager::Pieces(int width, int height, int cores) {
    if (cores <= 1) {
        return {{0, height}};
    }
    const size_t rowBytes = Index(width, 0, width) * 4;
    const int mostRows = static_cast<int>(
        std::min<size_t>(std::max<size_t>(1, kPieceBytes / rowBytes), static_cast<size_t>(height)));
    const int shares = cores * kSharesPerCore;
    std::vector<ThreadData> pieces;
    for (int start = 0; start < height;) {
        const int rows = std::min((height - start + shares - 1) / shares, mostRows);
        pieces.push_back({start, start + rows});
        start += rows;
    }
    return pieces;
}

std::vector<TextureManager::Column> TextureManager::Columns(const Texture2D& source, int width,
                                                            float ratioX) {
    // The neighbour to the right is the pixel itself on the last column; it
    // is weighted 0 there except on a one-pixel-wide picture.
    const int lastX = source.width - 1;
    std::vector<Column> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        const float fx = static_cast<float>(x) * ratioX;
        const float xFloor = std::floor(fx);
        const int from = std::min(static_cast<int>(xFloor), lastX);
        columns[static_cast<size_t>(x)] = {static_cast<size_t>(from) * 4,
                                           static_cast<size_t>(std::min(from + 1, lastX)) * 4,
                                           fx - xFloor};
    }
    return columns;
}

void TextureManager::BilinearScale(ScaleJob& job, ThreadData rows) {
    // The two blended source rows of the last result row, kept for the next
    // one, which shares one or both of them when enlarging.
    // Kept by each thread across pieces, so a piece allocates nothing.
    thread_local std::vector<Lanes> lower, upper;
    lower.resize(job.columns.size());
    upper.resize(job.columns.size());
    const int lastY = job.source.height - 1;
    // The rows a piece starts on are asked for all at once: the blending
    // asks for each row only while the row kRowsAhead below it is read.
    const int first =
        std::min(static_cast<int>(std::floor(static_cast<float>(rows.start) * job.ratioY)), lastY);
    for (int y = first; y < std::min(first + kRowsAhead, lastY + 1); ++y) {
        job.AskForRow(y);
    }
    int lowerRow = -1, upperRow = -1;
    for (int y = rows.start; y < rows.end; ++y) {
        const float fy = static_cast<float>(y) * job.ratioY;
        const float yFloor = std::floor(fy);
        const int below = std::min(static_cast<int>(yFloor), lastY);
        const int above = std::min(below + 1, lastY);
        if (upperRow == below) {
            std::swap(lower, upper);
            std::swap(lowerRow, upperRow);
        }
        if (lowerRow != below) {
            job.BlendRow(below, lower);
            lowerRow = below;
        }
        if (upperRow != above) {
            job.BlendRow(above, upper);
            upperRow = above;
        }
        const float weight = fy - yFloor;
        std::uint8_t* out = &job.result[Index(0, job.height - 1 - y, job.width) * 4];
        for (size_t x = 0; x < lower.size(); ++x) {
            Store(out + x * 4, Lerp(lower[x], upper[x], weight));
        }
    }
}

void TextureManager::PointScale(ScaleJob& job, ThreadData rows) {
    // Float rounding may land a hair past the last row or pixel; it stays on it.
    const int sourceWidth = job.source.width;
    const auto last = static_cast<size_t>(sourceWidth * job.source.height - 1);
    for (int y = rows.start; y < rows.end; ++y) {
        const int row =
            std::min(static_cast<int>(static_cast<float>(y) * job.ratioY), job.source.height - 1);
        for (int x = 0; x < job.width; ++x) {
            const auto index = std::min(static_cast<size_t>(static_cast<float>(row * sourceWidth) +
                                                            static_cast<float>(x) * job.ratioX),
                                        last);
            const auto column = static_cast<int>(index % static_cast<size_t>(sourceWidth));
            const auto sourceRow = static_cast<int>(index / static_cast<size_t>(sourceWidth));
            job.Put(x, y, job.At(column, sourceRow));
        }
    }
}

engine::Color TextureManager::ColorLerpUnclamped(const engine::Color& c1, const engine::Color& c2,
                                                 float value) {
    const Lanes mixed = Lerp(Lanes{c1.r, c1.g, c1.b, c1.a}, Lanes{c2.r, c2.g, c2.b, c2.a}, value);
    return {mixed[0], mixed[1], mixed[2], mixed[3]};
}

TextureSprite TextureManager::RotateTexture(const TextureSprite& sprite, float degree) {
    if (Approximately(degree, 0)) {
        return sprite;
    }
    TextureSprite turned{sprite.texture, {0, 0}, sprite.pixelsPerUnit};
    if (Approximately(degree, 90)) {
        turned.texture = DrawTexture(sprite.texture, false);
    } else if (Approximately(degree, 270)) {
        turned.texture = DrawTexture(sprite.texture, true);
    } else if (Approximately(degree, 180)) {
        turned.texture = DrawTexture(DrawTexture(sprite.texture, false), false);
    }
    return turned;
}

Texture2D TextureManager::DrawTexture(const Texture2D& texture, bool clockwise) {
    const int w = texture.width, h = texture.height;
    Texture2D turned{h, w, PixelBytes(texture.rgba.size())};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // From the bottom: counter-clockwise (x, y) goes to (h - 1 - y, x),
            // clockwise to (y, w - 1 - x); the new picture is h wide, w high.
            const int nx = clockwise ? y : h - 1 - y;
            const int ny = clockwise ? w - 1 - x : x;
            const size_t from = Index(x, h - 1 - y, w) * 4;
            const size_t to = Index(nx, w - 1 - ny, h) * 4;
            std::copy_n(&texture.rgba[from], 4, &turned.rgba[to]);
        }
    }
    return turned;
}

}  // namespace halden
