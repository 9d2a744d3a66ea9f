// The device language read from the system locale, and the stored numbers.
#include "text/DeviceLanguage.h"

#include <gtest/gtest.h>

namespace halden {
namespace {

// Locale rows feed DeviceLanguageOfLocale, which turns a system locale name into a DeviceLanguage,
// and a separate test pins the numbers and names behind that enumeration.
struct LocaleCase {
    const char* locale;
    DeviceLanguage expected;
};

class DeviceLanguageOfLocaleCases : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(DeviceLanguageOfLocaleCases, MapsTheLanguagePart) {
    EXPECT_EQ(DeviceLanguageOfLocale(GetParam().locale), GetParam().expected) << GetParam().locale;
}

// Letter case, either separator, an encoding after the dot and a modifier after the at sign make
// no difference. The region matters for Chinese, where TW and CN choose the script and a bare zh
// stays general. The C and POSIX locales and an empty name carry no language and give Unknown.
INSTANTIATE_TEST_SUITE_P(
    Locales, DeviceLanguageOfLocaleCases,
    ::testing::Values(
        LocaleCase{"de_DE.UTF-8", DeviceLanguage::German},
        LocaleCase{"pt-PT", DeviceLanguage::Portuguese},
        LocaleCase{"pt_BR.ISO-8859-1", DeviceLanguage::Portuguese},
        LocaleCase{"fr", DeviceLanguage::French}, LocaleCase{"EN_us@euro", DeviceLanguage::English},
        LocaleCase{"nb_NO.UTF-8", DeviceLanguage::Norwegian},
        LocaleCase{"zh_TW.UTF-8", DeviceLanguage::ChineseTraditional},
        LocaleCase{"zh_CN.UTF-8", DeviceLanguage::ChineseSimplified},
        LocaleCase{"zh", DeviceLanguage::Chinese}, LocaleCase{"C.UTF-8", DeviceLanguage::Unknown},
        LocaleCase{"POSIX", DeviceLanguage::Unknown}, LocaleCase{"", DeviceLanguage::Unknown}));

TEST(DeviceLanguageTest, KeepsTheStoredNumbersAndNames) {
    // A number kept from an earlier run must still mean the same language, so reordering the
    // enumerators has to fail here.
    EXPECT_EQ(static_cast<int>(DeviceLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(DeviceLanguage::French), 14);
    EXPECT_EQ(static_cast<int>(DeviceLanguage::German), 15);
    EXPECT_EQ(static_cast<int>(DeviceLanguage::Portuguese), 28);
    EXPECT_EQ(static_cast<int>(DeviceLanguage::Unknown), 43);
    EXPECT_EQ(NameOf(DeviceLanguage::SerboCroatian), "SerboCroatian");
    // FromValue goes the other way, from a stored number back to the enumerator.
    EXPECT_EQ(FromValue<DeviceLanguage>(40), DeviceLanguage::ChineseSimplified);
}

}  // namespace
}  // namespace halden
