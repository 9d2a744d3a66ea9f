// The indexes of the skin asset's tables: its images, colours, fonts, rich-text
// fonts and sizes. Member names double as the keys of the theme file.
#pragma once

#include "text/EnumNames.h"

// Each list hands its name and number pairs to the macro passed as X, so the enum and its names
// below come from one place and cannot drift apart. The numbers here run from 0 to 69 without a
// gap or a repeat; a new picture goes at the end as 70, since one put in between would shift the
// indexes after it. Every line but the last ends in a backslash, so Download needs one once an
// entry follows it. A // comment inside the list would swallow the rest of it, because lines are
// joined before comments are removed.
#define HALDEN_SPRITE_SHEET(X)   \
    X(Default, 0)                \
    X(BackgroundMenus, 1)        \
    X(banner, 2)                 \
    X(Vellsoft_APP, 3)           \
    X(SOSCall, 4)                \
    X(Acciden, 5)                \
    X(ClosedRoad, 6)             \
    X(CloseWalkPath, 7)          \
    X(FallenStructures, 8)       \
    X(FallenTree, 9)             \
    X(FireOngoing, 10)           \
    X(Flood, 11)                 \
    X(Landslide, 12)             \
    X(OtherDangers, 13)          \
    X(Panflets, 14)              \
    X(AED, 15)                   \
    X(EmergencyServices, 16)     \
    X(FireDepartment, 17)        \
    X(ForestStations, 18)        \
    X(GNR, 19)                   \
    X(HealthCenters, 20)         \
    X(Hospital, 21)              \
    X(MaritimeAuthority, 22)     \
    X(Pharmacies, 23)            \
    X(Police, 24)                \
    X(RedCross, 25)              \
    X(SANAS, 26)                 \
    X(BigWaves, 27)              \
    X(Fog, 28)                   \
    X(HightTemperatures, 29)     \
    X(LowTemperatures, 30)       \
    X(Rain, 31)                  \
    X(Snow, 32)                  \
    X(Thunderstorms, 33)         \
    X(Wind, 34)                  \
    X(Back, 35)                  \
    X(FrontArrow, 36)            \
    X(MyPosition, 37)            \
    X(Fax, 38)                   \
    X(Email, 39)                 \
    X(Website, 40)               \
    X(loading, 41)               \
    X(Time, 42)                  \
    X(QuenbyBorders, 43)         \
    X(NorthCoastFill, 44)        \
    X(OuterIsleBorder, 45)       \
    X(OuterIsleFill, 46)         \
    X(QuenbyFill, 47)            \
    X(MountainousRegionFill, 48) \
    X(FireFight, 49)             \
    X(Nurse, 50)                 \
    X(Policeman, 51)             \
    X(WorkingMen, 52)            \
    X(BirthDate, 53)             \
    X(WeatherMenu, 54)           \
    X(MapMenu, 55)               \
    X(NotificationMenu, 56)      \
    X(ContactMenu, 57)           \
    X(BookMenu, 58)              \
    X(ProfileMenu, 59)           \
    X(Circle, 60)                \
    X(Phone, 61)                 \
    X(WarningInternet, 62)       \
    X(FireEmergencie, 63)        \
    X(WalksEmergencie, 64)       \
    X(QuestionMark, 65)          \
    X(User, 66)                  \
    X(Reload, 67)                \
    X(Share, 68)                 \
    X(Download, 69)
// Numbered 0 to 13 by the same rule. Case is part of a name: popUpBackground starts with a small
// letter, unlike the others, and its key does too.
#define HALDEN_COLOR_SHEET(X) \
    X(White, 0)               \
    X(Transparent, 1)         \
    X(OddMapsLine, 2)         \
    X(MainColor, 3)           \
    X(OddLineTable, 4)        \
    X(SelectColor, 5)         \
    X(GreenWarning, 6)        \
    X(YellowWarning, 7)       \
    X(OrangeWarning, 8)       \
    X(RedWarning, 9)          \
    X(Grey, 10)               \
    X(Black, 11)              \
    X(EvenLineTable, 12)      \
    X(popUpBackground, 13)
// Feeds both FontSheet and FontAssetSheet below, so a font added here becomes a member of both,
// and both tables then need an entry for it.
#define HALDEN_FONT_SHEET(X) X(Regular, 0) X(Bold, 1)
#define HALDEN_FONT_SIZES(X) X(Title, 0) X(Text, 1) X(Notes, 2)

namespace halden {

// The enums are declared inside the namespace, under their plain names.
HALDEN_ENUM(SpriteSheet, HALDEN_SPRITE_SHEET)
HALDEN_ENUM(ColorSheet, HALDEN_COLOR_SHEET)
HALDEN_ENUM(FontSheet, HALDEN_FONT_SHEET)
HALDEN_ENUM(FontAssetSheet, HALDEN_FONT_SHEET)
HALDEN_ENUM(FontSizes, HALDEN_FONT_SIZES)

}  // namespace halden

// Expanded after the enums and outside the namespace, hence the full halden:: names. Each line
// must pair an enum with the list that declared it; a new enum needs a line in both groups.
HALDEN_ENUM_NAMES(halden::SpriteSheet, HALDEN_SPRITE_SHEET)
HALDEN_ENUM_NAMES(halden::ColorSheet, HALDEN_COLOR_SHEET)
HALDEN_ENUM_NAMES(halden::FontSheet, HALDEN_FONT_SHEET)
HALDEN_ENUM_NAMES(halden::FontAssetSheet, HALDEN_FONT_SHEET)
HALDEN_ENUM_NAMES(halden::FontSizes, HALDEN_FONT_SIZES)
