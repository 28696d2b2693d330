/*
 * Holds which of the 32 layers make contacts as one bit row per layer, and fills that table and
 * the layer names from physics.json. ReadLayerMatrix fetches the text, has ReadJson parse it and
 * lets MatrixFile walk the document into a fresh matrix, keeping a path stack so that errors can
 * say where they are. Layer names have to be read before the pairs, which are resolved by name. A
 * failed walk ends in an exception that becomes the returned message, so the caller's matrix
 * changes only on success or when there is no file.
 */
#include "engine/content/LayerMatrix.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/content/ContentFiles.h"
#include "engine/content/FieldReader.h"
#include "engine/content/JsonPointer.h"
#include "engine/content/JsonReader.h"
#include "engine/content/PrintableText.h"

namespace engine {

using nlohmann::json;

namespace {

constexpr const char* kFile = "physics.json";
// Deeper JSON than this is refused while parsing, as for every other content file.
constexpr int kMaxDepth = 64;

// Guards both the array index and the shift by a layer number: shifting a 32-bit value by 32 or
// more, or by a negative count, is undefined.
bool InRange(int layer) noexcept {
    return layer >= 0 && layer < LayerMatrix::kLayers;
}

/// Where the reader is in physics.json, for messages; the leaf readers of the content loader fail
/// through it. The file holds no references or calls.
class MatrixFile final : public ReadContext {
public:
    explicit MatrixFile(std::string display) : m_display(std::move(display)) {}

    // Each step is stored with its leading slash, so Where() only has to join them: "/doNotTouch",
    // "/3" and "/1" become "/doNotTouch/3/1".
    void PushKey(std::string_view key) override { m_path.push_back("/" + EscapeJsonPointer(key)); }
    void PushIndex(std::size_t index) override { m_path.push_back("/" + std::to_string(index)); }
    void Pop() noexcept override {
        if (!m_path.empty()) m_path.pop_back();
    }
    [[nodiscard]] std::string Where() const override {
        std::string out = m_display + ": ";
        // At the document's root there is no path to show; a message from ReadJson brings its own
        // path or line and column.
        if (m_path.empty()) return out;
        for (const std::string& part : m_path) out += part;
        return out + ": ";
    }
    void DeferAsset(const json&, AssetSlot) override { Fail("the layer file holds no asset references"); }
    void DeferReference(const json&, ReferenceSlot) override {
        Fail("the layer file holds no object references");
    }
    void DeferCalls(const json&, PersistentCallList&) override { Fail("the layer file holds no calls"); }

    /// Reads the whole document into `matrix`.
    void Read(const json& document, LayerMatrix& matrix);

private:
    void ReadLayers(const json& layers, LayerMatrix& matrix);
    void ReadApart(const json& pairs, LayerMatrix& matrix);
    [[nodiscard]] std::string KnownNames(const LayerMatrix& matrix) const;

    std::string m_display;
    std::vector<std::string> m_path;
};

void MatrixFile::Read(const json& document, LayerMatrix& matrix) {
    if (!document.is_object())
        Fail("expected an object {\"layers\": {...}, \"doNotTouch\": [...]}, got " +
             detail::JsonKind(document));
    // An unknown member is refused, since a misspelt "doNotTouch" would otherwise leave its pairs
    // touching without a word.
    for (const auto& item : document.items())
        if (item.key() != "layers" && item.key() != "doNotTouch") {
            detail::PathGuard guard(*this, item.key());
            Fail("the layer file has no member \"" + item.key() +
                 "\" (it has \"layers\" and \"doNotTouch\")");
        }
    // Both members are optional, but the names must come first whatever the order in the file:
    // ReadApart finds layers through the names set here. Looping over the items would not do, as
    // nlohmann::json sorts its keys and gives "doNotTouch" before "layers".
    if (document.contains("layers")) {
        detail::PathGuard guard(*this, "layers");
        ReadLayers(document.at("layers"), matrix);
    }
    if (document.contains("doNotTouch")) {
        detail::PathGuard guard(*this, "doNotTouch");
        ReadApart(document.at("doNotTouch"), matrix);
    }
}

void MatrixFile::ReadLayers(const json& layers, LayerMatrix& matrix) {
    if (!layers.is_object())
        Fail("expected an object of layer names and numbers {\"Enemy\": 8}, got " + detail::JsonKind(layers));
    for (const auto& item : layers.items()) {
        detail::PathGuard guard(*this, item.key());
        // An empty name means "unnamed" in LayerMatrix, so a layer could not be told from an
        // unnamed one by it.
        if (item.key().empty()) Fail("a layer name is empty");
        int layer = 0;
        detail::ReadLeaf(*this, item.value(), layer);
        if (!InRange(layer)) Fail("a layer is 0 to 31, got " + std::to_string(layer));
        // Catches two names for one number, as in {"Enemy": 8, "Foe": 8}. One name given two
        // numbers does not get this far, because ReadJson refuses a repeated key.
        if (!matrix.Name(layer).empty())
            Fail("layer " + std::to_string(layer) + " is named twice (\"" + matrix.Name(layer) + "\" and \"" +
                 item.key() + "\")");
        matrix.SetName(layer, item.key());
    }
}

// The order within a pair does not matter, and a pair listed twice just clears the same bits
// again. ["Enemy", "Enemy"] stops that layer's colliders from touching each other.
void MatrixFile::ReadApart(const json& pairs, LayerMatrix& matrix) {
    if (!pairs.is_array())
        Fail("expected a list of layer pairs [[\"Enemy\", \"Enemy\"], ...], got " + detail::JsonKind(pairs));
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        detail::PathGuard at(*this, i);
        const json& pair = pairs.at(i);
        if (!pair.is_array() || pair.size() != 2)
            Fail("expected a pair of layer names [\"Enemy\", \"Enemy\"], got " +
                 (pair.is_array() ? "a list of " + std::to_string(pair.size()) : detail::JsonKind(pair)));
        int sides[2] = {0, 0};
        for (std::size_t side = 0; side < 2; ++side) {
            detail::PathGuard guard(*this, side);
            std::string name;
            detail::ReadLeaf(*this, pair.at(side), name);
            const std::optional<int> layer = matrix.Find(name);
            // The names that do exist are added to the message to make a typo easy to spot. An
            // empty name ends here too, since Find never matches it.
            if (!layer) Fail("unknown layer \"" + name + "\"" + KnownNames(matrix));
            sides[side] = *layer;
        }
        matrix.SetTouches(sides[0], sides[1], false);
    }
}

std::string MatrixFile::KnownNames(const LayerMatrix& matrix) const {
    std::string names;
    for (int layer = 0; layer < LayerMatrix::kLayers; ++layer)
        if (!matrix.Name(layer).empty())
            names += (names.empty() ? "" : ", ") + ("\"" + matrix.Name(layer) + "\"");
    return names.empty() ? " (\"layers\" names none)" : " (the layers are " + names + ")";
}

}  // namespace

// Bit b of row a holds the answer: for a = 3 and b = 5 it is row 3 masked with 0x20.
bool LayerMatrix::Touches(int a, int b) const noexcept {
    if (!InRange(a) || !InRange(b)) return true;
    return (m_rows[static_cast<std::size_t>(a)] & (std::uint32_t{1} << b)) != 0;
}

// Writes both rows to keep the relation symmetric, which lets Touches and TouchedBy read a single
// row. Setting 3 and 5 apart clears 0x20 in row 3 and 0x08 in row 5. When a equals b, both
// references are the same row and the second write changes nothing.
void LayerMatrix::SetTouches(int a, int b, bool touch) noexcept {
    if (!InRange(a) || !InRange(b)) return;
    std::uint32_t& rowA = m_rows[static_cast<std::size_t>(a)];
    std::uint32_t& rowB = m_rows[static_cast<std::size_t>(b)];
    if (touch) {
        rowA |= std::uint32_t{1} << b;
        rowB |= std::uint32_t{1} << a;
    } else {
        rowA &= ~(std::uint32_t{1} << b);
        rowB &= ~(std::uint32_t{1} << a);
    }
}

std::uint32_t LayerMatrix::TouchedBy(int layer) const noexcept {
    return InRange(layer) ? m_rows[static_cast<std::size_t>(layer)] : 0xFFFFFFFFu;
}

const std::string& LayerMatrix::Name(int layer) const noexcept {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    return InRange(layer) ? m_names[static_cast<std::size_t>(layer)] : kNone;
}

void LayerMatrix::SetName(int layer, std::string name) {
    if (InRange(layer)) m_names[static_cast<std::size_t>(layer)] = std::move(name);
}

// Searches upwards, so the lowest number wins if SetName gave several layers the same name.
std::optional<int> LayerMatrix::Find(std::string_view name) const noexcept {
    // Unnamed layers hold "", so without this check an empty name would find the first of them.
    if (name.empty()) return std::nullopt;
    for (int layer = 0; layer < kLayers; ++layer)
        if (m_names[static_cast<std::size_t>(layer)] == name) return layer;
    return std::nullopt;
}

std::optional<std::string> ReadLayerMatrix(const ContentFiles& files, LayerMatrix& matrix) {
    std::string text;
    std::string error;
    const std::string display = files.DisplayName(kFile);
    // Both kinds of content files say exactly this when the file is not there at all; any other failure
    // (a folder of that name, an unreadable file) is an error like in every other content file.
    if (!files.Read(kFile, text, error)) {
        if (error == "no such file") {
            // Resets a matrix that was filled earlier, so no old names or separated pairs stay
            // behind.
            matrix = LayerMatrix();
            return std::nullopt;
        }
        return display + ": " + error;
    }
    MatrixFile file(display);
    try {
        json document;
        if (std::string error = ReadJson(text, kMaxDepth, document); !error.empty()) file.Fail(error);
        // Filled apart from the caller's matrix and moved over only once the whole walk has
        // succeeded; an error in the last pair therefore leaves no half-read result.
        LayerMatrix read;
        file.Read(document, read);
        matrix = std::move(read);
        return std::nullopt;
    } catch (const ContentError& e) {
        return PrintableText(e.what());
    } catch (const std::exception& e) {
        return PrintableText(display + ": the layer file could not be read: " + e.what());
    }
}

}  // namespace engine
