// Threaded scaling and quarter turns of pictures.
#include "widgets/TextureManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <latch>
#include <limits>
#include <stdexcept>
#include <thread>

namespace halden {

namespace {

bool Approximately(float a, float b) {
    return std::abs(b - a) < std::max(0.000001f * std::max(std::abs(a), std::abs(b)),
                                      std::numeric_limits<float>::denorm_min() * 8);
}

// Rounded half away from zero; in double the sum is exact, so this is the
// value lround gives, without its cost.
std::uint8_t ToByte(float channel) {
    const float scaled = std::clamp(channel, 0.0f, 1.0f) * 255.0f;
    return static_cast<std::uint8_t>(static_cast<double>(scaled) + 0.5);
}

size_t Index(int x, int y, int width) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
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
    ScaleJob job{texture,
                 std::vector<std::uint8_t>(Index(0, height, width) * 4),
                 width,
                 height,
                 static_cast<float>(texture.width - shrink) / w,
                 static_cast<float>(texture.height - shrink) / h};
    const auto scale = useBilinear ? &BilinearScale : &PointScale;
    const std::vector<ThreadData> slices = Slices(height, std::max(1, cores));
    std::latch finished(static_cast<std::ptrdiff_t>(slices.size()));
    std::vector<std::jthread> workers;
    for (size_t k = 0; k + 1 < slices.size(); ++k) {
        workers.emplace_back([&, rows = slices[k]] {
            scale(job, rows);
            finished.count_down();
        });
    }
    scale(job, slices.back());
    finished.count_down();
    finished.wait();
    texture.width = width;
    texture.height = height;
    texture.rgba = std::move(job.result);
    return texture;
}

engine::Color TextureManager::ScaleJob::At(int x, int y) const {
    // The very quotients byte / 255, looked up.
    static const std::array<float, 256> kChannel = [] {
        std::array<float, 256> table{};
        for (size_t i = 0; i < table.size(); ++i) {
            table[i] = static_cast<float>(i) / 255.0f;
        }
        return table;
    }();
    const std::uint8_t* p = &source.rgba[Index(x, source.height - 1 - y, source.width) * 4];
    return {kChannel[p[0]], kChannel[p[1]], kChannel[p[2]], kChannel[p[3]]};
}

void TextureManager::ScaleJob::Put(int x, int y, const engine::Color& color) {
    std::uint8_t* p = &result[Index(x, height - 1 - y, width) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

std::vector<TextureManager::ThreadData> TextureManager::Slices(int height, int cores) {
    const int n = std::min(cores, height);
    const int slice = height / n;
    std::vector<ThreadData> slices;
    for (int k = 0; k + 1 < n; ++k) {
        slices.push_back({k * slice, (k + 1) * slice});
    }
    slices.push_back({(n - 1) * slice, height});
    return slices;
}

void TextureManager::BilinearScale(ScaleJob& job, ThreadData rows) {
    // The neighbour to the right or above is the pixel itself on the last
    // column or row; it is weighted 0 there except on a one-pixel side.
    const int lastX = job.source.width - 1, lastY = job.source.height - 1;
    for (int y = rows.start; y < rows.end; ++y) {
        const float fy = static_cast<float>(y) * job.ratioY;
        const auto yFloor = static_cast<int>(std::floor(fy));
        const int yNext = std::min(yFloor + 1, lastY);
        for (int x = 0; x < job.width; ++x) {
            const float fx = static_cast<float>(x) * job.ratioX;
            const auto xFloor = static_cast<int>(std::floor(fx));
            const int xNext = std::min(xFloor + 1, lastX);
            const float xLerp = fx - static_cast<float>(xFloor);
            job.Put(x, y,
                    ColorLerpUnclamped(
                        ColorLerpUnclamped(job.At(xFloor, yFloor), job.At(xNext, yFloor), xLerp),
                        ColorLerpUnclamped(job.At(xFloor, yNext), job.At(xNext, yNext), xLerp),
                        fy - static_cast<float>(yFloor)));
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
    return {c1.r + (c2.r - c1.r) * value, c1.g + (c2.g - c1.g) * value,
            c1.b + (c2.b - c1.b) * value, c1.a + (c2.a - c1.a) * value};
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
    Texture2D turned{h, w, std::vector<std::uint8_t>(texture.rgba.size())};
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
