// Threaded scaling and quarter turns of pictures.
#include "widgets/TextureManager.h"

#include <algorithm>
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

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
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
    if (width < 1 || height < 1 || texture.width < 1 || texture.height < 1) {
        throw std::invalid_argument("TextureManager.ThreadedScale needs sizes of at least 1 x 1");
    }
    ScaleJob job{
        ReadPixels(texture),
        std::vector<engine::Color>(static_cast<size_t>(width) * static_cast<size_t>(height)),
        texture.width,
        texture.height,
        width,
        0,
        0};
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    if (useBilinear) {
        job.ratioX = static_cast<float>(texture.width - 1) / w;
        job.ratioY = static_cast<float>(texture.height - 1) / h;
    } else {
        job.ratioX = static_cast<float>(texture.width) / w;
        job.ratioY = static_cast<float>(texture.height) / h;
    }
    const auto scale = useBilinear ? &BilinearScale : &PointScale;
    const std::vector<ThreadData> slices =
        Slices(height, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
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
    WritePixels(texture, width, height, job.result);
    return texture;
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
    const int lastX = job.sourceWidth - 1, lastY = job.sourceHeight - 1;
    for (int y = rows.start; y < rows.end; ++y) {
        const float fy = static_cast<float>(y) * job.ratioY;
        const auto yFloor = static_cast<int>(std::floor(fy));
        const int yNext = std::min(yFloor + 1, lastY);
        for (int x = 0; x < job.width; ++x) {
            const float fx = static_cast<float>(x) * job.ratioX;
            const auto xFloor = static_cast<int>(std::floor(fx));
            const int xNext = std::min(xFloor + 1, lastX);
            const float xLerp = fx - static_cast<float>(xFloor);
            const auto at = [&](int px, int py) {
                return job.source[Index(px, py, job.sourceWidth)];
            };
            job.result[Index(x, y, job.width)] =
                ColorLerpUnclamped(ColorLerpUnclamped(at(xFloor, yFloor), at(xNext, yFloor), xLerp),
                                   ColorLerpUnclamped(at(xFloor, yNext), at(xNext, yNext), xLerp),
                                   fy - static_cast<float>(yFloor));
        }
    }
}

void TextureManager::PointScale(ScaleJob& job, ThreadData rows) {
    // Float rounding may land a hair past the last row or pixel; it stays on it.
    const size_t last = job.source.size() - 1;
    for (int y = rows.start; y < rows.end; ++y) {
        const int row =
            std::min(static_cast<int>(static_cast<float>(y) * job.ratioY), job.sourceHeight - 1);
        for (int x = 0; x < job.width; ++x) {
            const auto index = static_cast<size_t>(static_cast<float>(row * job.sourceWidth) +
                                                   static_cast<float>(x) * job.ratioX);
            job.result[Index(x, y, job.width)] = job.source[std::min(index, last)];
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
    const std::vector<engine::Color> source = ReadPixels(texture);
    std::vector<engine::Color> turned(source.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Counter-clockwise: (x, y) goes to (h - 1 - y, x); clockwise to
            // (y, w - 1 - x); the new picture is h wide.
            const int nx = clockwise ? y : h - 1 - y;
            const int ny = clockwise ? w - 1 - x : x;
            turned[Index(nx, ny, h)] = source[Index(x, y, w)];
        }
    }
    Texture2D result;
    WritePixels(result, h, w, turned);
    return result;
}

std::vector<engine::Color> TextureManager::ReadPixels(const Texture2D& texture) {
    std::vector<engine::Color> pixels(static_cast<size_t>(texture.width) *
                                      static_cast<size_t>(texture.height));
    for (int y = 0; y < texture.height; ++y) {
        const size_t stored = Index(0, texture.height - 1 - y, texture.width) * 4;
        for (int x = 0; x < texture.width; ++x) {
            const std::uint8_t* p = &texture.rgba[stored + static_cast<size_t>(x) * 4];
            pixels[Index(x, y, texture.width)] = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f,
                                                  p[3] / 255.0f};
        }
    }
    return pixels;
}

void TextureManager::WritePixels(Texture2D& texture, int width, int height,
                                 const std::vector<engine::Color>& pixels) {
    texture.width = width;
    texture.height = height;
    texture.rgba.assign(pixels.size() * 4, 0);
    for (int y = 0; y < height; ++y) {
        const size_t stored = Index(0, height - 1 - y, width) * 4;
        for (int x = 0; x < width; ++x) {
            const engine::Color& c = pixels[Index(x, y, width)];
            std::uint8_t* p = &texture.rgba[stored + static_cast<size_t>(x) * 4];
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
            p[3] = ToByte(c.a);
        }
    }
}

}  // namespace halden
