/*
 * Fires a stationed soldier's bullets at enemies within a radius, one shot per interval. An Update
 * that may shoot brings InRangeEnemies up to date from the enemy registry, sorts it, takes the
 * front enemy unless a target is being kept, and starts ShootAtTarget. That routine spends a shot
 * and keeps canShootAgain false until the interval has passed, while OnReloadAmmonition, started
 * once in Start, refills the same m_iAmmonition counter alongside it. The combat values come from
 * AssignSoldierAttributesToTower, which also makes the tower active.
 */
#include "battle/towers/TowerScript.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "VeskEngine/Events/Utility.h"
#include "battle/figures/ActivateWithPoolFigureScript.h"
#include "battle/match/IEnemyRegistry.h"
#include "battle/pool/PoolScript.h"
#include "battle/pool/PoolSoldier.h"
#include "battle/units/BaseUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/LookAtTarget.h"
#include "battle/weapons/BulletScript.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "frontend/AudioManager.h"

namespace battle {
namespace {

// Three-way comparison of two floats, as the sort rules compare their keys.
int CompareFloats(float a, float b) noexcept {
    // Gives the sign rather than the difference, because a gap below 1 would be lost in an int:
    // 2.5 against 2.2 gives 1, where a truncated 0.3 would give 0 and read as a tie.
    if (a < b) return -1;
    if (a > b) return 1;
    return 0;
}

std::string_view SoldierTypeName(PoolSoldier::SoldierType type) noexcept {
    // A linear search of the enum's name table; a value with no entry falls through to "Unknown",
    // so the log message that uses it can still be built.
    for (const auto& entry : engine::EnumNames<PoolSoldier::SoldierType>::values)
        if (entry.value == type) return entry.name;
    return "Unknown";
}

bool Listed(const std::vector<engine::Ref<EnemyScript>>& list, const EnemyScript& enemy) {
    // Matches by identity, not by position or health, so two enemies with equal values still count
    // as different ones.
    return std::any_of(list.begin(), list.end(),
                       [&enemy](const engine::Ref<EnemyScript>& e) { return e.Refers(&enemy); });
}

}  // namespace

int ColliderDistanceComparer::Compare(const EnemyScript& a, const EnemyScript& b) const noexcept {
    const engine::Vector3 tower = m_tower->Position();
    // Distances of 3 to a and 5 to b give -1, so a sorts first.
    return CompareFloats(engine::Vector3::Distance(tower, a.GetTransform().Position()),
                         engine::Vector3::Distance(tower, b.GetTransform().Position()));
}

int StrongHealthComparer::Compare(const EnemyScript& a, const EnemyScript& b) const noexcept {
    // With health 30 for a and 80 for b this gives -1, which puts the enemy with 30 at the front,
    // where Update takes its target.
    return CompareFloats(static_cast<float>(a.Health()), static_cast<float>(b.Health()));
}

int WeakHealthComparer::Compare(const EnemyScript& a, const EnemyScript& b) const noexcept {
    // The arguments are swapped to reverse the order: with 80 for a and 30 for b it compares 30
    // with 80, gives -1, and the enemy with 80 comes first.
    return CompareFloats(static_cast<float>(b.Health()), static_cast<float>(a.Health()));
}

void TowerScript::Start() {
    _lookAtTarget = GetComponent<LookAtTarget>();
    _baseUnit = GetComponent<BaseUnit>();
    if (_baseUnit)
        _baseUnit->SetShootingRange(shootingDistance);
    else
        engine::Log::Error("TowerScript/Start: no BaseUnit on the tower", this);
    // Decided once, here: a count of -1 at this moment means no reload routine is started, and
    // assigning a type later does not start one.
    if (m_iAmmonition != -1) engine::StartRoutine(*this, OnReloadAmmonition());
}

void TowerScript::Update() {
    // While the interval runs or the ammunition is spent, the list is left as it is.
    if (towerIsDisabled || m_iAmmonition == 0 || !towerIsActive || !canShootAgain) return;

    RefreshEnemiesInRange();
    // Must follow the refresh, because the comparers dereference each entry and the refresh is
    // what removes absent ones.
    SortEnemies();
    // Under every rule but Default the sort has just cleared the target, so the front enemy is
    // chosen afresh for each shot. Under Default a target that survived the refresh is kept,
    // whatever now stands first.
    if (!InRangeEnemies.empty() && !_currentTarget) _currentTarget = InRangeEnemies.front();
    if (!_currentTarget) return;

    if (_lookAtTarget) _lookAtTarget->Target = &_currentTarget->GetTransform();
    engine::StartRoutine(*this, ShootAtTarget(_currentTarget));
}

void TowerScript::RefreshEnemiesInRange() {
    // Asking the registry purges it; the walk below runs no game code, so nothing can change it meanwhile.
    static const std::vector<engine::Ref<EnemyScript>> kNone;
    IEnemyRegistry* registry = IEnemyRegistry::Instance.Get();
    const std::vector<engine::Ref<EnemyScript>>& living =
        registry != nullptr ? registry->GetAllLivingEnemies() : kNone;

    // An enemy that died in range is never shot at again, even while its body lies there.
    std::erase_if(InRangeEnemies, [](const engine::Ref<EnemyScript>& e) { return !e || e->Health() <= 0; });
    // The target is a separate reference, so removing a dead enemy from the list does not clear
    // it; under Default the tower would otherwise keep firing at the body.
    if (_currentTarget && _currentTarget->Health() <= 0) _currentTarget = nullptr;

    const engine::Vector3 tower = GetTransform().Position();
    for (const engine::Ref<EnemyScript>& enemy : living) {
        if (!enemy) continue;
        const float distance = engine::Vector3::Distance(enemy->GetTransform().Position(), tower);
        // Looked up once for both tests below. They exclude each other by distance, so an enemy
        // added in this pass cannot also be removed in it.
        const bool listed = Listed(InRangeEnemies, *enemy);
        if (distance <= shootingDistance && !listed) InRangeEnemies.push_back(enemy);
        if (distance > shootingDistance && listed)
            std::erase_if(InRangeEnemies, [&enemy](const engine::Ref<EnemyScript>& e) { return e == enemy; });
    }

    // The list takes an enemy at exactly the range; a target keeps being shot only strictly inside it.
    if (_currentTarget && !targetIsInShootingRange(_currentTarget->GetTransform())) {
        // At a range of 2.0, a target at exactly 2.0 passes the walk above but fails the strict
        // test here, so it leaves both the list and the aim. A later refresh can list it again.
        const engine::Ref<EnemyScript> leaving = _currentTarget;
        std::erase_if(InRangeEnemies, [&leaving](const engine::Ref<EnemyScript>& e) { return e == leaving; });
        _currentTarget = nullptr;
    }
}

void TowerScript::SortEnemies() {
    switch (_sortType) {
        case SortType::Closest: {
            _currentTarget = nullptr;
            const ColliderDistanceComparer comparer(GetTransform());
            std::sort(InRangeEnemies.begin(), InRangeEnemies.end(),
                      [&comparer](const engine::Ref<EnemyScript>& a, const engine::Ref<EnemyScript>& b) {
                          // Only a strictly negative result counts as "before", as std::sort
                          // requires. Ties may end up in either order, since the sort is not
                          // stable.
                          return comparer.Compare(*a, *b) < 0;
                      });
            break;
        }
        case SortType::Strongest: {
            _currentTarget = nullptr;
            const StrongHealthComparer comparer;
            std::sort(InRangeEnemies.begin(), InRangeEnemies.end(),
                      [&comparer](const engine::Ref<EnemyScript>& a, const engine::Ref<EnemyScript>& b) {
                          return comparer.Compare(*a, *b) < 0;
                      });
            break;
        }
        case SortType::Weakest: {
            _currentTarget = nullptr;
            const WeakHealthComparer comparer;
            std::sort(InRangeEnemies.begin(), InRangeEnemies.end(),
                      [&comparer](const engine::Ref<EnemyScript>& a, const engine::Ref<EnemyScript>& b) {
                          return comparer.Compare(*a, *b) < 0;
                      });
            break;
        }
        case SortType::Default:
            break;  // the tower stays on its target until it leaves the range or dies
    }
}

engine::Routine TowerScript::ShootAtTarget(engine::Ref<EnemyScript> target) {
    // Unlimited ammunition keeps counting down below -1; hold it at the bottom rather than wrap to 0.
    m_iAmmonition = engine::SaturatedAdd(m_iAmmonition, -1);
    VeskEngine::Events::Utility::Emit(&GetTransform(), m_liAmmonitionChangedEvent, m_iAmmonition);
    canShootAgain = false;

    // A missing bullet still costs the shot, the animation and the interval, so the error is
    // logged once per interval rather than on every update.
    if (!bullet) {
        engine::Log::Error("TowerScript/ShootAtTarget: no bullet", this);
    } else if (target) {
        engine::Object& created = engine::Instantiate(*bullet);
        // The tower's own position is the fallback when no muzzle transform is set.
        engine::Vector3 start = GetTransform().Position();
        if (shootingStartTransform)
            start = shootingStartTransform->Position();
        else
            engine::Log::Error("TowerScript/ShootAtTarget: no shootingStartTransform", this);
        created.GetTransform().SetPosition(start);
        created.GetTransform().SetRotation(engine::Quaternion::Identity());
        if (auto* shot = created.GetComponent<BulletScript>())
            // Towers never hit obstacles, and their bullets pass through everything with the tower's tag.
            shot->ShootAtEnemyToPoint(shootDamage, areaDamage,
                                      engine::Ref<engine::Transform>(&target->GetTransform()),
                                      GetObject().Tag(), shootingDistance, false);
        else
            engine::Log::Error("TowerScript/ShootAtTarget: the bullet has no BulletScript", this);
    }

    if (_baseUnit) {
        _baseUnit->ShootAnimation();
        if (currentSoldierTypeObject && frontend::AudioManager::Instance)
            frontend::AudioManager::Instance->OnPlayShootSound(currentSoldierTypeObject->SootType,
                                                               _baseUnit->AudioSource.Get());
    }

    // The interval is read when the wait begins, so a type assigned meanwhile changes the pace
    // only from the next shot.
    co_await engine::WaitGameSeconds(shootEverySec);
    canShootAgain = true;
}

engine::Routine TowerScript::OnReloadAmmonition() {
    // Endless; it stops with the tower's object.
    for (;;) {
        // The period runs on even at full ammunition, so a refill is timed from the last tick and
        // not from the shot: with a 5 second period, a shot fired 4 seconds in is replaced 1
        // second later.
        co_await engine::WaitGameSeconds(static_cast<float>(m_fAmmonitionReloadTimeSec));
        if (m_iAmmonition < m_iAmmonitionMax) {
            ++m_iAmmonition;
            VeskEngine::Events::Utility::Emit(&GetTransform(), m_liAmmonitionChangedEvent, m_iAmmonition);
        }
    }
}

void TowerScript::OnMouseDown() {
    // The figure the unit was stationed on opens the unit's options; a tower no figure placed has none.
    if (_baseUnit)
        if (ActivateWithPoolFigureScript* figure = _baseUnit->ActivateWithPoolFigureScript().Get())
            figure->ClickOnExistingUnit(_baseUnit.Get());
    // Raised whether or not a figure was found, so listeners hear taps on towers without one too.
    VeskEngine::Events::Utility::Emit(&GetTransform(), m_liClickOnSoldierEvents);
}

void TowerScript::AssignSoldierAttributesToTower(
    const std::shared_ptr<SoldierTypeObject>& soldierTypeObject) {
    // Both checks come before the first assignment, so a refused type leaves the previous values
    // and the active state untouched.
    if (!soldierTypeObject) {
        engine::Log::Error("TowerScript/AssignSoldierAttributesToTower: no soldier type", this);
        return;
    }
    if (!soldierTypeObject->BulletScript()) {
        engine::Log::Error("Soldier " + std::string(SoldierTypeName(soldierTypeObject->SoldierType())) +
                               " has no bullet script",
                           this);
        return;
    }
    currentSoldierTypeObject = soldierTypeObject;
    bullet = soldierTypeObject->BulletScript();
    shootDamage = soldierTypeObject->AttackDamage();
    shootingDistance = soldierTypeObject->AttackDistance();
    shootEverySec = soldierTypeObject->AttackFrequency();
    // Does not lift towerIsDisabled. To bring back a disabled tower, call DisableInteraction(true)
    // first and assign the type afterwards, because DisableInteraction clears this flag whichever
    // value it gets.
    towerIsActive = true;
    m_iAmmonition = soldierTypeObject->Ammonition();
    m_iAmmonitionMax = soldierTypeObject->MaxAmmonition();
    areaDamage = soldierTypeObject->AreaDamage();
    m_fAmmonitionReloadTimeSec = soldierTypeObject->AmmonitionReloadTimeSec();
}

void TowerScript::DisableInteraction(bool enable) {
    towerIsDisabled = !enable;
    towerIsActive = false;
    // The flags above are already set, so a tower without a slot soldier is still stopped; only
    // the slot's display is skipped.
    if (!towerPoolSoldier) return;
    if (PoolScript* pool = PoolScript::Instance.Get())
        towerPoolSoldier->EnableThisSoldierType(pool->DisabledSoldier(), true);
    else
        engine::Log::Warning("TowerScript/DisableInteraction: no soldier pool to show the empty soldier",
                             this);
}

void TowerScript::AssignPoolToObject(const engine::Ref<DisableGroupComponent>& poolScript) {
    _assignedPoolScript = poolScript;
}

bool TowerScript::targetIsInShootingRange(const engine::Transform& target) const noexcept {
    // Strict, so an enemy at exactly shootingDistance counts as outside, unlike in the list test
    // of RefreshEnemiesInRange.
    return engine::Vector3::Distance(target.Position(), GetTransform().Position()) < shootingDistance;
}

GW_REGISTER_COMPONENT(TowerScript);

}  // namespace battle
