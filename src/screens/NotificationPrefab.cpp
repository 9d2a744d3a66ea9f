// One notification of the list.
#include "screens/NotificationPrefab.h"

#include <string>

#include "data/AppSavedData.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Text.h"
#include "shell/AppImageAndColors.h"
#include "shell/SceneWiring.h"
#include "text/CompositeFormat.h"
#include "text/Translate.h"

namespace halden {

namespace {

constexpr long long kTicksPerMinute = 60 * DateTime::kTicksPerSecond;
constexpr long long kTicksPerHour = 60 * kTicksPerMinute;

// TwoDigits(9, 5, ":") gives "09:05". The separator becomes part of the format string, so it must
// not contain braces.
std::string TwoDigits(int a, int b, const char* between) {
    return CompositeFormat::Format("{0:00}" + std::string(between) + "{1:00}", a, b);
}

}  // namespace

void NotificationPrefab::Init(int id, int position, DateTime now,
                              const std::function<void(NotificationPrefab&)>& addToList) {
    // Stored before anything else because Write_Date measures the age from it.
    now_ = now;
    // The record is looked up by id, not by position; position only picks the background colour.
    const API::Notifications notification =
        Wired(appSavedData, "appSavedData").Get_NotificationById(id);
    Wired(titleNotification, "titleNotification").SetText(notification.Get_Title());
    Wired(textNotification, "textNotification").SetText(notification.Get_Description());
    Write_Date(notification.notificationDate);
    Wired(backgroundNotification, "backgroundNotification")
        .SetColor(Wired(appImageAndColors, "appImageAndColors").Get_LineColor(position));
    addToList(*this);
}

// Picks the largest fitting unit, from days down to seconds. An age of 90 minutes is 1.5 hours, so
// the hours text gets 90 / 60 = 1; an age of 150 seconds is 2.5 minutes, so the minutes text gets
// 2.
void NotificationPrefab::Write_Date(DateTime date) {
    // The parts of the time elapsed, as whole units that truncate towards
    // zero: a sending time ahead of the phone's clock gives negative seconds.
    const long long elapsed = now_.Ticks() - date.Ticks();
    // The fractional totals only choose the branch; the number shown comes from whole-number
    // division of the ticks.
    const double totalHours = static_cast<double>(elapsed) / kTicksPerHour;
    const double totalMinutes = static_cast<double>(elapsed) / kTicksPerMinute;
    std::string text;
    // From one full day on, the moment of sending replaces the age: 9:05 on 5 March gives "09:05"
    // and "05/03", with no year.
    if (static_cast<double>(elapsed) / DateTime::kTicksPerDay >= 1.0) {
        text = Translate::This("NOTIFICATION_MENU_TIME", TwoDigits(date.Hour(), date.Minute(), ":"),
                               TwoDigits(date.Day(), date.Month(), "/"));
    } else if (totalHours > 1.0) {
        text = Translate::This("NOTIFICATION_MENU_HOURS_AGO", elapsed / kTicksPerHour % 24);
    } else if (totalMinutes > 1.0) {
        text = Translate::This("NOTIFICATION_MENU_MINUTES_AGO", elapsed / kTicksPerMinute % 60);
    } else {
        text = Translate::This("NOTIFICATION_MENU_SECONDS_AGO",
                               elapsed / DateTime::kTicksPerSecond % 60);
    }
    Wired(dateNotification, "dateNotification").SetText(text);
}

template <class T>
T& NotificationPrefab::Wired(T* field, std::string_view name) const {
    return SceneWiring::Required(field, *this, "NotificationPrefab", name);
}

}  // namespace halden
