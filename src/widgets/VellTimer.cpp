// The picker's hours and minutes.
#include "widgets/VellTimer.h"

#include <charconv>
#include <optional>

#include "engine/Node.h"
#include "engine/Text.h"
#include "shell/SceneWiring.h"
#include "text/CompositeFormat.h"
#include "widgets/CustomDropdown.h"
#include "widgets/VellCallback.h"

namespace halden {

namespace {

// Shows the hours and minutes and turns presses and picks into callbacks. Init stores the
// callbacks, writes both texts and closes both lists. The step buttons only run their callback: of
// the methods here, Init alone writes dateTime, so a new time shows in it after another Init. A
// picked entry travels from its text through ParseInt to UpdateTimer.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "07" gives 7, while "7a" stops at the letter and an empty
    // text has no digits, so both give nothing.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

void VellTimer::Init(DateTime date, VellCalendar::DateAction _selectAction, Step _AddHour,
                     Step _DeductHour, Step _AddMinute, Step _DeductMinute,
                     TimeAction _UpdateTimer) {
    dateTime = date;
    selectAction = std::move(_selectAction);
    AddHour = std::move(_AddHour);
    DeductHour = std::move(_DeductHour);
    AddMinute = std::move(_AddMinute);
    DeductMinute = std::move(_DeductMinute);
    UpdateTimer = std::move(_UpdateTimer);
    // At least two digits, so 7 shows as "07".
    Wired(hoursText, "hoursText").SetText(CompositeFormat::Format("{0:00}", date.Hour()));
    Wired(minuteText, "minuteText").SetText(CompositeFormat::Format("{0:00}", date.Minute()));
    Close_HourDropdow();
    Close_MinuteDropdow();
}

void VellTimer::Press_Button() {
    VellCallback::Run(selectAction, dateTime);
}

void VellTimer::Press_AddHour() {
    VellCallback::Run(AddHour);
}

void VellTimer::Press_DeductHour() {
    VellCallback::Run(DeductHour);
}

void VellTimer::Press_AddMinute() {
    VellCallback::Run(AddMinute);
}

void VellTimer::Press_DeductMinute() {
    VellCallback::Run(DeductMinute);
}

void VellTimer::Open_HourDropdown() {
    Wired(hour_DropDown, "hour_DropDown").SetActive(true);
    // Closing the other list here is what keeps a single list open.
    Close_MinuteDropdow();
}

void VellTimer::Close_HourDropdow() {
    Wired(hour_DropDown, "hour_DropDown").SetActive(false);
}

void VellTimer::Open_MinuteDropdown() {
    Wired(minute_DropDown, "minute_DropDown").SetActive(true);
    Close_HourDropdow();
}

void VellTimer::Close_MinuteDropdow() {
    Wired(minute_DropDown, "minute_DropDown").SetActive(false);
}

void VellTimer::Select_NewHour(const std::string& text, bool isHour) {
    // The new text is written first because both numbers are read back from the labels below. With
    // "07" picked as the hour beside "30", UpdateTimer receives 7 and 30.
    Wired(isHour ? hoursText : minuteText, isHour ? "hoursText" : "minuteText").SetText(text);
    if (!UpdateTimer) {
        return;
    }
    const std::optional<int> hour = ParseInt(Wired(hoursText, "hoursText").GetText());
    const std::optional<int> minute = ParseInt(Wired(minuteText, "minuteText").GetText());
    // If either label is not a whole number, the callback is skipped, though the picked text stays
    // on show.
    if (hour && minute) {
        VellCallback::Run(UpdateTimer, *hour, *minute);
    }
}

void VellTimer::SelectDropDown(CustomDropdown& dropdown, const std::string& findText) {
    const auto& items = dropdown.dropdownItems;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == findText) {
            // The drop-down is told the position, not the text, and the search ends at the first
            // match.
            dropdown.SetSelectedInfo(static_cast<int>(i));
            return;
        }
    }
}

engine::Text& VellTimer::Wired(engine::Text* field, const char* name) const {
    return SceneWiring::Required(field, *this, "VellTimer", name);
}

engine::Node& VellTimer::Wired(engine::Node* field, const char* name) const {
    return SceneWiring::Required(field, *this, "VellTimer", name);
}

}  // namespace halden
