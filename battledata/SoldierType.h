#pragma once

#include <cstdint>

#include "engine/content/EnumNames.h"

namespace battle {

/// The soldier kinds, known to the game as PoolSoldier::SoldierType. Villagers and empty slots are kinds
/// of their own, so the pool can hold them. The level's data names kinds too, so the kinds live with it.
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

}  // namespace battle

template <>
struct engine::EnumNames<battle::SoldierType> {
    using T = battle::SoldierType;
    static constexpr engine::EnumName<T> values[] = {
        {T::Untrained, "Untrained"}, {T::Disabled, "Disabled"},   {T::Unknown, "Unknown"},
        {T::Crossbow, "Crossbow"},   {T::Swordsman, "Swordsman"}, {T::StoneThrower, "StoneThrower"},
        {T::Barrikade, "Barrikade"}, {T::Ballista, "Ballista"},   {T::Spearman, "Spearman"},
        {T::Farmer, "Farmer"},       {T::Bowman, "Bowman"}};
};
