// One item of the booklets screen: a booklet's cover or one of its pages.
// Pressing it reports the press and hands its picture, whether it is a
// cover, and its booklet to the screen.
#pragma once

#include <functional>

#include "data/API.h"
#include "engine/Component.h"
#include "engine/Sprite.h"

namespace halden::engine {
class Image;
}

namespace halden {

class PafletObject : public engine::Component {
  public:
    using SelectPaflet = std::function<void(const engine::Sprite&, bool, API::PanfletType)>;

    // Scene data.
    bool isCover = false;
    engine::Image* pafletImage = nullptr;
    API::PanfletType panflet = API::PanfletType::none;
    // Which picture of its booklet it shows: 0 the cover, pages from 1.
    int page = 0;

    void Set_Select_Paflet(SelectPaflet callback);
    void Press_Image();

  private:
    SelectPaflet Select_Paflet;
};

}  // namespace halden
