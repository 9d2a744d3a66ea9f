// The general pop-up: its showings, the timed close and the photo's turn.
#include "shell/PopUp.h"

#include <utility>

#include <algorithm>
#include <cmath>
#include <string>

#include "shell/MenuManager.h"
#include "shell/SceneWiring.h"
#include "text/Translate.h"

namespace halden {
namespace {

// Turns a scene pointer into a reference, passing the field's name along so that a missing one can
// be reported by name.
template <class T>
T& Wired(T* field, const PopUp& popUp, const char* name) {
    return SceneWiring::Required(field, popUp, "PopUp", name);
}

template <class Part>
void SetShown(Part& part, bool shown) {
    // A Node is switched directly, while other parts are switched through their node, so callers
    // can treat both alike.
    if constexpr (std::is_same_v<Part, engine::Node>) {
        part.SetActive(shown);
    } else {
        part.GetNode().SetActive(shown);
    }
}

// Shows a button with its translated label and adds the action, if any.
void ShowButton(engine::Button& button, engine::Text& label, std::string_view tag,
                PopUp::Action action) {
    SetShown(button, true);
    label.SetText(Translate::This(tag));
    // An empty std::function would throw when called, so it is never added as a listener.
    if (action) {
        button.onClick.AddListener(std::move(action));
    }
}

}  // namespace

void PopUp::ShowTemporarily(Icon icon, std::string_view descriptionTag, float seconds,
                            bool backCloses) {
    Show(descriptionTag, backCloses);
    ShowIcon(icon);
    // The timer is registered under a name so that Close can cancel it when the pop-up is closed
    // earlier.
    Invoke(kTimedClose, seconds, [this] { Close(); });
}

void PopUp::ShowOneButtonPopUp(Icon icon, std::string_view descriptionTag,
                               std::string_view centerButtonTag, Action centerAction,
                               bool backCloses) {
    Show(descriptionTag, backCloses);
    ShowIcon(icon);
    ShowOneButton(centerButtonTag, std::move(centerAction));
}

void PopUp::ShowTwoButtonsPopUp(Icon icon, std::string_view descriptionTag,
                                std::string_view leftButtonTag, std::string_view rightButtonTag,
                                Action leftAction, Action rightAction, bool backCloses) {
    Show(descriptionTag, backCloses);
    ShowIcon(icon);
    ShowTwoButtons(leftButtonTag, rightButtonTag, std::move(leftAction), std::move(rightAction));
}

void PopUp::ShowPhotoOneButtonPopUp(const engine::Sprite& sprite, std::string_view descriptionTag,
                                    std::string_view centerButtonTag, Action centerAction,
                                    bool _backCloses) {
    Show(descriptionTag, _backCloses);
    ShowPhoto(sprite);
    ShowOneButton(centerButtonTag, std::move(centerAction));
}

void PopUp::ShowPhotoTwoButtonPopUp(const engine::Sprite& sprite, std::string_view descriptionTag,
                                    std::string_view leftButtonTag, std::string_view rightButtonTag,
                                    Action leftAction, Action rightAction, bool backCloses) {
    Show(descriptionTag, backCloses);
    ShowPhoto(sprite);
    ShowTwoButtons(leftButtonTag, rightButtonTag, std::move(leftAction), std::move(rightAction));
}

void PopUp::ShowPhotoFourButtonPopUp(const engine::Sprite& sprite, std::string_view descriptionTag,
                                     std::string_view leftButtonTag,
                                     std::string_view rightButtonTag, Action leftAction,
                                     RotationAction rightAction, bool backCloses) {
    Show(descriptionTag, backCloses);
    ShowPhoto(sprite);
    ShowFourButtons(leftButtonTag, rightButtonTag, std::move(leftAction), std::move(rightAction));
}

void PopUp::ShowServerErrorPopUp(Action afterErrorAction) {
    // The loading pop-up is taken away through the stack, with its close animation, before this
    // one is filled in.
    if (LoadingPopUpIsOpen()) {
        DestroyMenuInStack(*loadingPopUp, false);
    }
    Show("MESSAGE_SERVER_ERROR", true);
    ShowIcon(Icon::ServerError);
    ShowOneButton("CLOSE", std::move(afterErrorAction));
}

// A recorded pop-up comes back as it was left, so every optional part is hidden first and the
// ShowIcon, ShowPhoto and button steps turn on what this showing needs. They must therefore run
// after it.
void PopUp::Show(std::string_view descriptionTag, bool _backCloses) {
    Wired(description, *this, "description").SetText(Translate::This(descriptionTag));
    SetShown(Wired(icon, *this, "icon"), false);
    SetShown(Wired(mask, *this, "mask"), false);
    SetShown(Wired(centerButton, *this, "centerButton"), false);
    SetShown(Wired(leftButton, *this, "leftButton"), false);
    SetShown(Wired(rightButton, *this, "rightButton"), false);
    SetShown(Wired(upperRightButton, *this, "upperRightButton"), false);
    SetShown(Wired(upperLeftButton, *this, "upperLeftButton"), false);
    backCloses = _backCloses;
    // Drops the callback of an earlier showing. An opener has to set onClose after this call, or
    // it is lost.
    onClose = {};
    if (backCloses) {
        engine::Button& outside = Wired(background, *this, "background");
        // Without this, each showing of a reused pop-up would add another listener, and one tap
        // would call Close several times.
        outside.onClick.RemoveAllListeners();
        outside.onClick.AddListener([this] { Close(); });
    }
}

// The kind's own image serves as a model: its sprite and colour are copied to the one icon that is
// shown.
void PopUp::ShowIcon(Icon kind) {
    const engine::Image& source = IconImage(kind);
    engine::Image& shown = Wired(icon, *this, "icon");
    shown.SetSprite(source.GetSprite());
    shown.SetColor(source.GetColor());
    SetShown(shown, true);
}

void PopUp::ShowPhoto(const engine::Sprite& sprite) {
    // Show hides the mask and not the photo, so the mask is the part to turn back on here.
    SetShown(Wired(mask, *this, "mask"), true);
    Wired(photo, *this, "photo").SetSprite(sprite);
}

void PopUp::ShowOneButton(std::string_view centerButtonTag, Action centerAction) {
    ShowButton(Wired(centerButton, *this, "centerButton"),
               Wired(centerButtonText, *this, "centerButtonText"), centerButtonTag,
               std::move(centerAction));
}

// With the default empty rightAction the right button still appears, but no listener is added to
// it.
void PopUp::ShowTwoButtons(std::string_view leftButtonTag, std::string_view rightButtonTag,
                           Action leftAction, Action rightAction) {
    ShowButton(Wired(leftButton, *this, "leftButton"),
               Wired(leftButtonText, *this, "leftButtonText"), leftButtonTag,
               std::move(leftAction));
    ShowButton(Wired(rightButton, *this, "rightButton"),
               Wired(rightButtonText, *this, "rightButtonText"), rightButtonTag,
               std::move(rightAction));
}

void PopUp::ShowFourButtons(std::string_view leftButtonTag, std::string_view rightButtonTag,
                            Action leftAction, RotationAction rightAction) {
    Action reportTurn;
    // The wrapper would never be empty itself, so an empty rightAction has to be caught here;
    // otherwise a press would call an empty function and throw.
    if (rightAction) {
        // The turn is read when the button is pressed, not when the pop-up is shown, so rotations
        // made in between are included.
        reportTurn = [this, rightAction = std::move(rightAction)] { rightAction(PhotoTurn()); };
    }
    ShowTwoButtons(leftButtonTag, rightButtonTag, std::move(leftAction), std::move(reportTurn));
    // These two buttons are only made visible; this code gives them no label and no listener.
    SetShown(Wired(upperRightButton, *this, "upperRightButton"), true);
    SetShown(Wired(upperLeftButton, *this, "upperLeftButton"), true);
}

void PopUp::RotateLeft() {
    Rotate(90);
}

void PopUp::RotateRight() {
    Rotate(-90);
}

// With backCloses false the key is swallowed: the manager sends it to the top screen alone, so
// nothing underneath reacts.
void PopUp::OnBackPressed() {
    if (backCloses) {
        Close();
    }
}

// Cancelling the timer first keeps it from closing a later showing of the same pop-up. When a
// close animation is subscribed, onClose runs as the animation starts and does not wait for its
// end.
void PopUp::Close() {
    CancelInvoke(kTimedClose);
    Menu::Close();
    // onClose is emptied before it is called. A second Close during the animation finds nothing to
    // run, and a callback that sets a new onClose does not have it wiped afterwards.
    if (Action closed = std::exchange(onClose, {})) {
        closed();
    }
}

// Active, or open but hidden under this pop-up when it is a full screen: left
// there, the loading pop-up would come back when the error is closed and,
// ignoring the back key, never go away. A pop-up template without a loading
// pop-up has none to remove.
bool PopUp::LoadingPopUpIsOpen() const {
    if (!loadingPopUp) {
        return false;
    }
    // The quick case. IsMenuEnabled sees only active screens, so one that is open but hidden needs
    // the search below.
    if (IsMenuEnabled(*loadingPopUp)) {
        return true;
    }
    const MenuManager& manager = Wired(menuManager, *this, "menuManager");
    const std::type_index loadingClass = loadingPopUp->Menu().Type();
    // Limits the search to open entries, leaving out recorded ones. With currentShowingMenu 2 and
    // five entries it covers 0 to 2. The size is the upper bound because after a reset the index
    // can point past the end.
    const int open = std::min<int>(manager.currentShowingMenu + 1, manager.menuStack.size());
    return std::any_of(manager.menuStack.begin(), manager.menuStack.begin() + open,
                       [&](const Menu* entry) { return typeid(*entry) == loadingClass; });
}

engine::Image& PopUp::IconImage(Icon kind) const {
    switch (kind) {
        case Icon::Correct:
            return Wired(correctIcon, *this, "correctIcon");
        case Icon::Information:
            return Wired(informationIcon, *this, "informationIcon");
        case Icon::QuestionMark:
            return Wired(questionMarkIcon, *this, "questionMarkIcon");
        case Icon::Warning:
            return Wired(warningIcon, *this, "warningIcon");
        // Leaves the switch for the return below, which also serves any value outside the enum, so
        // the function always has an image to give.
        case Icon::ServerError:
            break;
    }
    return Wired(serverErrorIcon, *this, "serverErrorIcon");
}

// The turn as a compass of 0..359 whole degrees; halves round to even, and a
// turn a hair under a full circle reads as none.
int PopUp::PhotoTurn() const {
    // fmod keeps the sign of its input, so a negative turn needs a full circle added: -450 becomes
    // -90, then 270.
    float turn = std::fmod(Wired(photo, *this, "photo").GetNode().Rect().rotation, 360.0f);
    if (turn < 0) {
        turn += 360.0f;
    }
    // Rounding can reach 360, and the remainder brings it back into range: 359.7 rounds to 360 and
    // gives 0.
    return static_cast<int>(std::nearbyint(turn)) % 360;
}

// The angle adds up without wrapping, so four left turns store 360 on a photo that began at 0.
// PhotoTurn does the wrapping when it reads it.
void PopUp::Rotate(float degrees) {
    Wired(photo, *this, "photo").GetNode().Rect().rotation += degrees;
}

}  // namespace halden
