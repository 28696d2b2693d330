#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/content/EnumNames.h"

namespace battle {

/// What a hit is: a shot, a blow or direct effect, a trap's work, or a kind no resistance is meant for.
enum class DamageKind : std::int32_t { Range = 0, CloseRange = 1, Trap = 2, None = 3 };

/// One hit: an amount before resistance and its kind. Made for one hit and handed to every target it
/// reaches; no target changes it.
class DamageMessage {
public:
    /// A hit of `amount` (before resistance) of kind `kind`.
    DamageMessage(int amount, DamageKind kind) noexcept : _amount(amount), _kind(kind) {}

    /// The damage before resistance.
    [[nodiscard]] int Amount() const noexcept { return _amount; }
    /// The kind of the hit.
    [[nodiscard]] DamageKind Kind() const noexcept { return _kind; }
    /// Multiplies the amount by `factor`, held at the limits of a 32-bit amount instead of overflowing.
    void MultiplyDamage(int factor) noexcept;

private:
    int _amount;
    DamageKind _kind;
};

/// A target's resistance to one kind of hit: the fraction of the amount it removes. 0.5 halves a hit,
/// -1 doubles it, 1 takes everything, anything above 1 makes hits of that kind pass unnoticed.
class DamageResistance {
public:
    template <class V>
    void Reflect(V& v) {
        v("_kind", _kind);
        v("percentage", percentage);
    }

    DamageResistance() = default;
    /// A resistance to hits of `kind` removing the fraction `fraction` of their amount.
    DamageResistance(DamageKind kind, float fraction) noexcept : _kind(kind), percentage(fraction) {}

    /// The kind it applies to.
    [[nodiscard]] DamageKind Kind() const noexcept { return _kind; }
    /// The fraction of the amount that is removed.
    [[nodiscard]] float Percentage() const noexcept { return percentage; }
    /// Replaces the fraction.
    void SetPercentage(float fraction) noexcept { percentage = fraction; }

    // Editor fields.
    DamageKind _kind = DamageKind::Range;
    float percentage = 0.0f;
};

/// The health a hit costs a target with these resistances: nothing when the hit is ignored altogether
/// (no health change, reaction, event or sound), otherwise the cost, which may be 0 and still counts as
/// a hit. Only the first resistance of the hit's kind counts.
[[nodiscard]] std::optional<int> ResistedDamage(const DamageMessage& message,
                                                const std::vector<DamageResistance>& resistances) noexcept;

}  // namespace battle

template <>
struct engine::EnumNames<battle::DamageKind> {
    static constexpr engine::EnumName<battle::DamageKind> values[] = {
        {battle::DamageKind::Range, "Range"},
        {battle::DamageKind::CloseRange, "CloseRange"},
        {battle::DamageKind::Trap, "Trap"},
        {battle::DamageKind::None, "None"}};
};
