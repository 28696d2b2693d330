#pragma once

#include <cstdint>

#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"

namespace battle {

/// The picture of one soldier type in a pool slot, on an empty figure or on a tower.
class PoolSoldier : public engine::Component {
public:
    /// The soldier kinds. Villagers and empty slots are kinds of their own, so the pool can hold them.
    enum class SoldierType : std::int32_t {
        Untrained = 0,
        Disabled = 1,
        Unknown = 2,
        Crossbow = 3,
        Swordsman = 4,
        StoneThrower = 5,
        Barrikade = 6,
        Ballista = 7,
        Spearman = 8,
        Farmer = 9,
        Bowman = 10,
    };
};

}  // namespace battle

template <>
struct engine::EnumNames<battle::PoolSoldier::SoldierType> {
    using T = battle::PoolSoldier::SoldierType;
    static constexpr engine::EnumName<T> values[] = {
        {T::Untrained, "Untrained"}, {T::Disabled, "Disabled"},   {T::Unknown, "Unknown"},
        {T::Crossbow, "Crossbow"},   {T::Swordsman, "Swordsman"}, {T::StoneThrower, "StoneThrower"},
        {T::Barrikade, "Barrikade"}, {T::Ballista, "Ballista"},   {T::Spearman, "Spearman"},
        {T::Farmer, "Farmer"},       {T::Bowman, "Bowman"}};
};
