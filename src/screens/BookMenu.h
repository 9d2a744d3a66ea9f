// The booklets screen: a row of booklets on civil protection. Pressing a
// cover opens its booklet (its pages take the row's place through the
// booklet's clips); pressing a page, or another cover while a booklet is
// open, shows that picture full screen in the zoom viewer. Back closes the
// open booklet. The row slides back to a booklet's cover, or to its first
// page, over 20 frames when the clips ask for it.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "data/API.h"
#include "engine/Sprite.h"
#include "screens/BookletPictures.h"
#include "shell/MainMenu.h"

namespace halden::engine {
class Animation;
class Node;
}  // namespace halden::engine

namespace halden {

class BigImage;
class PafletObject;

class BookMenu : public MainMenu {
  public:
    static constexpr float kSlideFrames = 20;

    // Scene data (the theme, content area, header and footer are MainMenu's).
    engine::Node* backButton = nullptr;
    engine::Animation* animationController = nullptr;
    engine::Node* areaContent = nullptr;
    BigImage* bigImage = nullptr;
    std::vector<PafletObject*> paflets;

    API::PanfletType panfletType = API::PanfletType::none;
    // The slide of the row.
    bool animationGoBack = false;
    bool menuGoLeft = false;
    float speedToGoBack = 0;
    float positionXToGo = 0;

    void Set_Actions();
    void Press_Book(const engine::Sprite& sprite, bool isCover, API::PanfletType _panfletType);
    void PressBack();
    // The viewer, when it shows, is closed first; otherwise back closes the
    // open booklet.
    void OnBackPressed() override;
    // Bound to the clips of the booklets.
    void Go_ToLastBook();
    void Set_FirstPage();

    // The pictures of every cover and page, in the current language: those
    // drawn earlier in this run at once, the others once painted.
    void DrawPages();
    // The painter's thread, for tests that wait for it.
    BookletPictures& Pictures() { return pictures_; }

  protected:
    void Start() override;
    void Update() override;
    bool NeedsFrames() const override;

  private:
    // Shows the pictures the painter finished since the last frame.
    void ShowPainted();
    void ReloadLanguage();
    void PlayClip(API::PanfletType type, bool open);
    void SlideStep();
    template <class T>
    T& Wired(T* field, std::string_view name) const;

    BookletPictures pictures_;
    std::filesystem::path paintingFolder_;
};

}  // namespace halden
