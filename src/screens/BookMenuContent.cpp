// The booklets' colours, pictograms and translation keys.
#include "screens/BookMenuContent.h"

#include <algorithm>

#include "text/EnumNames.h"

namespace halden {

namespace {

using Type = API::PanfletType;

// Code points of the icon font.
constexpr char32_t kAlert = 0xF026;
// These values lie in Unicode's private use area, U+E000 to U+F8FF, so they mean a pictogram only
// when drawn with the icon font.
constexpr char32_t kCalendar = 0xF0ED;
constexpr char32_t kCandle = 0xF5E2;
constexpr char32_t kCar = 0xF10B;
constexpr char32_t kCarWash = 0xF10E;
constexpr char32_t kCellphone = 0xF11C;
constexpr char32_t kClipboard = 0xF14C;
constexpr char32_t kClock = 0xF150;
constexpr char32_t kCloseCircle = 0xF159;
constexpr char32_t kCloud = 0xF15F;
constexpr char32_t kCupWater = 0xF1AB;
constexpr char32_t kDirections = 0xF1D0;
constexpr char32_t kEarth = 0xF1E7;
constexpr char32_t kExit = 0xF206;
constexpr char32_t kFire = 0xF238;
constexpr char32_t kFlag = 0xF23B;
constexpr char32_t kFlash = 0xF241;
constexpr char32_t kFlashlight = 0xF244;
constexpr char32_t kHand = 0xF2C7;
constexpr char32_t kHeart = 0xF2D1;
constexpr char32_t kHome = 0xF2DC;
constexpr char32_t kHomeVariant = 0xF2DE;
constexpr char32_t kHuman = 0xF2E6;
constexpr char32_t kHumanChild = 0xF2E7;
constexpr char32_t kHumanPair = 0xF2E8;
constexpr char32_t kInformation = 0xF2FC;
constexpr char32_t kLeaf = 0xF32A;
constexpr char32_t kMap = 0xF34D;
constexpr char32_t kMapMarker = 0xF34E;
constexpr char32_t kMapRadius = 0xF352;
constexpr char32_t kPackage = 0xF3D6;
constexpr char32_t kPeople = 0xF00E;
constexpr char32_t kPhone = 0xF3F2;
constexpr char32_t kPhoneClassic = 0xF602;
constexpr char32_t kPill = 0xF402;
constexpr char32_t kPine = 0xF405;
constexpr char32_t kRadio = 0xF439;
constexpr char32_t kRun = 0xF46E;
constexpr char32_t kSchool = 0xF474;
constexpr char32_t kBell = 0xF09A;
constexpr char32_t kBellRing = 0xF09E;
constexpr char32_t kSmokingOff = 0xF4B5;
constexpr char32_t kSofa = 0xF4B9;
constexpr char32_t kStairs = 0xF4CD;
constexpr char32_t kStove = 0xF4DE;
constexpr char32_t kThermometer = 0xF50F;
constexpr char32_t kTree = 0xF531;
constexpr char32_t kTshirt = 0xF53F;
constexpr char32_t kWalk = 0xF583;
constexpr char32_t kWater = 0xF58C;
constexpr char32_t kWaterOff = 0xF58D;
constexpr char32_t kWaterPump = 0xF58F;
constexpr char32_t kPouring = 0xF596;
constexpr char32_t kSunny = 0xF599;
constexpr char32_t kClipboardText = 0xF14E;
constexpr char32_t kShield = 0xF498;
constexpr char32_t kTerrain = 0xF509;

// Splits 0xRRGGBB into channels from 0 to 1 with full opacity. For 0xB86E12 the bytes are 184, 110
// and 18, giving about 0.72, 0.43 and 0.07. The cast comes before the division, as dividing
// integers would turn every value below 255 into 0.
constexpr engine::Color Rgb(int rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255,
            static_cast<float>((rgb >> 8) & 0xFF) / 255, static_cast<float>(rgb & 0xFF) / 255, 1};
}

// Each translation key starts with this stem, which is built from the enum's name. Renaming a
// booklet type in the name table therefore changes its keys, and the translation table has to
// change with it.
std::string Stem(Type type) {
    return "BOOK_" + std::string(NameOf(type));
}

}  // namespace

// The table is built on the first call and then lives, unchanged, until the program ends. Pointers
// to its entries stay valid, which matters because the booklets screen puts them in the orders it
// hands to the painter's thread.
const std::vector<BookMenuContent::Booklet>& BookMenuContent::Booklets() {
    // An entry holds the type, its colour, one pictogram for the booklet, and four groups of one
    // pictogram followed by three more. The first Drought group, for example, is kWaterPump
    // followed by kWaterPump, kCupWater and kLeaf. Values are matched by position and the
    // pictograms share one type, so swapping two of them still compiles and merely draws the wrong
    // icon. The order of the entries themselves does not matter to Find, which compares types.
    static const std::vector<Booklet> booklets = {
        {Type::Drought,
         Rgb(0xB86E12),
         kSunny,
         {{kWaterPump, {kWaterPump, kCupWater, kLeaf}},
          {kInformation, {kInformation, kWater, kCarWash}},
          {kThermometer, {kCupWater, kSunny, kHumanChild}},
          {kFire, {kFire, kPhone, kEarth}}}},
        {Type::Earthquake,
         Rgb(0x7A4E2D),
         kTerrain,
         {{kHome, {kSofa, kPackage, kPeople}},
          {kShield, {kShield, kAlert, kWalk}},
          {kStairs, {kStairs, kFlash, kRadio}},
          {kWater, {kWater, kRun, kClock}}}},
        {Type::EmergenciePlan,
         Rgb(0x1F6E43),
         kClipboardText,
         {{kPeople, {kPeople, kMapMarker, kPhone}},
          {kPackage, {kWater, kFlashlight, kPill}},
          {kPhoneClassic, {kPhoneClassic, kMapRadius, kCellphone}},
          {kCalendar, {kCalendar, kHumanChild, kHeart}}}},
        {Type::FireForest,
         Rgb(0xC0392B),
         kPine,
         {{kHome, {kTree, kHome, kWaterPump}},
          {kSmokingOff, {kSmokingOff, kFire, kAlert}},
          {kFire, {kPhone, kExit, kHomeVariant}},
          {kShield, {kHome, kAlert, kPouring}}}},
        {Type::FireHouse,
         Rgb(0xD35400),
         kHome,
         {{kStove, {kStove, kFlash, kCandle}},
          {kBellRing, {kBellRing, kFire, kExit}},
          {kRun, {kRun, kHuman, kPhone}},
          {kHomeVariant, {kHomeVariant, kPhone, kTshirt}}}},
        {Type::FireSchool,
         Rgb(0x8E3B8C),
         kSchool,
         {{kSchool, {kSchool, kBell, kClipboard}},
          {kBell, {kHumanPair, kWalk, kStairs}},
          {kHuman, {kHuman, kHand, kAlert}},
          {kFlag, {kFlag, kCloseCircle, kHumanChild}}}},
        {Type::Floods,
         Rgb(0x1F5FA8),
         kPouring,
         {{kPouring, {kPouring, kHome, kMap}},
          {kWater, {kCar, kStairs, kFlash}},
          {kAlert, {kWater, kAlert, kRadio}},
          {kHome, {kFlash, kWaterOff, kCupWater}}}},
        {Type::PasseioCampo,
         Rgb(0x2E7D32),
         kWalk,
         {{kMap, {kCloud, kMap, kClock}},
          {kPackage, {kWater, kTshirt, kPill}},
          {kDirections, {kDirections, kAlert, kFire}},
          {kPhone, {kPhone, kHuman, kFlashlight}}}},
    };
    return booklets;
}

// A linear search is enough for eight entries. A type without an entry, such as none, gives a null
// pointer, so callers must check the result; the booklets screen skips such a picture.
const BookMenuContent::Booklet* BookMenuContent::Find(API::PanfletType type) {
    const auto& booklets = Booklets();
    const auto found =
        std::ranges::find_if(booklets, [type](const Booklet& b) { return b.type == type; });
    // Dereferencing the iterator and taking the address gives a plain pointer into the static
    // table, which the caller must not delete.
    return found == booklets.end() ? nullptr : &*found;
}

// For a type named Floods the key is BOOK_Floods_TITLE. It carries no page number, which keeps it
// apart from the page titles.
std::string BookMenuContent::CoverTitleKey(API::PanfletType type) {
    return Stem(type) + "_TITLE";
}

// The page number goes in exactly as passed, neither shifted nor checked against the table. Page 2
// of Floods gives BOOK_Floods_2_TITLE, so callers must count pages the way the translation table
// does.
std::string BookMenuContent::PageTitleKey(API::PanfletType type, int page) {
    return Stem(type) + "_" + std::to_string(page) + "_TITLE";
}

// Item 3 on page 2 of Floods gives BOOK_Floods_2_3. Ending in a number rather than TITLE, it
// cannot clash with the title of the same page.
std::string BookMenuContent::ItemKey(API::PanfletType type, int page, int item) {
    return Stem(type) + "_" + std::to_string(page) + "_" + std::to_string(item);
}

}  // namespace halden
