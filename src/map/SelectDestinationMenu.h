// The screen on which the user picks a place on the map: by dragging the
// map until the place is under the centre, or by typing an address and
// choosing a suggestion. The text field always shows the chosen place's
// address, a loading text or a note that the place has no address; the
// select button hands the centre and that text to the caller and closes.
//
// Texts the screen writes into the field never start a search: the field's
// change handler skips the one change that follows `inputFieldFlag`.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Template.h"
#include "engine/Vector2.h"
#include "map/MapPlace.h"
#include "shell/Menu.h"

namespace halden::engine {
class Animation;
class Button;
class InputField;
class Node;
}  // namespace halden::engine

namespace halden {

class ListView;
class Map;

class SelectDestinationMenu : public Menu {
  public:
    enum class Status {
        LoadingAddressByCoordenates = 0,
        LoadingAddressesByInputfield = 1,
        ChoosingAddress = 2,
        UnknownLocation = 3,
        OkLocation = 4
    };

    // One suggestion slot; `obj` is its row while the list shows it.
    struct SearchedLocation {
        engine::Button* obj = nullptr;
        std::string name;
        std::string placeId;
    };

    static constexpr double kSearchDelay = 0.5;
    static constexpr size_t kMinimumTextLength = 3;
    static inline const std::string kNotFound = "not found";

    // Scene data.
    engine::InputField* inputField = nullptr;
    engine::Node* searchIcon = nullptr;
    engine::Animation* searchLoading = nullptr;  // a spinner, turning while shown
    ListView* searchResultsLayout = nullptr;
    // Their count is the most suggestions shown.
    std::vector<SearchedLocation> searchedLocations;
    std::optional<engine::Template<engine::Button>> rowTemplate;
    engine::Button* selectLocationButton = nullptr;
    // Placed over the map's own rectangle when the screen opens, so the pin
    // marks the map's centre.
    engine::Node* mapFrame = nullptr;
    Map* map = nullptr;
    Status currentStatus = Status::UnknownLocation;
    std::function<void(engine::Vector2, std::string)> returnAction;
    bool inputFieldFlag = false;
    bool moveToDestination = false;

    void Show(std::function<void(engine::Vector2, std::string)> onDestinationSelected);
    void GoToMyLocation();
    void Search();
    void SearchedLocationClicked(int index);
    void SelectLocation();
    // A tap on the field: a text the screen wrote there (an address, a
    // note) gives way to what the user types.
    void EditDestination();

    void SetMenuStatus(Status status);
    void ChangeInputFieldText(const std::string& text);
    void SearchAddressesByMapCoordenates();
    void CoordenateSearchResults(const std::optional<std::vector<MapPlace>>& searchResults);
    void SearchAddressesInvoke();
    void SearchResults(const std::optional<std::vector<MapPlace>>& searchResults);
    void AddressInfoResult(const MapPlace& mapPlace);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void AskAddressInfo(const std::string& placeId);
    void ShowRows(size_t count);
    void BindRow(engine::Button& row, size_t index);
    void FitOverMap();
    Map& WiredMap() const;
    template <class T>
    T& Wired(T* field, const char* name) const;
};

}  // namespace halden
