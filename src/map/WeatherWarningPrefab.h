// One card of the warnings list: the warning kind's icon and a border in the
// level's colour, the level's name (so the colour never carries the meaning
// alone), and the sub-region, kind and period in bold markup. A press opens
// the advice for that kind.
#pragma once

#include <functional>
#include <string>

#include "data/API.h"
#include "engine/Component.h"

namespace halden::engine {
class Image;
class RichText;
class Text;
}  // namespace halden::engine

namespace halden {

class AppImageAndColors;

class WeatherWarningPrefab : public engine::Component {
  public:
    // Scene data.
    const AppImageAndColors* appImageAndColors = nullptr;
    engine::Image* icon = nullptr;
    engine::Image* border = nullptr;
    engine::RichText* warningDate = nullptr;
    engine::Text* warningLevel = nullptr;

    // Set by Init.
    API::WarningsStruct warningsStruct;
    std::function<void(const std::string&, const std::string&)> OpenPopUpSuggestion;

    // Fills the card from its warning, keeps the callback that opens the
    // advice (kind, colour), then hands the card to `addToList`.
    void Init(const API::WarningsStruct& _warningsStruct,
              std::function<void(const std::string&, const std::string&)> _OpenPopUpSuggestion,
              const std::function<void(WeatherWarningPrefab&)>& addToList);
    void Press_Suggestion();
    void DeleteObject();
    // Whether the card shows for the selection.
    bool CheckObject(API::WarningLocal warningLocal) const;
    static bool Shows(const API::WarningsStruct& warning, API::WarningLocal warningLocal);
    // The key of a selection's name ("WARNING_MENU_SELECT_NS").
    static std::string SelectionKey(API::WarningLocal warningLocal);

  private:
    template <class T>
    T& Wired(T* field, const char* name) const;
};

}  // namespace halden
