// The full-screen picture viewer.
#include "widgets/BigImage.h"

#include "engine/Animation.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "shell/SceneWiring.h"
#include "widgets/ZoomPitch.h"

namespace halden {

void BigImage::Show(const engine::Sprite& sprite, bool isLoading) {
    // Zoom, picture and marker are set before the clip starts, so the fade does not begin with the
    // previous picture or its zoom.
    Wired(zoomPitch, "zoomPitch").Init();
    Draw_BigImageAfterLoading(sprite, isLoading);
    Wired(bigImageAnimation, "bigImageAnimation").Play("ShowBigImage");
}

void BigImage::Draw_BigImageAfterLoading(const engine::Sprite& sprite, bool isLoading) {
    Wired(image, "image").SetSprite(sprite);
    Wired(loading, "loading").SetActive(isLoading);
}

// Only plays the clip: the picture and the marker keep their state until the next draw.
void BigImage::Hide() {
    Wired(bigImageAnimation, "bigImageAnimation").Play("HideBigImage");
}

bool BigImage::IsActive() const {
    // Compares with exactly 1, so a viewer halfway through a fade answers false.
    return Wired(bigImageCanvasGroup, "bigImageCanvasGroup").Alpha() == 1;
}

template <class T>
T& BigImage::Wired(T* field, const char* name) const {
    return SceneWiring::Required(field, *this, "BigImage", name);
}

}  // namespace halden
