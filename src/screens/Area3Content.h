// The detail of one contact: the kind's icon and title, the contact's name,
// and a row each for the phone, the e-mail, the address and the information
// that the contact has, the rows shown alternating their colours. From here
// the user calls the first number, writes an e-mail or opens a route.
#pragma once

#include <string>
#include <string_view>

#include "data/API.h"
#include "engine/Component.h"

namespace halden::engine {
class Image;
class Node;
class Text;
}  // namespace halden::engine

namespace halden {

class AppImageAndColors;
class AppSavedData;
class SessionData;

class Area3Content : public engine::Component {
  public:
    // Scene data.
    AppSavedData* appSavedData = nullptr;
    AppImageAndColors* appImageAndColors = nullptr;
    SessionData* sessionData = nullptr;
    engine::Image* titleIcon = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* titleSubText = nullptr;
    engine::Node* phoneObject = nullptr;
    engine::Text* phoneText = nullptr;
    engine::Image* phoneBackground = nullptr;
    engine::Node* emailObject = nullptr;
    engine::Text* emailText = nullptr;
    engine::Image* emailBackground = nullptr;
    engine::Node* addressObject = nullptr;
    engine::Text* addressText = nullptr;
    engine::Image* addressBackground = nullptr;
    engine::Node* infoObject = nullptr;
    engine::Text* infoText = nullptr;
    engine::Image* infoBackground = nullptr;

    API::Contacts contact;

    void Draw_Menu(API::Contacts _contact);

    // Buttons; none of them is reported.
    void Press_PhoneNumber();
    void Press_Email();
    void Press_GotoDirection();

    // The town of a contact: the document names it in the postal locality,
    // which the loader keeps apart from the locality the record also has room for.
    static std::string_view LocalOf(const API::Contacts& contact);

  private:
    // Shows the row with `text` when there is one; returns how many rows
    // are shown after it.
    int DrawRow(engine::Node* object, engine::Text* text, engine::Image* background,
                const std::string& shown, bool visible, int shownBefore, std::string_view field);
    template <class T>
    T& Wired(T* field, std::string_view name) const;
};

}  // namespace halden
