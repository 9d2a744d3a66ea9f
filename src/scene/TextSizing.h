// Texts that follow the user's text-size level: the theme's size for their
// kind, set at their start and again whenever the profile screen changes it.
#pragma once

#include "data/API.h"

namespace halden::engine {
class Text;
}

namespace halden {

struct SceneContext;

class TextSizing {
  public:
    // A plain or rich text, returned as given.
    template <class T>
    static T& Follow(T& text, API::TextType kind, const SceneContext& context) {
        Attach(text, kind, context);
        return text;
    }

  private:
    static void Attach(engine::Text& text, API::TextType kind, const SceneContext& context);
};

}  // namespace halden
