#include "battle/units/BaseUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

#include "VeskEngine/Events/Utility.h"
#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "battle/waves/EnemyScript.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Saturating.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "frontend/AudioManager.h"

namespace battle {
namespace {

using VeskEngine::Events::Utility;

// How long the death animation plays before the unit tells its listeners, and how long its object
// stays after that.
constexpr float kDeathAnimationSeconds = 1.0f;
constexpr float kRemoveAfterDeathSeconds = 1.0f;

[[nodiscard]] std::string KindName(DamageKind kind) {
    for (const auto& entry : engine::EnumNames<DamageKind>::values)
        if (entry.value == kind) return std::string(entry.name);
    return std::to_string(static_cast<int>(kind));
}

}  // namespace

void BaseUnit::Start() {
    if (soldierObject) {
        _health = soldierObject->Health();
        m_resistancesFromType = true;
    }
    _initialHealth = _health;
    if (m_rangeCircle) m_rangeCircle->GetObject().SetActive(false);
    OnEquipAction.Raise();
}

void BaseUnit::OnDestroy() {
    OnLeaveAction.Raise();
}

const std::vector<DamageResistance>& BaseUnit::DamageResistances() const noexcept {
    // The type's own list, shared with every unit of the type: the asset is read-only at run time.
    if (m_resistancesFromType && soldierObject) return soldierObject->DamageResistances();
    return _damageResistances;
}

bool BaseUnit::RemoveHealth(const DamageMessage& damageMessage, EnemyScript* enemyScript) {
    if (test_debug)
        engine::Log::Info("BaseUnit/RemoveHealth: " + Name() + " takes " +
                              std::to_string(damageMessage.Amount()) + " damage of kind " +
                              KindName(damageMessage.Kind()),
                          this);

    // While the shield power runs the hit never happened.
    if (m_bShieldValue && VeskValueSystem::GlobalSettings::Instance &&
        VeskValueSystem::GlobalSettings::Instance->GetValue(m_bShieldValue))
        return true;

    const std::optional<int> cost = ResistedDamage(damageMessage, DamageResistances());
    if (!cost) return _health > 0;

    _health = engine::SaturatedAdd(_health, -static_cast<std::int64_t>(*cost));
    if (_initialHealth != 0) EmitHealthEvents();
    OnHurtAction.Raise(engine::Ref<EnemyScript>(enemyScript));
    UpdateHealthBar();

    if (_health > 0 || _unitIsDead)
        HurtReaction(enemyScript);
    else
        Die(true);
    return _health > 0;
}

void BaseUnit::HurtReaction(EnemyScript* enemyScript) {
    if (_animator) _animator->SetTrigger("Hit");
    if (soldierObject && frontend::AudioManager::Instance)
        frontend::AudioManager::Instance->OnPlayHurtSound(soldierObject->HurtType, AudioSource.Get());

    // A melee unit turns on whoever hurts it from within its reach. A dead attacker (a blow that lands
    // after its death) is left out: it would stay first in the list and stop the unit striking.
    IAttackScript* attack = GetComponent<IAttackScript>();
    if (attack == nullptr || enemyScript == nullptr || !enemyScript->IsAlive()) return;
    if (enemyScript->Health() <= 0 || enemyScript->_objectIsDead) return;
    const auto& listed = attack->CloseEnemies();
    const bool alreadyListed = std::any_of(listed.begin(), listed.end(), [enemyScript](const auto& enemy) {
        return enemy.IsSet() && enemy.Get() == enemyScript;
    });
    if (alreadyListed) return;
    const float distance =
        engine::Vector3::Distance(enemyScript->GetTransform().Position(), GetTransform().Position());
    if (distance < attack->ColliderRadius()) attack->AppendCloseEnemy(*enemyScript);
}

void BaseUnit::Die(bool playSound) {
    _unitIsDead = true;
    OnDeathAction.Raise();
    engine::StartRoutine(*this, DoTriggerDeath());
    if (playSound && soldierObject && frontend::AudioManager::Instance)
        frontend::AudioManager::Instance->OnPlayDieSound(soldierObject->DieType, AudioSource.Get());
}

engine::Routine BaseUnit::DoTriggerDeath() {
    if (_animator) {
        _animator->SetTrigger("Death");
        co_await engine::WaitGameSeconds(kDeathAnimationSeconds);
    }
    OnDeathEvent.Invoke();
    m_onDeathEventListeners.Raise();
    if (_destroyOnUnitOnDeath) engine::Destroy(GetObject(), kRemoveAfterDeathSeconds);
}

void BaseUnit::KillExternally() {
    // A unit dies once: a second kill would empty its figure and release its attackers twice.
    if (_unitIsDead) return;
    Die(false);
}

void BaseUnit::AssignSoldierAttributesToUnit(
    std::shared_ptr<SoldierTypeObject> curSoldierTypeObject,
    engine::Ref<battle::ActivateWithPoolFigureScript> activateWithPoolFigureScript) {
    _activateWithPoolFigureScript = std::move(activateWithPoolFigureScript);
    soldierObject = std::move(curSoldierTypeObject);
    if (!soldierObject) return;
    _health = soldierObject->Health();
    switch (soldierObject->Kind()) {
        case DamageKind::CloseRange:
            if (IAttackScript* attack = GetComponent<IAttackScript>())
                attack->AssignSoldierAttributes(soldierObject);
            break;
        case DamageKind::Range:
            if (ITowerScript* tower = GetComponent<ITowerScript>())
                tower->AssignSoldierAttributesToTower(soldierObject);
            break;
        case DamageKind::Trap:
        case DamageKind::None:
            break;
    }
    _soldierType = soldierObject->SoldierType();
}

void BaseUnit::SetShootingRange(float shootingDistance) {
    if (!m_rangeCircle) {
        engine::Log::Warning("[BaseUnit/SetShootingRange: m_rangeCircle not assigned " + Name(), this);
        return;
    }
    m_rangeCircle->SetRadius(shootingDistance);
}

void BaseUnit::EnableRangeObject(bool enable) {
    if (!m_rangeCircle) return;
    m_rangeCircle->GetObject().SetActive(enable && !_unitIsDead);
}

void BaseUnit::ShootAnimation() {
    if (_animator) _animator->SetTrigger("Shoot");
}

void BaseUnit::Repair() {
    _health = _initialHealth;
    EmitHealthEvents();
    UpdateHealthBar();
}

float BaseUnit::GetHealthPercentage() const noexcept {
    // A unit with no full health has nothing left to score.
    if (_initialHealth == 0) return 0.0f;
    return static_cast<float>(_health) / static_cast<float>(_initialHealth);
}

void BaseUnit::EmitHealthEvents() {
    // Without a full health there is no share to report (and nothing to divide by).
    if (_initialHealth == 0) return;
    const float fraction = static_cast<float>(_health) / static_cast<float>(_initialHealth);
    const float percent = fraction * 100.0f;
    // Whole percent, truncated toward zero and held within int range, so that a unit healed far above its
    // full health cannot overflow the conversion.
    Utility::Emit(&GetTransform(), &_liHealthChangedEvents, engine::SaturatedTruncate(percent));
    Utility::Emit(&GetTransform(), &_liHealthPercentageChangedEvents, fraction);
}

bool BaseUnit::SoldierTypeIsInList(const std::vector<PoolSoldier::SoldierType>& soldierTypes) const noexcept {
    return std::find(soldierTypes.begin(), soldierTypes.end(), _soldierType) != soldierTypes.end();
}

void BaseUnit::SetHealth(int health) noexcept {
    _initialHealth = _health;
    _health = health;
}

void BaseUnit::UpdateHealthBar() {
    if (!healthImage) return;
    // The image holds the fill within [0, 1]; an overkill shows empty, a unit without full health too.
    const float fill =
        _initialHealth != 0 ? static_cast<float>(_health) / static_cast<float>(_initialHealth) : 0.0f;
    healthImage->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
}

GW_REGISTER_COMPONENT(BaseUnit);

}  // namespace battle
