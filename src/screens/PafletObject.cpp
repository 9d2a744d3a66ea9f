// A booklet's cover or page.
#include "screens/PafletObject.h"

#include <utility>

#include "data/FirebaseControler.h"
#include "engine/Image.h"
#include "shell/SceneWiring.h"

namespace halden {

void PafletObject::Set_Select_Paflet(SelectPaflet callback) {
    Select_Paflet = std::move(callback);
}

void PafletObject::Press_Image() {
    FirebaseControler::Report("APP_Menu", "Book", "F_OpenImage");
    // The image is required only when there is a receiver for it; without one, a press is just
    // reported.
    if (Select_Paflet) {
        const engine::Image& shown =
            SceneWiring::Required(pafletImage, *this, "PafletObject", "pafletImage");
        // An image without a sprite hands over a default Sprite, so the receiver must accept one.
        Select_Paflet(shown.GetSprite().value_or(engine::Sprite{}), isCover, panflet);
    }
}

}  // namespace halden
