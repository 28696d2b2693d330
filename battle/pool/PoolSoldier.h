#pragma once

#include <memory>

#include "battledata/SoldierType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Image;
class SpriteRenderer;
}  // namespace engine

namespace battle {

class SoldierTypeObject;

/// The picture of one soldier type: a pool slot, an empty figure or a tower. A pool slot's held type is
/// its whole state: the empty-slot type marks a free slot, the villager a waiting villager, anything
/// else a trained soldier.
///
/// It shows a full and a greyed picture, either as sprite renderers in the world or as UI images; the
/// one that is not shown is disabled. An animation controller, when there is one, hears "Active" or
/// "Deactive" whenever the held type changes.
class PoolSoldier final : public engine::Component {
public:
    /// The soldier kinds (Untrained, Disabled, Unknown, Crossbow, ..., Bowman).
    using SoldierType = battle::SoldierType;

    template <class V>
    void Reflect(V& v) {
        v("_assignedSoldierTypeObject", _assignedSoldierTypeObject);
        v("_activatedImage", _activatedImage);
        v("_deactivatedImage", _deactivatedImage);
        v("_activatedUiImage", _activatedUiImage);
        v("_deactivatedUiImage", _deactivatedUiImage);
        v("useObjectTexture", useObjectTexture);
        v("useUiImages", useUiImages);
        v("_animator", _animator);
        v.Method("EnableTemplateTexture", &PoolSoldier::EnableTemplateTexture);
        v.Method("EnableOnlyThisObject", &PoolSoldier::EnableOnlyThisObject);
        v.Method("SetAssignedSoldierTypeObject", &PoolSoldier::SetAssignedSoldierTypeObject);
    }

    /// Shows the editor's type, greyed (it holds that type from now on).
    void Awake() override;

    /// Holds and shows `soldierTypeObject`, then shows the full picture (`enable`) or the greyed one.
    /// Emptying a slot is this with the empty-slot type and true.
    void EnableThisSoldierType(const std::shared_ptr<SoldierTypeObject>& soldierTypeObject, bool enable);
    /// Holds and shows `soldierTypeObject`: the animator hears "Deactive" for an empty slot and "Active"
    /// for anything else, and (with `useObjectTexture`) the pictures take the type's sprites. An absent
    /// type is held as absent and fires nothing; such a slot is neither free nor a villager.
    void EnableOnlyThisObject(const std::shared_ptr<SoldierTypeObject>& soldierTypeObject);
    /// Shows the full picture and hides the greyed one (true), or the reverse (false).
    void EnableTemplateTexture(bool enable);
    /// Changes only the type shown, not the type held.
    void SetAssignedSoldierTypeObject(const std::shared_ptr<SoldierTypeObject>& soldierTypeObject);

    /// The type shown.
    [[nodiscard]] const std::shared_ptr<SoldierTypeObject>& AssignedSoldierTypeObject() const noexcept {
        return _assignedSoldierTypeObject;
    }
    /// The type held; absent until the component wakes or when it was given none.
    [[nodiscard]] const std::shared_ptr<SoldierTypeObject>& ActiveSoldier() const noexcept {
        return _activeSoldier;
    }
    /// Whether the held type is present and of `soldierType`.
    [[nodiscard]] bool Holds(SoldierType soldierType) const noexcept;

    // Editor fields.
    std::shared_ptr<SoldierTypeObject> _assignedSoldierTypeObject;
    engine::Ref<engine::SpriteRenderer> _activatedImage;
    engine::Ref<engine::SpriteRenderer> _deactivatedImage;
    engine::Ref<engine::Image> _activatedUiImage;
    engine::Ref<engine::Image> _deactivatedUiImage;
    bool useObjectTexture = true;  ///< false: the pictures keep the sprites the scene gave them
    bool useUiImages = false;      ///< true: the UI images are the pictures, else the sprite renderers
    engine::Ref<engine::Animator> _animator;

private:
    std::shared_ptr<SoldierTypeObject> _activeSoldier;
};

}  // namespace battle
