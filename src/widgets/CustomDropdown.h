// A small drop-down list: the chosen item's text when closed, and when
// opened a list view of items made from a template, over a full-screen
// trigger that closes it again. Fixed items are translation keys, translated when
// the widget starts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Template.h"

namespace halden::engine {
class Animator;
class Button;
class Node;
class RectTransform;
class Text;
class VerticalLayoutGroup;
}  // namespace halden::engine

namespace halden {

class ListView;

class CustomDropdown : public engine::Component {
  public:
    enum class AnimationType { FADING = 0, SLIDING = 1, STYLISH = 2 };
    static constexpr int kNoItem = -17;

    // Scene data.
    engine::Text* selectedText = nullptr;
    engine::RectTransform* backgroundTransform = nullptr;
    engine::VerticalLayoutGroup* itemListGroup = nullptr;  // the list view's column
    ListView* itemList = nullptr;
    // One item: a button whose first text shows the item.
    std::optional<engine::Template<engine::Button>> itemTemplate;
    float itemTemplateHeight = 0;
    engine::Node* scrollbar = nullptr;
    engine::Node* closeTrigger = nullptr;
    bool selectedTextPreSelected = false;
    bool enableScrollbar = true;
    bool enableCloseTrigger = true;
    AnimationType animationType = AnimationType::FADING;
    bool contentIsStatic = true;
    std::vector<std::string> dropdownItems;
    int selectedItemIndex = kNoItem;
    engine::Animator* animator = nullptr;  // "Fading In", "Fading Out", …
    bool isOn = false;

    // An empty list logs a warning and changes nothing.
    void FillDropdown(const std::vector<std::string>& items,
                      const std::function<void(int)>& onItemPressed);
    // The same, the list's background as high as the items, at most `yLimit`.
    void FillDropdown(const std::vector<std::string>& items, float yLimit);
    void SetSelectedInfo(int itemIndex);
    // Opens a closed list, closes an open one.
    void Animate();

  protected:
    void Start() override;

  private:
    static constexpr float kPaddingWithScrollbar = 25;
    static constexpr float kPaddingWithoutScrollbar = 8;

    void BindItem(engine::Button& item, size_t index,
                  const std::function<void(int)>& onItemPressed);
    template <class T>
    T& Wired(T* field, const char* name) const;
};

}  // namespace halden
