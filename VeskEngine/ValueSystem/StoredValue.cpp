/*
 * Compares and prints stored values by switching on the kind, which tells which one of the value
 * members counts; the members of the other kinds are not read.
 */
#include "VeskEngine/ValueSystem/StoredValue.h"

#include <charconv>

namespace VeskValueSystem {

bool StoredValue::operator==(const StoredValue& other) const noexcept {
    // Kinds must match before values are compared, so the whole number 1 and the float 1.0 are not
    // equal.
    if (m_kind != other.m_kind) return false;
    switch (m_kind) {
        case Kind::Nothing:
            return true;
        case Kind::Int:
            return m_int == other.m_int;
        case Kind::Float:
            return m_float == other.m_float;
        case Kind::Bool:
            return m_bool == other.m_bool;
        case Kind::Text:
            // Two separate instances that both hold "abc" are equal here, though IsSameInstance
            // tells them apart. The constructor turns a null text into Nothing, so a value built
            // as Text has an instance to read.
            return *m_text == *other.m_text;
    }
    return false;
}

std::string StoredValue::ToString() const {
    switch (m_kind) {
        case Kind::Nothing:
            return "nothing";
        case Kind::Int:
            return std::to_string(m_int);
        case Kind::Float: {
            // The shortest text that reads back as the same float.
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof(buffer), m_float);
            // to_chars writes no terminating zero, so the end of the text has to come from
            // result.ptr.
            return std::string(buffer, result.ptr);
        }
        case Kind::Bool:
            return m_bool ? "True" : "False";
        case Kind::Text:
            return *m_text;
    }
    return {};
}

std::string_view StoredValue::KindName(Kind kind) noexcept {
    switch (kind) {
        case Kind::Nothing:
            return "nothing";
        case Kind::Int:
            return "whole number";
        case Kind::Float:
            return "float";
        case Kind::Bool:
            return "boolean";
        case Kind::Text:
            return "text";
    }
    return "nothing";
}

}  // namespace VeskValueSystem
