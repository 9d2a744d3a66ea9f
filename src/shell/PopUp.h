// The general pop-up screen: a message with an icon or a photo and one, two or
// four buttons, opened over the current screen through the screen stack and
// configured by its opener right after opening. Every text it is given is a
// translation key. Button listeners added by one showing stay for the next
// showing of the same (recorded) pop-up; the scene decides whether a button
// also closes it.
#pragma once

#include <functional>
#include <string_view>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "shell/Menu.h"
#include "shell/MenuLinker.h"

namespace halden {

class PopUp : public Menu {
  public:
    enum class Icon {
        Correct = 0,
        Information = 1,
        QuestionMark = 2,
        Warning = 3,
        ServerError = 4
    };
    using Action = std::function<void()>;
    using RotationAction = std::function<void(int)>;

    // Scene data.
    const MenuLinker* loadingPopUp = nullptr;
    engine::Image* correctIcon = nullptr;
    engine::Image* informationIcon = nullptr;
    engine::Image* questionMarkIcon = nullptr;
    engine::Image* warningIcon = nullptr;
    engine::Image* serverErrorIcon = nullptr;
    engine::Image* icon = nullptr;
    engine::Node* mask = nullptr;
    engine::Image* photo = nullptr;
    engine::Text* description = nullptr;
    engine::Button* background = nullptr;
    engine::Button* centerButton = nullptr;
    engine::Text* centerButtonText = nullptr;
    engine::Button* leftButton = nullptr;
    engine::Text* leftButtonText = nullptr;
    engine::Button* rightButton = nullptr;
    engine::Text* rightButtonText = nullptr;
    engine::Button* upperLeftButton = nullptr;
    engine::Button* upperRightButton = nullptr;
    // Set by each showing: back and a tap on the background close it.
    bool backCloses = false;
    // Set by the opener after a Show: runs when the pop-up closes through back,
    // a tap outside or its timer, so the opener can offer what comes next.
    Action onClose;

    // What openers call.
    void ShowTemporarily(Icon icon, std::string_view descriptionTag, float seconds,
                         bool backCloses);
    void ShowOneButtonPopUp(Icon icon, std::string_view descriptionTag,
                            std::string_view centerButtonTag, Action centerAction, bool backCloses);
    void ShowTwoButtonsPopUp(Icon icon, std::string_view descriptionTag,
                             std::string_view leftButtonTag, std::string_view rightButtonTag,
                             Action leftAction, Action rightAction, bool backCloses);
    void ShowPhotoOneButtonPopUp(const engine::Sprite& sprite, std::string_view descriptionTag,
                                 std::string_view centerButtonTag, Action centerAction,
                                 bool _backCloses);
    void ShowPhotoTwoButtonPopUp(const engine::Sprite& sprite, std::string_view descriptionTag,
                                 std::string_view leftButtonTag, std::string_view rightButtonTag,
                                 Action leftAction, Action rightAction, bool backCloses);
    // The right button reports the photo's turn in whole degrees, 0 to 359.
    void ShowPhotoFourButtonPopUp(const engine::Sprite& sprite, std::string_view descriptionTag,
                                  std::string_view leftButtonTag, std::string_view rightButtonTag,
                                  Action leftAction, RotationAction rightAction, bool backCloses);
    // The standard answer to a failed server call; removes a loading pop-up
    // that is still open.
    void ShowServerErrorPopUp(Action afterErrorAction = {});

    // Building blocks; Show runs first and hides everything optional.
    void Show(std::string_view descriptionTag, bool backCloses);
    void ShowIcon(Icon icon);
    void ShowPhoto(const engine::Sprite& sprite);
    void ShowOneButton(std::string_view centerButtonTag, Action centerAction);
    void ShowTwoButtons(std::string_view leftButtonTag, std::string_view rightButtonTag,
                        Action leftAction, Action rightAction = {});
    void ShowFourButtons(std::string_view leftButtonTag, std::string_view rightButtonTag,
                         Action leftAction, RotationAction rightAction);
    void RotateLeft();
    void RotateRight();

    void OnBackPressed() override;
    void Close() override;

  private:
    static constexpr const char* kTimedClose = "Close";

    bool LoadingPopUpIsOpen() const;
    engine::Image& IconImage(Icon icon) const;
    int PhotoTurn() const;
    void Rotate(float degrees);
};

}  // namespace halden
