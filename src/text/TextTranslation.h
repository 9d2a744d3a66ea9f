// What the two translation companions share: a key set in the scene and the
// text component of their kind on the same object, filled from the
// translation table at start and at every activation.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Weak.h"
#include "text/TextEdits.h"
#include "text/Translate.h"

namespace halden {

template <class TextKind>
class TextTranslation : public engine::Component {
  public:
    std::string translationTag;      // scene data: the key
    engine::Weak<TextKind> textObj;  // the text component on the same object

    void Translate() {
        if (!textObj) {
            textObj = GetComponent<TextKind>();
        }
        if (!textObj || TextEdits::Trimmed(translationTag).empty()) {
            return;
        }
        textObj->SetText(halden::Translate::This(translationTag));
    }

  protected:
    void Awake() override { textObj = GetComponent<TextKind>(); }
    void OnEnable() override { Translate(); }
    void Start() override { Translate(); }
};

}  // namespace halden
