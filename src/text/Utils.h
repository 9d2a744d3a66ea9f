// Hand-over of the user to other apps (dialler, mail, browser, maps, store)
// through the platform's Device, which passes only allowed schemes on; small
// file helpers over the app's private folder, and a few text helpers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Sprite.h"
#include "engine/Vector2.h"

namespace halden {

class Utils {
  public:
    // Hand-over. Numbers in addresses always use "." as decimal separator.
    static void CallPhone(std::string_view numberWithIndicative);
    static void SendEmail(std::string_view email, std::string_view subject, std::string_view body,
                          std::string_view link);
    static void OpenURL(std::string_view url);
    // Directions from `start` to `end` on the web map service; the
    // components go into the path in their order (x first).
    static void GoToGoogleMaps(engine::Vector2 start, engine::Vector2 end);
    static void GoToGoogleMaps(engine::Vector2 localization);
    static void GoToGoogleMaps(std::string_view morada);
    // Walking directions in the maps app from the phone's position, which
    // the map side supplies.
    static void OpenGoogleMapsApp(engine::Vector2 localization, engine::Vector2 myPosition);
    // Without a bridge to start other apps (the desktop), this is the
    // store's page of the package.
    static void OpenAnotherApp(std::string_view bundleId);
    static void OpenStorePage(std::string_view packageId);

    // Texts.
    static std::string GetCorrectName(std::string_view name);
    static bool ContainsString(std::string_view text, std::string_view word);
    static std::string MoneyString(std::int64_t amount);

    // Files in the private folder. A name that would leave the folder
    // (absolute, or with "..") is refused and logged.
    static void CreateDirectory(std::string_view name);
    static void DeleteDirectory(std::string_view name);
    static bool CheckFileFromLocal(std::string_view name);
    static void DeleteFileFromLocal(std::string_view name);
    // Returns once the picture is encoded; it is written on a writer thread.
    static void SaveImageToLocal(const std::optional<engine::Sprite>& sprite,
                                 std::string_view name);
    // A name is looked up as name + ".jpg" in the private folder; a text
    // with "/" is a full path. The picture is decoded into the cache folder.
    // Pictures still being saved are waited for first.
    static std::optional<engine::Sprite> LoadImageFromLocal(std::string_view _string);
};

}  // namespace halden
