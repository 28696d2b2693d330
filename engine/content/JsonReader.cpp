#include "engine/content/JsonReader.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/content/JsonPointer.h"

namespace engine {
namespace {

// "[json.exception.out_of_range.406] number overflow parsing '1e400'" without the bracketed tag.
std::string WithoutTag(std::string_view what) {
    if (!what.empty() && what.front() == '[') {
        const auto close = what.find("] ");
        if (close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    return std::string(what);
}

/// Builds the document from the reader's events. It stands in for the reader's own builder with a
/// callback, which looks through the whole parent list for discarded values at every closing bracket:
/// a list of n objects cost n² there, minutes for a big scene. Every step here costs the same whatever
/// the size of the document around it.
template <class Json>
class DomBuilder {
public:
    using Object = typename Json::object_t;
    using Array = typename Json::array_t;
    using String = typename Json::string_t;
    // ordered_json keeps members in a vector: finding a name there is a search through it, so the names
    // of each open object are kept in a set beside it.
    static constexpr bool kOrdered = requires { typename Object::Container; };

    DomBuilder(std::string_view text, int maxDepth, Json& root)
        : m_text(text), m_maxDepth(static_cast<std::size_t>(maxDepth < 0 ? 0 : maxDepth)), m_root(root) {}

    bool null() { return Place(Json(nullptr)) != nullptr; }
    bool boolean(bool value) { return Place(Json(value)) != nullptr; }
    bool number_integer(typename Json::number_integer_t value) { return Place(Json(value)) != nullptr; }
    bool number_unsigned(typename Json::number_unsigned_t value) { return Place(Json(value)) != nullptr; }
    bool number_float(typename Json::number_float_t value, const String& /*text*/) {
        return Place(Json(value)) != nullptr;
    }
    bool string(String& value) { return Place(Json(std::move(value))) != nullptr; }
    bool binary(typename Json::binary_t& /*value*/) { return false; }  // JSON text has none

    bool start_object(std::size_t /*size*/) { return Open(Json::value_t::object); }
    bool start_array(std::size_t /*size*/) { return Open(Json::value_t::array); }
    bool end_object() {
        m_open.pop_back();
        return true;
    }
    bool end_array() {
        m_open.pop_back();
        return true;
    }

    bool key(String& name) {
        Frame& top = m_open.back();
        auto& object = *top.node->template get_ptr<Object*>();
        bool fresh = false;
        if constexpr (kOrdered) {
            fresh = top.names.insert(name).second;
            if (fresh) {
                auto& members = static_cast<typename Object::Container&>(object);
                members.emplace_back(std::move(name), Json());
                top.slot = &members.back().second;
                top.name = &members.back().first;
            }
        } else {
            auto [it, inserted] = object.try_emplace(std::move(name));  // left as it was when refused
            fresh = inserted;
            if (fresh) {
                top.slot = &it->second;
                top.name = &it->first;
            }
        }
        if (!fresh) {
            top.name = nullptr;  // the path is the object's, then the name given twice
            m_error = Path() + "/" + EscapeJsonPointer(name) + ": the key \"" + std::string(name) +
                      "\" appears twice in one object";
            return false;
        }
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        std::string message = WithoutTag(error.what());
        if constexpr (std::is_base_of_v<typename Json::parse_error, Exception>) {
            m_error = std::move(message);  // the reader's own text says the line and column
        } else {
            // A number too big for a double: the path of the value, or where its text starts.
            std::string where = Path();
            if (where.empty())
                where = LineAndColumn(m_text, position >= token.size() ? position - token.size() : 0);
            m_error = where + ": " + message;
        }
        return false;
    }

    [[nodiscard]] const std::string& Error() const noexcept { return m_error; }

private:
    struct Frame {
        Json* node = nullptr;
        Json* slot = nullptr;                // an object's member whose value comes next
        const String* name = nullptr;        // that member's name, for error paths
        std::unordered_set<String> names{};  // an ordered object's names so far
    };

    Json* Place(Json&& value) {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Frame& top = m_open.back();
        if (top.node->is_array()) {
            auto& array = *top.node->template get_ptr<Array*>();
            array.push_back(std::move(value));
            return &array.back();
        }
        *top.slot = std::move(value);
        return top.slot;
    }

    bool Open(typename Json::value_t kind) {
        if (m_open.size() >= m_maxDepth) {
            m_error = Path() + ": the JSON nests deeper than " + std::to_string(m_maxDepth) + " levels";
            return false;
        }
        Json* node = Place(Json(kind));
        m_open.push_back(Frame{node});
        return true;
    }

    /// The JSON path of the value being read now.
    [[nodiscard]] std::string Path() const {
        std::string out;
        for (std::size_t i = 0; i < m_open.size(); ++i) {
            const Frame& frame = m_open[i];
            if (frame.node->is_array()) {
                // The open child of an outer list is its last element; the innermost list's next
                // value is not in it yet.
                const std::size_t size = frame.node->size();
                out += "/" + std::to_string(i + 1 == m_open.size() ? size : size - 1);
            } else if (frame.name != nullptr) {
                out += "/" + EscapeJsonPointer(*frame.name);
            }
        }
        return out;
    }

    std::string_view m_text;
    std::size_t m_maxDepth;
    Json& m_root;
    std::vector<Frame> m_open;
    std::string m_error;
};

}  // namespace

std::string LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    const auto lastBreak = before.rfind('\n');
    const std::size_t column = lastBreak == std::string_view::npos ? offset + 1 : offset - lastBreak;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

template <class Json>
std::string ReadJson(std::string_view text, int maxDepth, Json& document) {
    // The reader takes a NUL for the end of the input and would drop whatever follows it unseen.
    if (!text.empty())
        if (const void* nul = std::memchr(text.data(), '\0', text.size()))
            return LineAndColumn(text,
                                 static_cast<std::size_t>(static_cast<const char*>(nul) - text.data())) +
                   ": a NUL byte, which is not JSON text";
    DomBuilder<Json> builder(text, maxDepth, document);
    const bool read = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json,
                                      /*strict=*/true, /*ignore_comments=*/false);
    if (read) return {};
    document = Json();
    return builder.Error().empty() ? std::string("the JSON could not be read") : builder.Error();
}

template std::string ReadJson<nlohmann::json>(std::string_view, int, nlohmann::json&);
template std::string ReadJson<nlohmann::ordered_json>(std::string_view, int, nlohmann::ordered_json&);

}  // namespace engine
