/*
 * Carries out the gate powers of a level on one shared list of gates. Healing, reviving and the
 * four enemy actions each work on a freshly filtered copy of that list, so gates registered or
 * removed during an action do not disturb its loop. The enemy actions share AreaAction, which asks
 * the enemy registry who stands near each living gate. The shield is a boolean in the global value
 * store and is written only through SetShield, by a timed routine as well as at the manager's
 * start and end.
 */
#include "battle/powers/GateManager.h"

#include <algorithm>

#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/StoredValue.h"
#include "battle/match/IEnemyRegistry.h"
#include "battle/points/PointScript.h"
#include "battle/powers/GateEffectData.h"
#include "battle/units/GateUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battledata/Damage.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace battle {
namespace {

// Fire burns the gates too: each living gate takes this many times the power's amount.
constexpr int kFireSelfHitFactor = 3;

}  // namespace

void GateManager::Awake() {
    // The early return comes before the interface is set and the shield lowered, so a duplicate
    // neither takes the gates' IGateManager role nor ends a shield that the first manager has
    // raised.
    if (!Instance.Claim(*this)) {
        engine::Destroy(GetObject());
        return;
    }
    IGateManager::Instance.Set(*this);
    m_isInstance = true;
    // The store may come from a level that ended while a shield was up: no unit starts shielded.
    SetShield(false);
}

void GateManager::OnDestroy() {
    // Its shield routines stop with it, so none of them would ever switch the shield off.
    if (m_isInstance) SetShield(false);
}

void GateManager::OnValidate() {
    if (_gates.empty())
        engine::Log::Warning("GateManager: no _gates are listed, so the gate powers reach nothing", this);
    if (!m_bShieldEffectActive)
        engine::Log::Warning("GateManager: no m_bShieldEffectActive, so the shield power does nothing", this);
    else if (m_bShieldEffectActive->saveInPrefs)
        engine::Log::Warning("GateManager: the shield value \"" + m_bShieldEffectActive->Name() +
                                 "\" is marked saveInPrefs; a shield must not outlast its level",
                             this);
}

void GateManager::FindAllGatesInScene() {
    engine::Scene* scene = GetObject().GetScene();
    if (scene == nullptr) return;
    for (GateUnit* gate : scene->FindAll<GateUnit>(true)) RegisterGate(*gate);
}

void GateManager::RegisterGate(GateUnit& gate) {
    // A gate entered twice would be healed twice and have the enemies around it struck twice per
    // use.
    const bool listed = std::any_of(_gates.begin(), _gates.end(),
                                    [&gate](const engine::Ref<GateUnit>& g) { return g.Refers(&gate); });
    if (!listed) _gates.emplace_back(&gate);
}

void GateManager::UnregisterGate(GateUnit& gate) {
    std::erase_if(_gates, [&gate](const engine::Ref<GateUnit>& g) { return g.Refers(&gate); });
}

std::vector<engine::Ref<GateUnit>> GateManager::GetNotDestroyedGates(
    const std::vector<engine::Ref<GateUnit>>& allGates, bool gateIsDestroyed) {
    std::vector<engine::Ref<GateUnit>> gates;
    for (const engine::Ref<GateUnit>& ref : allGates) {
        const GateUnit* gate = ref.Get();
        // IsBeingDestroyed tells that the component or object is leaving the scene; IsDestroyed,
        // below, is the gate's state in play, which a revival can undo.
        if (gate == nullptr || gate->IsBeingDestroyed() || gate->GetObject().IsBeingDestroyed()) continue;
        if (gate->IsDestroyed() == gateIsDestroyed) gates.push_back(ref);
    }
    return gates;
}

// With four listed gates, one of them destroyed in play and one leaving the scene, this gives 2
// and GetDeadGates gives 1, so the two counts need not add up to the list's size.
int GateManager::GetAliveGates() const {
    return static_cast<int>(GetNotDestroyedGates(_gates, false).size());
}

int GateManager::GetDeadGates() const {
    return static_cast<int>(GetNotDestroyedGates(_gates, true).size());
}

std::vector<engine::Ref<EnemyScript>> GateManager::GetEnemiesInRange(engine::Vector3 position,
                                                                     float radius) const {
    std::vector<engine::Ref<EnemyScript>> inRange;
    IEnemyRegistry* registry = IEnemyRegistry::Instance.Get();
    if (registry == nullptr) {
        engine::Log::Warning(
            "GateManager: no enemy registry (GameManager) in the level, so no enemy is in range", this);
        return inRange;
    }
    for (const engine::Ref<EnemyScript>& ref : registry->GetAllLivingEnemies()) {
        const EnemyScript* enemy = ref.Get();
        // The null test must stand before the transform is read. The bound is inclusive: with a
        // radius of 5, an enemy exactly 5 away is in range.
        if (enemy != nullptr &&
            engine::Vector3::Distance(position, enemy->GetTransform().Position()) <= radius)
            inRange.push_back(ref);
    }
    return inRange;
}

void GateManager::PlaceEffect(const engine::Object& effect, engine::Transform& target, float lifetime) {
    engine::Object& copy = engine::Instantiate(effect, &target);
    // The copy becomes a child of the target, and the zero local position below puts it right on
    // the target whatever offset the effect was made with.
    copy.GetTransform().SetLocalPosition({});
    copy.GetTransform().SetRotation(engine::Quaternion::Identity());
    engine::Destroy(copy, lifetime);
}

void GateManager::EffectOnTarget(EnemyScript& enemy, const GateEffectData& gateEffect) {
    if (const engine::Object* effect = gateEffect.EffectOnTarget().Get())
        PlaceEffect(*effect, enemy.GetTransform(), gateEffect.EffectTime());
}

void GateManager::ExecuteParticleEffect(const GateEffectData& gateEffect) {
    const engine::Object* effect = gateEffect.GateParticleEffect().Get();
    if (effect == nullptr) return;
    for (const engine::Ref<GateUnit>& ref : GetNotDestroyedGates(_gates, false))
        if (GateUnit* gate = ref.Get()) PlaceEffect(*effect, gate->GetTransform(), gateEffect.EffectTime());
}

void GateManager::InvokeEvents() {
    PointScript* wallet = PointScript::Instance.Get();
    // The total itself does not change here. Raising it makes the listening buttons run their
    // check again, which they need when the state of the gates changes but the points do not.
    if (wallet == nullptr || wallet->OnUpdatePointsAction.Empty()) return;
    wallet->OnUpdatePointsAction.Raise(wallet->Points());
}

void GateManager::HealAllGates(const GateEffectData& gateEffectData) {
    for (const engine::Ref<GateUnit>& ref : GetNotDestroyedGates(_gates, false))
        if (GateUnit* gate = ref.Get()) gate->Heal(gateEffectData.Amount());
    ExecuteParticleEffect(gateEffectData);
}

void GateManager::PushBackEnemiesInRange(const GateEffectData& gateEffectData) {
    AreaAction(gateEffectData, AreaStep::Push);
}

void GateManager::DamageAllEnemiesInRange(const GateEffectData& gateEffectData) {
    AreaAction(gateEffectData, AreaStep::Damage);
}

void GateManager::WeakenAllEnemiesInRange(const GateEffectData& gateEffectData) {
    AreaAction(gateEffectData, AreaStep::Weaken);
}

void GateManager::FireOnAllEnemies(const GateEffectData& gateEffectData) {
    AreaAction(gateEffectData, AreaStep::Fire);
}

// Works gate by gate, so an enemy within reach of two living gates is handled twice: with an
// amount of 10 it is dealt 10 two times and gets two copies of the target effect. The gates are
// chosen once at the start, while the enemies are looked up anew for each gate.
void GateManager::AreaAction(const GateEffectData& gateEffectData, AreaStep step) {
    for (const engine::Ref<GateUnit>& ref : GetNotDestroyedGates(_gates, false)) {
        GateUnit* gate = ref.Get();
        if (gate == nullptr) continue;
        if (step == AreaStep::Fire) {
            DamageMessage selfHit(gateEffectData.Amount(), DamageKind::CloseRange);
            // An amount of 10 hits the gate for 30, before whatever RemoveHealth takes off. The
            // gate's state is not asked again afterwards, so a gate felled by this hit still burns
            // the enemies near it.
            selfHit.MultiplyDamage(kFireSelfHitFactor);
            (void)gate->RemoveHealth(selfHit, nullptr);
        }
        // Asked again for every gate: an enemy the last gate killed is no longer among the living.
        for (const engine::Ref<EnemyScript>& found :
             GetEnemiesInRange(gate->GetTransform().Position(), gateEffectData.Radius())) {
            EnemyScript* enemy = found.Get();
            if (enemy == nullptr) continue;
            switch (step) {
                case AreaStep::Damage:
                    enemy->HurtCharacter(DamageMessage(gateEffectData.Amount(), DamageKind::CloseRange));
                    break;
                case AreaStep::Weaken:
                    // The duration goes first and the strength second, as in RepeatedDamge below;
                    // PushBack takes them the other way round.
                    enemy->WeakenEnemy(gateEffectData.EffectTime(),
                                       static_cast<float>(gateEffectData.Amount()));
                    break;
                case AreaStep::Push: {
                    // Away from the manager's own object, wherever the gate that reached the enemy stands.
                    const engine::Vector3 away = enemy->GetTransform().Position() - GetTransform().Position();
                    // Only x and y count for the push, although the range was measured in three
                    // dimensions: with the manager at (0, 0, 0), an enemy at (3, 4, 1) gets (3,
                    // 4). The vector is handed over at its full length, not normalised.
                    enemy->PushBack(engine::Vector2(away.x, away.y), gateEffectData.PushBackForce(),
                                    gateEffectData.EffectTime());
                    break;
                }
                case AreaStep::Fire:
                    enemy->RepeatedDamge(gateEffectData.EffectTime(), gateEffectData.Amount());
                    break;
            }
            EffectOnTarget(*enemy, gateEffectData);
        }
    }
    // Runs once, after all gates are done, and filters the list again: a gate that fell to its own
    // fire gets no gate effect, while a standing gate gets one even if no enemy was near.
    ExecuteParticleEffect(gateEffectData);
}

void GateManager::ReviveAGate(const GateEffectData& /*gateEffectData*/) {
    for (const engine::Ref<GateUnit>& ref : GetNotDestroyedGates(_gates, true))
        if (GateUnit* gate = ref.Get()) gate->OnRevive();
    // Has to follow the loop, so that buttons whose requirements depend on standing or destroyed
    // gates check against the revived state.
    InvokeEvents();
}

void GateManager::SetDefencesForAllTowers(const GateEffectData& gateEffectData) {
    // Tested here because SetShield returns silently without a key, and the use would otherwise
    // leave no trace in the log.
    if (!m_bShieldEffectActive) {
        engine::Log::Error("GateManager: no m_bShieldEffectActive, so no shield can be raised", this);
        return;
    }
    engine::StartRoutine(*this, DoSetShieldActiveForSeconds(gateEffectData));
}

// Each use runs its own routine. With an effect time of 5 seconds and a second use at second 3,
// the first routine lowers the shield at second 5; the second one wakes at second 8, finds it down
// and changes nothing.
engine::Routine GateManager::DoSetShieldActiveForSeconds(const GateEffectData& gateEffectData) {
    const float effectTime = gateEffectData.EffectTime();  // the power is not read after the wait
    SetShield(true);
    co_await engine::WaitGameSeconds(effectTime);
    SetShield(false);
}

void GateManager::SetShield(bool active) {
    if (!m_bShieldEffectActive) return;
    VeskValueSystem::GlobalSettings* store = VeskValueSystem::GlobalSettings::Instance.Get();
    if (store == nullptr) {
        // Only raising reports a missing store. Lowering also happens at every start and end of
        // the manager, where having no store means there is nothing to reset.
        if (active) engine::Log::Error("GateManager: no GlobalSettings, so no shield can be raised", this);
        return;
    }
    // Switching off a shield that is not up would only tell every listener of the value what it knows.
    if (!active && !store->GetValue(m_bShieldEffectActive)) return;
    store->SetValue(m_bShieldEffectActive, VeskValueSystem::StoredValue(active), true);
}

GW_REGISTER_COMPONENT(GateManager);

}  // namespace battle
