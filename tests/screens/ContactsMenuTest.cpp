// The contacts screen on the app's own template: the kinds, a kind's
// contacts nearest first, one contact's detail and its buttons, the back
// steps between the areas, the pharmacies page, reloads and languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSavedData.h"
#include "data/SessionData.h"
#include "engine/Animation.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "scene/SceneAssets.h"
#include "screens/Area3Content.h"
#include "screens/ContactsMenu.h"
#include "screens/FirstContactPrefab.h"
#include "screens/SecoundContactPrefab.h"
#include "shell/FixBackground.h"
#include "shell/Footer.h"
#include "shell/Header.h"
#include "support/AppSceneFixture.h"
#include "text/Translate.h"
#include "widgets/ListView.h"

namespace halden {
namespace {

using State = API::StateContactMenu;

// The test contacts share this longitude, so their distance from the user depends on the latitude
// alone.
constexpr float kUserLatitude = 32.65f;
constexpr float kUserLongitude = -16.91f;
// One hundredth of a degree of latitude, in kilometres.
constexpr float kStepKm = 1.1119f;

// Each test fills the saved contacts, opens the screen on its template and then acts as a user
// would, by tapping named rows, pressing back or choosing a flag. Shown() lets the clips play out
// and tells which of the three areas is visible: the kinds, one kind's contacts or one contact's
// detail. Analytics events and opened addresses are recorded by the base fixture and taken by the
// tests. A test that checks the events of one press first calls TakeEvents to empty the record of
// what came before.
class ContactsMenuTest : public test::AppSceneFixture {
  protected:
    // The position is set before any test opens the screen, so it is there when the first
    // distances are measured.
    ContactsMenuTest() {
        location.fix.latitude = kUserLatitude;
        location.fix.longitude = kUserLongitude;
    }

    // A contact `steps` hundredths of a degree north of the user.
    static API::Contacts Contact(const std::string& name, const std::string& kind, int steps) {
        API::Contacts contact;
        contact.contactName = name;
        contact.contactType = kind;
        contact.contactPlace = "Harbourton";
        contact.contactAddress = "Rua Direita, 1";
        contact.contactPostalCod = "9000-001";
        contact.contactPhone = "291200100";
        contact.contactEmail = name.substr(0, 3) + "@halden.example";
        contact.contactInfo = "24 horas";
        // Five steps, for example, are 0.05 degrees of latitude, about 5.56 km.
        contact.contactCoordinateVector2 = {kUserLatitude + 0.01f * steps, kUserLongitude};
        return contact;
    }

    void OpenContacts() { Open(assets->linkers.contactsMenu); }
    // Looks up the top screen on every call and throws if it is not the contacts screen.
    ContactsMenu& Screen() const { return dynamic_cast<ContactsMenu&>(Top()); }
    float AlphaOf(engine::Animation* area) const {
        return area->GetNode().GetComponent<engine::CanvasGroup>()->Alpha();
    }
    // The area that shows once the clips have played.
    State Shown() {
        // The alphas below are compared exactly with 1 and 0, so the fades must have ended first.
        // Calling Shown() therefore also moves the scene on by half a second, and later checks in
        // a test rely on that.
        scene.RunFor(0.5);
        ContactsMenu& screen = Screen();
        const std::vector<std::pair<State, engine::Animation*>> areas = {
            {State::area1, screen.area1},
            {State::area2, screen.area2},
            {State::area3, screen.area3}};
        // Stays at none if no area is fully visible. An area caught between 0 and 1 fails the
        // test.
        State shown = State::none;
        for (const auto& [state, area] : areas) {
            if (AlphaOf(area) == 1) {
                EXPECT_EQ(shown, State::none) << "two areas shown";
                shown = state;
            } else {
                EXPECT_EQ(AlphaOf(area), 0);
            }
        }
        return shown;
    }
    bool BackShown() const { return Screen().header->backButton->ActiveSelf(); }
    void PressKind(const std::string& kind) { Tap("KindRow_" + kind); }
    // Reads the rows the screen has built, in their order, so it shows the result of the screen's
    // filter and sort and not the stored list.
    std::vector<std::string> ListedNames() const {
        std::vector<std::string> names;
        for (const SecoundContactPrefab* row : Screen().secoundContactPrefabs) {
            names.push_back(row->contacts.contactName);
        }
        return names;
    }
    // Presses the language's flag in the header's list.
    void ChooseLanguage(DeviceLanguage language) {
        const std::vector<LanguageStruct>& languages = assets->theme.languages;
        // The search starts at 1, so entry 0 is never chosen. The index passed on is the position
        // in the theme's full list, not a count of the flags.
        for (size_t i = 1; i < languages.size(); ++i) {
            if (languages[i].language == language) {
                Screen().header->Press_SelectLanguage(static_cast<int>(i));
                return;
            }
        }
        // FAIL only leaves this helper; the calling test goes on in the old language.
        FAIL() << "no flag for " << NameOf(language);
    }
    void Back() {
        // The key is only queued, so frames must run before the press has any effect.
        scene.GetInput().QueueKeyDown(engine::Key::Escape);
        scene.RunFrames(2);
    }
};

TEST_F(ContactsMenuTest, DistanceTexts) {
    struct Case {
        float km;
        const char* shown;
    };
    // From 1 km up the text has two decimals, below that whole metres. The unit is chosen before
    // rounding, so 0.9996 gives 1000m and not 1.00km. Halves go to the even number: 2.5 metres
    // become 2 and 3.5 become 4.
    const std::vector<Case> cases = {
        {2.5f, "2.50km"},   {1.0f, "1.00km"}, {12.345f, "12.35km"}, {0.35f, "350m"},
        {0.9996f, "1000m"}, {0.0025f, "2m"},  {0.0035f, "4m"},      {0.0f, "0m"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(SecoundContactPrefab::DistanceText(one.km),
                  "<color=#F6CB16>" + std::string(one.shown) + "</color>")
            << one.km;
    }
}

TEST_F(ContactsMenuTest, ARowShowsTheNameThePlaceAndTheDistance) {
    API::Contacts contact = Contact("Bombeiros de Harbourton", "Bombeiros", 0);
    // Set by hand because RowText only formats the distance the contact already holds.
    contact.contactDistance = 0.35f;
    EXPECT_EQ(SecoundContactPrefab::RowText(contact),
              "<b>Bombeiros de Harbourton</b>\nHarbourton -> <color=#F6CB16>350m</color>");
    // Contact() leaves this field empty, which is why the first text fell back to the place.
    contact.contactLocal = "Sé";
    EXPECT_EQ(SecoundContactPrefab::RowText(contact),
              "<b>Bombeiros de Harbourton</b>\nSé -> <color=#F6CB16>350m</color>")
        << "a locality of its own comes first";
}

TEST_F(ContactsMenuTest, ListsTheThemesKindsWithAlternatingColoursAndNoWayBack) {
    OpenContacts();
    EXPECT_EQ(Shown(), State::area1);
    EXPECT_FALSE(BackShown());
    const std::vector<FirstContactPrefab*>& rows = Screen().firstContactPrefabs;
    const std::vector<MajorContactTypes>& kinds = assets->theme.contactTypes;
    // The two bounds keep the loop from running over nothing and `kinds[i]` within range.
    ASSERT_GE(rows.size(), 4u);
    ASSERT_LE(rows.size(), kinds.size()) << "only the rows in view are built";
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->contactType, kinds[i].contactType);
        EXPECT_EQ(rows[i]->GetNode().Name(),
                  "KindRow_" + std::string(NameOf(kinds[i].contactType)));
        EXPECT_EQ(rows[i]->background->GetColor(),
                  i % 2 == 0 ? assets->theme.evenLine : assets->theme.oddLine);
    }
    EXPECT_EQ(Named("KindRow_Bombeiros").GetComponentInChildren<engine::Text>()->GetText(),
              "Bombeiros");
    EXPECT_EQ(Named("KindRow_ServiçosdeUrgência").GetComponentInChildren<engine::Text>()->GetText(),
              "Serviços de urgência")
        << "accented names upper-cased into their keys";
}

TEST_F(ContactsMenuTest, AKindListsItsContactsNearestFirstKeepingTheOrderOfEqualDistances) {
    // Stored out of order on purpose, with two pairs at equal distances. The list must run 1, 1,
    // 3, 5, 5 steps, and within a pair the contact stored first stays first, so the sort has to be
    // stable.
    saved->contacts = {Contact("Far", "Bombeiros", 5),     Contact("Police", "PSP", 1),
                       Contact("Near", "Bombeiros", 1),    Contact("Far twin", "Bombeiros", 5),
                       Contact("Both", "BombeirosPSP", 3), Contact("Near twin", "Bombeiros", 1)};
    OpenContacts();
    TakeEvents();
    PressKind("Bombeiros");
    EXPECT_EQ(TakeEvents(),
              (std::vector<platform::AnalyticsEvent>{{"APP_Menu", "Contacts", "B_Bombeiros"}}));
    EXPECT_EQ(Shown(), State::area2);
    EXPECT_TRUE(BackShown());
    EXPECT_EQ(ListedNames(),
              (std::vector<std::string>{"Near", "Near twin", "Both", "Far", "Far twin"}));
    EXPECT_EQ(Screen().area2Title->GetText(), "Bombeiros");
    // Index 0 still holds a distance of five steps and index 1 none, so sorting the shown list did
    // not reorder the stored one, although the measured distances are written into it.
    EXPECT_NEAR(saved->contacts[0].contactDistance, 5 * kStepKm, 0.01) << "kept in the stored one";
    EXPECT_EQ(saved->contacts[1].contactDistance, 0) << "another kind is not measured";
    const SecoundContactPrefab& near = *Screen().secoundContactPrefabs[0];
    EXPECT_EQ(near.text->GetText(), "<b>Near</b>\nHarbourton -> <color=#F6CB16>1.11km</color>");
    EXPECT_EQ(near.background->GetColor(), assets->theme.evenLine);
    EXPECT_EQ(Screen().secoundContactPrefabs[1]->background->GetColor(), assets->theme.oddLine);

    Back();
    EXPECT_EQ(Shown(), State::area1);
    EXPECT_FALSE(BackShown());
    // The same stored contacts are filtered afresh: "BombeirosPSP" was listed under the first kind
    // and appears again here, after the nearer Police.
    PressKind("PSP");
    EXPECT_EQ(Shown(), State::area2);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Police", "Both"}))
        << "a kind's name anywhere in the contact's kind";
}

TEST_F(ContactsMenuTest, AContactOpensItsDetailAndBackReturnsToTheContacts) {
    saved->contacts = {Contact("Centro de Saúde Norte", "CentrosdeSaúde", 2),
                       Contact("Centro de Saúde Sul", "CentrosdeSaúde", 4)};
    OpenContacts();
    PressKind("CentrosdeSaúde");
    ASSERT_EQ(Shown(), State::area2);
    TakeEvents();
    // Both rows carry this name; the tap lands on the first, which is the nearer contact.
    Tap("ContactRow");
    // Kinds are reported with the prefix B_ and contacts with C_, and the spaces are taken out of
    // the contact's name.
    EXPECT_EQ(
        TakeEvents(),
        (std::vector<platform::AnalyticsEvent>{{"APP_Menu", "Contacts", "C_CentrodeSaúdeNorte"}}));
    EXPECT_EQ(Shown(), State::area3);
    EXPECT_EQ(Screen().area3Content->titleSubText->GetText(), "Centro de Saúde Norte");
    // The contact stores its kind as "CentrosdeSaúde", without spaces; the title shows the
    // translated text for it.
    EXPECT_EQ(Screen().area3Content->titleText->GetText(), "Centros de saúde");
    Back();
    EXPECT_EQ(Shown(), State::area2);
    Back();
    EXPECT_EQ(Shown(), State::area1);
    Back();
    EXPECT_EQ(Shown(), State::area1) << "nothing further back";
}

TEST_F(ContactsMenuTest, AKindWithOneContactGoesStraightToItsDetailAndBackToTheKinds) {
    saved->contacts = {Contact("Hospital Central", "Hospitais", 2)};
    OpenContacts();
    PressKind("Hospitais");
    EXPECT_EQ(Shown(), State::area3);
    EXPECT_TRUE(BackShown());
    EXPECT_EQ(Screen().area3Content->titleSubText->GetText(), "Hospital Central");
    // Back skips the contacts area because this kind never showed it. The header's button is used
    // here, where other tests press the key.
    Tap("BackButton");
    EXPECT_EQ(Shown(), State::area1);
    EXPECT_FALSE(BackShown());
}

TEST_F(ContactsMenuTest, AKindWithoutContactsLeavesTheKindsShown) {
    saved->contacts = {Contact("Hospital Central", "Hospitais", 2)};
    OpenContacts();
    TakeEvents();
    PressKind("GNR");
    // The press is reported even though nothing opens.
    EXPECT_EQ(TakeEvents(),
              (std::vector<platform::AnalyticsEvent>{{"APP_Menu", "Contacts", "B_GNR"}}));
    EXPECT_EQ(Shown(), State::area1);
    EXPECT_FALSE(BackShown());
    EXPECT_TRUE(TakeUrls().empty());
}

// A second kind's row pressed while the kinds still fade out behind a
// detail: a kind with no contacts leaves the detail and what it shows.
TEST_F(ContactsMenuTest, AKindWithoutContactsPressedUnderADetailKeepsTheDetail) {
    saved->contacts = {Contact("Hospital Central", "Hospitais", 2)};
    OpenContacts();
    PressKind("Hospitais");
    // A single frame keeps the kinds in mid-fade, so their rows can still be tapped. Shown() would
    // let the fade finish and spoil the case.
    scene.RunFrames(1);
    PressKind("GNR");
    // Changing the language makes the detail draw itself again. If the second press had replaced
    // the contact or emptied the list behind it, this redraw would bring it to light.
    ChooseLanguage(DeviceLanguage::English);
    EXPECT_EQ(Shown(), State::area3);
    EXPECT_EQ(Screen().area3Content->titleSubText->GetText(), "Hospital Central");
    Back();
    EXPECT_EQ(Shown(), State::area1);
}

TEST_F(ContactsMenuTest, PharmaciesOpensThePageAndChangesNothingElse) {
    // The contact's kind matches the row on purpose: handled like the other kinds, this one would
    // have a single contact and open its detail.
    saved->contacts = {Contact("Farmácia", "PHARMACIES", 1)};
    OpenContacts();
    // The last kind of the list: scrolled into view.
    ContactsMenu& screen = Screen();
    // Rows exist only while in view, so this one cannot be tapped until the list has been scrolled
    // and a few frames have built it.
    screen.contentArea1->scroll->content->Rect().anchoredPosition.y = 1100;
    scene.RunFrames(3);
    TakeEvents();
    PressKind("PHARMACIES");
    EXPECT_EQ(TakeEvents(),
              (std::vector<platform::AnalyticsEvent>{{"APP_Menu", "Contacts", "B_PHARMACIES"}}));
    EXPECT_EQ(TakeUrls(), std::vector<std::string>{"https://www.halden-quenby.example/farmacias"});
    EXPECT_EQ(Shown(), State::area1);
    EXPECT_FALSE(BackShown());
    // Neither the screen's own list nor the stored distance has changed, so the kind's contacts
    // were not even gathered.
    EXPECT_TRUE(screen.contacts.empty());
    EXPECT_EQ(saved->contacts[0].contactDistance, 0);
}

TEST_F(ContactsMenuTest, OnlyTheShownDetailRowsAlternateTheirColours) {
    struct Case {
        const char* without;      // fields emptied
        std::vector<bool> shown;  // phone, e-mail, address, information
    };
    // Each flag stands for one row, from top to bottom. Without e-mail and address, the phone row
    // takes the even colour and the information row the odd one, though it is the fourth of the
    // four.
    const std::vector<Case> cases = {
        {"", {true, true, true, true}},
        {"phone", {false, true, true, true}},
        {"phone email", {false, false, true, true}},
        {"email address", {true, false, false, true}},
        {"phone email address info", {false, false, false, false}},
    };
    OpenContacts();
    Area3Content& detail = *Screen().area3Content;
    // These point at the detail's members, so each check reads what the member holds after
    // Draw_Menu.
    const std::vector<engine::Node**> objects = {&detail.phoneObject, &detail.emailObject,
                                                 &detail.addressObject, &detail.infoObject};
    const std::vector<engine::Image**> backgrounds = {
        &detail.phoneBackground, &detail.emailBackground, &detail.addressBackground,
        &detail.infoBackground};
    for (const Case& one : cases) {
        API::Contacts contact = Contact("Posto", "GNR", 1);
        const std::string without = one.without;
        if (without.find("phone") != std::string::npos)
            contact.contactPhone.clear();
        if (without.find("email") != std::string::npos)
            contact.contactEmail.clear();
        if (without.find("address") != std::string::npos)
            contact.contactAddress.clear();
        if (without.find("info") != std::string::npos)
            contact.contactInfo.clear();
        // Drawn directly, without choosing a contact, so only the detail's own drawing is tested.
        // The same detail is reused, so rows hidden by one case must come back in the next.
        detail.Draw_Menu(contact);
        // Counts the visible rows only; the colour follows this count and not the row's index.
        int shownBefore = 0;
        for (size_t row = 0; row < 4; ++row) {
            EXPECT_EQ((*objects[row])->ActiveSelf(), one.shown[row]) << one.without << " " << row;
            if (one.shown[row]) {
                EXPECT_EQ((*backgrounds[row])->GetColor(),
                          shownBefore % 2 == 0 ? assets->theme.evenLine : assets->theme.oddLine)
                    << one.without << " " << row;
                ++shownBefore;
            }
        }
    }
    detail.Draw_Menu(Contact("Posto", "GNR", 1));
    // The address line joins the street, the postal code and the place with spaces.
    EXPECT_EQ(detail.addressText->GetText(), "Rua Direita, 1 9000-001 Harbourton");
}

TEST_F(ContactsMenuTest, TheDetailsButtonsCallTheFirstNumberWriteAndRoute) {
    API::Contacts contact = Contact("Posto Territorial", "GNR", 1);
    // Two numbers in one field, separated by a slash: the detail shows the field whole, but the
    // call uses only the part before the slash.
    contact.contactPhone = "291960500/291960501";
    contact.contactEmail = "ct.canical@gnr.example";
    contact.contactCoordinateVector2 = {32.7371f, -16.7384f};
    saved->contacts = {contact};
    OpenContacts();
    // GNR has just this one contact, so the press leads straight to the detail.
    PressKind("GNR");
    ASSERT_EQ(Shown(), State::area3);
    EXPECT_EQ(Screen().area3Content->phoneText->GetText(), "291960500/291960501")
        << "both numbers shown";
    TakeEvents();
    Tap("PhoneRow");
    Tap("EmailRow");
    Tap("DirectionsButton");
    // The route starts at the fixture's position and ends at the contact's. The coordinates must
    // appear as short decimals: the float 32.65 widened to double is about 32.6500015, and those
    // digits must not reach the address.
    EXPECT_EQ(TakeUrls(),
              (std::vector<std::string>{
                  "tel://291960500", "mailto:ct.canical@gnr.example?subject=&body=",
                  "https://www.google.com/maps/dir/32.65,-16.91/32.7371,-16.7384/@32.65,-16.91,"
                  "1500m/am=t/data=!3m1!1e3!4m2!4m1!3e0"}));
    EXPECT_TRUE(TakeEvents().empty()) << "the detail's buttons report nothing";
}

TEST_F(ContactsMenuTest, ALanguageChangeRedrawsEachAreaInPlace) {
    saved->contacts = {Contact("Norte", "CentrosdeSaúde", 2), Contact("Sul", "CentrosdeSaúde", 4)};
    OpenContacts();
    ChooseLanguage(DeviceLanguage::English);
    EXPECT_EQ(Shown(), State::area1);
    EXPECT_EQ(Named("KindRow_Bombeiros").GetComponentInChildren<engine::Text>()->GetText(),
              "Fire brigades");

    PressKind("CentrosdeSaúde");
    ASSERT_EQ(Shown(), State::area2);
    // The contacts area redraws its title in the new language but keeps its rows and their order,
    // and no area change may follow from the redraw.
    ChooseLanguage(DeviceLanguage::French);
    EXPECT_EQ(Shown(), State::area2);
    EXPECT_EQ(Screen().area2Title->GetText(), "Centres de santé");
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Norte", "Sul"}));

    Tap("ContactRow");
    ASSERT_EQ(Shown(), State::area3);
    ChooseLanguage(DeviceLanguage::German);
    EXPECT_EQ(Shown(), State::area3);
    EXPECT_EQ(Screen().area3Content->titleText->GetText(), "Gesundheitszentren");
    // Only the kind's title is translated; the contact's name stays as stored.
    EXPECT_EQ(Screen().area3Content->titleSubText->GetText(), "Norte");
}

TEST_F(ContactsMenuTest, AReloadReturnsToTheKinds) {
    saved->contacts = {Contact("Norte", "CentrosdeSaúde", 2), Contact("Sul", "CentrosdeSaúde", 4)};
    // Goes two levels deep, so the reload has to return past the contacts area and not just one
    // step back.
    OpenContacts();
    PressKind("CentrosdeSaúde");
    Tap("ContactRow");
    ASSERT_EQ(Shown(), State::area3);
    Screen().header->reloadAction();  // what a successful reload runs
    EXPECT_EQ(Shown(), State::area1);
    EXPECT_FALSE(BackShown());
    // Must come after Shown(), whose half second gives the cover time to fade out.
    EXPECT_EQ(Screen().footer->fixBackground->canvasGroup->Alpha(), 0) << "the cover went";
}

}  // namespace
}  // namespace halden
