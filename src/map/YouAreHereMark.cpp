// The warnings screen's "you are here" mark.
#include "map/YouAreHereMark.h"

#include "data/SessionData.h"
#include "engine/Image.h"
#include "engine/MissingReferenceError.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "map/SubRegionLocator.h"
#include "map/WeatherWarningPrefab.h"
#include "text/Translate.h"

namespace halden {

namespace {

// Gives no value while there is no translation table, so the table's later arrival counts as a
// change of language in Update.
std::optional<DeviceLanguage> ActiveLanguage() {
    const Translate* table = Translate::instance.Get();
    return table ? std::optional(table->activeLanguage) : std::nullopt;
}

}  // namespace

// Checks the three fields once, so Update and Show can use them without tests. The area pictures
// are not required here, because Show copes with a null one.
void YouAreHereMark::Start() {
    if (!sessionData || !pin || !line) {
        throw engine::MissingReferenceError("YouAreHereMark " + GetNode().Name() + " is not wired");
    }
    Show();
}

void YouAreHereMark::Update() {
    if (sessionData->userLocation != position_ || ActiveLanguage() != language_) {
        Show();
    }
}

void YouAreHereMark::Show() {
    // Both values are stored before the early return below, so a position without an area is not
    // looked up again on every frame.
    position_ = sessionData->userLocation;
    language_ = ActiveLanguage();
    // The session keeps latitude first.
    shown_ = SubRegionLocator(platform::RegionData::Quenby()).SubRegionAt(position_.y, position_.x);
    engine::Image* area = shown_ ? areas[static_cast<size_t>(*shown_)] : nullptr;
    if (!area) {
        pin->SetActive(false);
        line->SetText("");
        return;
    }
    const engine::Vector2 point = pinPoints[static_cast<size_t>(*shown_)];
    pin->SetParent(area->GetNode());
    engine::RectTransform& rect = pin->Rect();
    // Equal anchors pin a single point. The point counts down from the top and the anchor up from
    // the bottom: 0.25 becomes 0.75.
    rect.anchorMin = rect.anchorMax = {point.x, 1 - point.y};
    pin->SetActive(true);
    line->SetText(Translate::This("WARNINGS_MENU_YOU_ARE_HERE",
                                  Translate::This(WeatherWarningPrefab::SelectionKey(*shown_))));
}

}  // namespace halden
