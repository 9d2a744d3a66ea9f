// Growing the sample content document into a busy day's one.
#include "app/LargeContent.h"

#include <array>
#include <cstdio>
#include <functional>

#include "data/API.h"
#include "data/ContentNormaliser.h"
#include "data/WebRequest.h"
#include "data/json/JsonReader.h"
#include "data/json/JsonWriter.h"
#include "text/TextEdits.h"

namespace halden {

namespace {

// Places of every length, the longest ones wider than any row of a screen.
constexpr std::array<const char*, 8> kPlaces = {
    "Vale Fundo",
    "Caminho Velho da Achada de Santo António do Norte, junto ao Miradouro",
    "Ribeira Clara",
    "Sítio das Eiras",
    "Estrada Regional 101 entre o Túnel da Encumeada e o Cruzamento do Lombo do Urzal",
    "Porto Novo",
    "Lombada",
    "Largo da Igreja Matriz de Nossa Senhora da Conceição do Arco",
};

// One warning level as GrowWarnings copies it into a warning's attributes; the priority is text
// there too.
struct Level {
    const char* id;
    const char* name;
    const char* priority;
};
// Green is left out, since GrowWarnings keeps the sample's own green elements and adds warnings of
// the other levels.
constexpr std::array<Level, 3> kWarningLevels = {{
    {"yellow", "Amarelo", "2"},
    {"orange", "Laranja", "3"},
    {"red", "Vermelho", "4"},
}};

struct Type {
    const char* id;
    const char* name;
};
// Eight types and three levels share no factor, so stepping through both lists with one index
// meets all 24 pairs before any repeats.
constexpr std::array<Type, 8> kWarningTypes = {{
    {"coastal-event", "Agitação Marítima"},
    {"fog", "Nevoeiro"},
    {"high-temperature", "Tempo Quente"},
    {"low-temperature", "Tempo Frio"},
    {"rain", "Precipitação"},
    {"snow-ice", "Neve e Gelo"},
    {"thunderstorm", "Trovoada"},
    {"wind", "Vento"},
}};

// The formats use three, five or six of the numbers; snprintf ignores the arguments left over. It
// also cuts a result that would not fit in the buffer and still ends it with a zero.
std::string Printed(const char* format, int a, int b, int c, int d = 0, int e = 0, int f = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c, d, e, f);
    return text;
}

// "18/12/2026 - 13h15", or without the dash, as the feed writes both.
std::string OccurrenceDate(DateTime moment, bool dash) {
    return Printed(dash ? "%02d/%02d/%04d - %02dh%02d" : "%02d/%02d/%04d %02dh%02d", moment.Day(),
                   moment.Month(), moment.Year(), moment.Hour(), moment.Minute());
}

std::string WarningTime(DateTime moment) {
    return Printed("%04d-%02d-%02dT%02d:%02d:%02d", moment.Year(), moment.Month(), moment.Day(),
                   moment.Hour(), moment.Minute(), moment.Second());
}

std::string NotificationTime(DateTime moment, bool dayOnly) {
    return Printed(dayOnly ? "%02d-%02d-%04d" : "%02d-%02d-%04d %02d:%02d", moment.Day(),
                   moment.Month(), moment.Year(), moment.Hour(), moment.Minute());
}

// The place repeats after eight records but the number does not, so copies of one template still
// get different names: index 9 takes the second place and ends in " 10".
std::string Numbered(const std::string& name, int index) {
    return name + " - " + kPlaces[index % kPlaces.size()] + " " + std::to_string(index + 1);
}

// The template's point moved by up to about a kilometre, differently for
// each index, so the markers neither pile up nor leave the island.
std::string MovedPoint(const std::string& coordinates, int index) {
    // Index 1 moves the longitude by (37 - 20) * 0.0005 = 0.0085 degrees and the latitude by (10 -
    // 21) * 0.0005 = -0.0055. As 41 and 43 share no factor, the pair of offsets repeats only after
    // 1763 indexes. Coordinates that do not give two numbers are returned unchanged.
    double longitude = 0;
    double latitude = 0;
    if (std::sscanf(ContentNormaliser::CleanPoint(coordinates).c_str(), "%lf,%lf", &longitude,
                    &latitude) != 2) {
        return coordinates;
    }
    longitude += ((index * 37) % 41 - 20) * 0.0005;
    latitude += ((index * 53) % 43 - 21) * 0.0005;
    char text[64];
    std::snprintf(text, sizeof text, "%.5f,%.5f,0", longitude, latitude);
    return text;
}

// Changes a value the placemark already has; a key it lacks is not added.
void SetData(API::Placemarks& placemark, std::string_view key, std::string value) {
    for (API::Data& item : placemark.ExtendedData.Data) {
        if (item.dataAttributes.name == key) {
            item.value = std::move(value);
        }
    }
}

// `count` placemarks copied round the folders that have some, each from its
// folder's own in turn and then changed by `vary`.
void GrowFolders(API::MapPointers& pointers, int count,
                 const std::function<void(API::Placemarks&, int)>& vary) {
    // These pointers stay valid because the list of folders itself is not resized below, only the
    // placemarks inside the folders are replaced.
    std::vector<API::Folders*> templates;
    std::vector<std::vector<API::Placemarks>> grown;
    for (API::Folders& folder : pointers.Document.Folder) {
        if (!folder.Placemark.empty()) {
            templates.push_back(&folder);
        }
    }
    // Without this return the modulo by the number of templates would divide by zero.
    if (templates.empty()) {
        return;
    }
    grown.resize(templates.size());
    for (int index = 0; index < count; ++index) {
        // With two folders, the first holding three placemarks, indexes 0, 2 and 4 copy that
        // folder's placemarks 0, 1 and 2, and index 6 starts again at 0. The copies gather in
        // `grown`, so the originals remain the templates until the loop ends.
        const size_t folder = index % templates.size();
        const std::vector<API::Placemarks>& own = templates[folder]->Placemark;
        API::Placemarks placemark = own[(index / templates.size()) % own.size()];
        placemark.name = Numbered(placemark.name, index);
        placemark.Point.coordinates = MovedPoint(placemark.Point.coordinates, index);
        vary(placemark, index);
        grown[folder].push_back(std::move(placemark));
    }
    // Replaces the originals rather than adding to them, so the folders together hold exactly
    // `count` placemarks. With a count below the number of templates, the later folders end up
    // empty.
    for (size_t folder = 0; folder < templates.size(); ++folder) {
        templates[folder]->Placemark = std::move(grown[folder]);
    }
}

void GrowOccurrences(API::MapPointers& occurrences, int count, DateTime now) {
    GrowFolders(occurrences, count, [now](API::Placemarks& placemark, int index) {
        // Started up to two weeks ago; a third without an end, the others
        // ending up to five days from their start.
        const DateTime start = now.AddHours(-(index % 14) * 24 - index % 23);
        // Index 15 starts 24 + 15 = 39 hours before `now`. Even indexes get the date with the dash
        // and odd ones without, so both spellings occur.
        SetData(placemark, "DATA INICIO", OccurrenceDate(start, index % 2 == 0));
        // Index 3 has no end and gets "-"; index 4 ends 1 + 4 = 5 days after its start. Since
        // starts lie up to two weeks back, some of the ends are past and others still to come.
        SetData(placemark, "DATA FIM",
                index % 3 == 0 ? "-" : OccurrenceDate(start.AddDays(1 + index % 5), true));
        // The shift by three gives another place than the one Numbered put in the name.
        SetData(placemark, "FREGUESIA", kPlaces[(index + 3) % kPlaces.size()]);
    });
}

void GrowContacts(API::MapPointers& contacts, int count) {
    GrowFolders(contacts, count, [](API::Placemarks& placemark, int index) {
        // Index 7 gives "291 207 007". The last 0 merely fills Printed's third number, which this
        // format does not use.
        SetData(placemark, "TELEFONE", Printed("291 %03d %03d", 200 + index % 700, index, 0));
    });
}

void GrowNotifications(std::vector<API::Notifications>& notifications, int count, DateTime now) {
    // With nothing to copy the list stays empty, and the modulo below is not reached with a size
    // of zero.
    if (notifications.empty()) {
        return;
    }
    std::vector<API::Notifications> grown;
    grown.reserve(count);
    for (int index = 0; index < count; ++index) {
        API::Notifications notification = notifications[index % notifications.size()];
        notification.id = 1000 + index;
        // Newest first, five and a quarter hours apart: three weeks in all.
        const DateTime sent = now.AddMinutes(-5 - index * 317LL);
        // Ten characters are a date without a time, such as "18-12-2026". The copy keeps its
        // template's form, so both forms occur if the sample has both.
        notification.dia_hora = NotificationTime(sent, notification.dia_hora.size() == 10);
        // A title that is empty in the template stays empty, so a copy has text in the same
        // languages as its template.
        for (std::string* title :
             {&notification.title, &notification.title_pt, &notification.title_en,
              &notification.title_fr, &notification.title_de}) {
            if (!title->empty()) {
                *title = Numbered(*title, index);
            }
        }
        grown.push_back(std::move(notification));
    }
    notifications = std::move(grown);
}

// `count` warnings that are not green, after the green elements the
// sub-region's feed already has; the sub-region's place in the four shifts
// which level and type each warning has, so all combinations occur.
void GrowWarnings(API::WeatherWarnings& region, int regionIndex, int count, DateTime now) {
    std::vector<API::AwarenessLocalWeather>& levels = region.country.local.awarenessLevel;
    // The sample's own warnings above green go first, so that exactly `count` of them remain after
    // the loop.
    std::erase_if(levels, [](const API::AwarenessLocalWeather& level) {
        return level.dataAttributes.awarenessLevelID != NameOf(API::WarningColorsType::green);
    });
    // Warnings start on the day before `now` and follow 90 minutes apart. With 50 in a sub-region
    // the last starts 73.5 hours after the first, so they cover past, present and coming days.
    const DateTime first = now.Date().AddDays(-1);
    for (int index = 0; index < count; ++index) {
        const Level& level = kWarningLevels[(index + regionIndex) % kWarningLevels.size()];
        const Type& type = kWarningTypes[(index + regionIndex) % kWarningTypes.size()];
        API::AwarenessLocalWeather warning;
        warning.dataAttributes = {level.id, level.name, level.priority, type.id, type.name};
        const DateTime start = first.AddMinutes(index * 90LL);
        API::AttributesAwarenessLocalWeather& times = warning.awareness.dataAttributes;
        // The thousands hold the sub-region, so index 7 of sub-region 2 is "2007"; the numbers
        // stay distinct while a sub-region has no more than 1000 warnings.
        times.awarenessID = std::to_string(regionIndex * 1000 + index);
        times.awarenessName = type.name;
        times.startTime = WarningTime(start);
        // Lasts 3 to 12 hours, longer than the 90 minutes between starts, so neighbouring warnings
        // overlap.
        times.endTime = WarningTime(start.AddHours(3 + index % 10));
        levels.push_back(std::move(warning));
    }
}

}  // namespace

std::optional<std::string> LargeContent::Build(std::string_view sample, DateTime now) {
    return Build(sample, now, Counts{});
}

std::optional<std::string> LargeContent::Build(std::string_view sample, DateTime now,
                                               Counts counts) {
    API::AllDataStruct document;
    json::JsonReader reader;
    // The document types call the field dataAttributes, so the feed's own key is renamed before
    // reading and put back in the returned text.
    if (!reader.Read(WebRequest::RenameAttributes(std::string(sample)), document)) {
        return std::nullopt;
    }
    GrowOccurrences(document.Points_MAP, counts.occurrences, now);
    GrowContacts(document.Contacts, counts.contacts);
    GrowNotifications(document.Notifications, counts.notifications, now);
    // The order matters: the position here is the regionIndex that shifts the levels and types and
    // forms the warnings' identifiers.
    API::WeatherWarnings* regions[] = {&document.WeatherOuterIsle, &document.WeatherNorthCoast,
                                       &document.WeatherMontainRegion, &document.WeatherSouthCoast};
    // 200 warnings give 50 to each sub-region; 203 give 51, 51, 51 and 50.
    for (int region = 0; region < 4; ++region) {
        // The remainder of an uneven count goes to the first sub-regions.
        const int share = counts.warnings / 4 + (region < counts.warnings % 4 ? 1 : 0);
        GrowWarnings(*regions[region], region, share, now);
    }
    return TextEdits::ReplaceAll(json::ToJson(document), "dataAttributes", "@attributes");
}

}  // namespace halden
