// The destination search screen: status, field texts, the delayed search,
// the suggestions and the lookups of the map centre.
#include "map/SelectDestinationMenu.h"

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"
#include "engine/Text.h"
#include "engine/Weak.h"
#include "map/Map.h"
#include "shell/SceneWiring.h"
#include "text/Translate.h"
#include "widgets/ListView.h"

namespace halden {

namespace {

// Invoke and CancelInvoke must use the same key, or a new keystroke could not replace the search
// still waiting.
constexpr const char* kSearchInvoke = "SearchAddressesInvoke";

}  // namespace

void SelectDestinationMenu::Awake() {
    Menu::Awake();
    // This runs for changes made by the screen as well as by the user; Search tells them apart by
    // inputFieldFlag.
    Wired(inputField, "inputField").onValueChanged.AddListener([this](const std::string&) {
        Search();
    });
}

void SelectDestinationMenu::Show(
    std::function<void(engine::Vector2, std::string)> onDestinationSelected) {
    // Must come first: FitOverMap and WiredMap below both work on this pointer.
    map = Map::Instance.Get();
    returnAction = std::move(onDestinationSelected);
    FitOverMap();
    // The listener holds a plain `this`, which is why OnDestroy has to take it off the map again.
    WiredMap().OnMapStop([this] { SearchAddressesByMapCoordenates(); }, true);
    GoToMyLocation();
}

// Compares the stored pointer with the live map before using it, since the map may have gone first
// or been replaced. Only the map this screen listened to has its listener cleared.
void SelectDestinationMenu::OnDestroy() {
    if (Map* live = Map::Instance.Get(); live && live == map) {
        live->OnMapStop(nullptr, false);
    }
}

void SelectDestinationMenu::GoToMyLocation() {
    WiredMap().GoToMyLocation();
    SearchAddressesByMapCoordenates();
}

// Turns a status into what the user sees: field text, spinner, suggestion list and select button
// are set together here, so a status should be changed through this method and not by assigning
// currentStatus. Statuses other than the two tested first leave the field's text alone.
void SelectDestinationMenu::SetMenuStatus(Status status) {
    currentStatus = status;
    if (status == Status::UnknownLocation) {
        ChangeInputFieldText(Translate::This("SELECTDESTINATION_UNKNOWN"));
    } else if (status == Status::LoadingAddressByCoordenates) {
        ChangeInputFieldText(Translate::This("LOADING"));
    }
    // Only a typed search swaps the icon for the spinner; a lookup of the map centre shows its
    // loading text in the field instead.
    const bool loading = status == Status::LoadingAddressesByInputfield;
    Wired(searchIcon, "searchIcon").SetActive(!loading);
    engine::Animation& spinner = Wired(searchLoading, "searchLoading");
    spinner.GetNode().SetActive(loading);
    if (loading) {
        spinner.Play("Loading");
    }
    Wired(searchResultsLayout, "searchResultsLayout")
        .GetNode()
        .SetActive(status == Status::ChoosingAddress);
    // While a lookup runs, after a failed one or with suggestions open, the button stays disabled,
    // so the caller gets a text only once an address has been found.
    Wired(selectLocationButton, "selectLocationButton")
        .SetInteractable(status == Status::OkLocation);
}

void SelectDestinationMenu::ChangeInputFieldText(const std::string& text) {
    engine::InputField& field = Wired(inputField, "inputField");
    // A text equal to the shown one raises no change, so no flag either:
    // a flag left set would swallow the user's next keystroke.
    inputFieldFlag = field.GetText() != text;
    // Comes after the flag is set, because the change it raises leads to Search, which reads and
    // clears the flag.
    field.SetText(text);
}

void SelectDestinationMenu::SearchAddressesByMapCoordenates() {
    // A closed screen stays in the stack, hidden; it looks nothing up.
    if (!GetNode().ActiveInHierarchy() || currentStatus == Status::LoadingAddressByCoordenates) {
        return;
    }
    // The status doubles as a lock: until it changes, further map stops are dropped by the test
    // above, not queued. It holds through both steps of the lookup, the places at the centre and
    // then the address of the first one.
    SetMenuStatus(Status::LoadingAddressByCoordenates);
    Map& view = WiredMap();
    view.SearchAddressesByCoordenates(
        view.GetMapLocationCoordenates(),
        engine::WhileAlive(this, &SelectDestinationMenu::CoordenateSearchResults));
}

// First answer of the centre lookup. It yields only a place id, so the address is asked for in a
// second call that ends in AddressInfoResult. No answer, an empty one or a screen without
// suggestion slots ends in UnknownLocation.
void SelectDestinationMenu::CoordenateSearchResults(
    const std::optional<std::vector<MapPlace>>& searchResults) {
    if (!searchResults || searchResults->empty() || searchedLocations.empty()) {
        SetMenuStatus(Status::UnknownLocation);
        return;
    }
    // The first slot merely carries the id here; its name and row are not touched.
    searchedLocations.front().placeId = searchResults->front().placeId;
    AskAddressInfo(searchedLocations.front().placeId);
}

// Restarts the delay on each change the user makes, so only a pause in typing triggers a lookup:
// with a delay of 0.5, changes at 0, 0.3 and 0.6 give one lookup at 1.1.
void SelectDestinationMenu::Search() {
    if (inputFieldFlag) {
        inputFieldFlag = false;
        return;
    }
    SetMenuStatus(Status::LoadingAddressesByInputfield);
    CancelInvoke(kSearchInvoke);
    Invoke(kSearchInvoke, kSearchDelay, [this] { SearchAddressesInvoke(); });
}

void SelectDestinationMenu::SearchAddressesInvoke() {
    const std::string& text = Wired(inputField, "inputField").GetText();
    // size() counts bytes: "ab" is too short and "abc" is searched, while in UTF-8 an accented
    // letter already counts as two.
    if (text.size() < kMinimumTextLength) {
        return;
    }
    WiredMap().SearchAddresses(text,
                               engine::WhileAlive(this, &SelectDestinationMenu::SearchResults));
}

// Copies as many results as there are slots: 8 results with 5 slots show 5 rows. With no result
// the first slot becomes a single row carrying the not-found note and the kNotFound id, which
// SearchedLocationClicked recognises.
void SelectDestinationMenu::SearchResults(
    const std::optional<std::vector<MapPlace>>& searchResults) {
    size_t shown = 0;
    if (searchResults && !searchResults->empty()) {
        shown = std::min(searchResults->size(), searchedLocations.size());
        for (size_t i = 0; i < shown; ++i) {
            searchedLocations[i].name = (*searchResults)[i].addressName;
            searchedLocations[i].placeId = (*searchResults)[i].placeId;
        }
    } else if (!searchedLocations.empty()) {
        searchedLocations.front().name = Translate::This("SELECTDESTINATION_NOTFOUND");
        searchedLocations.front().placeId = kNotFound;
        shown = 1;
    }
    // The slots must be filled by now, as BindRow reads their names while the rows are built.
    ShowRows(shown);
    SetMenuStatus(Status::ChoosingAddress);
}

void SelectDestinationMenu::SearchedLocationClicked(int index) {
    const SearchedLocation& row = searchedLocations.at(static_cast<size_t>(index));
    // The note is not a place, so tapping it returns to the address under the map's centre.
    if (row.placeId == kNotFound) {
        SearchAddressesByMapCoordenates();
        return;
    }
    // Tells AddressInfoResult to move the map to the chosen place. Lookups of the centre don't set
    // it, as the map is already there.
    moveToDestination = true;
    AskAddressInfo(row.placeId);
}

// Shared end of both ways to an address, the map centre and a tapped suggestion. A
// default-constructed MapPlace stands for a lookup without a result.
void SelectDestinationMenu::AddressInfoResult(const MapPlace& mapPlace) {
    if (mapPlace == MapPlace{}) {
        SetMenuStatus(Status::UnknownLocation);
        return;
    }
    if (moveToDestination) {
        WiredMap().GoToTheseCoordinates(mapPlace.coordenates);
        moveToDestination = false;
    }
    ChangeInputFieldText(mapPlace.addressName);
    SetMenuStatus(Status::OkLocation);
}

void SelectDestinationMenu::SelectLocation() {
    if (returnAction) {
        // Hands over the map's current centre, not the coordinates of the place found, and reads
        // both values before the screen closes.
        returnAction(WiredMap().GetMapLocationCoordenates(),
                     Wired(inputField, "inputField").GetText());
    }
    Close();
}

void SelectDestinationMenu::EditDestination() {
    engine::InputField& field = Wired(inputField, "inputField");
    // In these two statuses the field holds what the user typed, so it is kept for further
    // editing.
    if (currentStatus != Status::LoadingAddressesByInputfield &&
        currentStatus != Status::ChoosingAddress) {
        ChangeInputFieldText("");
    }
    field.ActivateInputField();
}

// The screen may be closed and destroyed before the map answers.
void SelectDestinationMenu::AskAddressInfo(const std::string& placeId) {
    WiredMap().GetAddressInfo(placeId,
                              engine::WhileAlive(this, &SelectDestinationMenu::AddressInfoResult));
}

// Rebuilds the suggestion rows from the first `count` slots. Row pointers are dropped up front and
// again when a row leaves the list, so no slot keeps pointing at a released button; the release
// callback gets no index and has to find the slot by address.
void SelectDestinationMenu::ShowRows(size_t count) {
    for (SearchedLocation& location : searchedLocations) {
        location.obj = nullptr;
    }
    Wired(searchResultsLayout, "searchResultsLayout")
        .Show<engine::Button>(
            *rowTemplate, count, [this](engine::Button& row, size_t i) { BindRow(row, i); },
            [this](engine::Button& row) {
                for (SearchedLocation& location : searchedLocations) {
                    if (location.obj == &row) {
                        location.obj = nullptr;
                    }
                }
            });
}

void SelectDestinationMenu::BindRow(engine::Button& row, size_t index) {
    SearchedLocation& location = searchedLocations[index];
    location.obj = &row;
    row.GetNode().SetName("DestinationRow_" + std::to_string(index));
    if (engine::Text* label = row.GetNode().GetComponentInChildren<engine::Text>(true)) {
        label->SetText(location.name);
    }
    // Captures the index, not the slot, so a click reads the place id the slot holds at that
    // moment.
    row.onClick.AddListener([this, index] { SearchedLocationClicked(static_cast<int>(index)); });
}

void SelectDestinationMenu::FitOverMap() {
    engine::Node& frame = Wired(mapFrame, "mapFrame");
    const engine::ScreenRect area = engine::RectResolver::ScreenRectOf(WiredMap().GetNode());
    const engine::ScreenRect own = engine::RectResolver::ScreenRectOf(GetNode());
    engine::RectTransform& rect = frame.Rect();
    // Anchors and pivot all sit at the parent's top left, so the position is a plain offset and
    // sizeDelta is the full size.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    // Screen y grows downwards and anchored y upwards, hence the minus: a map at (20, 100) over a
    // screen at (0, 40) gives (20, -60).
    rect.anchoredPosition = {area.x - own.x, -(area.y - own.y)};
    rect.sizeDelta = {area.width, area.height};
}

Map& SelectDestinationMenu::WiredMap() const {
    return Wired(map, "map");
}

template <class T>
T& SelectDestinationMenu::Wired(T* field, const char* name) const {
    return SceneWiring::Required(field, *this, "SelectDestinationMenu", name);
}

}  // namespace halden
