// The booklets screen: a title, the row of the eight booklets' covers (each
// booklet's pages take the row's place while it is open), a hint below, and
// the full-screen zoom viewer over the header and footer.
#pragma once

#include "data/API.h"
#include "engine/Template.h"
#include "screens/BookMenu.h"

namespace halden {

struct SceneContext;

class BookMenuTemplate {
  public:
    // The row's horizontal position at which a booklet's cover is in view.
    static float CoverPosition(API::PanfletType type);

    // Also stores each booklet's cover position in the theme.
    static engine::Template<BookMenu> Make(const SceneContext& context);
};

}  // namespace halden
