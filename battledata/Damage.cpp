#include "battledata/Damage.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Saturating.h"

namespace battle {

void DamageMessage::MultiplyDamage(int factor) noexcept {
    // A huge power amount times the fire factor must not wrap round into healing.
    _amount = engine::SaturatedMultiply(_amount, factor);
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
    return engine::SaturatedTruncate(remaining);  // truncates toward zero
}

}  // namespace battle
