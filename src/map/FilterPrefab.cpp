// A filter row: filling, and the press that toggles its kind.
#include "map/FilterPrefab.h"

#include <algorithm>

#include "data/FirebaseControler.h"
#include "data/SessionData.h"
#include "engine/Animation.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "map/EventTexts.h"
#include "shell/AppImageAndColors.h"
#include "shell/SceneWiring.h"
#include "text/EnumNames.h"
#include "text/TextEdits.h"
#include "text/Translate.h"

namespace halden {

void FilterPrefab::InitUser(int position, const std::function<void(FilterPrefab&)>& AddToList) {
    // The legend row uses the kind `none`, which also picks its picture and its node name in Fill.
    Fill(position, API::EventType::none, Translate::This("OCCASION_MENU_YOUAREHERE"));
    // Clears a callback left by an earlier InitFilter on the same row, so that a press toggles no
    // kind.
    SelectFilter = nullptr;
    // Each Init sets the box both ways round, off here and on in InitFilter, so a row can change
    // from one use to the other.
    SceneWiring::Required(selectFilterBox, *this, "FilterPrefab", "selectFilterBox")
        .SetActive(false);
    if (AddToList) {
        AddToList(*this);
    }
}

void FilterPrefab::InitFilter(int position, API::EventType _eventType,
                              std::function<void(API::EventType)> _SelectFilter,
                              const std::function<void(FilterPrefab&)>& AddToList) {
    // The text key comes from the enumerator's name in upper case: a kind named "abc" looks for
    // "OCCASION_MENU_ABC". A new or renamed kind therefore needs a matching entry in the
    // translation table.
    const std::string key = "OCCASION_MENU_" + TextEdits::UpperCase(NameOf(_eventType));
    Fill(position, _eventType, Translate::This(key));
    SelectFilter = std::move(_SelectFilter);
    SceneWiring::Required(selectFilterBox, *this, "FilterPrefab", "selectFilterBox")
        .SetActive(true);
    // A row rebuilt while its kind is selected (scrolled back into view)
    // shows its mark; after a redraw the selection is empty and every mark
    // is clear.
    const SessionData& session =
        SceneWiring::Required(sessionData, *this, "FilterPrefab", "sessionData");
    const bool selected =
        std::find(session.eventTypesFilter.begin(), session.eventTypesFilter.end(), _eventType) !=
        session.eventTypesFilter.end();
    // The mark is set at once, without the animation. Its opacity is also what Press_Filter reads
    // to tell whether the row is selected, so it has to be exactly 0 for a row that isn't.
    SceneWiring::Required(canvasFilter, *this, "FilterPrefab", "canvasFilter")
        .SetAlpha(selected ? 1 : 0);
    if (AddToList) {
        AddToList(*this);
    }
}

void FilterPrefab::Press_Filter() {
    // Read before the animation and the callback, which can both change it. Only an opacity of
    // exactly 0 counts as not selected: 0 plays "ShowNoEvent", while 1, or 0.4 in the middle of a
    // fade, plays "HideNoEvent".
    const float mark =
        SceneWiring::Required(canvasFilter, *this, "FilterPrefab", "canvasFilter").Alpha();
    SceneWiring::Required(animationFilter, *this, "FilterPrefab", "animationFilter")
        .Play(mark == 0 ? "ShowNoEvent" : "HideNoEvent");
    // The row doesn't change the selection itself; the callback gets the kind and does that. On
    // the legend row it is empty and only the report below is made.
    if (SelectFilter) {
        SelectFilter(eventType);
    }
    FirebaseControler::Report("APP_Menu", "Occasion", "F_" + std::string(NameOf(eventType)));
}

void FilterPrefab::Fill(int position, API::EventType type, const std::string& name) {
    eventType = type;
    GetNode().SetName("FilterRow_" + std::string(NameOf(type)));
    SceneWiring::Required(background, *this, "FilterPrefab", "background")
        .SetColor(Theme().Get_LineColor(position));
    // The picture is looked up by the enumerator's name, while an occurrence card looks it up by
    // the kind text of its record. The two spellings must agree for a row and its cards to show
    // the same icon.
    SceneWiring::Required(iconFilter, *this, "FilterPrefab", "iconFilter")
        .SetSprite(Theme().Get_EventImage(NameOf(type)));
    SceneWiring::Required(nameFilter, *this, "FilterPrefab", "nameFilter").SetText(name);
}

const AppImageAndColors& FilterPrefab::Theme() const {
    return SceneWiring::Required(appImageAndColors, *this, "FilterPrefab", "appImageAndColors");
}

}  // namespace halden
