// The app's vocabulary of data: the service addresses, every enumeration the
// screens and services share, and every record that travels between the
// server, the persisted data file and the screens. JSON keys are the field
// names; each record lists its stored fields once in Fields().
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "data/json/Field.h"
#include "engine/Vector2.h"
#include "text/DateTime.h"
#include "text/DeviceLanguage.h"
#include "text/EnumNames.h"

// Enumerations: X(name, value), the name being the member's exact text.
// One member a line; the formatter would reflow these lists differently at
// each run.
// clang-format off
#define HALDEN_WARNING_LOCAL(X) \
    X(OI, 0) \
    X(NS, 1) \
    X(UP, 2) \
    X(SS, 3) \
    X(All, 4)
// The numbers rise with severity, from green 0 to red 3; a new colour put in the middle would
// shift the values after it and break that ranking.
#define HALDEN_WARNING_COLORS_TYPE(X) \
    X(green, 0) \
    X(yellow, 1) \
    X(orange, 2) \
    X(red, 3)
// Alphabetical order, so unlike the colours the numbers say nothing about how serious a warning
// is.
#define HALDEN_WARNING_TYPE(X) \
    X(coastalevent, 0) \
    X(fog, 1) \
    X(hightemperature, 2) \
    X(lowtemperature, 3) \
    X(rain, 4) \
    X(snowice, 5) \
    X(thunderstorm, 6) \
    X(wind, 7)
// The names are Portuguese phrases written without spaces but with their accents. A text such as
// "Outros Perigos" does not equal the name OutrosPerigos until its space is removed, and the file
// has to stay in an encoding that keeps the accents intact. Value 0 is none, so a zeroed variable
// means no type.
#define HALDEN_EVENT_TYPE(X) \
    X(none, 0) \
    X(EncerramentoCondicionamentodeTrânsito, 1) \
    X(EncerramentoCondicionamentodePercursoPedestre, 2) \
    X(Incêndios, 3) \
    X(DeslizamentodeTerras, 4) \
    X(Inundações, 5) \
    X(Quedadeárvore, 6) \
    X(Quedadeestruturas, 7) \
    X(Acidente, 8) \
    X(OutrosPerigos, 9) \
    X(Camadasemtítulo, 10)
// There is no none member here: 0 is Bombeiros, so a zeroed variable already names a real type.
// Code that needs "no type" has to carry that separately.
#define HALDEN_CONTACT_TYPE(X) \
    X(Bombeiros, 0) \
    X(ServiçosdeUrgência, 1) \
    X(CentrosdeSaúde, 2) \
    X(Hospitais, 3) \
    X(PSP, 4) \
    X(GNR, 5) \
    X(PostosFlorestais, 6) \
    X(OutrosAgentesdeProteçãoCivil, 7) \
    X(Direções, 8) \
    X(DAE, 9) \
    X(ServiçoRegionaldeProteçãoCivilTOLVE, 10) \
    X(AutoridadeMarítimaCapitaniadoPortodoHarbourton, 11) \
    X(CruzVermelhaPortuguesa, 12) \
    X(SanasQuenby, 13) \
    X(PHARMACIES, 14)
#define HALDEN_FIREBASE_MENUS(X) \
    X(Normal, 0) \
    X(Personalizada, 1) \
    X(Meteorologia, 2)
// Three groups share one list: general choices (0 and 1), regions (2 to 5) and languages (6 to 9).
// The numbers do not line up with FirebaseMenus beyond Personalizada, which is 1 in both: 2 is
// OuterIsle here and Meteorologia there.
#define HALDEN_FIREBASE_SUBSCRIBE(X) \
    X(TodosAlertas, 0) \
    X(Personalizada, 1) \
    X(OuterIsle, 2) \
    X(SouthShore, 3) \
    X(Uplands, 4) \
    X(NorthShore, 5) \
    X(PT, 6) \
    X(EN, 7) \
    X(DE, 8) \
    X(FR, 9)
// Opposite states sit next to each other, but the order inside a pair varies: Hide is 0 and Show
// 1, while ShowFilters is 6 and HideFilters 7. An even number therefore does not tell whether
// something is being shown or hidden.
#define HALDEN_ANIMATIONS_NAME(X) \
    X(Hide, 0) \
    X(Show, 1) \
    X(HideNoEvent, 2) \
    X(ShowNoEvent, 3) \
    X(LanguageDown, 4) \
    X(LanguageUp, 5) \
    X(ShowFilters, 6) \
    X(HideFilters, 7) \
    X(SelectRegion, 8) \
    X(NotSelectRegion, 9)
#define HALDEN_TEXT_TYPE(X) \
    X(Title, 0) \
    X(Text, 1) \
    X(Info, 2)
// Value 0 is none, so the real menus count from 1; a zero-based list of footer entries needs the
// value less one.
#define HALDEN_FOOTER_MENU(X) \
    X(none, 0) \
    X(WarningMenu, 1) \
    X(OccasionMenu, 2) \
    X(NotificationMenu, 3) \
    X(ContactsMenu, 4) \
    X(BookMenu, 5) \
    X(ProfileMenu, 6)
#define HALDEN_EMERGENCY_TYPE(X) \
    X(Geral, 0) \
    X(Incêndio, 1) \
    X(Ambulância, 2) \
    X(Caminhadas, 3)
#define HALDEN_BOOK_MENU_STAGE(X) \
    X(Cover, 0) \
    X(Open, 1)
// Close and Open alternate in the order of the panflet types below. For type number n from 1 to 8,
// Close is 2(n - 1) and Open is one more: Floods is type 7, which gives 12 and 13. A new panflet
// must be added at the same place in both lists to keep this relation.
#define HALDEN_PANFLET_ANIMATION(X) \
    X(DroughtClose, 0) \
    X(DroughtOpen, 1) \
    X(EarthquakeClose, 2) \
    X(EarthquakeOpen, 3) \
    X(EmergenciePlanClose, 4) \
    X(EmergenciePlanOpen, 5) \
    X(FireForestClose, 6) \
    X(FireForestOpen, 7) \
    X(FireHouseClose, 8) \
    X(FireHouseOpen, 9) \
    X(FireSchoolClose, 10) \
    X(FireSchoolOpen, 11) \
    X(FloodsClose, 12) \
    X(FloodsOpen, 13) \
    X(PasseioCampoClose, 14) \
    X(PasseioCampoOpen, 15)
// The value none has no animation pair, which is why the types start at 1 while the animations
// start at 0.
#define HALDEN_PANFLET_TYPE(X) \
    X(none, 0) \
    X(Drought, 1) \
    X(Earthquake, 2) \
    X(EmergenciePlan, 3) \
    X(FireForest, 4) \
    X(FireHouse, 5) \
    X(FireSchool, 6) \
    X(Floods, 7) \
    X(PasseioCampo, 8)
// Here none comes last, with value 3, so area1 to area3 count from 0. A zeroed variable means
// area1, not none, and has to be set explicitly when no area is meant.
#define HALDEN_STATE_CONTACT_MENU(X) \
    X(area1, 0) \
    X(area2, 1) \
    X(area3, 2) \
    X(none, 3)
// This order differs from that of the UserForm fields, so a value can't serve as an index into
// them: 3 is EMERGENCY_NAME, while the fourth stored field of UserForm is userBirthdate, which has
// no entry here.
#define HALDEN_PROFILE_TEXT(X) \
    X(USER_NAME, 0) \
    X(USER_PHONE, 1) \
    X(USER_EMAIL, 2) \
    X(EMERGENCY_NAME, 3) \
    X(EMERGENCY_PHONE, 4) \
    X(KNOWN_DISEASES, 5) \
    X(ALLERGIES, 6) \
    X(MEDICATIONS_REGULARLY, 7) \
    X(BLOOD_TYPE, 8)
// clang-format on

namespace halden {

// Field lists of the records below.
#define HALDEN_FIELD(Owner, name) \
    json::Field {                 \
#name, &Owner::name       \
    }

// Serves as a named scope: it has static functions, enumerations and nested records, but no data
// members of its own. Records hold one another by value, so a record must be declared above the
// one that contains it. The bodies of the nested Fields() functions are compiled once this struct
// is complete, so they can't be used in constant expressions inside it. Members computed from a
// text, such as the DateTime ones, are filled by the record's conversion method, where it has one.
struct API {
    // Service addresses, read from the settings (the web host and the access
    // segment) each time, so a test or the player may override them.
    static std::string MainURL();
    // Joins the host, a fixed folder, the access segment and the script name with slashes supplied
    // by the code, so both settings are expected without slashes at their ends.
    static std::string Get_AllDataURL();
    // Extends MainURL(), which ends in a slash, so a change to that address moves this one too.
    static std::string Send_EmailURL();

    // Each list is expanded twice, here for the enumeration and at the end of the file for its
    // names. Adding a member to the list therefore updates both places, while a new enumeration
    // needs a line in each.
    HALDEN_ENUM(WarningLocal, HALDEN_WARNING_LOCAL)
    HALDEN_ENUM(WarningColorsType, HALDEN_WARNING_COLORS_TYPE)
    HALDEN_ENUM(WarningType, HALDEN_WARNING_TYPE)
    HALDEN_ENUM(EventType, HALDEN_EVENT_TYPE)
    HALDEN_ENUM(ContactType, HALDEN_CONTACT_TYPE)
    HALDEN_ENUM(FirebaseMenus, HALDEN_FIREBASE_MENUS)
    HALDEN_ENUM(FirebaseSubscribe, HALDEN_FIREBASE_SUBSCRIBE)
    HALDEN_ENUM(AnimationsName, HALDEN_ANIMATIONS_NAME)
    HALDEN_ENUM(TextType, HALDEN_TEXT_TYPE)
    HALDEN_ENUM(FooterMenu, HALDEN_FOOTER_MENU)
    HALDEN_ENUM(EmergencyType, HALDEN_EMERGENCY_TYPE)
    HALDEN_ENUM(BookMenuStage, HALDEN_BOOK_MENU_STAGE)
    HALDEN_ENUM(PanfletAnimation, HALDEN_PANFLET_ANIMATION)
    HALDEN_ENUM(PanfletType, HALDEN_PANFLET_TYPE)
    HALDEN_ENUM(StateContactMenu, HALDEN_STATE_CONTACT_MENU)
    HALDEN_ENUM(ProfileText, HALDEN_PROFILE_TEXT)

    // The server document, outermost record last.

    struct HALDEN_Setting {
        // Kept as text, so comparing two versions with < would put "10" before "9"; split the
        // parts into numbers first.
        std::string appVersion;

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(HALDEN_Setting, appVersion)};
        }
    };

    // Contact details that arrive inside the server document. They are a different record from
    // Contacts further down, which describes one place or service with its coordinates.
    struct HaldenContact {
        std::string email;
        std::string website;
        std::string websiteLabel;
        std::string address;
        std::string phoneLabel;
        std::string phone;
        std::string URLDataProtection;
        std::string URLTermsAndConditions;

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(HaldenContact, email),
                              HALDEN_FIELD(HaldenContact, website),
                              HALDEN_FIELD(HaldenContact, websiteLabel),
                              HALDEN_FIELD(HaldenContact, address),
                              HALDEN_FIELD(HaldenContact, phoneLabel),
                              HALDEN_FIELD(HaldenContact, phone),
                              HALDEN_FIELD(HaldenContact, URLDataProtection),
                              HALDEN_FIELD(HaldenContact, URLTermsAndConditions)};
        }
    };

    struct Notifications {
        int id = 0;
        std::string title;
        std::string title_pt;
        std::string title_en;
        std::string title_fr;
        std::string title_de;
        std::string description;
        std::string description_pt;
        std::string description_en;
        std::string description_fr;
        std::string description_de;
        std::string num;
        std::string menu;
        std::string dia_hora;
        // Computed from dia_hora by ConvertDateTime() and absent from Fields(), so it is not
        // stored. After loading a notification, call that method before sorting or comparing by
        // date.
        DateTime notificationDate;

        // The title and body in the current language of the translation
        // table (or the one given), else the first one given, else "-".
        std::string Get_Title() const;
        // Asks for the language at each call, so a change of language shows at the next call.
        // English is assumed while the translation table does not exist.
        std::string Get_Description() const;
        // Tries the given language, then English, Portuguese, French, German and the neutral
        // title, skipping empty texts. With just title_pt and title filled, a French reader gets
        // title_pt. The title and the description fall back independently, so the two may come out
        // in different languages.
        std::string Get_Title(DeviceLanguage language) const;
        std::string Get_Description(DeviceLanguage language) const;
        // Passes dia_hora on unchanged, without the replacement of separators that some other
        // records make.
        void ConvertDateTime();

        // The name of each member doubles as its JSON key, so renaming one changes what is read
        // and written. The tuple allows entries of different types, such as the int id beside the
        // strings. A new member that should be stored must be added here as well.
        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(Notifications, id),
                              HALDEN_FIELD(Notifications, title),
                              HALDEN_FIELD(Notifications, title_pt),
                              HALDEN_FIELD(Notifications, title_en),
                              HALDEN_FIELD(Notifications, title_fr),
                              HALDEN_FIELD(Notifications, title_de),
                              HALDEN_FIELD(Notifications, description),
                              HALDEN_FIELD(Notifications, description_pt),
                              HALDEN_FIELD(Notifications, description_en),
                              HALDEN_FIELD(Notifications, description_fr),
                              HALDEN_FIELD(Notifications, description_de),
                              HALDEN_FIELD(Notifications, num),
                              HALDEN_FIELD(Notifications, menu),
                              HALDEN_FIELD(Notifications, dia_hora)};
        }
    };

    // The weather-warning tree: each level mirrors an element of the feed and
    // `dataAttributes` carries that element's attributes.

    struct AttributesAwarenessLocalWeather {
        std::string awarenessID;
        std::string awarenessName;
        // The text has a "T" between date and time, which CovertDateTime() turns into a space
        // before parsing; the text itself stays as received.
        std::string endTime;
        std::string startTime;
        DateTime endTimeDateTime;
        DateTime startTimeDateTime;

        // Fills both DateTime members from copies of the texts, so it can be called again after
        // either text changes.
        void CovertDateTime();

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(AttributesAwarenessLocalWeather, awarenessID),
                              HALDEN_FIELD(AttributesAwarenessLocalWeather, awarenessName),
                              HALDEN_FIELD(AttributesAwarenessLocalWeather, endTime),
                              HALDEN_FIELD(AttributesAwarenessLocalWeather, startTime)};
        }
    };

    // Adds a level with nothing but attributes, so that the nesting matches the document: the
    // times of a warning are reached through awareness.dataAttributes.
    struct AwarenessAwarenessLocalWeather {
        AttributesAwarenessLocalWeather dataAttributes;

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(AwarenessAwarenessLocalWeather, dataAttributes)};
        }
    };

    // The level and type of a warning, all as text, including the IDs and the priority. Convert
    // the priority to a number before ordering by it.
    struct AttributesAttributesLocalWeather {
        std::string awarenessLevelID;
        std::string awarenessLevelName;
        std::string awarenessLevelPriority;
        std::string awarenessTypeID;
        std::string awarenessTypeName;

        static constexpr auto Fields() {
            return std::tuple{
                HALDEN_FIELD(AttributesAttributesLocalWeather, awarenessLevelID),
                HALDEN_FIELD(AttributesAttributesLocalWeather, awarenessLevelName),
                HALDEN_FIELD(AttributesAttributesLocalWeather, awarenessLevelPriority),
                HALDEN_FIELD(AttributesAttributesLocalWeather, awarenessTypeID),
                HALDEN_FIELD(AttributesAttributesLocalWeather, awarenessTypeName)};
        }
    };

    // Splits one warning in two: dataAttributes says what it is and how serious, awareness says
    // when it applies. Both halves are needed to build one WarningsStruct.
    struct AwarenessLocalWeather {
        AttributesAttributesLocalWeather dataAttributes;
        AwarenessAwarenessLocalWeather awareness;

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(AwarenessLocalWeather, dataAttributes),
                              HALDEN_FIELD(AwarenessLocalWeather, awareness)};
        }
    };

    struct AttributesLocalWeather {
        std::string localID;
        std::string localName;
        std::string localUpdateTime;

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(AttributesLocalWeather, localID),
                              HALDEN_FIELD(AttributesLocalWeather, localName),
                              HALDEN_FIELD(AttributesLocalWeather, localUpdateTime)};
        }
    };

    struct LocalCountryWeather {
        AttributesLocalWeather dataAttributes;
        // The one list in the weather tree; the levels above it hold a single child each. It is
        // empty when the document gives no warnings, so check before taking the first entry.
        std::vector<AwarenessLocalWeather> awarenessLevel;

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(LocalCountryWeather, dataAttributes),
                              HALDEN_FIELD(LocalCountryWeather, awarenessLevel)};
        }
    };

    struct AttributesCountryWeather {
        std::string countryID;
        std::string countryNome;
        std::string countryUpdateTime;
        std::string dayPrev;

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(AttributesCountryWeather, countryID),
                              HALDEN_FIELD(AttributesCountryWeather, countryNome),
                              HALDEN_FIELD(AttributesCountryWeather, countryUpdateTime),
                              HALDEN_FIELD(AttributesCountryWeather, dayPrev)};
        }
    };

    struct CountryWeather {
        AttributesCountryWeather dataAttributes;
        // A single region, not a list, which is why AllDataStruct carries a separate weather tree
        // for each of its four regions.
        LocalCountryWeather local;

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(CountryWeather, dataAttributes),
                              HALDEN_FIELD(CountryWeather, local)};
        }
    };

    // Root of one region's tree. The level name of warning i is at
    // country.local.awarenessLevel[i].dataAttributes.awarenessLevelName, and its start at
    // country.local.awarenessLevel[i].awareness.dataAttributes.startTime.
    struct WeatherWarnings {
        CountryWeather country;

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(WeatherWarnings, country)};
        }
    };

    // The KML-like point document (occurrences and contacts).

    struct AttributesData {
        std::string name;

        static constexpr auto Fields() { return std::tuple{HALDEN_FIELD(AttributesData, name)}; }
    };

    // One named value: the name is in dataAttributes.name and the content in value. Details of a
    // placemark beyond its name, description and point arrive as a list of these.
    struct Data {
        AttributesData dataAttributes;
        std::string value;

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(Data, dataAttributes), HALDEN_FIELD(Data, value)};
        }
    };

    struct ExtendedData {
        // The member has the name of its own type because that name is the JSON key. The type is
        // written as API::Data since the plain name would change its meaning within this struct,
        // which C++ does not allow.
        std::vector<API::Data> Data;

        static constexpr auto Fields() { return std::tuple{HALDEN_FIELD(ExtendedData, Data)}; }
    };

    struct PointStruckPlacemark {
        // The position as raw text; the numeric vectors belong to MapEvents and Contacts, which
        // parse their own coordinate texts.
        std::string coordinates;

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(PointStruckPlacemark, coordinates)};
        }
    };

    struct Placemarks {
        std::string name;
        std::string description;
        // Qualified for the same reason as the Data list above: the member hides the type of the
        // same name.
        API::ExtendedData ExtendedData;
        PointStruckPlacemark Point;

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(Placemarks, name), HALDEN_FIELD(Placemarks, description),
                              HALDEN_FIELD(Placemarks, ExtendedData),
                              HALDEN_FIELD(Placemarks, Point)};
        }
    };

    struct Folders {
        std::string name;
        std::vector<Placemarks> Placemark;

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(Folders, name), HALDEN_FIELD(Folders, Placemark)};
        }
    };

    struct Documents {
        std::string name;
        std::string description;
        // Folders group the placemarks, so reaching them all takes two nested loops, over Folder
        // and then over Placemark. Either list may be empty.
        std::vector<Folders> Folder;

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(Documents, name), HALDEN_FIELD(Documents, description),
                              HALDEN_FIELD(Documents, Folder)};
        }
    };

    // Used for both occurrences and contacts. A single value is found at
    // Document.Folder[i].Placemark[j].ExtendedData.Data[k].value, with its name beside it in
    // dataAttributes.
    struct MapPointers {
        Documents Document;

        static constexpr auto Fields() { return std::tuple{HALDEN_FIELD(MapPointers, Document)}; }
    };

    struct AllDataStruct {
        // The type is singular and the member plural; the member is what names the JSON key.
        HALDEN_Setting HALDEN_Settings;
        std::string emailURL;
        std::vector<API::Notifications> Notifications;
        // The four region names recur in WeatherStruct, where the same keys hold flat lists of
        // WarningsStruct instead of trees. The two records are therefore not interchangeable as
        // JSON, although their region keys match.
        WeatherWarnings WeatherOuterIsle;
        WeatherWarnings WeatherNorthCoast;
        WeatherWarnings WeatherMontainRegion;
        WeatherWarnings WeatherSouthCoast;
        MapPointers Points_MAP;
        // A point document, not a list of the Contacts record: inside this struct the name
        // Contacts means this member, and the record has to be written API::Contacts.
        MapPointers Contacts;
        HaldenContact HALDEN_Contacts;

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(AllDataStruct, HALDEN_Settings),
                              HALDEN_FIELD(AllDataStruct, emailURL),
                              HALDEN_FIELD(AllDataStruct, Notifications),
                              HALDEN_FIELD(AllDataStruct, WeatherOuterIsle),
                              HALDEN_FIELD(AllDataStruct, WeatherNorthCoast),
                              HALDEN_FIELD(AllDataStruct, WeatherMontainRegion),
                              HALDEN_FIELD(AllDataStruct, WeatherSouthCoast),
                              HALDEN_FIELD(AllDataStruct, Points_MAP),
                              HALDEN_FIELD(AllDataStruct, Contacts),
                              HALDEN_FIELD(AllDataStruct, HALDEN_Contacts)};
        }
    };

    // Records the app builds and keeps.

    // One weather warning that is not green.
    struct WarningsStruct {
        // The default is value 0, a real region, so a warning whose region was never set looks
        // like one for OI. Set it whenever a warning is built.
        WarningLocal warningLocal = WarningLocal::OI;
        // Type and colour are plain strings here, not WarningType and WarningColorsType, so the
        // compiler won't catch a misspelt value.
        std::string warningType;
        std::string warningColor;
        std::string startDate;
        std::string endDate;
        // Both DateTime members are left out of Fields(); a warning read back from storage needs
        // ConvertData() before its period can be compared with the current time.
        DateTime startDateTime;
        DateTime endDateTime;

        // Parses the two texts as they stand. Unlike CovertDateTime() in the feed record, it does
        // not replace a "T", so texts copied from there must have the separator changed beforehand
        // if the parser needs a space.
        void ConvertData();

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(WarningsStruct, warningLocal),
                              HALDEN_FIELD(WarningsStruct, warningType),
                              HALDEN_FIELD(WarningsStruct, warningColor),
                              HALDEN_FIELD(WarningsStruct, startDate),
                              HALDEN_FIELD(WarningsStruct, endDate)};
        }
    };

    // The region is given twice, by the list a warning is in and by its own warningLocal. Nothing
    // here keeps the two in step, so code that adds a warning must set both consistently.
    struct WeatherStruct {
        std::vector<WarningsStruct> WeatherOuterIsle;
        std::vector<WarningsStruct> WeatherNorthCoast;
        std::vector<WarningsStruct> WeatherMontainRegion;
        std::vector<WarningsStruct> WeatherSouthCoast;

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(WeatherStruct, WeatherOuterIsle),
                              HALDEN_FIELD(WeatherStruct, WeatherNorthCoast),
                              HALDEN_FIELD(WeatherStruct, WeatherMontainRegion),
                              HALDEN_FIELD(WeatherStruct, WeatherSouthCoast)};
        }
    };

    // One civil-protection occurrence. The map screen keeps the marker it
    // draws for it on its own side.
    struct MapEvents {
        std::string eventType;
        std::string eventName;
        std::string eventDescription;
        std::string eventStartingDate;
        // Filled by ConvertData(), which turns slashes into dashes in a copy before parsing;
        // eventStartingDate keeps its slashes for storage and display.
        DateTime eventStartingDateTime;
        std::string eventEndingDate;
        DateTime eventEndingDateTime;
        std::string eventLocal;
        std::string eventParish;
        std::string eventState;
        std::string eventCounty;
        std::string eventResponsible;
        std::string eventInfo;
        std::string eventCoordinate;
        // Holds the longitude in x and the latitude in y, whatever order the text had. A text with
        // 32.7 and -16.9 gives (-16.9, 32.7) either way round, since the smaller number goes to x.
        // That rule holds just for places with a negative longitude and a positive latitude.
        engine::Vector2 eventCoordinateVector2;

        // Recomputes both dates and the point from their texts. Call it after filling or loading
        // the record, and again after changing one of those texts.
        void ConvertData();

        // The dates are omitted but the vector is listed, so a stored occurrence carries its point
        // and still needs ConvertData() for its dates.
        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(MapEvents, eventType),
                              HALDEN_FIELD(MapEvents, eventName),
                              HALDEN_FIELD(MapEvents, eventDescription),
                              HALDEN_FIELD(MapEvents, eventStartingDate),
                              HALDEN_FIELD(MapEvents, eventEndingDate),
                              HALDEN_FIELD(MapEvents, eventLocal),
                              HALDEN_FIELD(MapEvents, eventParish),
                              HALDEN_FIELD(MapEvents, eventState),
                              HALDEN_FIELD(MapEvents, eventCounty),
                              HALDEN_FIELD(MapEvents, eventResponsible),
                              HALDEN_FIELD(MapEvents, eventInfo),
                              HALDEN_FIELD(MapEvents, eventCoordinate),
                              HALDEN_FIELD(MapEvents, eventCoordinateVector2)};
        }
    };

    struct Contacts {
        std::string contactName;
        std::string contactDescription;
        std::string contactType;
        std::string contactPlace;
        std::string contactAddress;
        std::string contactPostalCod;
        std::string contactLocal;
        std::string contactPhone;
        std::string contactEmail;
        std::string contactInfo;
        // Starts at 0, which can't be told apart from a measured distance of 0, so compute it
        // before sorting by it. It is also listed in Fields(), so a reloaded contact brings back
        // the last stored value.
        float contactDistance = 0;
        std::string contactCoordinate;
        // Keeps the two numbers in the order the parser returns them. There is no sorting into
        // longitude and latitude as in MapEvents, so don't assume that both vectors follow the
        // same convention.
        engine::Vector2 contactCoordinateVector2;

        // Refreshes the vector alone; contactDistance is left as it was and has to be computed
        // anew if the coordinates change.
        void ConvertData();

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(Contacts, contactName),
                              HALDEN_FIELD(Contacts, contactDescription),
                              HALDEN_FIELD(Contacts, contactType),
                              HALDEN_FIELD(Contacts, contactPlace),
                              HALDEN_FIELD(Contacts, contactAddress),
                              HALDEN_FIELD(Contacts, contactPostalCod),
                              HALDEN_FIELD(Contacts, contactLocal),
                              HALDEN_FIELD(Contacts, contactPhone),
                              HALDEN_FIELD(Contacts, contactEmail),
                              HALDEN_FIELD(Contacts, contactInfo),
                              HALDEN_FIELD(Contacts, contactDistance),
                              HALDEN_FIELD(Contacts, contactCoordinate),
                              HALDEN_FIELD(Contacts, contactCoordinateVector2)};
        }
    };

    // The user's profile and alert choices.
    struct UserForm {
        std::string userName;
        std::string userPhoneNumber;
        std::string userEmail;
        // The stored form of the birth date. Changing it does not touch userBirthDateTime, and
        // this record has no conversion method, so whoever sets the text must set the other too.
        std::string userBirthdate;
        std::string userKnowDiseases;
        std::string userAllergies;
        std::string userMedicationsRegularly;
        std::string userTypeofBlood;
        std::string userEmergencyContactName;
        std::string userEmergencyContactPhoneNumber;
        // One switch for each of the first four WarningLocal values; All has none. They start out
        // false, so a new profile has no region chosen.
        bool warningsOI = false;
        bool warningsNS = false;
        bool warningsUP = false;
        bool warningsSS = false;
        bool firstTimeV2 = false;
        // Not stored, yet Get_Age() reads this and not the text, so it must be set again after a
        // profile is loaded.
        DateTime userBirthDateTime;

        // Whole years of 365 days from the birth date to now.
        int Get_Age() const;
        // Takes the current time as an argument, which lets a caller get a repeatable result. Days
        // are divided by 365 and rounded down: 10949 days give 29 and 10950 give 30. A birth date
        // one day in the future gives -1, not 0, because the rounding goes towards the lower
        // number.
        int Get_Age(DateTime now) const;

        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(UserForm, userName),
                              HALDEN_FIELD(UserForm, userPhoneNumber),
                              HALDEN_FIELD(UserForm, userEmail),
                              HALDEN_FIELD(UserForm, userBirthdate),
                              HALDEN_FIELD(UserForm, userKnowDiseases),
                              HALDEN_FIELD(UserForm, userAllergies),
                              HALDEN_FIELD(UserForm, userMedicationsRegularly),
                              HALDEN_FIELD(UserForm, userTypeofBlood),
                              HALDEN_FIELD(UserForm, userEmergencyContactName),
                              HALDEN_FIELD(UserForm, userEmergencyContactPhoneNumber),
                              HALDEN_FIELD(UserForm, warningsOI),
                              HALDEN_FIELD(UserForm, warningsNS),
                              HALDEN_FIELD(UserForm, warningsUP),
                              HALDEN_FIELD(UserForm, warningsSS),
                              HALDEN_FIELD(UserForm, firstTimeV2)};
        }
    };

    // The emergency form; the field order is the order on the wire.
    struct EmailStruct {
        // Text, not the EmergencyType enumeration, so the sender chooses the exact wording that
        // goes out.
        std::string emergencyType;
        std::string userName;
        std::string userBirthdate;
        std::string userPhone;
        std::string userEmail;
        std::string userBloodType;
        // Several names differ slightly from their UserForm counterparts, such as userKnowDisease
        // for userKnowDiseases and userAlergies for userAllergies. They are the keys that get
        // sent, so copy the values member by member and don't align the spelling.
        std::string userKnowDisease;
        std::string userAlergies;
        std::string userMedication;
        std::string emergencyName;
        std::string emergencyPhone;
        std::string emergencyCoordinates;

        // Entries follow the declaration order above; moving one here changes the order of what is
        // sent, even if the members stay put.
        static constexpr auto Fields() {
            return std::tuple{HALDEN_FIELD(EmailStruct, emergencyType),
                              HALDEN_FIELD(EmailStruct, userName),
                              HALDEN_FIELD(EmailStruct, userBirthdate),
                              HALDEN_FIELD(EmailStruct, userPhone),
                              HALDEN_FIELD(EmailStruct, userEmail),
                              HALDEN_FIELD(EmailStruct, userBloodType),
                              HALDEN_FIELD(EmailStruct, userKnowDisease),
                              HALDEN_FIELD(EmailStruct, userAlergies),
                              HALDEN_FIELD(EmailStruct, userMedication),
                              HALDEN_FIELD(EmailStruct, emergencyName),
                              HALDEN_FIELD(EmailStruct, emergencyPhone),
                              HALDEN_FIELD(EmailStruct, emergencyCoordinates)};
        }
    };
};

#undef HALDEN_FIELD

}  // namespace halden

// These lines stand outside the namespace and so give the full name of each enumeration. The list
// macros must still be defined at this point, which is why HALDEN_FIELD is undefined above but
// they are not. Pair each enumeration with the same list it was declared with, or its names would
// not match its values.
HALDEN_ENUM_NAMES(halden::API::WarningLocal, HALDEN_WARNING_LOCAL)
HALDEN_ENUM_NAMES(halden::API::WarningColorsType, HALDEN_WARNING_COLORS_TYPE)
HALDEN_ENUM_NAMES(halden::API::WarningType, HALDEN_WARNING_TYPE)
HALDEN_ENUM_NAMES(halden::API::EventType, HALDEN_EVENT_TYPE)
HALDEN_ENUM_NAMES(halden::API::ContactType, HALDEN_CONTACT_TYPE)
HALDEN_ENUM_NAMES(halden::API::FirebaseMenus, HALDEN_FIREBASE_MENUS)
HALDEN_ENUM_NAMES(halden::API::FirebaseSubscribe, HALDEN_FIREBASE_SUBSCRIBE)
HALDEN_ENUM_NAMES(halden::API::AnimationsName, HALDEN_ANIMATIONS_NAME)
HALDEN_ENUM_NAMES(halden::API::TextType, HALDEN_TEXT_TYPE)
HALDEN_ENUM_NAMES(halden::API::FooterMenu, HALDEN_FOOTER_MENU)
HALDEN_ENUM_NAMES(halden::API::EmergencyType, HALDEN_EMERGENCY_TYPE)
HALDEN_ENUM_NAMES(halden::API::BookMenuStage, HALDEN_BOOK_MENU_STAGE)
HALDEN_ENUM_NAMES(halden::API::PanfletAnimation, HALDEN_PANFLET_ANIMATION)
HALDEN_ENUM_NAMES(halden::API::PanfletType, HALDEN_PANFLET_TYPE)
HALDEN_ENUM_NAMES(halden::API::StateContactMenu, HALDEN_STATE_CONTACT_MENU)
HALDEN_ENUM_NAMES(halden::API::ProfileText, HALDEN_PROFILE_TEXT)
