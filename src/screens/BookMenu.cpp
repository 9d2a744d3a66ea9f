// The booklets screen.
#include "screens/BookMenu.h"

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "data/FirebaseControler.h"
#include "engine/Animation.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "screens/BookMenuContent.h"
#include "screens/BookMenuPainter.h"
#include "screens/PafletObject.h"
#include "shell/AppImageAndColors.h"
#include "shell/Header.h"
#include "shell/SceneWiring.h"
#include "text/CompositeFormat.h"
#include "text/EnumNames.h"
#include "text/Translate.h"
#include "widgets/BigImage.h"

namespace halden {

namespace {

constexpr int kBooklets = 8;

// Pictures are kept per language, so a change of language never shows a
// page half rewritten in the other one.
std::filesystem::path PictureFolder() {
    const Translate* translate = Translate::instance.Get();
    const int language = translate ? static_cast<int>(translate->activeLanguage) : 0;
    return platform::Services::GetStorage().TemporaryCachePath() / "booklets" /
           std::to_string(language);
}

std::string Translated(std::string_view key) {
    return Translate::This(key);
}

// The folders whose every picture was drawn in this run.
std::set<std::filesystem::path> drawnThisRun;

}  // namespace

void BookMenu::Start() {
    Menu::Start();
    Set_Actions();
    DrawPages();
    FixSizes();
}

void BookMenu::Set_Actions() {
    Header& wiredHeader = Wired(header, "header");
    wiredHeader.Set_BackFunction([this] { PressBack(); });
    // The pages are drawn from the translation table, so they follow a
    // change of language.
    wiredHeader.Set_ReloadLanguage([this] { ReloadLanguage(); });
    for (PafletObject* paflet : paflets) {
        paflet->Set_Select_Paflet(
            [this](const engine::Sprite& sprite, bool isCover, API::PanfletType type) {
                Press_Book(sprite, isCover, type);
            });
    }
}

// The pictures depend only on the language, so a folder drawn whole in this
// run serves every later opening of the screen while its files are there;
// the others are drawn on the painter's thread and shown as they come.
void BookMenu::DrawPages() {
    const std::filesystem::path folder = PictureFolder();
    const bool drawn = drawnThisRun.contains(folder);
    std::vector<BookletPictures::Order> orders;
    for (PafletObject* paflet : paflets) {
        const BookMenuContent::Booklet* booklet = BookMenuContent::Find(paflet->panflet);
        if (!booklet || !paflet->pafletImage) {
            continue;
        }
        engine::Sprite sprite = BookMenuPainter::Stored(paflet->panflet, paflet->page, folder);
        if (drawn && std::filesystem::exists(sprite.path)) {
            paflet->pafletImage->SetSprite(std::move(sprite));
        } else {
            orders.push_back({booklet, paflet->page,
                              BookMenuPainter::Texts(*booklet, paflet->page, Translated)});
        }
    }
    paintingFolder_ = folder;
    pictures_.Paint(std::move(orders), folder);
    if (!pictures_.Busy()) {
        drawnThisRun.insert(folder);
    }
}

void BookMenu::ShowPainted() {
    const std::vector<BookletPictures::Finished> painted = pictures_.TakeFinished();
    for (const BookletPictures::Finished& finished : painted) {
        for (PafletObject* paflet : paflets) {
            if (paflet->panflet == finished.type && paflet->page == finished.page &&
                paflet->pafletImage) {
                paflet->pafletImage->SetSprite(finished.sprite);
            }
        }
    }
    if (!painted.empty() && !pictures_.Busy()) {
        drawnThisRun.insert(paintingFolder_);
    }
}

bool BookMenu::NeedsFrames() const {
    return pictures_.Busy();
}

void BookMenu::ReloadLanguage() {
    FixBackgroundToReload([this] { DrawPages(); });
}

void BookMenu::Press_Book(const engine::Sprite& sprite, bool isCover,
                          API::PanfletType _panfletType) {
    animationGoBack = false;
    engine::Node& back = Wired(backButton, "backButton");
    if (!isCover || back.ActiveSelf()) {
        Wired(bigImage, "bigImage").Show(sprite, false);
        return;
    }
    PlayClip(_panfletType, true);
    FirebaseControler::Report("APP_Menu", "Book",
                              CompositeFormat::Format("B_{0}", std::string(NameOf(_panfletType))));
    panfletType = _panfletType;
    back.SetActive(true);
}

void BookMenu::PressBack() {
    engine::Node& back = Wired(backButton, "backButton");
    if (!back.ActiveSelf()) {
        return;
    }
    animationGoBack = false;
    PlayClip(panfletType, false);
    back.SetActive(false);
    FirebaseControler::Report("APP_UI", "Header", "B_Back");
}

void BookMenu::OnBackPressed() {
    BigImage& viewer = Wired(bigImage, "bigImage");
    if (viewer.IsActive()) {
        viewer.Hide();
        return;
    }
    PressBack();
}

// For booklet value t the close clip is member 2t - 2 of the clip names and
// the open clip 2t - 1.
void BookMenu::PlayClip(API::PanfletType type, bool open) {
    const int t = static_cast<int>(type);
    if (t < 1 || t > kBooklets) {
        return;
    }
    const auto clip = static_cast<API::PanfletAnimation>(2 * t - (open ? 1 : 2));
    Wired(animationController, "animationController").Play(std::string(NameOf(clip)));
}

void BookMenu::Go_ToLastBook() {
    positionXToGo =
        Wired(appImageAndColors, "appImageAndColors").Get_BookStuck(static_cast<int>(panfletType));
    const float x = Wired(areaContent, "areaContent").Rect().anchoredPosition.x;
    menuGoLeft = x < positionXToGo;
    speedToGoBack =
        menuGoLeft ? (x - positionXToGo) / -kSlideFrames : (x - positionXToGo) / kSlideFrames;
    animationGoBack = true;
}

void BookMenu::Set_FirstPage() {
    const float x = Wired(areaContent, "areaContent").Rect().anchoredPosition.x;
    positionXToGo = 0;
    menuGoLeft = true;
    speedToGoBack = x / -kSlideFrames;
    animationGoBack = true;
}

void BookMenu::Update() {
    ShowPainted();
    if (animationGoBack) {
        SlideStep();
    }
}

// A straight step towards (positionXToGo, 0) of at most speedToGoBack; the
// slide ends once the target is reached or passed on its own side.
void BookMenu::SlideStep() {
    engine::Vector2& position = Wired(areaContent, "areaContent").Rect().anchoredPosition;
    const engine::Vector2 target{positionXToGo, 0};
    const engine::Vector2 toTarget = target - position;
    const float distance = toTarget.Length();
    if (distance <= speedToGoBack || distance == 0) {
        position = target;
    } else {
        position += toTarget * (speedToGoBack / distance);
    }
    if ((menuGoLeft && position.x >= positionXToGo) ||
        (!menuGoLeft && position.x <= positionXToGo)) {
        position = target;
        animationGoBack = false;
    }
}

template <class T>
T& BookMenu::Wired(T* field, std::string_view name) const {
    return SceneWiring::Required(field, *this, "BookMenu", name);
}

}  // namespace halden
