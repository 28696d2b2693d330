/*
 * Turns JSON nodes into engine values with strict checks, and tracks which members of an object
 * have been claimed. The templates in the header pick a leaf reader, the enum reader or the
 * polymorphic type check for each field, and these report a bad value through the ReadContext,
 * which throws with the current JSON path. Composite values push a key or index through PathGuard
 * before reading each part, so the path in a message leads to the exact element. FieldReader takes
 * members by name while Reflect runs, and Finish, called afterwards, rejects whatever was left
 * over.
 */
#include "engine/content/FieldReader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/content/Reflect.h"

namespace engine {

using nlohmann::json;

namespace detail {
namespace {

// What a JSON value is, for "expected …, got …" messages.
std::string Describe(const json& node) {
    // Scalars are quoted as written so the message shows the offending value, while lists, objects
    // and strings over 40 bytes are only named, which keeps the message to one short line.
    switch (node.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return node.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return node.dump();
        case json::value_t::string: {
            const auto& text = node.get_ref<const std::string&>();
            if (text.size() > 40) return "a string";
            return "\"" + text + "\"";
        }
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

}  // namespace

// Names the kind only, never the value, unlike Describe. The integer, unsigned and float types all
// reach the default case.
std::string JsonKind(const json& node) {
    switch (node.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "true or false";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

namespace {

// Being noreturn lets readers such as WholeNumber and ReadEnum end on this call without returning
// a value.
[[noreturn]] void Expected(ReadContext& context, std::string_view what, const json& node) {
    context.Fail("expected " + std::string(what) + ", got " + Describe(node));
}

// Accepts integers as well as floats, so 2 and 2.0 read alike. Range checks are left to the
// caller, because float and double have different limits.
double Number(ReadContext& context, const json& node, std::string_view what) {
    if (!node.is_number()) Expected(context, what, node);
    return node.get<double>();
}

// A whole number in [min, max]; integral floats like 3.0 count as whole.
std::int64_t WholeNumber(ReadContext& context, const json& node, std::int64_t min, std::int64_t max,
                         std::string_view what) {
    // This test has to come first: is_number_integer is also true for unsigned values, and one
    // above the int64 maximum would turn negative if read as int64. Only max is compared, which
    // relies on callers passing a min of zero or less and a max that is not negative.
    if (node.is_number_unsigned()) {
        const auto value = node.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(max))
            context.Fail(node.dump() + " is out of range for " + std::string(what) + " (" +
                         std::to_string(min) + " to " + std::to_string(max) + ")");
        return static_cast<std::int64_t>(value);
    }
    // Only negative numbers, or integers stored as signed, get here. Reading -1 for an unsigned
    // field fails at this point because min is 0.
    if (node.is_number_integer()) {
        const auto value = node.get<std::int64_t>();
        if (value < min || value > max)
            context.Fail(node.dump() + " is out of range for " + std::string(what) + " (" +
                         std::to_string(min) + " to " + std::to_string(max) + ")");
        return value;
    }
    if (node.is_number_float()) {
        const double value = node.get<double>();
        // 3.0 passes and 3.5 fails. NaN fails too, since it differs from itself; infinity equals
        // its own truncation and is stopped by the range check below.
        if (value != std::trunc(value)) Expected(context, "a whole number", node);
        if (value < static_cast<double>(min) || value > static_cast<double>(max))
            context.Fail(node.dump() + " is out of range for " + std::string(what) + " (" +
                         std::to_string(min) + " to " + std::to_string(max) + ")");
        // The cast is defined only because the range was checked first; converting a double that
        // does not fit an integer type is undefined behaviour.
        return static_cast<std::int64_t>(value);
    }
    Expected(context, "a whole number", node);
}

float FloatOf(ReadContext& context, const json& node) {
    const double value = Number(context, node, "a number");
    // Checked while still a double, since narrowing a value beyond FLT_MAX is undefined. 1e39
    // fails here, while a tiny value such as 1e-60 passes and becomes 0.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX))
        context.Fail(node.dump() + " is out of range for a float");
    return static_cast<float>(value);
}

float Channel(ReadContext& context, const json& node) {
    const float value = FloatOf(context, node);
    // Applies to the list and object forms of a colour. The hex form needs no such check, as two
    // hex digits divided by 255 cannot leave 0 to 1.
    if (value < 0.0f || value > 1.0f) context.Fail("a colour channel is between 0 and 1, got " + node.dump());
    return value;
}

// Returns -1 for a character that is not a hex digit, so callers can tell it from the digit 0. 'b'
// and 'B' both give 11.
int HexDigit(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the named members of a small object ({"x": 1, "y": 2}) into `slots`; other members are errors.
void ReadMembers(ReadContext& context, const json& node, std::string_view what,
                 std::initializer_list<std::pair<std::string_view, float*>> slots,
                 float (*read)(ReadContext&, const json&)) {
    // Driven by the members present, so an absent one leaves its slot as it was. Slots are written
    // directly, so a failure part-way leaves the earlier ones changed.
    for (const auto& [key, value] : node.items()) {
        float* slot = nullptr;
        for (const auto& [name, target] : slots)
            if (name == key) slot = target;
        // Pushed before the slot is checked so that the error for an unknown member also carries
        // that member's name in its path.
        PathGuard guard(context, key);
        if (slot == nullptr) context.Fail(std::string(what) + " has no member \"" + key + "\"");
        *slot = read(context, value);
    }
}

// A list of floats of a length in [minSize, maxSize] into `slots`.
void ReadList(ReadContext& context, const json& node, std::string_view what, std::size_t minSize,
              std::initializer_list<float*> slots, float (*read)(ReadContext&, const json&)) {
    // The number of slots is the maximum length, so adding a slot also lengthens the list that is
    // accepted.
    if (node.size() < minSize || node.size() > slots.size()) Expected(context, what, node);
    std::size_t i = 0;
    for (float* slot : slots) {
        // A list shorter than the slots leaves the rest untouched: [0, 1] for a key sets time and
        // value and keeps the tangents a new Keyframe starts with.
        if (i == node.size()) break;
        PathGuard guard(context, i);
        *slot = read(context, node.at(i));
        ++i;
    }
}

Keyframe ReadKey(ReadContext& context, const json& node) {
    Keyframe key;
    if (node.is_array()) {
        ReadList(context, node, "a key [time, value] or [time, value, inTangent, outTangent]", 2,
                 {&key.time, &key.value, &key.inTangent, &key.outTangent}, FloatOf);
        // ReadList allows any length from 2 to 4, but tangents come as a pair, so a key with only
        // one of them is refused.
        if (node.size() == 3)
            Expected(context, "a key [time, value] or [time, value, inTangent, outTangent]", node);
        return key;
    }
    if (!node.is_object())
        Expected(context, "a key {\"time\", \"value\", \"inTangent\", \"outTangent\"}", node);
    ReadMembers(context, node, "a curve key",
                {{"time", &key.time},
                 {"value", &key.value},
                 {"inTangent", &key.inTangent},
                 {"outTangent", &key.outTangent}},
                FloatOf);
    return key;
}

}  // namespace

// The header includes only the forward declaration of json, so its templates ask about nodes
// through small functions such as this one, ArraySize and ArrayAt.
bool IsNull(const json& node) noexcept {
    return node.is_null();
}

// Strict on kind: 0, 1 and "true" are errors, not booleans.
void ReadLeaf(ReadContext& context, const json& node, bool& out) {
    if (!node.is_boolean()) Expected(context, "true or false", node);
    out = node.get<bool>();
}

void ReadLeaf(ReadContext& context, const json& node, int& out) {
    out = static_cast<int>(WholeNumber(context, node, std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max(), "an int"));
}

void ReadLeaf(ReadContext& context, const json& node, unsigned& out) {
    out = static_cast<unsigned>(
        WholeNumber(context, node, 0, std::numeric_limits<unsigned>::max(), "an unsigned int"));
}

void ReadLeaf(ReadContext& context, const json& node, float& out) {
    out = FloatOf(context, node);
}

void ReadLeaf(ReadContext& context, const json& node, double& out) {
    const double value = Number(context, node, "a number");
    // Only infinities and NaN are refused, as every finite double fits the field.
    if (!std::isfinite(value)) context.Fail(node.dump() + " is out of range");
    out = value;
}

void ReadLeaf(ReadContext& context, const json& node, std::string& out) {
    if (!node.is_string()) Expected(context, "a string", node);
    out = node.get<std::string>();
}

void ReadLeaf(ReadContext& context, const json& node, Color& out) {
    constexpr std::string_view what =
        "a colour ([r, g, b(, a)], {\"r\", \"g\", \"b\", \"a\"} or \"#RRGGBB(AA)\")";
    if (node.is_string()) {
        const auto& text = node.get_ref<const std::string&>();
        // Seven characters are '#' and three digit pairs, nine add an alpha pair. This also
        // guarantees that text[i + 1] exists in the loop below.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') Expected(context, what, node);
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
            const int high = HexDigit(text[i]);
            const int low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0) Expected(context, what, node);
            // Each pair is one byte scaled to 0 to 1. "#FF8000" gives 255, 128 and 0, so about
            // 1.0, 0.502 and 0.0, and alpha keeps its starting 1.0.
            channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        // Assigned only after every digit has parsed, so a bad string leaves the field unchanged.
        out = Color{channels[0], channels[1], channels[2], channels[3]};
    } else if (node.is_array()) {
        // With three entries out.a keeps the value the field already had, whereas the six-digit
        // hex form sets it to 1.
        ReadList(context, node, what, 3, {&out.r, &out.g, &out.b, &out.a}, Channel);
    } else if (node.is_object()) {
        ReadMembers(context, node, "a colour", {{"r", &out.r}, {"g", &out.g}, {"b", &out.b}, {"a", &out.a}},
                    Channel);
    } else {
        Expected(context, what, node);
    }
}

void ReadLeaf(ReadContext& context, const json& node, Vector2& out) {
    if (node.is_array())
        ReadList(context, node, "a point [x, y]", 2, {&out.x, &out.y}, FloatOf);
    else if (node.is_object())
        ReadMembers(context, node, "a point", {{"x", &out.x}, {"y", &out.y}}, FloatOf);
    else
        Expected(context, "a point [x, y] or {\"x\", \"y\"}", node);
}

void ReadLeaf(ReadContext& context, const json& node, Vector3& out) {
    if (node.is_array()) {
        // A two-entry point means z = 0, even if the field's default had another z. In the object
        // form an omitted z keeps its default instead.
        if (node.size() == 2) out.z = 0.0f;
        ReadList(context, node, "a point [x, y(, z)]", 2, {&out.x, &out.y, &out.z}, FloatOf);
    } else if (node.is_object()) {
        ReadMembers(context, node, "a point", {{"x", &out.x}, {"y", &out.y}, {"z", &out.z}}, FloatOf);
    } else {
        Expected(context, "a point [x, y(, z)] or {\"x\", \"y\", \"z\"}", node);
    }
}

void ReadLeaf(ReadContext& context, const json& node, Quaternion& out) {
    if (!node.is_number()) Expected(context, "a rotation in degrees about z", node);
    out = Quaternion::FromZ(FloatOf(context, node));
}

void ReadLeaf(ReadContext& context, const json& node, Curve& out) {
    const json* keys = &node;
    // Held in an optional because only the object form adds "keys" to the path. It lives until the
    // function returns, so errors in a key read like /keys/2, and the per-key guards inside it pop
    // first.
    std::optional<PathGuard> guard;
    if (node.is_object()) {
        for (const auto& item : node.items())
            if (item.key() != "keys") {
                PathGuard at(context, item.key());
                context.Fail("a curve has no member \"" + item.key() + "\"");
            }
        // An empty object is a valid way to write an empty curve, and it replaces any default
        // keys.
        if (!node.contains("keys")) {
            out = Curve();
            return;
        }
        keys = &node.at("keys");
        guard.emplace(context, "keys");
    }
    if (!keys->is_array()) Expected(context, "a curve: a list of keys or {\"keys\": [...]}", *keys);
    // Keys are gathered apart and handed over at the end, so a bad key leaves the field's curve as
    // it was.
    std::vector<Keyframe> read;
    read.reserve(keys->size());
    for (std::size_t i = 0; i < keys->size(); ++i) {
        PathGuard at(context, i);
        read.push_back(ReadKey(context, keys->at(i)));
    }
    out = Curve(std::move(read));
}

void ReadLeaf(ReadContext& context, const json& node, PersistentCallList& out) {
    if (!node.is_array()) Expected(context, "a list of calls", node);
    // Cleared first so that content replaces calls the list already held. The calls themselves are
    // queued with the context, not read here.
    out.Clear();
    context.DeferCalls(node, out);
}

std::int64_t ReadEnum(ReadContext& context, const json& node, std::string_view enumName,
                      const std::vector<EnumEntry>& names, std::int64_t min, std::int64_t max, bool flags) {
    // The item must already be known to be a string, as get_ref throws json's own error otherwise,
    // without the file and path. Names match exactly, including case.
    auto byName = [&](const json& item) -> std::int64_t {
        const auto& text = item.get_ref<const std::string&>();
        for (const EnumEntry& entry : names)
            if (entry.name == text) return entry.value;
        if (names.empty()) context.Fail(std::string(enumName) + " is given by number, not by name");
        std::string known;
        for (const EnumEntry& entry : names) known += (known.empty() ? "" : ", ") + std::string(entry.name);
        context.Fail("unknown " + std::string(enumName) + " \"" + text + "\" (known: " + known + ")");
    };
    // A number must be one that has a name (a set of flags: any combination of named bits). Game code
    // reads an unnamed value as whichever case it falls to, such as a third level mode saved as normal.
    auto known = [&] {
        std::string list;
        for (const EnumEntry& entry : names)
            list +=
                (list.empty() ? "" : ", ") + std::string(entry.name) + " = " + std::to_string(entry.value);
        return list;
    };
    if (node.is_string()) return byName(node);
    if (node.is_number()) {
        const std::int64_t value = WholeNumber(context, node, min, max, enumName);
        // Without names there is nothing to compare with, so the range of the underlying type is
        // the only limit.
        if (names.empty()) return value;  // given by number only: every number in range is one
        if (flags) {
            std::int64_t bits = 0;
            for (const EnumEntry& entry : names) bits |= entry.value;
            // Any bit outside the named ones is an error. With names for 1, 2 and 4 the mask is 7:
            // 5 passes, 8 fails, and 0 passes as the empty set.
            if ((value & ~bits) != 0)
                context.Fail(std::to_string(value) + " is not a set of " + std::string(enumName) +
                             " flags (known: " + known() + ")");
            return value;
        }
        for (const EnumEntry& entry : names)
            if (entry.value == value) return value;
        context.Fail("no " + std::string(enumName) + " has the number " + std::to_string(value) +
                     " (known: " + known() + ")");
    }
    if (node.is_array()) {
        if (!flags && !names.empty())
            context.Fail(std::string(enumName) +
                         " is one value, not a set of flags: give one name or number");
        std::int64_t value = 0;
        for (std::size_t i = 0; i < node.size(); ++i) {
            PathGuard guard(context, i);
            if (!node.at(i).is_string()) Expected(context, "a name of " + std::string(enumName), node.at(i));
            // Names are or-ed together, so order and repeats make no difference, and an empty list
            // gives 0.
            value |= byName(node.at(i));
        }
        if (value < min || value > max)
            context.Fail("the combined flags are out of range for " + std::string(enumName));
        return value;
    }
    Expected(context, "a name or number of " + std::string(enumName), node);
}

std::size_t ArraySize(ReadContext& context, const json& node) {
    if (!node.is_array()) Expected(context, "a list", node);
    return node.size();
}

const json& ArrayAt(const json& node, std::size_t index) {
    return node.at(index);
}

// Once this returns, ReadPolymorphic makes an object of the class and uses it as the interface, so
// both the kind and the interface are settled here first.
const ClassInfo& ReadPolymorphicType(ReadContext& context, const json& node, const std::type_info& face,
                                     bool (*implements)(const ClassInfo&)) {
    const std::string faceName = ContentRegistry::Instance().NameOf(face);
    if (!node.is_object())
        Expected(context, "an object whose \"type\" implements " + faceName + ", or null", node);
    if (!node.contains("type"))
        context.Fail("expected a \"type\" naming a class that implements " + faceName);
    // Pushed only after the member is known to exist: a missing "type" is reported at the object,
    // a wrong one at its "type" member.
    PathGuard guard(context, "type");
    const json& type = node.at("type");
    if (!type.is_string()) Expected(context, "a class name", type);
    const auto& name = type.get_ref<const std::string&>();
    const ClassInfo* info = ContentRegistry::Instance().Find(name);
    if (info == nullptr) context.Fail("unknown type \"" + name + "\"");
    // The kind is tested first, so implements is asked only about plain classes.
    if (info->kind != ClassKind::Plain || !implements(*info))
        context.Fail("\"" + name + "\" does not implement " + faceName);
    return *info;
}

std::string ContentClassName(std::string_view spelled) {
    // The search for "::" stops at the first '<', so qualifiers inside template arguments survive.
    // "engine::List<game::Item>" becomes "List<game::Item>"; without a '<' the whole name is
    // searched.
    const auto angle = spelled.find('<');
    const auto cut = spelled.rfind("::", angle);
    if (cut != std::string_view::npos) spelled = spelled.substr(cut + 2);
    while (!spelled.empty() && spelled.front() == ' ') spelled.remove_prefix(1);
    return std::string(spelled);
}

}  // namespace detail

// Context and object are kept by reference and must outlive the reader. Reserved names start out
// as taken, so Finish accepts members that the caller reads itself.
FieldReader::FieldReader(ReadContext& context, const json& object, std::string owner,
                         std::initializer_list<std::string_view> reserved)
    : m_context(context), m_object(object), m_owner(std::move(owner)), m_taken(reserved) {
    // Uses m_owner because the parameter owner has already been moved from.
    if (!object.is_object())
        m_context.Fail("expected an object for " + m_owner + ", got " + detail::Describe(object));
}

// A null member counts as present: it is marked as taken and handed to the field's reader, which
// decides what null means. Only an absent member gives nullptr and leaves the field alone.
const json* FieldReader::Take(std::string_view name) {
    auto it = m_object.find(std::string(name));
    if (it == m_object.end()) return nullptr;
    m_taken.push_back(it.key());  // the document's own copy of the name outlives this reader
    return &*it;
}

// Call this after Reflect has visited the fields; any earlier, members not yet taken would be
// reported as unknown. It catches misspelled names, which would otherwise leave a default in place
// without notice.
void FieldReader::Finish() {
    for (const auto& item : m_object.items()) {
        const std::string& key = item.key();
        if (std::find(m_taken.begin(), m_taken.end(), key) != m_taken.end()) continue;
        detail::PathGuard guard(m_context, key);
        m_context.Fail(m_owner + " has no field \"" + key + "\"");
    }
}

}  // namespace engine
