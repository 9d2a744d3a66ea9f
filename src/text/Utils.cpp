// Addresses for the other apps, private-folder files and text helpers.
#include "text/Utils.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/Log.h"
#include "platform/Device.h"
#include "platform/PictureFiles.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/Storage.h"
#include "text/CompositeFormat.h"
#include "text/Extensions.h"
#include "text/JpegCodec.h"
#include "text/TextEdits.h"

namespace halden {

namespace {

// 64 << 20 is 67,108,864 bytes, the limit LoadImageFromLocal hands to the storage when it reads a
// picture.
constexpr std::size_t kMaxImageBytes = 64 << 20;

void Open(const std::string& address) {
    platform::Services::GetDevice().OpenURL(address);
}

// Drops every byte found in `characters`, which is a set and not a substring. The text is taken by
// value, so the caller's own string stays as it was.
std::string Removed(std::string text, std::string_view characters) {
    std::erase_if(text, [&](char c) { return characters.find(c) != std::string_view::npos; });
    return text;
}

// Percent-encoding of everything but the unreserved characters, spaces as
// "%20" (a mail app reads "+" literally).
std::string Escaped(std::string_view text, std::string_view alsoKept = {}) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    // The bytes are read as unsigned: a negative char would be outside what isalnum accepts and
    // would give a wrong index into kHex.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
            alsoKept.find(static_cast<char>(c)) != std::string_view::npos) {
            escaped += static_cast<char>(c);
        } else {
            // Each byte becomes "%" and two hex digits. The two UTF-8 bytes of "é", C3 and A9,
            // give "%C3%A9": C3 >> 4 is 12, so "C", and C3 & 15 is 3.
            escaped += {'%', kHex[c >> 4], kHex[c & 15]};
        }
    }
    return escaped;
}

// The shortest text of the float, with "." whatever the locale.
std::string Number(float value) {
    return TextEdits::ReplaceAll(CompositeFormat::FormatValue(value), ",", ".");
}

// The comma between the numbers is added after Number has run, because Number turns every comma
// into a point.
std::string Pair(float first, float second) {
    return Number(first) + "," + Number(second);
}

// The public site the user is sent to, which a run pointing the map's web
// services at a local server leaves where it is.
std::string MapsBase() {
    // Callers append "/dir/..." or "?dirflg=..." directly, so the setting has to end without a
    // slash.
    return platform::Settings::Get("HALDEN_MAPS_SITE_BASE");
}

// Places a name under the private folder, or answers nothing after logging, which callers take as
// "do nothing". The check goes by whole path parts: "a..b" passes, while "a/../b" is refused
// although it would stay inside.
std::optional<std::filesystem::path> LocalPath(std::string_view name) {
    const std::filesystem::path relative(name);
    for (const auto& part : relative) {
        if (part == "..") {
            engine::Log::Warning("Util: " + std::string(name) + " is outside the app's folder");
            return std::nullopt;
        }
    }
    // Joining an absolute path with "/" would drop the private folder and keep the name alone. An
    // empty name would stand for the folder itself, which DeleteDirectory would then remove whole.
    if (relative.is_absolute() || relative.empty()) {
        engine::Log::Warning("Util: " + std::string(name) + " is outside the app's folder");
        return std::nullopt;
    }
    return platform::Services::GetStorage().PersistentDataPath() / relative;
}

icu::Locale DeviceCulture() {
    const std::string locale = platform::Services::GetDevice().SystemLocale();
    // ICU gets the language and region only: "de_DE.UTF-8" becomes "de_DE". Without "." or "@" the
    // search answers npos and substr keeps the whole name.
    const std::string name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") {
        return icu::Locale("en_US_POSIX");
    }
    return icu::Locale(name.c_str());
}

std::string Utf8(const icu::UnicodeString& text) {
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

// "mARIA" becomes "Maria". The root locale keeps the result the same on every device; Turkish
// rules, for one, would turn "i" into a dotted capital. GetCorrectName passes no empty word.
std::string Capitalised(std::string_view word) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(word);
    text.toLower(icu::Locale::getRoot());
    // A character outside the basic plane takes two UTF-16 units, so the cut follows its real
    // length and does not split it.
    const int32_t firstLength = U16_LENGTH(text.char32At(0));
    icu::UnicodeString first = text.tempSubString(0, firstLength);
    first.toUpper(icu::Locale::getRoot());
    return Utf8(first + text.tempSubString(firstLength));
}

// This is lower-casing, not full case folding: "SS" becomes "ss" and does not match "ß".
icu::UnicodeString Lower(std::string_view text) {
    icu::UnicodeString lower = icu::UnicodeString::fromUTF8(text);
    lower.toLower(icu::Locale::getRoot());
    return lower;
}

}  // namespace

void Utils::CallPhone(std::string_view numberWithIndicative) {
    // "+351 912 345" becomes "00351912345". Characters other than spaces and plus signs pass
    // through unchanged.
    const std::string number =
        TextEdits::ReplaceAll(Removed(std::string(numberWithIndicative), " "), "+", "00");
    Open("tel://" + number);
}

void Utils::SendEmail(std::string_view email, std::string_view subject, std::string_view body,
                      std::string_view link) {
    const std::string cleanLink = Removed(std::string(link), "\"\\");
    // The link is filled in before the escaping, which would otherwise rewrite the punctuation of
    // the body's format.
    const std::string filledBody = CompositeFormat::Format(body, cleanLink);
    // The address keeps its own characters but cannot end early and smuggle
    // further fields (cc, bcc, another body) into the message.
    Open("mailto:" + Escaped(email, "@+!$'*=") + "?subject=" + Escaped(subject) +
         "&body=" + Escaped(filledBody));
}

void Utils::OpenURL(std::string_view url) {
    const bool hasScheme = url.find("http") != std::string_view::npos;
    Open(hasScheme ? std::string(url) : "https://" + std::string(url));
}

void Utils::GoToGoogleMaps(engine::Vector2 start, engine::Vector2 end) {
    Open(MapsBase() + "/dir/" + Pair(start.x, start.y) + "/" + Pair(end.x, end.y) + "/@" +
         Pair(start.x, start.y) + ",1500m/am=t/data=!3m1!1e3!4m2!4m1!3e0");
}

// Writes y before x, as OpenGoogleMapsApp does, while the overload with two points writes x first.
// The same vector therefore comes out in a different order there.
void Utils::GoToGoogleMaps(engine::Vector2 localization) {
    Open(MapsBase() + "?dirflg=d&daddr=" + Pair(localization.y, localization.x) + "&saddr=");
}

void Utils::GoToGoogleMaps(std::string_view morada) {
    // Escaping keeps the whole text inside daddr: "A & B" becomes "A%20%26%20B", so its "&" does
    // not start another parameter.
    Open(MapsBase() + "?dirflg=d&daddr=" + Escaped(morada) + "&saddr=");
}

void Utils::OpenGoogleMapsApp(engine::Vector2 localization, engine::Vector2 myPosition) {
    Open(platform::Settings::Get("HALDEN_MAPS_APP_URL") +
         "?saddr=" + Pair(myPosition.y, myPosition.x) +
         "&daddr=" + Pair(localization.y, localization.x) + "&directionsmode=walking&zoom=20");
}

void Utils::OpenAnotherApp(std::string_view bundleId) {
    OpenStorePage(bundleId);
}

void Utils::OpenStorePage(std::string_view packageId) {
    Open(platform::Settings::Get("HALDEN_STORE_URL") + Escaped(packageId));
}

std::string Utils::GetCorrectName(std::string_view name) {
    std::string corrected;
    for (const std::string& word : Extensions::Split(name, " ")) {
        // Empty pieces are skipped, so repeated, leading or trailing spaces leave no gap: " ana
        // SILVA" gives "Ana Silva".
        if (word.empty()) {
            continue;
        }
        corrected += (corrected.empty() ? "" : " ") + Capitalised(word);
    }
    return corrected;
}

// Ignores case by lowering both sides. ICU's indexOf answers -1 for an empty search text, so an
// empty word is never found.
bool Utils::ContainsString(std::string_view text, std::string_view word) {
    return Lower(text).indexOf(Lower(word)) >= 0;
}

// Groups the digits as text, so even the smallest 64-bit amount needs no negation. If ICU cannot
// supply the device's symbols, the separator is a comma.
std::string Utils::MoneyString(std::int64_t amount) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(DeviceCulture(), status);
    const std::string separator =
        U_SUCCESS(status)
            ? Utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol))
            : ",";
    const std::string digits = CompositeFormat::FormatValue(amount);
    const size_t sign = digits.starts_with('-') ? 1 : 0;
    std::string grouped = digits.substr(0, sign);
    for (size_t i = sign; i < digits.size(); ++i) {
        // A separator goes where the digits left are a multiple of three. For "-1234567" that is
        // before "234" and "567", giving "-1,234,567". The test i > sign keeps "123456" from
        // starting with one.
        if (i > sign && (digits.size() - i) % 3 == 0) {
            grouped += separator;
        }
        grouped += digits[i];
    }
    return grouped;
}

void Utils::CreateDirectory(std::string_view name) {
    if (const auto path = LocalPath(name)) {
        // With an error_code a failure does not throw, and it is dropped here without a log.
        // Missing parent folders are created too, and an existing folder is no error.
        std::error_code error;
        std::filesystem::create_directories(*path, error);
    }
}

void Utils::DeleteDirectory(std::string_view name) {
    if (const auto path = LocalPath(name)) {
        // A missing folder counts as nothing to remove; a real failure is neither thrown nor
        // logged.
        std::error_code error;
        std::filesystem::remove_all(*path, error);
    }
}

bool Utils::CheckFileFromLocal(std::string_view name) {
    // A picture still on its way to the disk is there for the app already.
    const auto path = LocalPath(name);
    return path && (platform::PictureFiles::Writing(*path) ||
                    platform::Services::GetStorage().FileExists(*path));
}

void Utils::DeleteFileFromLocal(std::string_view name) {
    const auto path = LocalPath(name);
    if (!path) {
        return;
    }
    // Otherwise a write still waiting would bring the file back.
    if (platform::PictureFiles::Writing(*path)) {
        platform::PictureFiles::Flush();
    }
    if (platform::Services::GetStorage().FileExists(*path)) {
        platform::Services::GetStorage().DeleteFile(*path);
    }
}

void Utils::SaveImageToLocal(const std::optional<engine::Sprite>& sprite, std::string_view name) {
    if (!sprite) {
        engine::Log::Warning("WARNING: Util.SaveImageToLocal sprite not found, thus not saved");
        return;
    }
    // ".jpg" is added here and again in LoadImageFromLocal, so both take the bare name.
    // CheckFileFromLocal and DeleteFileFromLocal use the name as given and need "avatar.jpg" for a
    // picture saved as "avatar".
    const auto path = LocalPath(std::string(name) + ".jpg");
    const std::optional<std::string> jpeg = JpegCodec::Encode(*sprite);
    // LocalPath has already logged a refused name; a failed encoding ends here without a message.
    if (!path || !jpeg) {
        return;
    }
    platform::PictureFiles::Write(
        *path, *jpeg, "The picture " + path->filename().string() + " could not be saved");
}

std::optional<engine::Sprite> Utils::LoadImageFromLocal(std::string_view _string) {
    platform::PictureFiles::Flush();
    platform::Storage& storage = platform::Services::GetStorage();
    const bool fullPath = _string.find('/') != std::string_view::npos;
    const std::filesystem::path path =
        fullPath ? std::filesystem::path(
                       TextEdits::ReplaceAll(std::string(_string), "file:///private", ""))
                 : storage.PersistentDataPath() / (std::string(_string) + ".jpg");
    const std::optional<std::string> bytes =
        storage.FileExists(path) ? storage.ReadFile(path, kMaxImageBytes) : std::nullopt;
    if (!bytes) {
        engine::Log::Warning("WARNING: Util.LoadImageFromLocal no image file found");
        return std::nullopt;
    }
    // Pictures of the same name from different folders get their own copies.
    const std::string name = path.stem().string();
    // The hash covers the whole path, while `name` is only its last part without the extension.
    // std::hash promises equal values only within one run, so the copy's name is not one to store.
    const std::string copy =
        name + "-" + std::to_string(std::hash<std::string>{}(path.string())) + ".png";
    std::optional<engine::Sprite> sprite =
        JpegCodec::DecodeToPng(*bytes, name, storage.TemporaryCachePath() / copy);
    if (!sprite) {
        engine::Log::Error("ERROR loading Util.LoadImageFromLocal");
    }
    return sprite;
}

}  // namespace halden
