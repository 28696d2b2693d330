/*
 * Checks how text is looked up by locale, how labels follow the selected locale, and how locales
 * and string tables are loaded from content files. The lookup and label tests share a fixture that
 * feeds the service in-memory JSON tables and three locales, while the content tests open the
 * service through a loader. Every test creates its World before it asks Localization() for the
 * service. Many checks compare complete lists of captured log messages, so an extra, missing or
 * reworded message fails them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationService.h"
#include "engine/localization/LocalizedLabel.h"
#include "engine/testing/World.h"

namespace engine::testing {
namespace {

// Each call makes a new instance, even for a code that is already in use; the test on selecting a
// locale again relies on that to tell identity from equal codes.
std::shared_ptr<Locale> MakeLocale(const std::string& code, const std::string& name) {
    auto locale = std::make_shared<Locale>();
    locale->SetName(code);
    locale->code = code;
    locale->displayName = name;
    return locale;
}

// Keeps the order of the log and matches the level exactly. Comparing the whole result therefore
// also proves that nothing else was logged at that level.
std::vector<std::string> Lines(LogLevel level) {
    std::vector<std::string> out;
    for (const LogEntry& e : Log::Captured())
        if (e.level == level) out.push_back(e.message);
    return out;
}

class Localized : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the files and locales it hands over
    // already exist. English is both the starting selection and the fallback.
    Localized() {
        // With German selected, each entry takes a different path: "title" has its own text,
        // "english-only" needs the fallback, and "french-only" has neither. "numbered" can also be
        // found by its "$id".
        files->Add("strings/Menu.json", R"({"entries": {
            "title": {"en": "Gatewatch", "de": "Torwache"},
            "english-only": {"en": "Only English"},
            "french-only": {"fr": "Seulement"},
            "numbered": {"$id": 7, "en": "Seven", "de": "Sieben"}
        }})");
        // The number in place of a text makes this table unreadable. The error appears only once a
        // lookup asks for "Broken", so tests that leave it alone can compare the error list
        // without it.
        files->Add("strings/Broken.json", R"({"entries": {"title": {"de": 3}}})");
        service.SetStringFiles(files);
        service.SetLocales({en, de, fr}, en, en);
    }

    // Must stay the first member: members are built from top to bottom and destroyed in reverse,
    // so the world exists before Localization() is called and outlasts the members below it.
    World world;
    LocalizationService& service = Localization();
    std::shared_ptr<MemoryContent> files = std::make_shared<MemoryContent>();
    std::shared_ptr<Locale> en = MakeLocale("en", "English");
    std::shared_ptr<Locale> de = MakeLocale("de", "Deutsch");
    std::shared_ptr<Locale> fr = MakeLocale("fr", "Français");
};

TEST_F(Localized, ResolvesForTheSelectedLocaleThenTheFallbackThenTheKey) {
    service.SetSelectedLocale(de);
    struct Case {
        const char* table;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Menu", "title", "Torwache"},
        {"Menu", "english-only", "Only English"},  // the fallback locale's text
        {"Menu", "french-only", "french-only"},    // neither de nor en: the key
        {"Menu", "missing", "missing"},
        {"Nowhere", "title", "title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(service.GetLocalizedString(c.table, c.key), c.expected);
        // The repeated lookup would double the messages compared below if a gap were logged each
        // time.
        EXPECT_EQ(service.GetLocalizedString(c.table, c.key), c.expected) << "and the same the second time";
    }
    // Falling back to English is no gap, so "english-only" is absent here. A missing entry is a
    // warning, whereas a missing table is an error.
    EXPECT_EQ(
        Lines(LogLevel::Warning),
        (std::vector<std::string>{
            R"(Localization: entry "french-only" of string table "Menu" has no text for "de" or its fallback "en")",
            R"(Localization: string table "Menu" has no entry "missing")"}))
        << "each gap is reported once";
    EXPECT_EQ(Lines(LogLevel::Error),
              std::vector<std::string>{
                  R"(Localization: no string table "Nowhere" (content/strings/Nowhere.json: no such file))"});
}

TEST_F(Localized, ResolvesEntriesNamedByNumber) {
    LocalizedString byNumber;
    byNumber.table = "Menu";
    // Matches the "$id" of the entry "numbered". The reference holds only the number, so the same
    // object gives "Seven" in English and "Sieben" in German.
    byNumber.SetEntry(7);
    EXPECT_EQ(service.GetLocalizedString(byNumber), "Seven");
    service.SetSelectedLocale(de);
    EXPECT_EQ(service.GetLocalizedString(byNumber), "Sieben");
    // No entry carries the number 8, so the number itself, written "#8", takes the place that the
    // key has in other failed lookups.
    byNumber.SetEntry(8);
    EXPECT_EQ(service.GetLocalizedString(byNumber), "#8");
    EXPECT_EQ(byNumber.ToString(), "Menu/#8");
    byNumber.SetEntry("title");
    EXPECT_FALSE(byNumber.entryId.has_value()) << "a key replaces the number";
    EXPECT_EQ(service.GetLocalizedString(byNumber), "Torwache");
    // A reference without table and entry gives empty text, as there is no key to show; ToString
    // puts placeholders in both positions.
    EXPECT_EQ(service.GetLocalizedString(LocalizedString{}), "");
    EXPECT_EQ(LocalizedString{}.ToString(), "(no table)/(no entry)");
}

TEST_F(Localized, ABadTableFileIsReportedOnceWithItsPathAndShowsKeys) {
    EXPECT_EQ(service.GetLocalizedString("Broken", "title"), "title");
    EXPECT_EQ(service.GetLocalizedString("Broken", "title"), "title");
    // A table whose file was rejected is null here, and asking for it directly adds no second
    // error to the list below.
    EXPECT_EQ(service.GetTable("Broken"), nullptr);
    // The name is turned down as a name, so its message gives no file path, unlike the one for a
    // missing table.
    EXPECT_EQ(service.GetLocalizedString("../secrets", "title"), "title");
    EXPECT_EQ(Lines(LogLevel::Error),
              (std::vector<std::string>{
                  "Localization: content/strings/Broken.json: /entries/title/de: expected a text, got 3",
                  R"(Localization: bad string table name "../secrets")"}));
}

TEST_F(Localized, MessagesQuoteBrokenBytesOfKeysAndTableNamesAsHex) {
    EXPECT_EQ(service.GetLocalizedString("Menu", "miss\xC3ing"), "miss\xC3ing")
        << "the key itself is shown as given";
    EXPECT_EQ(service.GetLocalizedString("Bad\x01Name", "title"), "title");
    // In this raw literal \xC3 is four characters, as the log writes it, while the ordinary
    // literal in the lookup holds one byte. An ordinary hex escape runs on through any following
    // hex digits, so the letter after it matters: "i" ends it, "a" would not.
    EXPECT_EQ(Lines(LogLevel::Warning),
              std::vector<std::string>{R"(Localization: string table "Menu" has no entry "miss\xC3ing")"});
    EXPECT_EQ(
        Lines(LogLevel::Error),
        std::vector<std::string>{
            R"(Localization: no string table "Bad\x01Name" (content/strings/Bad\x01Name.json: no such file))"});
}

TEST_F(Localized, WithoutStringFilesEveryEntryShowsItsKeyQuietly) {
    service.SetStringFiles(nullptr);
    EXPECT_EQ(service.GetLocalizedString("Menu", "title"), "title");
    EXPECT_TRUE(world.Problems().empty()) << world.Problems();
    // The lookup above already missed "Menu", yet the table added now is found, so an earlier miss
    // must not stick to the name.
    StringTable made("Menu");
    made.Add({"title", std::nullopt, {{"en", "Made in code"}}});
    service.AddTable(std::move(made));
    EXPECT_EQ(service.GetLocalizedString("Menu", "title"), "Made in code");
}

TEST_F(Localized, SelectingTheSelectedLocaleAgainAnnouncesNothing) {
    std::vector<std::string> heard;
    service.OnSelectedLocaleChanged.Subscribe(
        [&](std::shared_ptr<Locale> l) { heard.push_back(l ? l->Code() : "none"); });
    service.SetSelectedLocale(de);
    service.SetSelectedLocale(de);
    // A different instance with the code "de" counts as the locale already selected: nothing is
    // announced, and the selection remains the first instance.
    service.SetSelectedLocale(MakeLocale("de", "another asset, same code"));
    EXPECT_EQ(service.SelectedLocale(), de);
    EXPECT_TRUE(service.SelectLocale("fr"));
    EXPECT_TRUE(service.SelectLocale("fr"));
    EXPECT_FALSE(service.SelectLocale("xx"));
    EXPECT_EQ(service.SelectedLocale(), fr) << "an unknown code keeps the selection";
    // Six selection calls lead to two announcements, one for each real change of code.
    EXPECT_EQ(heard, (std::vector<std::string>{"de", "fr"}));
    EXPECT_EQ(Lines(LogLevel::Warning),
              std::vector<std::string>{R"(Localization: no available locale has the code "xx")"});
    EXPECT_EQ(service.GetLocale("de"), de);
    EXPECT_EQ(service.GetLocale("xx"), nullptr);
}

// ----- The label base -----

class LabelTest : public Localized {
protected:
    // The order of steps matters. The active flag is set before the label is added, and the
    // subscription is made before the engine adopts the object, so the text raised on enabling is
    // recorded too. Ownership of the root moves to the engine, but the object stays where it is in
    // memory, so the returned reference holds for as long as the engine keeps it.
    LocalizedLabel& MakeLabel(const std::string& name, const std::string& key, bool active = true) {
        auto root = Object::Make(name);
        root->SetActive(active);
        auto& label = root->AddComponent<LocalizedLabel>();
        label.StringReference.table = "Menu";
        label.StringReference.SetEntry(key);
        label.OnUpdateString.Subscribe(
            [this, name](const std::string& text) { shown.push_back(name + ": " + text); });
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(std::move(root));
        world.GetEngine().Adopt(std::move(roots));
        return label;
    }

    // Texts in the order they were raised, each as "name: text", so one list shows which label
    // spoke and when.
    std::vector<std::string> shown;
};

TEST_F(LabelTest, ResolvesWhenEnabledOnEveryLocaleChangeAndOnRefresh) {
    LocalizedLabel& label = MakeLabel("Title", "title");
    EXPECT_EQ(shown, std::vector<std::string>{"Title: Gatewatch"}) << "resolved at once when enabled";

    service.SetSelectedLocale(de);
    // Raises the text again although it has not changed, which is why "Title: Torwache" is
    // expected twice.
    label.RefreshString();
    EXPECT_EQ(shown, (std::vector<std::string>{"Title: Gatewatch", "Title: Torwache", "Title: Torwache"}));

    shown.clear();
    label.SetEnabled(false);
    service.SetSelectedLocale(en);
    EXPECT_TRUE(shown.empty()) << "a disabled label does not follow the locale";
    // The locale went back to English while the label was disabled, so it has to look its text up
    // anew; repeating its last text would give "Torwache".
    label.SetEnabled(true);
    service.SetSelectedLocale(fr);
    EXPECT_EQ(shown, (std::vector<std::string>{"Title: Gatewatch", "Title: Gatewatch"}))
        << "enabled again it resolves, and follows the locale (fr has no title: the English fallback)";
}

TEST_F(LabelTest, AnInactiveLabelWaitsForItsActivationAndAnEmptyReferenceRaisesNothing) {
    LocalizedLabel& hidden = MakeLabel("Hidden", "title", false);
    // This label is active but has an empty key, so neither the locale change nor the explicit
    // refresh raises a text for it.
    LocalizedLabel& unset = MakeLabel("Unset", "");
    service.SetSelectedLocale(de);
    EXPECT_TRUE(shown.empty());
    unset.RefreshString();
    EXPECT_TRUE(shown.empty());
    // German was selected while the object was inactive, so the first text it raises is already
    // the German one.
    hidden.GetObject().SetActive(true);
    EXPECT_EQ(shown, std::vector<std::string>{"Hidden: Torwache"});
}

TEST_F(LabelTest, OneFailingLabelDoesNotKeepTheOthersOnTheOldLanguage) {
    LocalizedLabel& broken = MakeLabel("Broken", "title");
    MakeLabel("Fine", "title");
    // Subscribed after the recorder from MakeLabel, so "Broken: Torwache" is noted before the
    // exception is thrown. The exception must end up in the log and not leave SetSelectedLocale,
    // or "Fine" would miss its update.
    broken.OnUpdateString.Subscribe(
        [](const std::string&) { throw MissingReference("no text to write into"); });
    // Drops the English texts that both labels raised when they were created.
    shown.clear();
    service.SetSelectedLocale(de);
    EXPECT_EQ(shown, (std::vector<std::string>{"Broken: Torwache", "Fine: Torwache"}));
    EXPECT_TRUE(world.Logged(LogLevel::Error, "no text to write into")) << world.Problems();
}

// ----- Content -----

TEST(LocalizationContent, OpensTheShippedLocalesAndTables) {
    World world;
    std::string error;
    ASSERT_TRUE(world.OpenContent(World::ShippedContent(), error)) << error;
    LocalizationService& service = Localization();
    ASSERT_TRUE(service.Open(world.Content(), World::ShippedContent(), error)) << error;

    // The order counts, as the loop compares this list with the available locales index by index.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ar", "العربية"}, {"zh", "中文"},   {"en", "English"},   {"fr", "Français"}, {"de", "Deutsch"},
        {"ja", "日本語"},  {"ko", "한국어"}, {"pt", "Português"}, {"ru", "Русский"},  {"es", "Español"}};
    // An ASSERT, because the loop below indexes AvailableLocales() by the size of the expected
    // list.
    ASSERT_EQ(service.AvailableLocales().size(), expected.size());
    ASSERT_TRUE(service.SelectedLocale());
    EXPECT_EQ(service.SelectedLocale()->Code(), "en");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& locale = service.AvailableLocales()[i];
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(locale->Name(), expected[i].first) << "a locale asset is named by its code";
        EXPECT_EQ(locale->Code(), expected[i].first);
        EXPECT_EQ(locale->DisplayText(), expected[i].second);
        auto asset = world.Content().LoadAsset<Locale>("locales/" + expected[i].first);
        EXPECT_EQ(asset.value, locale) << "one shared instance per asset";
        service.SetSelectedLocale(locale);
        // Getting the key back would mean that no text was found, neither for this locale nor in a
        // fallback.
        EXPECT_NE(service.GetLocalizedString("MainMenuTable", "button-start"), "button-start");
    }
    service.SelectLocale("de");
    EXPECT_EQ(service.GetLocalizedString("MainMenuTable", "button-start"), "Los");
    EXPECT_EQ(ValidateStringTables(World::ShippedContent()), std::nullopt);
    EXPECT_TRUE(world.Problems().empty()) << world.Problems();
}

TEST(LocalizationContent, WithoutAStartupOrFallbackLocaleTheFirstListedOneIsSelectedEmptySlotsAside) {
    World world;
    auto files = std::make_shared<MemoryContent>();
    files->Add("assets/locales/de.json", R"({"type": "Locale", "code": "de", "displayName": "Deutsch"})");
    // Slot 0 is null, so the locale in slot 1 is the first that can be selected.
    files->Add("assets/locales/LocalizationSettings.json", R"({"type": "LocalizationSettings",
        "availableLocales": [null, {"asset": "locales/de"}]})");
    ContentLoader loader(files);
    LocalizationService& service = Localization();
    std::string error;
    ASSERT_TRUE(service.Open(loader, files, error)) << error;
    ASSERT_TRUE(service.SelectedLocale());
    EXPECT_EQ(service.SelectedLocale()->Code(), "de") << "labels show German, not their keys";
}

TEST(LocalizationContent, MissingSettingsOrABadStringsFolderAreClearErrors) {
    World world;
    auto files = std::make_shared<MemoryContent>();
    // The content is empty, so opening fails at the settings file, the first asset the error can
    // name.
    ContentLoader loader(files);
    LocalizationService& service = Localization();
    std::string error;
    EXPECT_FALSE(service.Open(loader, files, error));
    EXPECT_EQ(
        error,
        R"(no asset "locales/LocalizationSettings" (content/assets/locales/LocalizationSettings.json: no such file))");
    EXPECT_TRUE(service.AvailableLocales().empty());

    // ValidateStringTables takes a folder on disk, so this part writes real files under the
    // world's own folder instead of using MemoryContent.
    const std::filesystem::path folder = world.PrefsFolder() / "content";
    std::filesystem::create_directories(folder / "strings");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // validation reads it. An empty "entries" object is valid, which leaves B.json as the one to
    // be reported.
    std::ofstream(folder / "strings" / "A.json") << R"({"entries": {}})";
    std::ofstream(folder / "strings" / "B.json") << R"({"entries": {"x": {"en": 1}}})";
    EXPECT_EQ(ValidateStringTables(folder),
              (folder / "strings/B.json").string() + ": /entries/x/en: expected a text, got 1");
    // A folder that does not exist counts as having no problems.
    EXPECT_EQ(ValidateStringTables(folder / "nowhere"), std::nullopt);
}

TEST(LocalizationContent, ASettingsOrLocaleFileGivingAKeyTwiceIsRefused) {
    World world;
    LocalizationService& service = Localization();
    struct Case {
        const char* settings;
        const char* english;
        const char* error;
    };
    // The first row repeats a key in the settings file, the second in a locale it refers to. The
    // second error therefore also names the place that led there, slot 0 of availableLocales.
    const Case cases[] = {
        {R"({"type": "LocalizationSettings", "availableLocales": [{"asset": "locales/en"}],
             "fallbackLocale": {"asset": "locales/en"}, "fallbackLocale": null})",
         R"({"type": "Locale", "code": "en"})",
         R"(content/assets/locales/LocalizationSettings.json: /fallbackLocale: the key "fallbackLocale" appears )"
         "twice in one object"},
        {R"({"type": "LocalizationSettings", "availableLocales": [{"asset": "locales/en"}]})",
         R"({"type": "Locale", "code": "en", "code": "de"})",
         R"(content/assets/locales/en.json: /code: the key "code" appears twice in one object (referred to )"
         "from content/assets/locales/LocalizationSettings.json: /availableLocales/0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Each case gets its own files and loader, so nothing loaded for the first can answer for
        // the second; the service is the same in both.
        auto files = std::make_shared<MemoryContent>();
        files->Add("assets/locales/LocalizationSettings.json", c.settings);
        files->Add("assets/locales/en.json", c.english);
        ContentLoader loader(files);
        std::string error;
        EXPECT_FALSE(service.Open(loader, files, error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(service.AvailableLocales().empty());
    }
}

}  // namespace
}  // namespace engine::testing
