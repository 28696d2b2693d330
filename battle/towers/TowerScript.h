#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "battle/units/DisableGroupComponent.h"
#include "battle/units/ITowerScript.h"
#include "engine/content/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"

namespace battle {

class BaseUnit;
class EnemyScript;
class LookAtTarget;
class PoolSoldier;
class SoldierTypeObject;

/// Orders enemies by their distance to the tower: nearer first.
class ColliderDistanceComparer {
public:
    /// Measures from `tower`.
    explicit ColliderDistanceComparer(const engine::Transform& tower) noexcept : m_tower(&tower) {}
    /// The distance to `a` compared with the distance to `b`: below 0, 0 or above 0.
    [[nodiscard]] int Compare(const EnemyScript& a, const EnemyScript& b) const noexcept;

private:
    const engine::Transform* m_tower;
};

/// Orders enemies by health, lowest first (the tower's "Strongest" rule).
class StrongHealthComparer {
public:
    /// The health of `a` compared with the health of `b`: below 0, 0 or above 0.
    [[nodiscard]] int Compare(const EnemyScript& a, const EnemyScript& b) const noexcept;
};

/// Orders enemies by health, highest first (the tower's "Weakest" rule).
class WeakHealthComparer {
public:
    /// The health of `b` compared with the health of `a`: below 0, 0 or above 0.
    [[nodiscard]] int Compare(const EnemyScript& a, const EnemyScript& b) const noexcept;
};

/// The ranged part of a stationed soldier. Whenever it may shoot it refreshes the enemies within its
/// range, orders them by its sort rule, turns towards its target and fires one bullet; then it waits
/// its shooting interval of game time. Optional ammunition limits the shots and refills one shot per
/// reload period. A tap on the tower opens the unit's options through its figure.
class TowerScript final : public DisableGroupComponent, public ITowerScript {
public:
    /// How the tower picks among the enemies in range. Strongest takes the LOWEST health, Weakest
    /// the HIGHEST, as the designers set them up.
    enum class SortType : std::int32_t { Default = 0, Closest = 1, Strongest = 2, Weakest = 3 };

    template <class V>
    void Reflect(V& v) {
        DisableGroupComponent::Reflect(v);
        v("bullet", bullet);
        v("shootingStartTransform", shootingStartTransform);
        v("shootingDistance", shootingDistance);
        v("shootEverySec", shootEverySec);
        v("shootDamage", shootDamage);
        v("towerPoolSoldier", towerPoolSoldier);
        v("_sortType", _sortType);
        v("towerIsActive", towerIsActive);
        v("canShootAgain", canShootAgain);
        v("towerIsDisabled", towerIsDisabled);
        v("areaDamage", areaDamage);
        v("currentSoldierTypeObject", currentSoldierTypeObject);
        v("m_iAmmonition", m_iAmmonition);
        v("m_iAmmonitionMax", m_iAmmonitionMax);
        v("m_fAmmonitionReloadTimeSec", m_fAmmonitionReloadTimeSec);
        v("m_liAmmonitionChangedEvent", m_liAmmonitionChangedEvent);
        v("m_liClickOnSoldierEvents", m_liClickOnSoldierEvents);
        v.Method("DisableInteraction", &TowerScript::DisableInteraction);
    }

    // Hooks.
    /// Finds the turning and the unit on its object, shows the range on the unit's circle and, with
    /// limited ammunition, starts the endless reload.
    void Start() override;
    /// When ready: refreshes the enemies in range, picks the target by the sort rule and fires.
    void Update() override;
    /// A tap: the figure opens the unit's options, then the tap events run.
    void OnMouseDown() override;

    /// Takes a ranged soldier type's values and becomes active; a type without a bullet is logged
    /// and changes nothing.
    void AssignSoldierAttributesToTower(const std::shared_ptr<SoldierTypeObject>& soldierTypeObject) override;
    /// Marks the tower disabled when `enable` is false, makes it inactive either way and shows the
    /// pool's empty soldier on its slot.
    void DisableInteraction(bool enable) override;
    /// Stores the pool that serves the tower (nothing reads it).
    void AssignPoolToObject(const engine::Ref<DisableGroupComponent>& poolScript) override;

    /// Whether `target` is strictly closer to the tower than its range.
    [[nodiscard]] bool targetIsInShootingRange(const engine::Transform& target) const noexcept;

    /// The enemy it aims at; absent when none.
    [[nodiscard]] const engine::Ref<EnemyScript>& CurrentTarget() const noexcept { return _currentTarget; }

    // Run-time list and editor fields, in their declared order.
    /// Enemies within range, in the order they were found (then sorted by the rule).
    std::vector<engine::Ref<EnemyScript>> InRangeEnemies;
    engine::Ref<engine::Object> bullet;  ///< the bullet template
    engine::Ref<engine::Transform> shootingStartTransform;
    float shootingDistance = 2.0f;
    float shootEverySec = 2.0f;
    int shootDamage = 1;
    engine::Ref<EnemyScript> _currentTarget;
    engine::Ref<DisableGroupComponent> _assignedPoolScript;
    engine::Ref<PoolSoldier> towerPoolSoldier;
    SortType _sortType = SortType::Closest;
    engine::Ref<LookAtTarget> _lookAtTarget;
    bool towerIsActive = false;
    bool canShootAgain = true;
    bool towerIsDisabled = false;
    engine::Ref<BaseUnit> _baseUnit;
    float areaDamage = 0.0f;
    std::shared_ptr<SoldierTypeObject> currentSoldierTypeObject;
    int m_iAmmonition = -1;  ///< shots left; -1 (and below, as shots go on) is unlimited
    int m_iAmmonitionMax = -1;
    int m_fAmmonitionReloadTimeSec = -1;  ///< whole seconds per reloaded shot
    VeskEngine::Events::EventList<VeskEngine::Events::IIntegerEvent> m_liAmmonitionChangedEvent;
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> m_liClickOnSoldierEvents;

private:
    void RefreshEnemiesInRange();
    void SortEnemies();
    engine::Routine ShootAtTarget(engine::Ref<EnemyScript> target);
    engine::Routine OnReloadAmmonition();
};

}  // namespace battle

template <>
struct engine::EnumNames<battle::TowerScript::SortType> {
    using T = battle::TowerScript::SortType;
    static constexpr engine::EnumName<T> values[] = {{T::Default, "Default"},
                                                     {T::Closest, "Closest"},
                                                     {T::Strongest, "Strongest"},
                                                     {T::Weakest, "Weakest"}};
};
