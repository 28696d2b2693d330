#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "VeskEngine/ValueSystem/ValueData.h"
#include "battle/powers/GateManager.h"
#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "frontend/AudioManager.h"
#include "frontend/CameraShakeData.h"

namespace battle {

/// One gate power: its action, cost, cooldown, requirements, reach, strength, push, effects, sounds,
/// shake and the look of its button. Read-only at run time.
///
/// Cost, strength and whether the power is unlocked are read from the global value store at every read,
/// so progression purchases and modifiers count as they stand at that moment.
class GateEffectData final : public engine::Asset {
public:
    template <class V>
    void Reflect(V& v) {
        v("_gateAction", _gateAction);
        v("_points", _points);
        v("_pointsModifier", _pointsModifier);
        v("_gateCooldownDuration", _gateCooldownDuration);
        v("_gateEffectAmount", _gateEffectAmount);
        v("_needsOneAliveGate", _needsOneAliveGate);
        v("_needsOneDeadGate", _needsOneDeadGate);
        v("_radius", _radius);
        v("_amount", _amount);
        v("_valueModifier", _valueModifier);
        v("_pushBackForce", _pushBackForce);
        v("_effectOnTarget", _effectOnTarget);
        v("_effectTime", _effectTime);
        v("_unlockedModifierData", _unlockedModifierData);
        v("_gateDisplayName", _gateDisplayName);
        v("_gateLetterName", _gateLetterName);
        v("m_liSoundGatePower", m_liSoundGatePower);
        v("m_cameraShakeData", m_cameraShakeData);
        v("_effectColor", _effectColor);
        v("_gateParticleEffect", _gateParticleEffect);
    }

    // Read from the global value store at each read.
    /// The cost: the base cost plus the store's value of the cost modifier, when one is named (a key
    /// the store does not hold, or no store, adds 0).
    [[nodiscard]] int Points() const;
    /// The strength (health healed, damage, burn damage): the base amount plus the store's value of the
    /// amount modifier, when one is named.
    [[nodiscard]] int Amount() const;
    /// Whether the power may be used in this level: the store's value of the unlock key. A key the store
    /// does not hold, no key and no store all read false.
    [[nodiscard]] bool Unlocked() const;

    // Plain values.
    [[nodiscard]] GateManager::GateAction GateAction() const noexcept { return _gateAction; }
    /// Seconds of game time the button waits after each use.
    [[nodiscard]] float GateCooldownDuration() const noexcept { return _gateCooldownDuration; }
    /// Declared with every power; no rule reads it.
    [[nodiscard]] float GateEffectAmount() const noexcept { return _gateEffectAmount; }
    /// Usable only while at least one gate stands.
    [[nodiscard]] bool NeedsOneAliveGate() const noexcept { return _needsOneAliveGate; }
    /// Usable only while at least one gate is destroyed.
    [[nodiscard]] bool NeedsOneDeadGate() const noexcept { return _needsOneDeadGate; }
    /// The reach around each gate, in world units.
    [[nodiscard]] float Radius() const noexcept { return _radius; }
    /// The push speed handed to the enemies, in world units per second.
    [[nodiscard]] float PushBackForce() const noexcept { return _pushBackForce; }
    /// The template placed on each enemy hit; may be absent.
    [[nodiscard]] const engine::Ref<engine::Object>& EffectOnTarget() const noexcept {
        return _effectOnTarget;
    }
    /// Seconds of game time a push, weakening, burn or shield lasts, and the effects' lifetime.
    [[nodiscard]] float EffectTime() const noexcept { return _effectTime; }
    /// The localisation key of the power's name.
    [[nodiscard]] const std::string& GateDisplayName() const noexcept { return _gateDisplayName; }
    /// The short letter shown on the button.
    [[nodiscard]] const std::string& GateLetterName() const noexcept { return _gateLetterName; }
    /// One of these is played at random on each use.
    [[nodiscard]] const frontend::ClipList& SoundGatePower() const noexcept { return m_liSoundGatePower; }
    /// The camera shake of each use; none means no shake.
    [[nodiscard]] const std::shared_ptr<frontend::CameraShakeData>& CameraShakeData() const noexcept {
        return m_cameraShakeData;
    }
    /// The colour of the button's letter.
    [[nodiscard]] const engine::Color& EffectColor() const noexcept { return _effectColor; }
    /// The template placed on each living gate by the actions that show one; may be absent.
    [[nodiscard]] const engine::Ref<engine::Object>& GateParticleEffect() const noexcept {
        return _gateParticleEffect;
    }
    /// The unlock key.
    [[nodiscard]] const std::shared_ptr<VeskValueSystem::BooleanValueData>& UnlockedModifierData()
        const noexcept {
        return _unlockedModifierData;
    }

    // Editor fields, in their declared order.
    GateManager::GateAction _gateAction = GateManager::GateAction::HealGates;
    int _points = 0;
    std::shared_ptr<VeskValueSystem::IntegerValueData> _pointsModifier;
    float _gateCooldownDuration = 5.0f;
    float _gateEffectAmount = 50.0f;
    bool _needsOneAliveGate = false;
    bool _needsOneDeadGate = false;
    float _radius = 0.0f;
    int _amount = 0;
    std::shared_ptr<VeskValueSystem::IntegerValueData> _valueModifier;
    float _pushBackForce = 0.0f;
    engine::Ref<engine::Object> _effectOnTarget;  ///< a template
    float _effectTime = 0.0f;
    std::shared_ptr<VeskValueSystem::BooleanValueData> _unlockedModifierData;
    std::string _gateDisplayName;
    std::string _gateLetterName;
    frontend::ClipList m_liSoundGatePower;
    std::shared_ptr<frontend::CameraShakeData> m_cameraShakeData;
    engine::Color _effectColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::Object> _gateParticleEffect;  ///< a template
};

}  // namespace battle
