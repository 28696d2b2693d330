#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace VeskValueSystem {

/// The value a value store holds and announces: nothing, a whole number (32-bit signed), a 32-bit float,
/// a boolean or a text. Numbers and booleans are held by value; a text is a shared, immutable instance,
/// and the store keeps the very instance it was handed. An absent text is nothing; an empty text is a text.
class StoredValue {
public:
    enum class Kind { Nothing, Int, Float, Bool, Text };
    using TextPtr = std::shared_ptr<const std::string>;

    /// Nothing.
    StoredValue() noexcept = default;
    StoredValue(std::int32_t value) noexcept : m_kind(Kind::Int), m_int(value) {}  // NOLINT: reads as a value
    StoredValue(float value) noexcept : m_kind(Kind::Float), m_float(value) {}     // NOLINT
    StoredValue(bool value) noexcept : m_kind(Kind::Bool), m_bool(value) {}        // NOLINT
    /// This very text instance; a null pointer is nothing.
    StoredValue(TextPtr text) noexcept
        : m_kind(text ? Kind::Text : Kind::Nothing), m_text(std::move(text)) {}  // NOLINT
    /// Other types (double, long, character strings) would convert silently to the wrong kind.
    template <class T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, StoredValue> && !std::is_convertible_v<T, TextPtr>)
        StoredValue(T)
    = delete;

    /// A new text instance holding `text`.
    [[nodiscard]] static StoredValue MakeText(std::string text) {
        return StoredValue(std::make_shared<const std::string>(std::move(text)));
    }

    /// Which of the five the value is; the Is... queries below test one kind each.
    [[nodiscard]] Kind GetKind() const noexcept { return m_kind; }
    [[nodiscard]] bool IsNothing() const noexcept { return m_kind == Kind::Nothing; }
    [[nodiscard]] bool IsInt() const noexcept { return m_kind == Kind::Int; }
    [[nodiscard]] bool IsFloat() const noexcept { return m_kind == Kind::Float; }
    [[nodiscard]] bool IsBool() const noexcept { return m_kind == Kind::Bool; }
    [[nodiscard]] bool IsText() const noexcept { return m_kind == Kind::Text; }

    /// The whole number; 0 for any other kind.
    [[nodiscard]] std::int32_t AsInt() const noexcept { return IsInt() ? m_int : 0; }
    /// The float; 0 for any other kind.
    [[nodiscard]] float AsFloat() const noexcept { return IsFloat() ? m_float : 0.0f; }
    /// The boolean; false for any other kind.
    [[nodiscard]] bool AsBool() const noexcept { return IsBool() && m_bool; }
    /// The text instance; null for any other kind.
    [[nodiscard]] const TextPtr& AsText() const noexcept { return m_text; }

    /// Whether `other` is this stored value itself: both nothing, or both the same text instance.
    /// Numbers and booleans are never the stored value itself, even when they are equal.
    [[nodiscard]] bool IsSameInstance(const StoredValue& other) const noexcept {
        if (IsNothing() && other.IsNothing()) return true;
        return IsText() && other.IsText() && m_text == other.m_text;
    }

    /// Equal kind and value; texts compare by their letters.
    [[nodiscard]] bool operator==(const StoredValue& other) const noexcept;

    /// "nothing", the number, "True"/"False", or the text (for logs and test messages).
    [[nodiscard]] std::string ToString() const;
    /// "nothing", "whole number", "float", "boolean" or "text".
    [[nodiscard]] static std::string_view KindName(Kind kind) noexcept;

private:
    Kind m_kind = Kind::Nothing;
    std::int32_t m_int = 0;
    float m_float = 0.0f;
    bool m_bool = false;
    TextPtr m_text;
};

}  // namespace VeskValueSystem
