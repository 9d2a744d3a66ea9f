// Card and detail texts of an occurrence, and ICU case mappings.
#include "map/EventTexts.h"

#include <algorithm>
#include <cstdio>

#include "text/Translate.h"

namespace halden {

namespace {

// Appends `line` after a line break when the text already holds something.
void AppendLine(std::string& text, const std::string& line) {
    // The break goes before the new line, so the text doesn't start with one: when the state is
    // absent, Resume begins directly with the entity.
    if (!text.empty()) {
        text += '\n';
    }
    text += line;
}

// The comma is added only when something stands before it, so a local of "-" with parish "A" and
// county "B" gives "A, B", with no stray separator.
void AppendPart(std::string& line, std::string_view part) {
    if (EventTexts::IsMissing(part)) {
        return;
    }
    if (!line.empty()) {
        line += ", ";
    }
    line += EventTexts::Clean(part);
}

}  // namespace

bool EventTexts::IsMissing(std::string_view text) {
    return text.empty() || text == "-";
}

std::string EventTexts::Clean(std::string_view text) {
    std::string cleaned(text);
    // The line feeds are dropped, with no space put in their place: "A\nB" becomes "AB".
    std::erase(cleaned, '\n');
    return cleaned;
}

std::string EventTexts::DateText(const DateTime& date) {
    // The longer form with a four-digit year takes 16 characters and the terminating zero;
    // snprintf cuts off whatever would pass the end of the buffer.
    char text[32];
    if (date.Hour() != 0 && date.Minute() != 0) {
        std::snprintf(text, sizeof text, "%02d:%02d %02d/%02d/%04d", date.Hour(), date.Minute(),
                      date.Day(), date.Month(), date.Year());
    } else {
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.Day(), date.Month(), date.Year());
    }
    return text;
}

bool EventTexts::IsRealDate(const DateTime& date) {
    return date.Year() != 9999;
}

std::string EventTexts::PlaceLine(const API::MapEvents& event) {
    std::string line;
    AppendPart(line, event.eventLocal);
    AppendPart(line, event.eventParish);
    AppendPart(line, event.eventCounty);
    return line;
}

std::string EventTexts::Duration(const API::MapEvents& event) {
    std::string text;
    // The start of the occurrence is shown as the closing date and its end as the opening date. A
    // start without a real date leaves its line out, while a missing end has a wording of its own,
    // so the opening line is added in both cases.
    if (IsRealDate(event.eventStartingDateTime)) {
        text = ClosingText(event);
    }
    AppendLine(text, OpeningText(event));
    return text;
}

std::string EventTexts::Resume(const API::MapEvents& event) {
    std::string text;
    if (HasState(event)) {
        text = Translate::This("OCCASION_MENU_STATUS", Clean(event.eventState));
    }
    if (!IsMissing(event.eventResponsible)) {
        AppendLine(text, Translate::This("OCCASION_MENU_ENTITY", Clean(event.eventResponsible)));
    }
    if (!IsMissing(event.eventDescription)) {
        AppendLine(text,
                   Translate::This("OCCASION_MENU_JUSTIFICATION", Clean(event.eventDescription)));
    }
    return text;
}

std::string EventTexts::Detail(const API::MapEvents& event) {
    // The place goes on the line right below the name, and the closing date starts a new block
    // after an empty line, with the opening date directly under it.
    std::string text = Clean(event.eventName);
    const std::string place = PlaceLine(event);
    if (!place.empty()) {
        text += "\n" + place;
    }
    if (IsRealDate(event.eventStartingDateTime)) {
        text += "\n\n" + ClosingText(event);
    }
    text += "\n" + OpeningText(event);
    // The same three fields under the same tests as in Resume, but with an empty line between
    // them. A change to which fields are shown has to be made in both methods.
    if (HasState(event)) {
        text += "\n\n" + Translate::This("OCCASION_MENU_STATUS", Clean(event.eventState));
    }
    if (!IsMissing(event.eventResponsible)) {
        text += "\n\n" + Translate::This("OCCASION_MENU_ENTITY", Clean(event.eventResponsible));
    }
    if (!IsMissing(event.eventDescription)) {
        text +=
            "\n\n" + Translate::This("OCCASION_MENU_JUSTIFICATION", Clean(event.eventDescription));
    }
    return text;
}

// Doesn't test the date itself: Duration and Detail call it only after IsRealDate, as otherwise
// the year 9999 would be printed.
std::string EventTexts::ClosingText(const API::MapEvents& event) {
    return Translate::This("OCCASION_MENU_CLOSINGDATE", DateText(event.eventStartingDateTime));
}

std::string EventTexts::OpeningText(const API::MapEvents& event) {
    // Tests the date here, unlike ClosingText, so callers can ask for this text without a check of
    // their own.
    if (!IsRealDate(event.eventEndingDateTime)) {
        return Translate::This("OCCASION_MENU_NOOPENINGDATE");
    }
    return Translate::This("OCCASION_MENU_OPENINGDATE", DateText(event.eventEndingDateTime));
}

// A state of "-" is shown too; only an absent or empty one is left out.
bool EventTexts::HasState(const API::MapEvents& event) {
    return !event.eventState.empty();
}

}  // namespace halden
