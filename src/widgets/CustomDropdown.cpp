// The drop-down list: filling, choosing, opening and closing.
#include "widgets/CustomDropdown.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/VerticalLayoutGroup.h"
#include "shell/SceneWiring.h"
#include "text/Translate.h"
#include "widgets/ListView.h"

namespace halden {

void CustomDropdown::Start() {
    // Clears an index saved with the scene. This has to precede the fill below, which may select
    // item 0.
    selectedItemIndex = kNoItem;
    if (scrollbar) {
        scrollbar->SetActive(enableScrollbar);
    }
    Wired(itemListGroup, "itemListGroup").padding.right =
        enableScrollbar ? kPaddingWithScrollbar : kPaddingWithoutScrollbar;
    if (contentIsStatic) {
        std::vector<std::string> translated;
        translated.reserve(dropdownItems.size());
        for (const std::string& key : dropdownItems) {
            translated.push_back(Translate::This(key));
        }
        // The fill overwrites the keys in dropdownItems with their translated texts, so the keys
        // are gone afterwards.
        FillDropdown(translated, nullptr);
    }
}

void CustomDropdown::FillDropdown(const std::vector<std::string>& items,
                                  const std::function<void(int)>& onItemPressed) {
    if (items.empty()) {
        engine::Log::Warning("Dropdown " + Name() + " is empty");
        return;
    }
    // The items are stored first because SetSelectedInfo and BindItem read their texts from
    // dropdownItems.
    dropdownItems = items;
    if (selectedTextPreSelected) {
        SetSelectedInfo(0);
    }
    if (!itemTemplate) {
        throw engine::MissingReferenceError("CustomDropdown " + Name() + " has no itemTemplate");
    }
    Wired(itemList, "itemList")
        .Show<engine::Button>(*itemTemplate, dropdownItems.size(),
                              [this, onItemPressed](engine::Button& item, size_t index) {
                                  BindItem(item, index, onItemPressed);
                              });
}

void CustomDropdown::FillDropdown(const std::vector<std::string>& items, float yLimit) {
    // An empty list keeps the present height, and the other overload logs the warning.
    if (!items.empty()) {
        const auto count = static_cast<float>(items.size());
        const engine::VerticalLayoutGroup& group = Wired(itemListGroup, "itemListGroup");
        // Spacing lies only between items. Three items of 40 with spacing 5 and padding 8 above
        // and below need 120 + 10 + 16 = 146; a yLimit of 120 cuts that to 120.
        const float height = itemTemplateHeight * count + group.spacing * (count - 1) +
                             group.padding.top + group.padding.bottom;
        Wired(backgroundTransform, "backgroundTransform").sizeDelta.y = std::min(height, yLimit);
    }
    FillDropdown(items, nullptr);
}

void CustomDropdown::SetSelectedInfo(int itemIndex) {
    // An index outside the list, kNoItem included, leaves both text and selection as they were.
    if (itemIndex < 0 || static_cast<size_t>(itemIndex) >= dropdownItems.size()) {
        return;
    }
    Wired(selectedText, "selectedText").SetText(dropdownItems[static_cast<size_t>(itemIndex)]);
    selectedItemIndex = itemIndex;
}

void CustomDropdown::Animate() {
    // The order must match the values of AnimationType: SLIDING is 1, so a closed list plays
    // "Sliding In".
    static constexpr const char* kNames[] = {"Fading", "Sliding", "Stylish"};
    const std::string kind = kNames[static_cast<int>(animationType)];
    Wired(animator, "animator").Play(kind + (isOn ? " Out" : " In"));
    // Flipped after the clip is chosen from the old state and before the trigger is set from the
    // new one.
    isOn = !isOn;
    if (closeTrigger) {
        closeTrigger->SetActive(isOn && enableCloseTrigger);
    }
}

// Runs once for each row the list view instantiates. A row that scrolls back in is a new one, so
// listeners do not pile up.
void CustomDropdown::BindItem(engine::Button& item, size_t index,
                              const std::function<void(int)>& onItemPressed) {
    if (engine::Text* label = item.GetNode().GetComponentInChildren<engine::Text>(true)) {
        label->SetText(dropdownItems[index]);
    }
    item.onClick.AddListener([this, index = static_cast<int>(index), onItemPressed] {
        SetSelectedInfo(index);
        // The press comes from an open list, so this closes it. The callback runs last and finds
        // the new index and isOn already set; it is empty for lists filled without one.
        Animate();
        if (onItemPressed) {
            onItemPressed(index);
        }
    });
}

template <class T>
T& CustomDropdown::Wired(T* field, const char* name) const {
    return SceneWiring::Required(field, *this, "CustomDropdown", name);
}

}  // namespace halden
