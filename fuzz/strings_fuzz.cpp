// A string table file (content/strings/<table>.json) in place of the shipped MainMenuTable, read the
// three ways the game reads one: the start-up check of every table (engine::ValidateStringTables), the
// table reader, and the game's text labels resolving its entries for every shipped locale.
//
// Seeds: content/strings and fuzz/corpus/strings.
//
// Checks: the start-up check refuses exactly the files the reader refuses, and a refusal names the file;
// every entry of an accepted table is found by its key and by its number; a label shows its entry's text
// for the selected locale, else the fallback locale's, else the entry's key, and follows every change of
// locale; a refused table shows keys.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VeskEngine/Localization/LocalizedTextLabel.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Object.h"
#include "engine/localization/LocalizationService.h"
#include "engine/localization/StringTable.h"
#include "engine/ui/Text.h"
#include "fuzz/FuzzWorld.h"

namespace {

constexpr std::string_view kTable = "MainMenuTable";
// Labels for this many entries at most; a table of thousands tells no more than one of dozens.
constexpr std::size_t kMaxLabels = 64;

struct Label {
    engine::Ref<engine::Text> text;
    const engine::StringTable::Entry* entry = nullptr;  // null: the table was refused
    std::string key;
};

// What a label of `entry` shows with `code` selected and `fallback` as the fallback locale.
std::string Expected(const Label& label, const std::string& code, const std::string& fallback) {
    if (label.entry == nullptr) return label.key;
    if (const std::string* text = engine::StringTable::TextFor(*label.entry, code)) return *text;
    if (const std::string* text = engine::StringTable::TextFor(*label.entry, fallback)) return *text;
    return label.entry->key;
}

Label MakeLabel(engine::Engine& engine, const engine::StringTable::Entry* entry, std::string key,
                std::optional<int> id) {
    engine::Object& object = engine.CreateObject("Label " + key);
    object.SetActive(false);  // it wakes once its entry is set
    Label label{engine::Ref<engine::Text>(&object.AddComponent<engine::Text>()), entry, std::move(key)};
    auto& localized = object.AddComponent<VeskEngine::Localization::LocalizedTextLabel>();
    localized.StringReference.table = std::string(kTable);
    if (id)
        localized.StringReference.SetEntry(*id);
    else
        localized.StringReference.SetEntry(label.key);
    object.SetActive(true);
    return label;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::BeginInput();

    // The start-up check, on a content folder that holds the file.
    const auto folder = fuzz::FreshFolder("content");
    std::filesystem::create_directories(folder / "strings");
    std::ofstream(folder / "strings" / (std::string(kTable) + ".json"), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const std::optional<std::string> startup = engine::ValidateStringTables(folder);

    const std::string fileName = "content/strings/" + std::string(kTable) + ".json";
    std::string error;
    const std::optional<engine::StringTable> table =
        engine::StringTable::Parse(std::string(kTable), bytes, fileName, error);
    fuzz::Explain(table ? table->ToString() : "refused: " + error);
    if (table.has_value() == startup.has_value()) __builtin_trap();  // the two readers disagree
    if (!table && error.rfind(fileName, 0) != 0) __builtin_trap();   // a refusal names the file
    if (table)
        for (const auto& entry : table->Entries()) {
            if (table->Find(entry.key) != &entry) __builtin_trap();
            if (entry.id && table->Find(*entry.id) != &entry) __builtin_trap();
        }

    auto files = std::make_shared<fuzz::OverlayContent>();
    files->Add("strings/" + std::string(kTable) + ".json", std::string(bytes));
    engine::ContentLoader loader(files);
    fuzz::GameEngine game;
    if (!game.OpenContent(loader, files, error)) __builtin_trap();  // the shipped locales load
    engine::Engine& engine = game.Get();
    engine::LocalizationService& service = engine.GetService<engine::LocalizationService>();

    std::vector<Label> labels;
    if (table) {
        // By key, and by number where the entry has one.
        for (const auto& entry : table->Entries()) {
            if (labels.size() >= kMaxLabels) break;
            labels.push_back(MakeLabel(engine, &entry, entry.key, std::nullopt));
            if (entry.id) labels.push_back(MakeLabel(engine, &entry, entry.key, entry.id));
        }
    } else {
        labels.push_back(MakeLabel(engine, nullptr, "button-start", std::nullopt));
    }
    game.Step(1.0 / 60.0);

    const std::string fallback = service.FallbackLocale() ? service.FallbackLocale()->Code() : std::string();
    for (const auto& locale : service.AvailableLocales()) {
        service.SetSelectedLocale(locale);
        for (const Label& label : labels)
            if (!label.text || label.text->text != Expected(label, locale->Code(), fallback)) {
                fuzz::Explain("label " + label.key + " shows \"" + (label.text ? label.text->text : "") +
                              "\" for " + locale->Code());
                __builtin_trap();
            }
    }
    return 0;
}
