// Locale assets (content/assets/locales: the localisation settings and one asset per language) as the
// game opens and switches them: the localisation service set up from the settings, and the game's
// language switch (LocaleManager) asked for every language, as its buttons would.
//
// Input: one or more files separated by NUL bytes; each takes the place of the locale file it resembles
// most (the longest common beginning and end) that no earlier part took. Seeds: content/assets/locales and
// fuzz/corpus/locales.
//
// Checks: settings that do not load say why and leave the service without locales; settings that load
// select the startup locale, else the fallback, else the first available locale; selecting the selected
// locale again announces nothing; every language switch ends on an available locale or keeps the
// selection, and texts resolve to something for every language.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "VeskEngine/Localization/LocaleManager.h"
#include "engine/content/ContentLoader.h"
#include "engine/localization/LocalizationService.h"
#include "engine/localization/LocalizationSettings.h"
#include "fuzz/FuzzWorld.h"

namespace {

constexpr std::string_view kFolder = "assets/locales/";
constexpr std::size_t kMaxParts = 4;

std::map<std::string, std::string, std::less<>> LocaleFiles() {
    std::map<std::string, std::string, std::less<>> files;
    for (const auto& [path, text] : fuzz::ShippedFiles())
        if (path.compare(0, kFolder.size(), kFolder) == 0) files.emplace(path, text);
    return files;
}

bool IsAvailable(const engine::LocalizationService& service, const std::shared_ptr<engine::Locale>& locale) {
    const auto& available = service.AvailableLocales();
    return std::find(available.begin(), available.end(), locale) != available.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::BeginInput();

    auto files = std::make_shared<fuzz::OverlayContent>();
    auto untaken = LocaleFiles();
    for (std::size_t part = 0; part < kMaxParts && !untaken.empty(); ++part) {
        const std::size_t split = bytes.find('\0');
        const std::string_view text = bytes.substr(0, split);
        const std::string path = fuzz::ClosestFile(text, untaken);
        fuzz::Explain("in place of content/" + path);
        files->Add(path, std::string(text));
        untaken.erase(path);
        if (split == std::string_view::npos) break;
        bytes.remove_prefix(split + 1);
    }

    engine::ContentLoader loader(files);
    fuzz::GameEngine game;
    engine::Engine& engine = game.Get();
    engine::LocalizationService& service = engine.GetService<engine::LocalizationService>();
    std::string error;
    if (!game.OpenContent(loader, files, error)) {
        fuzz::Explain("refused: " + error);
        if (error.empty() || !service.AvailableLocales().empty() || service.SelectedLocale())
            __builtin_trap();
        return 0;
    }

    const auto settings =
        loader.LoadAsset<engine::LocalizationSettings>(engine::LocalizationService::kSettingsAsset);
    if (!settings) __builtin_trap();  // the service has just loaded it
    std::shared_ptr<engine::Locale> startup = settings.value->startupLocale;
    if (!startup) startup = settings.value->fallbackLocale;
    if (!startup && !service.AvailableLocales().empty()) startup = service.AvailableLocales().front();
    if (service.SelectedLocale() != startup) {
        fuzz::Explain("opened at " +
                      (service.SelectedLocale() ? service.SelectedLocale()->Code() : "nothing") +
                      " instead of " + (startup ? startup->Code() : "nothing"));
        __builtin_trap();
    }

    int announced = 0;
    const auto counting =
        service.OnSelectedLocaleChanged.Subscribe([&](std::shared_ptr<engine::Locale>) { ++announced; });
    service.SetSelectedLocale(service.SelectedLocale());
    service.OnSelectedLocaleChanged.Unsubscribe(counting);
    if (announced != 0) __builtin_trap();

    engine::Object& switcher = engine.CreateObject("Language Switch");
    auto& manager = switcher.AddComponent<VeskEngine::Localization::LocaleManager>();
    game.Step(1.0 / 60.0);
    const std::vector<std::shared_ptr<engine::Locale>> languages = service.AvailableLocales();
    for (const auto& language : languages) {
        const std::shared_ptr<engine::Locale> before = service.SelectedLocale();
        manager.SetLocale(language);
        const std::shared_ptr<engine::Locale>& after = service.SelectedLocale();
        if (after != before && !IsAvailable(service, after)) __builtin_trap();
        if (service.GetLocalizedString("MainMenuTable", "button-start").empty()) __builtin_trap();
    }
    game.Step(1.0 / 60.0);
    fuzz::ExplainLog();
    return 0;
}
