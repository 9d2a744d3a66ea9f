// A row of the contacts of one kind: the contact's name in bold, its place
// and its distance from the user (kilometres with two decimals from 1 km,
// whole metres below), on a background of alternating colour; pressing it
// reports the contact and hands its index to the contacts screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/API.h"
#include "engine/Component.h"

namespace halden::engine {
class Image;
class RichText;
}  // namespace halden::engine

namespace halden {

class AppImageAndColors;
class AppSavedData;

class SecoundContactPrefab : public engine::Component {
  public:
    // Scene data.
    AppSavedData* appSavedData = nullptr;
    AppImageAndColors* appImageAndColors = nullptr;
    engine::RichText* text = nullptr;
    engine::Image* background = nullptr;

    int index = 0;  // in the screen's sorted contacts, which is also the row's place
    std::function<void(int)> selectContact;
    API::Contacts contacts;

    void Init(int _index, API::Contacts _contacts, std::function<void(int)> _selectContact,
              const std::function<void(SecoundContactPrefab&)>& addToList);
    void Press_Contact();

    // The distance as the row shows it, in the colour of distances.
    static std::string DistanceText(float contactDistance);
    // What a row says of a contact.
    static std::string RowText(const API::Contacts& contact);

  private:
    template <class T>
    T& Wired(T* field, std::string_view name) const;
};

}  // namespace halden
