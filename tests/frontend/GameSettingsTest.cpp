// The settings manager, the language dropdown, the preference conversions and the version label.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/localization/Locale.h"
#include "engine/localization/LocalizationService.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/testing/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "frontend/GameSettingsManager.h"
#include "frontend/LanguageDropdownHandler.h"
#include "frontend/PrefsSaveManager.h"
#include "frontend/VersionShower.h"

namespace frontend::testing {
namespace {

using engine::LogLevel;

// Gathers the captured messages of one level in the order they were logged. Tests compare the
// whole list, so an extra message fails them just as a missing one does.
std::vector<std::string> Lines(LogLevel level) {
    std::vector<std::string> out;
    for (const engine::LogEntry& e : engine::Log::Captured())
        if (e.level == level) out.push_back(e.message);
    return out;
}

// The code doubles as the object's name; Selected() reads it back through Code().
std::shared_ptr<engine::Locale> MakeLocale(const std::string& code) {
    auto locale = std::make_shared<engine::Locale>();
    locale->SetName(code);
    locale->code = code;
    return locale;
}

// A settings manager and a language dropdown with the ten languages, in a world whose localisation
// offers English, German and Japanese.
class Settings : public ::testing::Test {
protected:
    // The localisation service is reached through a global function, so each test installs its own
    // locales here and does not start from a selection that an earlier test left.
    void SetUp() override {
        english = MakeLocale("en");
        engine::Localization().SetLocales({english, MakeLocale("de"), MakeLocale("ja")}, english, english);
    }

    // Set up like a scene's: its fields are in place before it wakes.
    GameSettingsManager& MakeSettings(const std::string& language = "en") {
        engine::Object& object = world.Create("Settings");
        // Switched off first because a component added to an active object could wake before
        // selectedLanguage is assigned.
        object.SetActive(false);
        auto& settings = object.AddComponent<GameSettingsManager>();
        settings.selectedLanguage = language;
        // The manager wakes inside this call. TheKeptLanguageIsTakenBackWhenTheManagerWakes
        // depends on that: it reads the restored language right after MakeSettings, before any
        // world step.
        object.SetActive(true);
        return settings;
    }

    // Fills the options from the handler's own table, so option i stands for code i. The handler
    // starts in the next world.Step; a value set on the dropdown before that step is not yet
    // listened to.
    LanguageDropdownHandler& MakeDropdown() {
        engine::Object& object = world.Create("Language");
        dropdown = &object.AddComponent<engine::Dropdown>();
        std::vector<engine::DropdownOption> options;
        for (std::string_view code : LanguageDropdownHandler::kLanguageCodes)
            options.push_back({std::string(code)});
        dropdown->SetOptions(std::move(options));
        auto& handler = object.AddComponent<LanguageDropdownHandler>();
        handler.languageDropdown = dropdown;
        return handler;
    }

    // Gives an empty string when no locale is selected, so a comparison fails with a readable
    // value and no null pointer is followed.
    [[nodiscard]] std::string Selected() const {
        const auto& locale = engine::Localization().SelectedLocale();
        return locale ? locale->Code() : std::string();
    }

    engine::testing::World world;
    std::shared_ptr<engine::Locale> english;
    // Null until MakeDropdown runs; it points to a component that belongs to an object in world.
    engine::Dropdown* dropdown = nullptr;
};

TEST_F(Settings, OnlyASupportedCodeSetsTheLanguage) {
    GameSettingsManager& settings = MakeSettings();
    world.Step();
    struct Case {
        std::string code;
        bool accepted;
        std::string selection;
    };
    // The cases share one manager and run in order, so a refused code must leave what the last
    // accepted one set: "EN" and "" leave "de", and "xx" leaves "ja". "EN" also shows that case
    // matters.
    const Case cases[] = {
        {"de", true, "de"}, {"EN", false, "de"}, {"", false, "de"}, {"ja", true, "ja"}, {"xx", false, "ja"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("SetLanguage(\"" + c.code + "\")");
        // Cleared for each case, so the lists below hold only what this one call logged.
        world.ClearLog();
        EXPECT_EQ(settings.SetLanguage(c.code), c.accepted);
        EXPECT_EQ(settings.GetLanguage(), c.selection);
        EXPECT_EQ(Selected(), c.selection) << "the language on screen";
        if (c.accepted)
            EXPECT_TRUE(Lines(LogLevel::Warning).empty());
        else
            EXPECT_EQ(Lines(LogLevel::Warning),
                      std::vector<std::string>{"Language '" + c.code + "' is not supported."});
    }
    // The last case was refused, so "ja" here also shows that a refusal does not write the
    // preference.
    EXPECT_EQ(world.Prefs().GetString(GameSettingsManager::kLanguageKey), "ja");
}

// Does without the fixture because each case needs a world of its own with a single manager in it.
TEST(SettingsStart, TheDropdownStartsAtTheLanguageAndStartingSelectsNothing) {
    struct Case {
        std::string sceneLanguage;
        int index;
        bool warned;
    };
    // "en" and "ko" are found at 2 and 6. "EN" is no known code and lands on 2 as well, the index
    // an unknown code gets, so only the warning tells it from the first case.
    const Case cases[] = {{"en", 2, false}, {"ko", 6, false}, {"EN", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sceneLanguage);
        engine::testing::World world;
        auto& settings = world.Create("Settings").AddComponent<GameSettingsManager>();
        settings.selectedLanguage = c.sceneLanguage;
        engine::Object& object = world.Create("Language");
        auto& list = object.AddComponent<engine::Dropdown>();
        // Ten empty options are enough: only the index is checked, but it must exist in the list.
        list.SetOptions(std::vector<engine::DropdownOption>(10));
        object.AddComponent<LanguageDropdownHandler>().languageDropdown = &list;
        world.Step();
        EXPECT_EQ(list.Value(), c.index);
        EXPECT_EQ(settings.selectedLanguage, c.sceneLanguage) << "an unsupported scene value stays";
        // Compared with the flag, so this also checks that the two supported codes cause no such
        // warning.
        EXPECT_EQ(world.Logged(LogLevel::Warning, "Language 'EN' is not supported."), c.warned);
        EXPECT_FALSE(world.Logged(LogLevel::Info, "Language set to")) << "the start itself selects nothing";
    }
}

TEST_F(Settings, ChoosingInTheDropdownSwitchesTheLocaleAndKeepsTheChoice) {
    GameSettingsManager& settings = MakeSettings();
    MakeDropdown();
    world.Step();
    world.ClearLog();

    // Index 5 is "ja" in the handler's table. The checks that follow come before the next step, so
    // the manager, the locale and the preference must all have changed by the time SetValue
    // returns.
    dropdown->SetValue(5);
    EXPECT_EQ(Lines(LogLevel::Info), std::vector<std::string>{"Language set to: ja"});
    EXPECT_EQ(settings.selectedLanguage, "ja");
    EXPECT_EQ(Selected(), "ja") << "the labels follow the localisation service's locale";
    EXPECT_EQ(world.Prefs().GetString(GameSettingsManager::kLanguageKey), "ja");
    // The preference is set at once but written out when the frame ends, so the store is clean
    // only after this step.
    world.Step();
    EXPECT_FALSE(world.Prefs().IsDirty()) << "committed at the end of the frame";

    // A language the settings do not support: refused, and the dropdown's path says so.
    settings.supportedLanguages = {"en", "ja"};
    world.ClearLog();
    // Index 8 is "ru", which the dropdown still offers although the shortened list has no such
    // code. The refusal shows twice, as a warning that names the code and as an error that the
    // setting failed.
    dropdown->SetValue(8);
    EXPECT_EQ(Lines(LogLevel::Warning), std::vector<std::string>{"Language 'ru' is not supported."});
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{"Failed to set language."});
    EXPECT_EQ(settings.selectedLanguage, "ja");
    EXPECT_EQ(world.Prefs().GetString(GameSettingsManager::kLanguageKey), "ja");
}

TEST_F(Settings, TheKeptLanguageIsTakenBackWhenTheManagerWakes) {
    // Must be stored before the manager is made, since the manager reads it as it wakes. The
    // scene's "en" then has to give way to it.
    world.Prefs().SetString(GameSettingsManager::kLanguageKey, "de");
    GameSettingsManager& settings = MakeSettings("en");
    EXPECT_EQ(settings.selectedLanguage, "de") << "known before any dropdown starts";
    MakeDropdown();
    world.Step();
    // Index 4 is "de": the dropdown took the restored language and not the scene's.
    EXPECT_EQ(dropdown->Value(), 4);
    EXPECT_EQ(Selected(), "de");
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(Settings, AKeptLanguageThatIsNotSupportedIsNamedAndTheScenesStays) {
    world.Prefs().SetString(GameSettingsManager::kLanguageKey, "tlh");
    GameSettingsManager& settings = MakeSettings("en");
    world.Step();
    EXPECT_EQ(settings.selectedLanguage, "en");
    EXPECT_EQ(Lines(LogLevel::Warning),
              std::vector<std::string>{
                  "GameSettingsManager: the kept language 'tlh' (preference \"selectedLanguage\") is not "
                  "supported, so 'en' stays"});
    // The unsupported code is overwritten, so it is not there to be read again at the next start.
    EXPECT_EQ(world.Prefs().GetString(GameSettingsManager::kLanguageKey), "en") << "replaced by a sound one";
}

TEST_F(Settings, ALocaleSelectedAnotherWayBecomesTheSettingsLanguage) {
    GameSettingsManager& settings = MakeSettings();
    world.Step();
    // Goes past the manager. The field and the preference must follow within the call, as no step
    // runs before they are checked.
    ASSERT_TRUE(engine::Localization().SelectLocale("de"));  // a language button
    EXPECT_EQ(settings.selectedLanguage, "de");
    EXPECT_EQ(world.Prefs().GetString(GameSettingsManager::kLanguageKey), "de");
}

TEST_F(Settings, TheTableOfTheDropdownMapsIndicesAndCodes) {
    // Written out here and not taken from kLanguageCodes, so a change of order in that table fails
    // the test. The order matters because a scene lists its options by hand and the index is all
    // that links the two.
    const char* codes[] = {"ar", "zh", "en", "fr", "de", "ja", "ko", "pt", "ru", "es"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(LanguageDropdownHandler::GetLanguageCode(i), codes[i]);
        EXPECT_EQ(LanguageDropdownHandler::GetDropdownIndex(codes[i]), i);
    }
    // Both directions fall back to English: an index outside 0..9 gives "en", and an unknown code
    // gives 2, the index of "en".
    EXPECT_EQ(LanguageDropdownHandler::GetLanguageCode(10), "en");
    EXPECT_EQ(LanguageDropdownHandler::GetLanguageCode(-1), "en");
    EXPECT_EQ(LanguageDropdownHandler::GetDropdownIndex("xx"), 2);
    EXPECT_EQ(LanguageDropdownHandler::GetDropdownIndex(""), 2);
    EXPECT_EQ(LanguageDropdownHandler::GetDropdownIndex("JA"), 2) << "codes compare exactly";
}

TEST_F(Settings, WithoutItsPiecesTheHandlerSaysWhatIsMissing) {
    MakeDropdown();
    world.Step();
    EXPECT_TRUE(world.Logged(LogLevel::Error, "LanguageDropdownHandler: no GameSettingsManager"));
    world.ClearLog();
    // The handler found no manager when it started, so a choice made now must not log that a
    // language was set.
    dropdown->SetValue(1);
    EXPECT_TRUE(Lines(LogLevel::Info).empty()) << "it never listened";

    MakeSettings();
    // A manager exists by now, so the dropdown is the one piece this handler lacks.
    world.Create("Bare").AddComponent<LanguageDropdownHandler>();
    world.Step();
    EXPECT_TRUE(world.Logged(LogLevel::Error, "LanguageDropdownHandler: no languageDropdown is set"));
}

TEST_F(Settings, ALaterManagerRemovesItsObjectAndTheFirstKeepsItsSelection) {
    GameSettingsManager& first = MakeSettings();
    world.Step();
    ASSERT_TRUE(first.SetLanguage("ja"));
    engine::Object& copyObject = world.Create("Settings copy");
    auto& copy = copyObject.AddComponent<GameSettingsManager>();
    copy.selectedLanguage = "de";
    // The copy is destroyed by the end of this step, so neither copy nor copyObject may be used
    // after it. Its "de" must not reach the first manager or the selected locale.
    world.Step();
    EXPECT_EQ(GameSettingsManager::Instance.Get(), &first);
    EXPECT_EQ(world.GetEngine().ActiveScene().Find("Settings copy"), nullptr) << "its whole object went";
    EXPECT_EQ(first.selectedLanguage, "ja");
    EXPECT_EQ(Selected(), "ja");
    // The manager's object is a root of its own and lies in the kept scene, not in the active one.
    EXPECT_EQ(&first.GetObject().Root(), &first.GetObject());
    EXPECT_EQ(world.GetEngine().KeptScene().Find("Settings"), &first.GetObject()) << "kept across loads";
}

TEST(PrefsSaveManager, ConvertsAndTheFirstKeepsTheRole) {
    EXPECT_EQ(PrefsSaveManager::boolToInt(true), 1);
    EXPECT_EQ(PrefsSaveManager::boolToInt(false), 0);
    // Whatever is not 0 counts as true, negative numbers and the largest int included.
    for (int value : {1, -1, 7, 2147483647}) EXPECT_TRUE(PrefsSaveManager::intToBool(value)) << value;
    EXPECT_FALSE(PrefsSaveManager::intToBool(0));

    engine::testing::World world;
    engine::Object& match = world.Create("Match");
    auto& first = match.AddComponent<PrefsSaveManager>();
    // Both sit on one object on purpose: if the copy removed the whole object, as a second
    // GameSettingsManager does, the first would go with it.
    auto& second = match.AddComponent<PrefsSaveManager>();
    world.Step();
    EXPECT_EQ(PrefsSaveManager::Instance.Get(), &first);
    EXPECT_EQ(match.GetComponents<PrefsSaveManager>(), std::vector<PrefsSaveManager*>{&first})
        << "the copy removed its own component, not the object";
    (void)second;
}

TEST(VersionShower, ShowsTheBuildsVersionInItsLabel) {
    engine::testing::World world;
    engine::Object& label = world.Create("Version");
    auto& text = label.AddComponent<engine::Text>();
    // A text that must be overwritten. No step runs in this test, so the label has to be filled
    // while the component is being added.
    text.text = "v?";
    label.AddComponent<VeskHelper::VersionShower>();
    EXPECT_EQ(text.text, GW_EXPECTED_VERSION) << "the project version of CMakeLists.txt, at once";

    engine::Object& bare = world.Create("No label");
    // Without a Text on the object, the update must neither add one nor log a problem.
    bare.AddComponent<VeskHelper::VersionShower>().UpdateVersionNumber();
    EXPECT_EQ(bare.GetComponent<engine::Text>(), nullptr);
    EXPECT_EQ(world.Problems(), "");
}

}  // namespace
}  // namespace frontend::testing
