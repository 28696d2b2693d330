#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battledata/Damage.h"
#include "battledata/SoldierType.h"
#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "frontend/AudioManager.h"

namespace battle {

/// One kind of soldier at one upgrade level: the unit placed on a figure, names and pictures, price and
/// training time, fighting values, ammunition, resistances, sound kinds and its place in an upgrade
/// chain. Read-only at run time; everything that needs a type holds the one shared asset, and figures
/// and choosers tell types apart by asset identity.
///
/// Assets live in a std::shared_ptr (the content loader and tests make them with std::make_shared), so
/// that a level-1 asset can hand itself out as its own base.
class SoldierTypeObject final : public engine::Asset, public std::enable_shared_from_this<SoldierTypeObject> {
public:
    /// The designer's values of an asset, for assets made in code (tools and tests):
    /// `std::make_shared<SoldierTypeObject>(SoldierTypeObject::Values{.Health = 4})`. Every member has
    /// an initialiser so that designated initialisers may leave any of them out.
    struct Values {
        engine::Ref<engine::Object> Template{};
        std::string DisplayName = "Replace";
        std::string Description{};
        int NeededStars = 0;
        bool NotInPurchaseMenu = false;
        std::shared_ptr<SoldierTypeObject> NextUpgradeSoldier{};
        std::shared_ptr<SoldierTypeObject> BaseUpgradeSoldier{};
        int PointsCost = 0;
        int TrainingTime = 10;
        battle::SoldierType SoldierType = battle::SoldierType::Untrained;
        DamageKind Kind = DamageKind::Range;
        int Health = 1;
        float AttackDistance = 2.0f;
        float AttackFrequency = 2.0f;
        int AttackDamage = 1;
        float AreaDamage = 0.0f;
        int Ammonition = -1;
        int MaxAmmonition = -1;
        int AmmonitionReloadTimeSec = -1;
        engine::Ref<engine::Object> BulletScript{};
        std::vector<DamageResistance> DamageResistances{};
        std::shared_ptr<engine::Sprite> DeactivatedSoldierTexture{};
        std::shared_ptr<engine::Sprite> ActivatedSoldierTexture{};
    };

    SoldierTypeObject() = default;
    /// An asset with these values and the sound and level fields at their defaults.
    explicit SoldierTypeObject(Values values) : m_values(std::move(values)) {}

    template <class V>
    void Reflect(V& v) {
        v("Template", m_values.Template);
        v("DisplayName", m_values.DisplayName);
        v("Description", m_values.Description);
        v("NeededStars", m_values.NeededStars);
        v("NotInPurchaseMenu", m_values.NotInPurchaseMenu);
        v("NextUpgradeSoldier", m_values.NextUpgradeSoldier);
        v("BaseUpgradeSoldier", m_values.BaseUpgradeSoldier);
        v("PointsCost", m_values.PointsCost);
        v("TrainingTime", m_values.TrainingTime);
        v("SoldierType", m_values.SoldierType);
        v("Kind", m_values.Kind);
        v("Health", m_values.Health);
        v("AttackDistance", m_values.AttackDistance);
        v("AttackFrequency", m_values.AttackFrequency);
        v("AttackDamage", m_values.AttackDamage);
        v("AreaDamage", m_values.AreaDamage);
        v("Ammonition", m_values.Ammonition);
        v("MaxAmmonition", m_values.MaxAmmonition);
        v("AmmonitionReloadTimeSec", m_values.AmmonitionReloadTimeSec);
        v("BulletScript", m_values.BulletScript);
        v("DamageResistances", m_values.DamageResistances);
        v("DeactivatedSoldierTexture", m_values.DeactivatedSoldierTexture);
        v("ActivatedSoldierTexture", m_values.ActivatedSoldierTexture);
        v("SootType", SootType);
        v("HurtType", HurtType);
        v("DieType", DieType);
        v("Level", Level);
        v("MaxLevel", MaxLevel);
    }

    /// The unit template placed on a figure when a soldier of this type is stationed; may be absent.
    [[nodiscard]] const engine::Ref<engine::Object>& Template() const noexcept { return m_values.Template; }
    /// The type's name, also the localisation key of the barracks caption.
    [[nodiscard]] const std::string& DisplayName() const noexcept { return m_values.DisplayName; }
    /// The description text of pick cards.
    [[nodiscard]] const std::string& Description() const noexcept { return m_values.Description; }
    /// Collected stars needed before the pre-level pick lets this type's card be dragged.
    [[nodiscard]] int NeededStars() const noexcept { return m_values.NeededStars; }
    /// True when the pre-level pick builds a card for this type (the name reads the other way round).
    [[nodiscard]] bool NotInPurchaseMenu() const noexcept { return m_values.NotInPurchaseMenu; }
    /// The next upgrade level of the same soldier; null on the top level.
    [[nodiscard]] const std::shared_ptr<SoldierTypeObject>& NextUpgradeSoldier() const noexcept {
        return m_values.NextUpgradeSoldier;
    }
    /// The level-1 asset of the chain: the stored base, or this asset itself when none is stored.
    [[nodiscard]] std::shared_ptr<SoldierTypeObject> BaseUpgradeSoldier() const;
    /// Price in points when bought during a level.
    [[nodiscard]] int PointsCost() const noexcept { return m_values.PointsCost; }
    /// Whole seconds a barracks needs to train a villager into this type.
    [[nodiscard]] int TrainingTime() const noexcept { return m_values.TrainingTime; }
    /// The soldier's kind.
    [[nodiscard]] battle::SoldierType SoldierType() const noexcept { return m_values.SoldierType; }
    /// Range: the stationed unit is a tower; CloseRange: a melee unit; Trap and None: health only.
    [[nodiscard]] DamageKind Kind() const noexcept { return m_values.Kind; }
    /// Health of the stationed unit.
    [[nodiscard]] int Health() const noexcept { return m_values.Health; }
    /// A tower's shooting range, or a melee unit's reach (world units).
    [[nodiscard]] float AttackDistance() const noexcept { return m_values.AttackDistance; }
    /// Seconds between two shots or blows.
    [[nodiscard]] float AttackFrequency() const noexcept { return m_values.AttackFrequency; }
    /// Damage of one shot or blow.
    [[nodiscard]] int AttackDamage() const noexcept { return m_values.AttackDamage; }
    /// Radius of a tower bullet's area damage; 0 hits the target alone.
    [[nodiscard]] float AreaDamage() const noexcept { return m_values.AreaDamage; }
    /// A tower's starting ammunition; -1 is unlimited with no reloading.
    [[nodiscard]] int Ammonition() const noexcept { return m_values.Ammonition; }
    /// The most rounds a tower reloads to.
    [[nodiscard]] int MaxAmmonition() const noexcept { return m_values.MaxAmmonition; }
    /// Whole seconds per reloaded round.
    [[nodiscard]] int AmmonitionReloadTimeSec() const noexcept { return m_values.AmmonitionReloadTimeSec; }
    /// The bullet template a tower fires; may be absent.
    [[nodiscard]] const engine::Ref<engine::Object>& BulletScript() const noexcept {
        return m_values.BulletScript;
    }
    /// The stationed unit's resistances; units read this list itself, not a copy.
    [[nodiscard]] const std::vector<DamageResistance>& DamageResistances() const noexcept {
        return m_values.DamageResistances;
    }
    /// The greyed picture (inactive pool slot, unfilled barracks bar).
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& DeactivatedSoldierTexture() const noexcept {
        return m_values.DeactivatedSoldierTexture;
    }
    /// The full picture (active pool slot, barracks bar, chooser buttons, cards, buy buttons).
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& ActivatedSoldierTexture() const noexcept {
        return m_values.ActivatedSoldierTexture;
    }

    // Sound kinds and the place in the upgrade chain, read directly.
    frontend::AudioManager::ShootType SootType = frontend::AudioManager::ShootType::BOW;
    frontend::AudioManager::HurtType HurtType = frontend::AudioManager::HurtType::BODY;
    frontend::AudioManager::DieType DieType = frontend::AudioManager::DieType::DEFAULT;
    int Level = 1;
    int MaxLevel = 3;

private:
    Values m_values;
};

}  // namespace battle
