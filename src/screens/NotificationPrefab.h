// One notification of the list: its title, its text and how long ago it was
// sent, on a background of alternating colour.
#pragma once

#include <functional>
#include <string_view>

#include "engine/Component.h"
#include "text/DateTime.h"

namespace halden::engine {
class Image;
class RichText;
class Text;
}  // namespace halden::engine

namespace halden {

class AppImageAndColors;
class AppSavedData;

class NotificationPrefab : public engine::Component {
  public:
    // Scene data.
    AppSavedData* appSavedData = nullptr;
    AppImageAndColors* appImageAndColors = nullptr;
    engine::Text* titleNotification = nullptr;
    engine::RichText* textNotification = nullptr;
    engine::Text* dateNotification = nullptr;
    engine::Image* backgroundNotification = nullptr;

    // Shows the first stored notification with that id. `position` is the
    // item's place in its list, from 0; ages are counted up to `now`, the
    // moment the list was drawn.
    void Init(int id, int position, DateTime now,
              const std::function<void(NotificationPrefab&)>& addToList);
    // How long before now `date` was, in words of the current language.
    void Write_Date(DateTime date);

  private:
    template <class T>
    T& Wired(T* field, std::string_view name) const;

    DateTime now_;
};

}  // namespace halden
