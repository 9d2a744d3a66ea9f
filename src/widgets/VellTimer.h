// The picker's hours and minutes panel: the two values with their steps up
// and down, a list of hours and a list of minutes to pick from, and the
// confirm button that hands the working date back.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "text/DateTime.h"
#include "widgets/VellCalendar.h"

namespace halden::engine {
class Node;
class Text;
}  // namespace halden::engine

namespace halden {

class CustomDropdown;

class VellTimer : public engine::Component {
  public:
    using Step = std::function<void()>;
    using TimeAction = std::function<void(int, int)>;

    // Scene data.
    engine::Text* hoursText = nullptr;
    engine::Text* minuteText = nullptr;
    engine::Node* hour_DropDown = nullptr;
    engine::Node* minute_DropDown = nullptr;

    // Set by Init.
    VellCalendar::DateAction selectAction;
    Step AddHour;
    Step DeductHour;
    Step AddMinute;
    Step DeductMinute;
    TimeAction UpdateTimer;
    DateTime dateTime;

    void Init(DateTime date, VellCalendar::DateAction _selectAction, Step _AddHour,
              Step _DeductHour, Step _AddMinute, Step _DeductMinute, TimeAction _UpdateTimer);

    void Press_Button();
    void Press_AddHour();
    void Press_DeductHour();
    void Press_AddMinute();
    void Press_DeductMinute();

    // One list open at a time.
    void Open_HourDropdown();
    void Close_HourDropdow();
    void Open_MinuteDropdown();
    void Close_MinuteDropdow();

    // An entry of a list was picked: its text becomes the hours (isHour) or
    // the minutes, and both are handed to UpdateTimer as numbers.
    void Select_NewHour(const std::string& text, bool isHour);
    // Selects the first item of the drop-down equal to `findText`; nothing
    // when none is.
    static void SelectDropDown(CustomDropdown& dropdown, const std::string& findText);

  private:
    engine::Text& Wired(engine::Text* field, const char* name) const;
    engine::Node& Wired(engine::Node* field, const char* name) const;
};

}  // namespace halden
