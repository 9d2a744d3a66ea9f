// The normalisation steps of the content document.
#include "data/ContentNormaliser.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <utility>

#include "text/Extensions.h"
#include "text/TextEdits.h"

namespace halden {

namespace {

// The edits below work in place on texts the document hands over: they run
// for every placemark of a download.
std::string Without(std::string kept, std::string_view dropped) {
    // A plain loop over the few dropped characters: a search call per
    // character costs more than the edit itself.
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [dropped](char c) {
                                  // The dropped text is a set of single characters, not a phrase:
                                  // "/ " removes each slash and each space wherever they stand.
                                  for (const char d : dropped) {
                                      if (c == d) {
                                          return true;
                                      }
                                  }
                                  return false;
                              }),
               kept.end());
    return kept;
}

// Replaces every occurrence: with 'T' and a space, "2024-03-12T14:30:00" becomes "2024-03-12
// 14:30:00".
std::string WithChar(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// Accepts the text only when all of it is one number, with a dot as decimal sign whatever the
// locale; a leading space or plus sign fails.
bool IsNumber(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && at == end;
}

// Where a data item's value goes, and how it is cleaned on the way. The
// document is the loader's own by now, so values move rather than copy.
template <class Record>
struct DataKey {
    // Compared exactly, so case, spaces and underscores must match the document's.
    std::string_view key;
    // A pointer to member lets the one loop in CopyData fill either record type.
    std::string Record::*field;
    // A plain function pointer, so the tables can be constexpr.
    std::string (*clean)(std::string&&);
};

std::string AsIs(std::string&& value) {
    return std::move(value);
}

std::string WithoutSpaces(std::string&& value) {
    return Without(std::move(value), " ");
}

// CleanEventDate takes its text by value, which does not match the table's function type; this
// adapts it.
std::string EventDate(std::string&& value) {
    return ContentNormaliser::CleanEventDate(std::move(value));
}

// Items whose name is not listed are ignored. DESCRICAO replaces the placemark's own description,
// because CopyData runs after that was set.
constexpr DataKey<API::MapEvents> kEventKeys[] = {
    {"DATA INICIO", &API::MapEvents::eventStartingDate, EventDate},
    {"DATA FIM", &API::MapEvents::eventEndingDate, EventDate},
    {"LOCAL", &API::MapEvents::eventLocal, AsIs},
    {"FREGUESIA", &API::MapEvents::eventParish, AsIs},
    {"CONCELHO", &API::MapEvents::eventCounty, AsIs},
    {"ESTADO", &API::MapEvents::eventState, AsIs},
    {"RESPONSABILIDADE", &API::MapEvents::eventResponsible, AsIs},
    {"DESCRICAO", &API::MapEvents::eventDescription, AsIs},
    {"INFORMACAO OPERACIONAL", &API::MapEvents::eventInfo, AsIs},
};

constexpr DataKey<API::Contacts> kContactKeys[] = {
    {"MORADA", &API::Contacts::contactAddress, AsIs},
    {"COD_POSTAL", &API::Contacts::contactPostalCod, AsIs},
    {"LOC_POSTAL", &API::Contacts::contactPlace, AsIs},
    {"TELEFONE", &API::Contacts::contactPhone, WithoutSpaces},
    {"EMAIL", &API::Contacts::contactEmail, WithoutSpaces},
    {"OBSERVACOES", &API::Contacts::contactInfo, AsIs},
};

template <class Record, size_t N>
void CopyData(API::ExtendedData& extendedData, const DataKey<Record> (&keys)[N], Record& record) {
    for (API::Data& item : extendedData.Data) {
        for (const DataKey<Record>& key : keys) {
            if (item.dataAttributes.name == key.key) {
                // The item's value is moved out and should not be read again. If a name occurs
                // twice in a placemark, the later value wins.
                record.*(key.field) = key.clean(std::move(item.value));
                break;
            }
        }
    }
}

// Walks the placemarks of every folder that has some; `fill` completes the
// record it is given, which starts cleared with the folder's kind.
template <class Record>
std::vector<Record> EachPlacemark(
    API::MapPointers& pointers, std::string Record::*kind,
    const std::function<void(const API::Folders&, API::Placemarks&, Record&)>& fill) {
    std::vector<Record> records;
    size_t count = 1;  // room for the pharmacy entry too
    for (const API::Folders& folder : pointers.Document.Folder) {
        count += folder.Placemark.size();
    }
    // Reserving the full count means the records are not moved again as the list grows, nor when
    // ContactList appends its last entry.
    records.reserve(count);
    for (API::Folders& folder : pointers.Document.Folder) {
        const std::string folderKind = ContentNormaliser::KindOf(folder.name);
        for (API::Placemarks& placemark : folder.Placemark) {
            Record& record = records.emplace_back();
            // Set before fill runs, so fill can replace it, as ContactList does for the agents
            // folder.
            record.*kind = folderKind;
            fill(folder, placemark, record);
        }
    }
    return records;
}

}  // namespace

std::string ContentNormaliser::KindOf(std::string_view folderName) {
    return Without(std::string(folderName), "/ ");
}

// "12/03/2024 - 14h30" first becomes "12/03/2024 - 14:30", then loses the dash. Each 'h' in the
// text is replaced, not just the one in the hour.
std::string ContentNormaliser::CleanEventDate(std::string value) {
    return TextEdits::ReplaceAll(WithChar(std::move(value), 'h', ':'), " - ", " ");
}

std::string ContentNormaliser::CleanPoint(std::string coordinates) {
    // Spaces go first, so that a zero altitude stands directly before its line break and the
    // patterns below can match it.
    std::string point = Without(std::move(coordinates), " ");
    // Traced for "\n -8.6,41.1,0\n": without spaces it is "\n-8.6,41.1,0\n", removing ",0\n"
    // leaves "\n-8.6,41.1", and the last step drops the leading break. The breaks must go last,
    // since they mark where the altitude ends.
    if (std::any_of(point.begin(), point.end(), [](char c) { return c == '\r' || c == '\n'; })) {
        point = TextEdits::ReplaceAll(std::move(point), ",0\r\n", "");
        point = TextEdits::ReplaceAll(std::move(point), ",0\n", "");
        point = Without(std::move(point), "\r\n");
    }
    // A point on one line keeps its altitude up to here.
    const size_t first = point.find(',');
    const size_t last = point.rfind(',');
    // True for exactly two commas, that is three parts; a point already reduced to two numbers
    // skips this.
    if (first != std::string::npos && first != last && point.find(',', first + 1) == last) {
        double a = 0;
        double b = 0;
        double altitude = 1;
        const std::string_view text(point);
        // All three parts must be numbers and the third zero: "-8.6,41.1,0" is cut at its last
        // comma to "-8.6,41.1", while "-8.6,41.1,25" stays whole.
        if (IsNumber(text.substr(0, first), a) &&
            IsNumber(text.substr(first + 1, last - first - 1), b) &&
            IsNumber(text.substr(last + 1), altitude) && altitude == 0) {
            point.resize(last);
        }
    }
    return point;
}

std::vector<API::WarningsStruct> ContentNormaliser::Warnings(
    const API::WeatherWarnings& weatherWarnings, API::WarningLocal warningLocal, Period& period) {
    std::vector<API::WarningsStruct> warnings;
    for (const API::AwarenessLocalWeather& level : weatherWarnings.country.local.awarenessLevel) {
        const API::AttributesAwarenessLocalWeather& times = level.awareness.dataAttributes;
        // The spaced texts serve twice: they are parsed into dates here and stored in the warning
        // beside them.
        const std::string startText = WithChar(times.startTime, 'T', ' ');
        const std::string endText = WithChar(times.endTime, 'T', ' ');
        const DateTime start = Extensions::ConvertToDateTime(startText);
        const DateTime end = Extensions::ConvertToDateTime(endText);
        // The period only ever widens, so the caller must pass one that starts late and ends
        // early, like kPeriodStart and kPeriodEnd in AppSavedData. With no elements it comes back
        // unchanged.
        period.start = std::min(period.start, start);
        period.end = std::max(period.end, end);
        if (level.dataAttributes.awarenessLevelID == NameOf(API::WarningColorsType::green)) {
            continue;
        }
        // The values are given by position, so their order must follow the fields of
        // WarningsStruct. The type loses its hyphens, while the level is kept as received.
        warnings.push_back({warningLocal,
                            Without(std::string(level.dataAttributes.awarenessTypeID), "-"),
                            level.dataAttributes.awarenessLevelID, startText, endText, start, end});
    }
    // Elements with the same start keep the feed's order.
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const API::WarningsStruct& a, const API::WarningsStruct& b) {
                         return a.startDateTime < b.startDateTime;
                     });
    return warnings;
}

std::vector<API::MapEvents> ContentNormaliser::Occurrences(API::MapPointers mapPointers) {
    return EachPlacemark<API::MapEvents>(
        mapPointers, &API::MapEvents::eventType,
        [](const API::Folders&, API::Placemarks& placemark, API::MapEvents& event) {
            event.eventName = std::move(placemark.name);
            event.eventDescription = std::move(placemark.description);
            // Comes after the name and description are set, so a matching data item takes
            // precedence over the placemark's own text.
            CopyData(placemark.ExtendedData, kEventKeys, event);
            event.eventCoordinate = CleanPoint(std::move(placemark.Point.coordinates));
            // Called last, once the event's texts are filled and its point is cleaned.
            event.ConvertData();
        });
}

std::vector<API::Contacts> ContentNormaliser::ContactList(API::MapPointers contactList) {
    std::vector<API::Contacts> contacts = EachPlacemark<API::Contacts>(
        contactList, &API::Contacts::contactType,
        [](const API::Folders& folder, API::Placemarks& placemark, API::Contacts& contact) {
            contact.contactName = std::move(placemark.name);
            contact.contactDescription = std::move(placemark.description);
            // Compares the folder's name as received, not its KindOf form, so the constant keeps
            // its spaces.
            if (folder.name == kAgentsFolder) {
                // Each agent of this folder is a kind of its own.
                contact.contactType = Without(std::string(contact.contactName), "/ ,-");
            }
            CopyData(placemark.ExtendedData, kContactKeys, contact);
            contact.contactCoordinate = CleanPoint(std::move(placemark.Point.coordinates));
            contact.ConvertData();
        });
    // Only the kind is set here. The entry is added even when the document has no placemarks, so
    // the list is never empty.
    API::Contacts pharmacies;
    pharmacies.contactType = NameOf(API::ContactType::PHARMACIES);
    contacts.push_back(std::move(pharmacies));
    return contacts;
}

}  // namespace halden
