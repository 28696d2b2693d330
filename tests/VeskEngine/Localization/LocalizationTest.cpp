/*
 * Plays a small in-memory menu through the localization service and checks the text on the labels
 * and the lines in the log. The fixture fills the content, opens the service on it and gives the
 * loader to the engine as its scene source. Tests then change the language either through a
 * LocaleManager, which takes a locale asset, or directly on the service, which takes a code;
 * either way the labels must resolve their entries again. The log is cleared in between where a
 * test counts the lines of a single step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VeskEngine/Localization/LocaleManager.h"
#include "VeskEngine/Localization/LocalizationInitializer.h"
#include "VeskEngine/Localization/LocalizedTextLabel.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationService.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

using engine::LogLevel;
using VeskEngine::Localization::LocaleManager;
using VeskEngine::Localization::LocalizationInitializer;
using VeskEngine::Localization::LocalizedTextLabel;

// Returns the messages of one level in the order logged, without their contexts. Lines of earlier
// steps are included until the log is cleared.
std::vector<std::string> Lines(LogLevel level) {
    std::vector<std::string> out;
    for (const engine::LogEntry& e : engine::Log::Captured())
        if (e.level == level) out.push_back(e.message);
    return out;
}

// The content of a small menu: three locales, one table, and a scene wired the way designers wire it.
class Menu : public ::testing::Test {
protected:
    Menu() {
        files->Add("build.json", R"({"scenes": ["scenes/menu"]})");
        for (const auto& [code, name] : {std::pair{"en", "English"}, {"de", "Deutsch"}, {"fr", "Français"}})
            files->Add(std::string("assets/locales/") + code + ".json",
                       std::string(R"({"type": "Locale", "code": ")") + code + R"(", "displayName": ")" +
                           name + "\"}");
        files->Add("assets/locales/LocalizationSettings.json", R"({"type": "LocalizationSettings",
            "availableLocales": [{"asset": "locales/en"}, {"asset": "locales/de"}, {"asset": "locales/fr"}],
            "fallbackLocale": {"asset": "locales/en"}})");
        // The entries differ on purpose: only PAUSE_GAME has a number, which lets a label name it
        // by 2, and it has no French text.
        files->Add("strings/MainMenuTable.json", R"({"entries": {
            "button-start": {"en": "Start", "de": "Los", "fr": "Jouer"},
            "PAUSE_GAME": {"$id": 2, "en": "Paused", "de": "Pause"}
        }})");
        files->Add("scenes/menu.json", R"({"objects": [
            {"name": "Languages", "components": [{"type": "LocaleManager"}]},
            {"name": "Start label", "components": [
                {"type": "Text", "text": "placeholder"},
                {"type": "LocalizedTextLabel", "StringReference": {"table": "MainMenuTable", "entry": "button-start"}}]},
            {"name": "German", "components": [{"type": "Button", "onClick": [
                {"object": "Languages", "component": "LocaleManager", "method": "SetLocale",
                 "argument": {"asset": "locales/de"}}]}]},
            {"name": "Diagnostics", "components": [{"type": "LocalizationInitializer",
                "localizedLabel": {"object": "Start label", "component": "LocalizedTextLabel"}}]}
        ]})");
        std::string error;
        // These are EXPECTs because googletest's fatal assertions cannot be used in a constructor.
        EXPECT_EQ(loader.LoadBuildList(), std::nullopt);
        EXPECT_TRUE(service.Open(loader, files, error)) << error;
        world.GetEngine().SetSceneSource(&loader);
    }
    // Members are destroyed in reverse order, so the loader goes before the world. The engine must
    // let go of it first or it would be left with a pointer to a dead loader.
    ~Menu() override { world.GetEngine().SetSceneSource(nullptr); }

    // Tests compare the result with the selected locale by pointer, so it matters that the loader
    // hands out the same instance the service got from its settings. A failed load is recorded as
    // a test failure.
    std::shared_ptr<engine::Locale> Locale(const std::string& code) {
        auto loaded = loader.LoadAsset<engine::Locale>("locales/" + code);
        EXPECT_TRUE(loaded) << loaded.error;
        return loaded.value;
    }

    /// A label on its own object with a text, pointed at `key` of the menu table.
    LocalizedTextLabel& MakeLabel(const std::string& key, bool refreshAtEnable = false,
                                  bool withText = true) {
        // The label is set up completely before the world adopts it, because enabling it already
        // resolves the entry and looks at the refresh flag.
        auto root = engine::Object::Make("Label");
        if (withText) text = &root->AddComponent<engine::Text>();
        auto& label = root->AddComponent<LocalizedTextLabel>();
        label.StringReference.table = "MainMenuTable";
        label.StringReference.SetEntry(key);
        label.m_bRefreshAtEnable = refreshAtEnable;
        std::vector<std::unique_ptr<engine::Object>> roots;
        roots.push_back(std::move(root));
        world.GetEngine().Adopt(std::move(roots));
        return label;
    }

    engine::testing::World world;
    std::shared_ptr<engine::MemoryContent> files = std::make_shared<engine::MemoryContent>();
    // Built from files, which must therefore stay declared above it.
    engine::ContentLoader loader{files};
    engine::LocalizationService& service = engine::Localization();
    // Set by MakeLabel to the text of the label it made last. It stays null if that label has
    // none, and the world owns the object behind it.
    engine::Text* text = nullptr;
};

TEST_F(Menu, AWiredLanguageButtonSwitchesEveryLabelAndTheManagerHearsItsOwnChangeOnce) {
    std::string error;
    ASSERT_TRUE(world.GetEngine().LoadSceneNow(0, error)) << error;
    engine::Scene& scene = world.GetEngine().ActiveScene();
    engine::Text& label = *scene.Find("Start label")->GetComponent<engine::Text>();
    EXPECT_EQ(label.text, "Start");
    // These three lines come from the diagnostic component in the scene: the label's table and
    // entry, its resolved text, and the size of the table.
    EXPECT_EQ(Lines(LogLevel::Info),
              (std::vector<std::string>{"MainMenuTable/button-start", "Start", "MainMenuTable (2 entries)"}));

    world.ClearLog();
    scene.Find("German")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(label.text, "Los");
    EXPECT_EQ(service.SelectedLocale(), Locale("de"));
    // The first line is from SetLocale, called by the button; the second is the manager hearing
    // the service announce that change. Compare the single line below, where the change starts at
    // the service.
    EXPECT_EQ(Lines(LogLevel::Info),
              (std::vector<std::string>{"Change language Deutsch", "Change language Deutsch"}));
    EXPECT_EQ(world.LogLines().front().context, "Languages (LocaleManager)");

    world.ClearLog();
    service.SelectLocale("fr");  // a change from elsewhere reaches the manager while it is enabled
    EXPECT_EQ(label.text, "Jouer");
    EXPECT_EQ(Lines(LogLevel::Info), std::vector<std::string>{"Change language Français"});
    EXPECT_TRUE(world.Problems().empty()) << world.Problems();
}

TEST(LocaleSwitch, TwoLocalesWhoseCodesNameEachOtherSwitchOnceInsteadOfForEver) {
    engine::testing::World world;
    auto files = std::make_shared<engine::MemoryContent>();
    files->Add("assets/locales/de.json", R"({"type": "Locale", "code": "fr", "displayName": "Deutsch?"})");
    files->Add("assets/locales/fr.json", R"({"type": "Locale", "code": "de", "displayName": "Francais?"})");
    files->Add("assets/locales/LocalizationSettings.json", R"({"type": "LocalizationSettings",
        "availableLocales": [{"asset": "locales/de"}, {"asset": "locales/fr"}]})");
    engine::ContentLoader loader(files);
    std::string error;
    ASSERT_TRUE(engine::Localization().Open(loader, files, error)) << error;
    auto& manager = world.Create("Languages").AddComponent<LocaleManager>();

    world.ClearLog();
    // The asset named "de" selects the locale with the code "de", which is the one stored in
    // fr.json. The manager then hears of that locale, whose asset name "fr" would select the code
    // "fr", stored in de.json, and so on without end. The expected two lines show that the answer
    // to the manager's own change is logged but selects nothing further.
    manager.SetLocale(loader.LoadAsset<engine::Locale>("locales/de").value);
    EXPECT_EQ(engine::Localization().SelectedLocale()->Code(), "de") << "the locale whose code is \"de\"";
    EXPECT_EQ(Lines(LogLevel::Info),
              (std::vector<std::string>{"Change language Deutsch?", "Change language Francais?"}))
        << "the change it caused comes back once and stops there";
}

TEST_F(Menu, TheManagerListensOnlyWhileEnabledAndMatchesLocalesByTheAssetName) {
    auto& manager = world.Create("Languages").AddComponent<LocaleManager>();
    // Adding the component to a running world has already enabled it, so it must be switched off
    // before the change that it should miss.
    manager.SetEnabled(false);
    service.SelectLocale("fr");
    EXPECT_TRUE(Lines(LogLevel::Info).empty());
    manager.SetEnabled(true);

    // Another asset that happens to be named "de" still selects the service's own German.
    auto lookalike = std::make_shared<engine::Locale>();
    // Only the name and the display name are set, not a code, so the name alone has to find the
    // German locale.
    lookalike->SetName("de");
    lookalike->displayName = "German (copy)";
    manager.SetLocale(lookalike);
    EXPECT_EQ(service.SelectedLocale(), Locale("de"));

    world.ClearLog();
    // A null locale is still logged, with an empty name, and leaves the selection as it was.
    manager.SetLocale(nullptr);
    EXPECT_EQ(Lines(LogLevel::Info), std::vector<std::string>{"Change language "});
    EXPECT_EQ(service.SelectedLocale(), Locale("de"));

    // The name is passed on as the code, which is why the warning speaks of a code "xx" that no
    // asset here defines.
    auto unknown = std::make_shared<engine::Locale>();
    unknown->SetName("xx");
    manager.SetLocale(unknown);
    EXPECT_EQ(service.SelectedLocale(), Locale("de"));
    EXPECT_EQ(Lines(LogLevel::Warning),
              std::vector<std::string>{R"(Localization: no available locale has the code "xx")"});
}

TEST_F(Menu, SwitchingToAnotherEntryOrTheSameOneResolvesAgain) {
    LocalizedTextLabel& label = MakeLabel("button-start");
    int resolutions = 0;
    // Subscribed after MakeLabel has resolved the entry for the first time, so only the later
    // resolutions count: one for the new key and one for the same key again, which makes 2.
    label.OnUpdateString.Subscribe([&](const std::string&) { ++resolutions; });
    EXPECT_EQ(text->text, "Start");

    label.UpdateLocalizedText("PAUSE_GAME");
    EXPECT_EQ(text->text, "Paused");
    EXPECT_EQ(label.StringReference.table, "MainMenuTable") << "the table stays";
    label.UpdateLocalizedText("PAUSE_GAME");
    EXPECT_EQ(text->text, "Paused");
    EXPECT_EQ(resolutions, 2);

    label.UpdateLocalizedText("GAME_WON");
    EXPECT_EQ(text->text, "GAME_WON") << "a missing entry shows its key";
}

TEST_F(Menu, RawTextLastsUntilTheEntryIsResolvedAgain) {
    LocalizedTextLabel& label = MakeLabel("button-start");
    // Writes to the text without touching the entry, so a frame leaves it alone and the next
    // language change replaces it.
    label.SetText("Tap anywhere");
    EXPECT_EQ(text->text, "Tap anywhere");
    world.Step();
    EXPECT_EQ(text->text, "Tap anywhere");
    service.SelectLocale("de");
    EXPECT_EQ(text->text, "Los");
    label.SetText("");
    EXPECT_EQ(text->text, "");
}

TEST_F(Menu, RefreshAtEnableShowsTheKeyNameAfterTheTextUntilTheNextResolution) {
    LocalizedTextLabel& label = MakeLabel("button-start", true);
    // Enabling first resolves the entry to "Start" and then overwrites it with the key. In the
    // other order the key would never be seen.
    EXPECT_EQ(text->text, "button-start");
    world.Step();
    EXPECT_EQ(text->text, "button-start");
    service.SelectLocale("de");
    EXPECT_EQ(text->text, "Los");

    label.SetEnabled(false);
    // The number 2 is the "$id" of PAUSE_GAME. German is still selected, so resolving it by hand
    // at the end gives "Pause".
    label.StringReference.SetEntry(2);
    label.SetEnabled(true);
    EXPECT_EQ(text->text, "") << "an entry named by number has no key name";
    label.RefreshString();
    EXPECT_EQ(text->text, "Pause");
}

TEST_F(Menu, ALabelWithoutTextOnItsObjectIsAnErrorNotACrash) {
    LocalizedTextLabel& label = MakeLabel("button-start", false, false);
    EXPECT_TRUE(world.Logged(LogLevel::Error, R"(LocalizedTextLabel on "Label" has no Text on its object)"))
        << world.Problems();
    EXPECT_THROW(label.UpdateLocalizedText("PAUSE_GAME"), engine::MissingReference)
        << "a direct call fails to its caller";
    // Removes the error logged when the label was enabled, so the count below belongs to the
    // language change alone.
    world.ClearLog();
    service.SelectLocale("de");
    EXPECT_EQ(Lines(LogLevel::Error).size(), 1u) << "a language change logs it and goes on";
}

TEST_F(Menu, TheDiagnosticDoesNothingWithoutALabel) {
    // The label reference is left unset. The check that follows covers info lines as well, so not
    // even a partial report may appear.
    world.Create("Diagnostics").AddComponent<LocalizationInitializer>();
    EXPECT_TRUE(world.LogLines().empty());
}

}  // namespace
