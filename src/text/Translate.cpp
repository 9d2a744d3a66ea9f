// The translation table: reading the file, choosing the start language and
// the lookups.
#include "text/Translate.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "platform/Services.h"
#include "text/CompositeFormat.h"
#include "text/Extensions.h"
#include "text/PP.h"
#include "text/TextEdits.h"
#include "text/TranslateText.h"

namespace halden {

namespace {

// Non-empty lines, split at "\n" with a "\r" before it dropped.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines = Extensions::Split(text, "\n");
    for (std::string& line : lines) {
        if (line.ends_with('\r')) {
            line.pop_back();
        }
    }
    // Runs after the "\r" is dropped, so blank lines of a file with "\r\n" endings are removed as
    // well.
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    return lines;
}

// The table that lookups use while the scene has none: no file, so every
// lookup answers its key.
std::unique_ptr<Translate>& StandIn() {
    static std::unique_ptr<Translate> standIn;
    return standIn;
}

}  // namespace

void Translate::Awake() {
    // Set before the checks, so a table that fails them still serves lookups, which then answer
    // with their keys.
    instance = this;
    if (ThingsAreValid()) {
        SetInitLanguage();
        FillTranslation();
    }
}

bool Translate::ThingsAreValid() const {
    if (!translationFile) {
        engine::Log::Warning("translationFile is null");
        return false;
    }
    // SetInitLanguage falls back on defaultLanguage without testing it again, so it has to be one
    // of the app's languages.
    if (!IsAppLanguage(defaultLanguage)) {
        engine::Log::Error("appLanguages doesn't contain defaultLanguage");
        return false;
    }
    return true;
}

bool Translate::IsAppLanguage(DeviceLanguage language) const {
    return std::find(appLanguages.begin(), appLanguages.end(), language) != appLanguages.end();
}

// A stored number that names no app language (a damaged or foreign
// preference) counts as no choice, so the texts never all show their keys.
std::optional<DeviceLanguage> Translate::StoredLanguage() const {
    const std::optional<int> stored = platform::Services::GetPreferences().GetInt(PP::LANGUAGE);
    if (!stored) {
        return std::nullopt;
    }
    const std::optional<DeviceLanguage> language = FromValue<DeviceLanguage>(*stored);
    if (!language || !IsAppLanguage(*language)) {
        return std::nullopt;
    }
    return language;
}

// Takes the stored choice first, then the device's language if the app has it, then the default.
// SetLanguage stores the outcome, so on later starts that preference goes before the device's
// language.
void Translate::SetInitLanguage() {
    std::optional<DeviceLanguage> language = StoredLanguage();
    if (!language) {
        const DeviceLanguage device =
            DeviceLanguageOfLocale(platform::Services::GetDevice().SystemLocale());
        language = IsAppLanguage(device) ? device : defaultLanguage;
    }
    SetLanguage(*language);
}

void Translate::SetLanguage(DeviceLanguage language) {
    // Must be set before RefreshTexts, because GetTranslation looks texts up by it. Subscribers
    // are told last, when the active texts already show the new language.
    activeLanguage = language;
    platform::Services::GetPreferences().SetInt(PP::LANGUAGE, static_cast<int>(language));
    RefreshTexts();
    if (OnLanguageChanged.HasSubscribers()) {
        OnLanguageChanged.Invoke();
    }
}

// The stand-in table belongs to no scene, so it has no texts to refresh.
void Translate::RefreshTexts() {
    if (standIn_) {
        return;
    }
    for (TranslateText* text : GetScene().Root().GetComponentsInChildren<TranslateText>()) {
        // Inactive texts can wait: TextTranslation translates again whenever it is enabled.
        if (text->IsActiveAndEnabled()) {
            text->Translate();
        }
    }
}

// The two lists run in parallel: the flag at position 2 belongs to the language at position 2. A
// language outside the app's list, or one past the end of a shorter flag list, gives nullopt.
std::optional<engine::Sprite> Translate::GetLanguageFlag(DeviceLanguage language) const {
    const auto found = std::find(appLanguages.begin(), appLanguages.end(), language);
    const size_t position = found - appLanguages.begin();
    if (found == appLanguages.end() || position >= languageFlags.size()) {
        return std::nullopt;
    }
    return languageFlags[position];
}

void Translate::FillTranslation() {
    const std::vector<std::string> lines = Lines(translationFile.value_or(""));
    const std::vector<std::string> headers =
        Extensions::Split(lines.empty() ? "" : lines.front(), ";");
    // The header row decides which language each column holds, so with a bad header no row is read
    // and lookups answer with their keys.
    if (TranslationFileHasProblems(headers)) {
        return;
    }
    for (size_t row = 1; row < lines.size(); ++row) {
        try {
            ReadRow(lines[row], headers);
        } catch (const std::exception& error) {
            // Reading stops at the first row that throws, and rows stored before it stay usable.
            // The number counts non-empty lines from 1, the header being 1, so blank lines in the
            // file make it lower than an editor's line number.
            engine::Log::Error(CompositeFormat::Format(
                "Error reading translationFile: Line={0}\n{1}\n{2}", row + 1, error.what(), ""));
            return;
        }
    }
}

void Translate::ReadRow(std::string_view line, const std::vector<std::string>& headers) {
    std::vector<std::string> fields = Extensions::Split(line, ";");
    // Empty fields go before the count is compared. With three headers, "key;a;b;" still fits,
    // while "key;;b" shrinks to two fields and the whole row is skipped without a message, rather
    // than putting "b" under the wrong language.
    std::erase_if(fields, [](const std::string& field) { return field.empty(); });
    if (fields.size() != headers.size() || fields.size() < 2) {
        return;
    }
    for (size_t column = 1; column < fields.size(); ++column) {
        // The dereference relies on TranslationFileHasProblems having matched every header from
        // column 1 on to the name of an app language.
        const DeviceLanguage language = *ParseName<DeviceLanguage>(headers[column]);
        // An existing entry is kept, so of two rows with the same key the first one counts.
        translations.try_emplace({fields[0], language}, fields[column]);
    }
}

bool Translate::TranslationFileHasProblems(const std::vector<std::string>& headers) const {
    // One column more than there are languages, for the keys: two app languages need three
    // headers. The key column's own header is not checked.
    if (headers.size() != appLanguages.size() + 1) {
        engine::Log::Error("Error reading translationFile: columns don't match with app languages");
        return true;
    }
    for (size_t column = 1; column < headers.size(); ++column) {
        const bool known = std::any_of(
            appLanguages.begin(), appLanguages.end(),
            [&](DeviceLanguage language) { return NameOf(language) == headers[column]; });
        if (!known) {
            engine::Log::Error("Error reading translationFile: couldn't find language '" +
                               headers[column] + "'");
            return true;
        }
    }
    return false;
}

std::string Translate::GetTranslation(std::string_view tag,
                                      std::span<const FormatArgument> parameters) const {
    const std::string key(TextEdits::Trimmed(tag));
    // A blank tag comes back as it was given, spaces included, whereas an unknown one comes back
    // trimmed.
    if (key.empty()) {
        return std::string(tag);
    }
    const auto found = translations.find({key, activeLanguage});
    if (found == translations.end()) {
        return key;
    }
    // Without parameters the text skips formatting, so braces in it are kept as written.
    std::string text =
        parameters.empty() ? found->second : CompositeFormat::Format(found->second, parameters);
    // A row cannot hold a real line break, so the file writes it as a backslash and an "n". They
    // are exchanged after formatting, which means the same two characters inside a parameter
    // become a line break too.
    return TextEdits::ReplaceAll(std::move(text), "\\n", "\n");
}

std::string Translate::This(std::string_view tag, std::span<const FormatArgument> parameters) {
    if (!instance) {
        std::unique_ptr<Translate>& standIn = StandIn();
        standIn = std::make_unique<Translate>();
        // Has to be set before Awake, so that RefreshTexts would not ask this table for a scene.
        // Awake then makes it the instance used by the lookup below, until a scene's table awakes
        // and takes its place.
        standIn->standIn_ = true;
        standIn->Awake();
    }
    return instance->GetTranslation(tag, parameters);
}

}  // namespace halden
