#include "battle/Damage.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace battle {

void DamageMessage::MultiplyDamage(int factor) noexcept {
    // A huge power amount times the fire factor must not wrap round into healing.
    const std::int64_t product = static_cast<std::int64_t>(_amount) * factor;
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    _amount = static_cast<int>(product < lowest ? lowest : (product > highest ? highest : product));
}

std::optional<int> ResistedDamage(const DamageMessage& message,
                                  const std::vector<DamageResistance>& resistances) noexcept {
    float fraction = 0.0f;
    for (const DamageResistance& resistance : resistances) {
        if (resistance.Kind() == message.Kind()) {
            fraction = resistance.Percentage();
            break;
        }
    }
    // Single precision on purpose: 5 at a fraction of 0.5 leaves 2.5, which costs 2.
    const float amount = static_cast<float>(message.Amount());
    const float product = fraction * amount;
    const float remaining = amount - product;
    // Below zero the hit passes unnoticed; a fraction that is not a number gives no sensible cost either.
    if (remaining < 0.0f || std::isnan(remaining)) return std::nullopt;
    // A strongly weakened target can be asked for more health than an int holds: it loses all it has.
    constexpr float limit = 2147483648.0f;  // 2^31, the first float past the largest int
    if (remaining >= limit) return std::numeric_limits<int>::max();
    return static_cast<int>(remaining);  // truncates toward zero
}

}  // namespace battle
