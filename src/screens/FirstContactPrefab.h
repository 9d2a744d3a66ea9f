// A row of the contact kinds: the kind's icon and translated title on a
// background of alternating colour; pressing it reports the kind and hands
// it to the contacts screen.
#pragma once

#include <functional>
#include <string_view>

#include "data/API.h"
#include "engine/Component.h"

namespace halden::engine {
class Image;
class Text;
}  // namespace halden::engine

namespace halden {

class AppImageAndColors;
class AppSavedData;

class FirstContactPrefab : public engine::Component {
  public:
    // Scene data.
    AppSavedData* appSavedData = nullptr;
    AppImageAndColors* appImageAndColors = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* text = nullptr;
    engine::Image* background = nullptr;

    API::ContactType contactType = API::ContactType::Bombeiros;
    std::function<void(API::ContactType)> selectContact;

    // `position` is the row's place in its list, from 0.
    void Init(API::ContactType _contactType, int position,
              std::function<void(API::ContactType)> _selectContact,
              const std::function<void(FirstContactPrefab&)>& addToList);
    void Press_Contact();

  private:
    template <class T>
    T& Wired(T* field, std::string_view name) const;
};

}  // namespace halden
