// The node tree of the profile screen.
#include "scene/ProfileMenuTemplate.h"

#include <array>
#include <string>
#include <utility>

#include "data/AppSavedData.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/ContentSizeFitter.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Mask.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/VerticalLayoutGroup.h"
#include "scene/Linkers.h"
#include "scene/MainScreenFrame.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/TextSizing.h"
#include "scene/UiFactory.h"
#include "scene/VellCalendarTemplate.h"
#include "screens/PermitionsiOS.h"
#include "shell/ChangeFontSize.h"
#include "shell/PermitionsAndroid.h"
#include "shell/PopUpInsert.h"
#include "text/TranslateText.h"

namespace halden {

namespace {

using engine::InputField;
using engine::Node;
using engine::TextAnchor;
using TextType = API::TextType;

// The form's content is 1080 - 2 * 50 = 980 wide, and the rows place their parts against that
// width.
constexpr float kWidth = 1080;
constexpr float kMargin = 50;
constexpr float kInner = kWidth - 2 * kMargin;
constexpr float kFieldRow = 198;  // the box under the caption a finger high
constexpr float kFieldLabel = 58;
constexpr float kToggleRow = 124;
constexpr float kButtonRow = 140;

// What every part of the tree is built with.
struct Build {
    // Context and screen are references and the Build itself is a local of the builder in Make.
    // Click listeners therefore capture the screen, never the Build, which is gone by the time a
    // button is pressed.
    const SceneContext& context;
    Palette palette;
    ProfileMenu& screen;
};

// Hands back a text to go on with, so that a call can be wrapped straight around UiFactory::Label.
engine::Text& Sized(engine::Text& text, TextType kind, const Build& build) {
    return TextSizing::Follow(text, kind, build.context);
}

// A text of the theme's size for its kind, filled from a translation key.
engine::Text& Caption(Node& parent, const char* name, const char* key, TextType kind,
                      const engine::Color& color, TextAnchor alignment, const Build& build) {
    // The label is created empty; its words come from TranslateText through the key, so a wrong
    // key shows up on the screen and not at compile time.
    engine::Text& text = UiFactory::Label(parent, name, "", 36, color, alignment);
    text.GetNode().AddComponent<TranslateText>().translationTag = key;
    return Sized(text, kind, build);
}

// The form's column does not control the height of its children, so the height set here is the one
// the layout uses.
Node& Row(Node& content, const std::string& name, float height) {
    Node& row = content.CreateChild(name);
    row.Rect().sizeDelta = {kInner, height};
    return row;
}

// Leaves the button without a place or a listener: the caller sets both. Ink is passed apart from
// fill because some buttons are white with coloured text.
engine::Button& WideButton(Node& parent, const char* name, const char* key,
                           const engine::Color& fill, const engine::Color& ink,
                           const Build& build) {
    engine::Button& button = UiFactory::ButtonPanel(parent, name, fill);
    engine::Text& label = Caption(button.GetNode(), "Label", key, TextType::Text, ink,
                                  TextAnchor::MiddleCenter, build);
    label.SetStyle(engine::FontStyle::Bold);
    UiFactory::Fill(label.GetNode(), 20, 0, 20, 0);
    return button;
}

// What a field box shows: its value, or a muted hint while it has none,
// both `rightInset` short of the box's right edge.
struct FieldTexts {
    // Both texts belong to the box's node; this only refers to them.
    engine::Text& value;
    engine::Text& hint;
};

// The pair holds the node names, value first and hint second. The two texts fill the same area, so
// they would overprint each other if both were shown with content.
FieldTexts ValueAndHint(engine::Button& box, std::pair<const char*, const char*> names,
                        const char* hintKey, float rightInset, const Build& build) {
    engine::Text& value = Sized(UiFactory::Label(box.GetNode(), names.first, "", 36,
                                                 build.palette.Ink(), TextAnchor::MiddleLeft),
                                TextType::Text, build);
    UiFactory::Fill(value.GetNode(), 24, 0, rightInset, 0);
    engine::Text& hint = Caption(box.GetNode(), names.second, hintKey, TextType::Text,
                                 build.palette.Muted(), TextAnchor::MiddleLeft, build);
    UiFactory::Fill(hint.GetNode(), 24, 0, rightInset, 0);
    return {value, hint};
}

// The two answers at the foot of a card, side by side `margin` in from its
// edges: the way out muted on the left, the way on in the main colour.
struct Answers {
    // References to buttons owned by the card, returned so that the caller can add the listeners.
    engine::Button& out;
    engine::Button& on;
};

// For a card 980 wide with a margin of 50, half is (980 - 100 - 40) / 2 = 420: the way out spans
// 50 to 470 and the way on 510 to 930. In each pair the first string is the node name and the
// second the translation key.
Answers AnswerButtons(Node& card, float cardWidth, float margin, float top,
                      std::pair<const char*, const char*> out,
                      std::pair<const char*, const char*> on, const Build& build) {
    constexpr float kGap = 40;
    const float half = (cardWidth - 2 * margin - kGap) / 2;
    engine::Button& left = WideButton(card, out.first, out.second, build.palette.Muted(),
                                      engine::Color::White(), build);
    UiFactory::Box(left.GetNode(), margin, top, half, kButtonRow);
    engine::Button& right =
        WideButton(card, on.first, on.second, build.palette.Main(), engine::Color::White(), build);
    UiFactory::Box(right.GetNode(), margin + half + kGap, top, half, kButtonRow);
    return {left, right};
}

// A white box under a caption, which opens its editor when touched.
engine::Button& FieldBox(Node& row, const char* name, const char* key, const Build& build) {
    // The caption takes the first 50 of the row, which leaves 8 before the box begins at 58.
    UiFactory::Box(Caption(row, "Caption", key, TextType::Info, build.palette.Muted(),
                           TextAnchor::LowerLeft, build)
                       .GetNode(),
                   0, 0, kInner, kFieldLabel - 8);
    // A border made of two panels: the edge is 980 by 130, and the white box on it starts 2
    // further in and measures 976 by 126, so a rim of 2 stays visible. Both heights come from
    // kFieldRow, so change them together.
    engine::Image& edge = UiFactory::Panel(row, std::string(name) + "Edge",
                                           build.palette.Skin(ColorSheet::OddLineTable));
    // The edge is decoration and must not take touches; the box is the part that reacts.
    edge.SetRaycastTarget(false);
    UiFactory::Box(edge.GetNode(), 0, kFieldLabel, kInner, kFieldRow - kFieldLabel - 10);
    engine::Button& box = UiFactory::ButtonPanel(row, name, engine::Color::White());
    UiFactory::Box(box.GetNode(), 2, kFieldLabel + 2, kInner - 4, kFieldRow - kFieldLabel - 14);
    // Cuts off a value that is longer than the box, such as a multi-line one of up to 500
    // characters.
    box.GetNode().AddComponent<engine::Mask>();
    return box;
}

// One row of the form as data. The member pointer says which field of ProfileMenu receives the
// finished InputField, so a new input needs a table entry and no code of its own.
struct InputKind {
    const char* name;
    API::ProfileText profileText;
    InputField* ProfileMenu::*field;
    InputField::ContentType contentType;
    int characterLimit;
    InputField::LineType lineType;
};

// In the order of the form.
constexpr InputField::ContentType kStandard = InputField::ContentType::Standard;
constexpr InputField::LineType kLine = InputField::LineType::SingleLine;
constexpr InputField::LineType kLines = InputField::LineType::MultiLine;
// BuildForm puts the first entry above the birth date and the others below it, so the name has to
// stay first. The size must match the entries: a slot left over would have a null name, from which
// InputRow cannot build a string.
const std::array<InputKind, 9> kInputs = {{
    {"userNameInput", API::ProfileText::USER_NAME, &ProfileMenu::userNameInput, kStandard, 80,
     kLine},
    {"phoneNumberInput", API::ProfileText::USER_PHONE, &ProfileMenu::phoneNumberInput,
     InputField::ContentType::PhoneNumber, 20, kLine},
    {"emailInput", API::ProfileText::USER_EMAIL, &ProfileMenu::emailInput,
     InputField::ContentType::EmailAddress, 254, kLine},
    {"bloodTypeInput", API::ProfileText::BLOOD_TYPE, &ProfileMenu::bloodTypeInput, kStandard, 12,
     kLine},
    {"knowDiseasesInput", API::ProfileText::KNOWN_DISEASES, &ProfileMenu::knowDiseasesInput,
     kStandard, 500, kLines},
    {"allergiesInput", API::ProfileText::ALLERGIES, &ProfileMenu::allergiesInput, kStandard, 500,
     kLines},
    {"medicationInput", API::ProfileText::MEDICATIONS_REGULARLY, &ProfileMenu::medicationInput,
     kStandard, 500, kLines},
    {"emergencyNameInput", API::ProfileText::EMERGENCY_NAME, &ProfileMenu::emergencyNameInput,
     kStandard, 80, kLine},
    {"emergencyPhoneNumberInput", API::ProfileText::EMERGENCY_PHONE,
     &ProfileMenu::emergencyPhoneNumberInput, InputField::ContentType::PhoneNumber, 20, kLine},
}};

// Builds one entry of kInputs: a captioned box that is a button and carries a display-only
// InputField on the same node. A touch goes through the button to Press_InputField, which is told
// which field to edit.
void InputRow(Node& content, const InputKind& kind, const Build& build) {
    Node& row = Row(content, std::string(kind.name) + "Row", kFieldRow);
    // The key is the prefix plus whatever NameOf returns for the profile text, so renaming that
    // text also means renaming its translation entry.
    const std::string key = "PROFILE_MENU_" + std::string(NameOf(kind.profileText));
    engine::Button& box = FieldBox(row, kind.name, key.c_str(), build);
    auto& input = box.GetNode().AddComponent<InputField>();
    // The form shows the text; it is typed in the field pop-up.
    input.SetInteractable(false);
    // These rules stay on the form's field although nothing is typed there; the field is what
    // Press_InputField receives.
    input.contentType = kind.contentType;
    input.characterLimit = kind.characterLimit;
    input.lineType = kind.lineType;
    const FieldTexts texts =
        ValueAndHint(box, {"Text", "Placeholder"}, "PROFILE_MENU_EMPTY", 24, build);
    input.textComponent = &texts.value;
    input.placeholder = &texts.hint;
    // Member access binds tighter than .*, so this reads as screen.*(kind.field). The write works
    // through a const Build because screen is a reference.
    build.screen.*kind.field = &input;
    // A reference of its own lets the listener capture the ProfileMenu without touching build,
    // which does not live as long as the button.
    ProfileMenu& screen = build.screen;
    box.onClick.AddListener([&screen, &input] { screen.Press_InputField(input); });
}

// Looks like an input row but has no InputField: the date is chosen in the calendar, and the
// screen holds the two texts directly.
void BirthDateRow(Node& content, const Build& build) {
    Node& row = Row(content, "BirthDateRow", kFieldRow);
    engine::Button& box = FieldBox(row, "BirthDateButton", "PROFILE_MENU_BIRTH_DATE", build);
    ProfileMenu& screen = build.screen;
    box.onClick.AddListener([&screen] { screen.Press_Calendar(); });
    // The right inset of 120 ends the text at 976 - 120 = 856, just short of the icon that starts
    // at 860.
    const FieldTexts texts = ValueAndHint(box, {"BirthDateText", "BirthDateLabel"},
                                          "PROFILE_MENU_CHOOSE_DATE", 120, build);
    screen.birthDateText = &texts.value;
    // birthDateLabel is the hint inside the box, not the caption above it, which the screen gets
    // no pointer to.
    screen.birthDateLabel = &texts.hint;
    engine::Text& icon = UiFactory::Icon(box.GetNode(), "Icon", 0xF0ED, 60, build.palette.Main());
    UiFactory::Box(icon.GetNode(), kInner - 120, 0, 100, kFieldRow - kFieldLabel - 14);
}

// The argument is the region's number for Press_Notification and not its place in the list: the
// first row sends 3, the second 0. Reordering the rows is harmless, but renumbering them would
// switch other regions.
struct RegionKind {
    int argument;  // of Press_Notification
    const char* key;
    engine::CanvasGroup* ProfileMenu::*canvas;
    engine::Animation* ProfileMenu::*animation;
};

// North to south, then the outer isle.
constexpr std::array<RegionKind, 4> kRegions = {{
    {3, "PROFILE_MENU_REGION_NORTHSHORE", &ProfileMenu::northCoastWarningCanvas,
     &ProfileMenu::northCoastWarningAnimation},
    {0, "PROFILE_MENU_REGION_SOUTHSHORE", &ProfileMenu::southRegionWarningCanvas,
     &ProfileMenu::southRegionWarningAnimation},
    {2, "PROFILE_MENU_REGION_UPLANDS", &ProfileMenu::mountainRegionWarningCanvas,
     &ProfileMenu::mountainRegionWarningAnimation},
    {1, "PROFILE_MENU_REGION_OUTERISLE", &ProfileMenu::outerIsleWarningCanvas,
     &ProfileMenu::outerIsleWarningAnimation},
}};

// A switch: a grey track with its knob on the left, covered while on by an
// accent track with its knob on the right.
void Switch(Node& parent, const RegionKind& kind, const Build& build) {
    // The track starts at 980 - 150 - 10 = 820. The knob of 60 keeps 8 free above and below, since
    // 76 - 60 = 16.
    constexpr float kTrackWidth = 150;
    constexpr float kTrackHeight = 76;
    constexpr float kKnob = 60;
    const float x = kInner - kTrackWidth - 10;
    const float y = (kToggleRow - kTrackHeight) / 2;
    engine::Image& off = UiFactory::Panel(parent, "Off", build.palette.Skin(ColorSheet::Grey));
    // Touches must reach the toggle button underneath, so neither the tracks nor the knobs take
    // them.
    off.SetRaycastTarget(false);
    UiFactory::Box(off.GetNode(), x, y, kTrackWidth, kTrackHeight);
    engine::Image& offKnob = UiFactory::Panel(off.GetNode(), "Knob", engine::Color::White());
    offKnob.SetRaycastTarget(false);
    UiFactory::Box(offKnob.GetNode(), 8, 8, kKnob, kKnob);

    // Lies exactly over the grey track and is created after it, so at full alpha it hides that
    // track and its knob. The grey one is left as it is in both states.
    engine::Image& on = UiFactory::Panel(parent, "On", build.palette.Accent());
    on.SetRaycastTarget(false);
    UiFactory::Box(on.GetNode(), x, y, kTrackWidth, kTrackHeight);
    engine::Image& onKnob = UiFactory::Panel(on.GetNode(), "Knob", engine::Color::White());
    onKnob.SetRaycastTarget(false);
    // Mirrors the other knob: 150 - 60 - 8 = 82, which leaves 8 on the right.
    UiFactory::Box(onKnob.GetNode(), kTrackWidth - kKnob - 8, 8, kKnob, kKnob);
    auto& group = on.GetNode().AddComponent<engine::CanvasGroup>();
    // A switch starts as off; the screen turns it on through the canvas or the clips stored below.
    group.SetAlpha(0);
    auto& clips = on.GetNode().AddComponent<engine::Animation>();
    // The clips have the same names as those of the overlay panels, but they are plain fades: the
    // switch takes no touches, so there is no touch state to change.
    clips.AddClip(UiFactory::Fade("ShowNoEvent", 0, 1, ProfileMenuTemplate::kPanelClip));
    clips.AddClip(UiFactory::Fade("HideNoEvent", 1, 0, ProfileMenuTemplate::kPanelClip));
    build.screen.*kind.canvas = &group;
    build.screen.*kind.animation = &clips;
}

void RegionRows(Node& content, const Build& build) {
    UiFactory::Box(Caption(Row(content, "RegionsTitle", 90), "Label", "PROFILE_MENU_REGIONS",
                           TextType::Title, build.palette.Main(), TextAnchor::LowerLeft, build)
                       .GetNode(),
                   0, 0, kInner, 90);
    UiFactory::Box(Caption(Row(content, "RegionsHint", 110), "Label", "PROFILE_MENU_REGIONS_HINT",
                           TextType::Info, build.palette.Muted(), TextAnchor::MiddleLeft, build)
                       .GetNode(),
                   0, 0, kInner, 110);
    ProfileMenu& screen = build.screen;
    for (const RegionKind& kind : kRegions) {
        // Node names carry the argument, so the first row is RegionRow_3.
        Node& row = Row(content, "RegionRow_" + std::to_string(kind.argument), kToggleRow);
        engine::Button& toggle = UiFactory::ButtonPanel(
            row, "RegionToggle_" + std::to_string(kind.argument), engine::Color::White());
        // The button covers the row's full width, so a touch on the label works as well as one on
        // the switch. The 8 left over separates it from the next row.
        UiFactory::Box(toggle.GetNode(), 0, 0, kInner, kToggleRow - 8);
        // The label runs from 24 to 784 and so ends before the switch at 820.
        UiFactory::Box(Caption(toggle.GetNode(), "Label", kind.key, TextType::Text,
                               build.palette.Ink(), TextAnchor::MiddleLeft, build)
                           .GetNode(),
                       24, 0, kInner - 220, kToggleRow - 8);
        Switch(toggle.GetNode(), kind, build);
        // The number is copied into the listener, which then does not depend on the loop's
        // reference.
        toggle.onClick.AddListener([&screen, i = kind.argument] { screen.Press_Notification(i); });
    }
}

void TextSizeRow(Node& content, const Build& build) {
    Node& row = Row(content, "TextSizeRow", kButtonRow);
    UiFactory::Box(Caption(row, "Label", "PROFILE_MENU_TEXT_SIZE", TextType::Text,
                           build.palette.Ink(), TextAnchor::MiddleLeft, build)
                       .GetNode(),
                   0, 0, kInner - 360, kButtonRow);
    ProfileMenu& screen = build.screen;
    // Captures by reference, which is fine because it is called only while this function runs. The
    // listeners are added outside it and capture just the screen.
    const auto sizeButton = [&](const char* name, const char* face, float x) -> engine::Button& {
        engine::Button& button = UiFactory::ButtonPanel(row, name, build.palette.Main());
        UiFactory::Box(button.GetNode(), x, 10, 160, kButtonRow - 20);
        // A plain label without key or size kind: the face is the same in every language, and the
        // buttons do not go through Sized as the captions do.
        engine::Text& label =
            UiFactory::Label(button.GetNode(), "Label", face, 50, engine::Color::White());
        label.SetStyle(engine::FontStyle::Bold);
        UiFactory::Fill(label.GetNode());
        return button;
    };
    // The smaller button spans 640 to 800 and the bigger one 820 to 980, both clear of the label,
    // which ends at 620.
    sizeButton("SmallerTextButton", "A\u2212", kInner - 340).onClick.AddListener([&screen] {
        screen.Press_MinusFontSize();
    });
    sizeButton("BiggerTextButton", "A+", kInner - 160).onClick.AddListener([&screen] {
        screen.Press_AddFontSize();
    });
}

void ActionRows(Node& content, const Build& build) {
    ProfileMenu& screen = build.screen;
    Node& permissions = Row(content, "PermissionsRow", kButtonRow);
    engine::Button& permitions =
        WideButton(permissions, "PermissionsButton", "PROFILE_MENU_PERMISSIONS",
                   engine::Color::White(), build.palette.Main(), build);
    UiFactory::Fill(permitions.GetNode(), 0, 10, 0, 10);
    permitions.onClick.AddListener([&screen] { screen.Press_Permitions(); });
    // The screen gets the button's node and not the row's. If that node is switched off, the empty
    // row still keeps its height in the column.
    screen.permitionBtn = &permitions.GetNode();

    engine::Button& save =
        WideButton(Row(content, "SaveRow", kButtonRow), "SaveButton", "PROFILE_MENU_SAVE",
                   build.palette.Main(), engine::Color::White(), build);
    // Insets of 10 above and below make the button 120 high in a row of 140.
    UiFactory::Fill(save.GetNode(), 0, 10, 0, 10);
    save.onClick.AddListener([&screen] { screen.Press_SaveForm(); });

    engine::Button& erase =
        WideButton(Row(content, "EraseRow", kButtonRow), "EraseButton", "PROFILE_MENU_ERASE",
                   engine::Color::White(), build.palette.Emergency(), build);
    UiFactory::Fill(erase.GetNode(), 0, 10, 0, 10);
    erase.onClick.AddListener([&screen] { screen.Press_EraseData(); });
}

// Builds the scrolling form: the panel is the masked window, and the content under it is a column
// whose rows appear in the order they are created. The order of the calls below is therefore the
// order on the screen.
void BuildForm(Node& area, const Build& build) {
    engine::Image& form = UiFactory::Panel(area, "Form", build.palette.Page());
    UiFactory::Fill(form.GetNode());
    form.GetNode().AddComponent<engine::Mask>();
    auto& scroll = form.GetNode().AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    Node& content = form.GetNode().CreateChild("Content");
    // The height starts at 0 and is left to the size fitter, which follows the rows; without it
    // the scroll area would have no length.
    UiFactory::TopBand(content, 0, 0);
    auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
    column.padding = {kMargin, kMargin, 40, 80};
    column.spacing = 16;
    // Both flags are needed to keep the heights given to Row: the column neither sets them nor
    // stretches the rows to fill spare room.
    column.childControlHeight = false;
    column.childForceExpandHeight = false;
    content.AddComponent<engine::ContentSizeFitter>().verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = &content;

    // Has no translation key, unlike the captions: the screen writes this text itself through
    // labelChangeText.
    engine::Text& intro = Sized(UiFactory::Label(Row(content, "IntroRow", 190), "Intro", "", 36,
                                                 build.palette.Ink(), TextAnchor::MiddleLeft),
                                TextType::Info, build);
    UiFactory::Fill(intro.GetNode());
    build.screen.labelChangeText = &intro;
    // The birth date is no InputField and cannot be in the table, so it is slipped in after the
    // first entry and the loop goes on from 1.
    InputRow(content, kInputs[0], build);
    BirthDateRow(content, build);
    for (size_t i = 1; i < kInputs.size(); ++i) {
        InputRow(content, kInputs[i], build);
    }
    RegionRows(content, build);
    TextSizeRow(content, build);
    ActionRows(content, build);
    form.GetNode().SetActive(false);  // until the terms are accepted
    // The counterpart of termsRefusedObjects. Both panels fill the same area and start inactive,
    // so the area stays empty until the screen switches one on.
    build.screen.inputFieldsTC.push_back(&form.GetNode());
}

// What stands in the form's place after a refusal. From top to bottom the icon takes 200 to 440,
// the text 480 to 840 and the button 880 to 1020.
void BuildTermsRefused(Node& area, const Build& build) {
    Node& panel = area.CreateChild("TermsRefused");
    UiFactory::Fill(panel);
    engine::Text& icon = UiFactory::Icon(panel, "Icon", 0xF004, 200, build.palette.Muted());
    UiFactory::Box(icon.GetNode(), 0, 200, kWidth, 240);
    engine::Text& text = Caption(panel, "Text", "PROFILE_MENU_TERMS_REFUSED", TextType::Text,
                                 build.palette.Ink(), TextAnchor::UpperCenter, build);
    UiFactory::Box(text.GetNode(), 90, 480, kWidth - 180, 360);
    engine::Button& again = WideButton(panel, "ShowTermsButton", "PROFILE_MENU_TERMS_AGAIN",
                                       build.palette.Main(), engine::Color::White(), build);
    UiFactory::Box(again.GetNode(), 140, 880, kWidth - 280, kButtonRow);
    ProfileMenu& screen = build.screen;
    again.onClick.AddListener([&screen] { screen.Press_ShowTermsAgain(); });
    panel.SetActive(false);
    screen.termsRefusedObjects.push_back(&panel);
}

// A panel over the screen, put away until its "ShowNoEvent" clip plays.
Node& OverlayPanel(Node& root, const char* name, engine::CanvasGroup*& group,
                   engine::Animation*& clips, const Build& build) {
    // The node stays active and is hidden by its canvas group alone, so its clips can be played at
    // once. The group and clips are handed back through the reference parameters, and the caller
    // puts its card on the returned panel.
    Node& panel = root.CreateChild(name);
    UiFactory::Fill(panel);
    group = &panel.AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0);
    // Alpha 0 alone would leave an invisible panel over the full screen that still catches
    // touches, so these two are switched off with it.
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    clips = &panel.AddComponent<engine::Animation>();
    // Unlike the fades of the switches, these change the touch state too, since a visible panel
    // has to react and a hidden one must not.
    clips->AddClip(UiFactory::FadeWithTouch("ShowNoEvent", 0, 1, ProfileMenuTemplate::kPanelClip));
    clips->AddClip(UiFactory::FadeWithTouch("HideNoEvent", 1, 0, ProfileMenuTemplate::kPanelClip));
    engine::Image& veil = UiFactory::Panel(panel, "Veil", build.palette.Dim());
    UiFactory::Fill(veil.GetNode());
    veil.GetNode().AddComponent<engine::Button>();  // swallows touches meant for the screen
    return panel;
}

// Builds the one editor that the input rows share. The canvas group goes to the screen, while the
// animation goes to PopUpInsert, hence the local pointer.
void BuildInputPopUp(Node& root, const Build& build) {
    engine::Animation* clips = nullptr;
    Node& panel =
        OverlayPanel(root, "InputPopUp", build.screen.popUpInsertCanvasGroup, clips, build);
    auto& popUpInsert = panel.AddComponent<PopUpInsert>();
    popUpInsert.inputPopUpAnimation = clips;
    build.screen.popUpInsert = &popUpInsert;

    // The card starts at (1080 - 980) / 2 = 50. Down its 860 the title takes 30 to 160, the input
    // 180 to 620 and the answers 680 to 820.
    constexpr float kCardWidth = 980;
    constexpr float kCardHeight = 860;
    engine::Image& card = UiFactory::Panel(panel, "Card", engine::Color::White());
    UiFactory::Box(card.GetNode(), (kWidth - kCardWidth) / 2, 260, kCardWidth, kCardHeight);
    Node& node = card.GetNode();
    engine::Text& title =
        Sized(UiFactory::Label(node, "Title", "", 46, build.palette.Main(), TextAnchor::MiddleLeft),
              TextType::Title, build);
    title.SetStyle(engine::FontStyle::Bold);
    UiFactory::Box(title.GetNode(), 50, 30, kCardWidth - 100, 130);
    // The title is empty and has no key because the pop-up serves different fields; PopUpInsert
    // gets it as inputLabel.
    popUpInsert.inputLabel = &title;

    engine::Image& edge =
        UiFactory::Panel(node, "InputEdge", build.palette.Skin(ColorSheet::OddLineTable));
    UiFactory::Box(edge.GetNode(), 50, 180, kCardWidth - 100, 440);
    engine::Image& box =
        UiFactory::Panel(edge.GetNode(), "PopUpInsertInput", engine::Color::White());
    // An inset of 3 on each side lets the edge show as a border.
    UiFactory::Fill(box.GetNode(), 3, 3, 3, 3);
    box.GetNode().AddComponent<engine::Mask>();
    // Just the text component is set here. Content type, length limit and line type differ from
    // field to field and stand on the form's own InputFields.
    auto& input = box.GetNode().AddComponent<InputField>();
    engine::Text& text = Sized(
        UiFactory::Label(box.GetNode(), "Text", "", 40, build.palette.Ink(), TextAnchor::UpperLeft),
        TextType::Text, build);
    UiFactory::Fill(text.GetNode(), 30, 30, 30, 30);
    input.textComponent = &text;
    popUpInsert.textInput = &input;

    const Answers answers = AnswerButtons(node, kCardWidth, 50, 680, {"PopUpInsertClose", "CANCEL"},
                                          {"PopUpInsertSave", "OK"}, build);
    answers.out.onClick.AddListener([&popUpInsert] { popUpInsert.Press_Close(); });
    answers.on.onClick.AddListener([&popUpInsert] { popUpInsert.Press_Save(); });
}

// Here both the group and the clips go straight to the screen, which handles the link and the two
// answers itself. The veil has no listener, so a touch beside the card gives no answer.
void BuildTermsPopUp(Node& root, const Build& build) {
    ProfileMenu& screen = build.screen;
    Node& panel =
        OverlayPanel(root, "TermsPopUp", screen.popTCCanvas, screen.popTCAnimation, build);
    constexpr float kCardWidth = 980;
    // The title takes 30 to 170, the text 180 to 630 and the answers 810 to 950, which leaves 60
    // below.
    constexpr float kCardHeight = 1010;
    engine::Image& card = UiFactory::Panel(panel, "Card", engine::Color::White());
    UiFactory::Centred(card.GetNode(), kCardWidth, kCardHeight);
    Node& node = card.GetNode();
    engine::Text& title = Caption(node, "Title", "PROFILE_MENU_TERMS_TITLE", TextType::Title,
                                  build.palette.Main(), TextAnchor::MiddleLeft, build);
    title.SetStyle(engine::FontStyle::Bold);
    UiFactory::Box(title.GetNode(), 60, 30, kCardWidth - 120, 140);
    engine::Text& text = Caption(node, "Text", "PROFILE_MENU_TERMS_TEXT", TextType::Text,
                                 build.palette.Ink(), TextAnchor::UpperLeft, build);
    UiFactory::Box(text.GetNode(), 60, 180, kCardWidth - 120, 450);

    engine::Button& link = WideButton(node, "TermsLinkButton", "PROFILE_MENU_TERMS_LINK",
                                      engine::Color::White(), build.palette.Main(), build);
    // The link has 165 from its top to the answers, so kMinTouch can grow to 161 before they
    // overlap.
    UiFactory::Box(link.GetNode(), 60, 645, kCardWidth - 120, UiFactory::kMinTouch + 4);
    link.onClick.AddListener([&screen] { screen.Press_GoToTermsAndCondition(); });

    const Answers answers =
        AnswerButtons(node, kCardWidth, 60, 810, {"RefuseTermsButton", "PROFILE_MENU_REFUSE"},
                      {"AcceptTermsButton", "ACCEPT"}, build);
    answers.out.onClick.AddListener([&screen] { screen.Press_NotAcceptTC(); });
    answers.on.onClick.AddListener([&screen] { screen.Press_AcceptTC(); });
}

// Adds the helpers of both platforms whatever the device, so the screen has to choose which one to
// use. Both point back to the screen through fromMenu and share the general pop-up.
void BuildPermissions(Node& root, const Build& build) {
    auto& android = root.AddComponent<PermitionsAndroid>();
    android.popUp = &build.context.linkers.popUp;
    android.fromMenu = &build.screen;
    build.screen.permitionsAndroid = &android;
    auto& ios = root.AddComponent<PermitionsiOS>();
    ios.popUp = &build.context.linkers.popUp;
    ios.fromMenu = &build.screen;
    build.screen.permitionsiOS = &ios;
}

}  // namespace

// Context is captured by reference and read when the builder runs, so it must outlive the
// template. The screen component is added before its children because the build steps fill its
// fields.
engine::Template<ProfileMenu> ProfileMenuTemplate::Make(const SceneContext& context) {
    return engine::Template<ProfileMenu>("ProfileMenu", [&context](Node& root) -> ProfileMenu& {
        root.AddComponent<engine::Canvas>();
        ProfileMenu& screen = root.AddComponent<ProfileMenu>();
        // Main screens replace the stack: each carries its own header and footer.
        screen.resetMenuStackOnStart = true;
        screen.appSavedData = &context.appSavedData;
        screen.popUp = &context.linkers.popUp;
        // The members are given in the order of the struct. The palette refers to the theme and
        // the skin and copies neither, so they have to stay alive during the build.
        const Build build{context, Palette(context.theme, context.skin), screen};
        BuildPermissions(root, build);
        // The form and the refusal panel go into the area the frame returns; the pop-ups and the
        // calendar hang on the root so that they can cover the full screen.
        Node& area = MainScreenFrame::Build(root, screen, context);
        BuildForm(area, build);
        BuildTermsRefused(area, build);
        BuildInputPopUp(root, build);
        screen.vellCalendar = &VellCalendarTemplate::Build(root, context);
        MainScreenFrame::Finish(root, screen, context);
        // Comes after Finish and is the last panel added, so it lies over the input pop-up and the
        // calendar.
        BuildTermsPopUp(root, build);
        // Has to stay the last step: a text added later would be missing from the list. The
        // argument true includes inactive nodes, without which the form and the refusal panel,
        // both switched off at this point, would be left out.
        screen.changeFontSizes = root.GetComponentsInChildren<ChangeFontSize>(true);
        return screen;
    });
}

}  // namespace halden
