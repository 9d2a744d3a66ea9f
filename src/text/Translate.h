// The translation table and the active language: every text the user reads
// is looked up here by key (Translate::This). The table is read once, when
// the scene's object is created, from the semicolon-separated translation
// file; the active language is kept in the "Language" preference.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Sprite.h"
#include "engine/Weak.h"
#include "text/DeviceLanguage.h"
#include "text/FormatArgument.h"

namespace halden {

class Translate : public engine::Component {
  public:
    // Scene data.
    std::optional<std::string> translationFile;  // the file's text; empty when not set
    DeviceLanguage activeLanguage = DeviceLanguage::English;
    DeviceLanguage defaultLanguage = DeviceLanguage::English;
    std::vector<DeviceLanguage> appLanguages;   // one column of the file each
    std::vector<engine::Sprite> languageFlags;  // at the positions of appLanguages

    // Filled once at creation: (key, language) to text.
    std::map<std::pair<std::string, DeviceLanguage>, std::string> translations;

    // Raised after every language change.
    engine::Event OnLanguageChanged;

    // The one table of the app; empty until a Translate comes to life.
    static inline engine::Weak<Translate> instance;

    // Lookups. A missing key answers the (trimmed) key itself; a tag that is
    // empty or only white space comes back unchanged.
    static std::string This(std::string_view tag, std::span<const FormatArgument> parameters);
    template <class... Parameters>
    requires(std::constructible_from<FormatArgument, const Parameters&>&&...) static std::string
        This(std::string_view tag, const Parameters&... parameters) {
        return This(tag, FormatArguments(parameters...));
    }
    std::string GetTranslation(std::string_view tag,
                               std::span<const FormatArgument> parameters) const;

    // Makes the language active, stores it and refreshes the texts.
    void SetLanguage(DeviceLanguage language);
    // Whether the table has a column for the language.
    bool IsAppLanguage(DeviceLanguage language) const;
    // The flag of an app language; none for another language.
    std::optional<engine::Sprite> GetLanguageFlag(DeviceLanguage language) const;

    // Creation steps.
    bool ThingsAreValid() const;
    void SetInitLanguage();
    void FillTranslation();
    bool TranslationFileHasProblems(const std::vector<std::string>& headers) const;

  protected:
    void Awake() override;

  private:
    void RefreshTexts();
    std::optional<DeviceLanguage> StoredLanguage() const;
    void ReadRow(std::string_view line, const std::vector<std::string>& headers);

    bool standIn_ = false;  // made by This() while the scene has no table
};

}  // namespace halden
