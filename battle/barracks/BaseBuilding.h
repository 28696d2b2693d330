#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/waves/IBaseBuildingStatus.h"
#include "battledata/Damage.h"
#include "engine/content/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {
class Animator;
class Image;
class SpriteRenderer;
class Sprite;
}  // namespace engine

namespace VeskEngine::Localization {
class LocalizedTextLabel;
}

namespace battle {

class HighlightComponent;
class SoldierTypeObject;

/// The state of a barracks.
enum class TrainingStatus : std::int32_t {
    IN_TRAINING = 0,        ///< a villager is being trained
    OPEN_FOR_TRAINING = 1,  ///< idle; a tap can start a training
    CLOSED = 2,             ///< enemies are past the barracks' lane point; the bar is held at 0
};

/// A barracks: a tap takes a villager from the soldier pool and trains it, over the bound type's
/// training time in game time, into a soldier of that type, which it hands to the pool through
/// `onProgressFinished`. One soldier at a time. The pool binds it to the level's picked type at its index
/// among its siblings when it wakes; a soldier card dropped on it binds it anew.
///
/// Its object carries a 2D collider for taps and the tag "BuildingSlot" for card drops.
class BaseBuilding final : public IBaseBuildingStatus {
public:
    /// A scene object shown exactly while the bound type's Kind is `Kind`.
    struct KindObject {
        engine::Ref<engine::Object> SceneObject;
        DamageKind Kind = DamageKind::Range;

        template <class V>
        void Reflect(V& v) {
            v("SceneObject", SceneObject);
            v("Kind", Kind);
        }
    };

    /// The building picture used while the bound type's Kind is `m_kind`.
    struct BackgroundImage {
        std::shared_ptr<engine::Sprite> m_barrackSprite;
        DamageKind m_kind = DamageKind::Range;

        template <class V>
        void Reflect(V& v) {
            v("m_barrackSprite", m_barrackSprite);
            v("m_kind", m_kind);
        }
    };

    template <class V>
    void Reflect(V& v) {
        IBaseBuildingStatus::Reflect(v);
        v("progressBar", progressBar);
        v("trainingStatus", trainingStatus);
        v("trainingSoldierText", trainingSoldierText);
        v("isUsing", isUsing);
        v("_canBeAssigned", _canBeAssigned);
        v("_trainedSoldierType", _trainedSoldierType);
        v("_imageNotFilled", _imageNotFilled);
        v("_inTrainingImage", _inTrainingImage);
        v("_notWorkingImage", _notWorkingImage);
        v("_animator", _animator);
        v("_kinds", _kinds);
        v("_rendererBaracksImage", _rendererBaracksImage);
        v("_backgroundImages", _backgroundImages);
        v("_highlightComponent", _highlightComponent);
        v.Method("SetupBuildingWithSoldierTypeObject", &BaseBuilding::SetupBuildingWithSoldierTypeObject);
        v.Method("CheckIfBarackCanBeClicked", &BaseBuilding::CheckIfBarackCanBeClicked);
        v.Method("HighLightBarack", &BaseBuilding::HighLightBarack);
        v.Method("CheckIfDragCaBeApplied", &BaseBuilding::CheckIfDragCaBeApplied);
    }

    /// Training finished, with the bound type. The pool listens to every barracks it registered; others
    /// (emitters, tutorial steps) may listen too, and closing the barracks leaves them.
    engine::Signal<std::shared_ptr<SoldierTypeObject>> onProgressFinished;
    /// A tap could not start a training (one already runs, or the bar is full); the villager stays in
    /// the pool.
    engine::Signal<> onCantUse;

    // Hooks.
    /// Hides the drop marker, registers with the pool (which binds the picked type) and checks the
    /// "Clickable" flag whenever the pool changes.
    void Awake() override;
    /// The tap.
    void OnMouseDown() override;
    /// Training progress, in game time.
    void Update() override;

    /// Binds `soldierTypeObject`: caption, pictures and kind objects follow it, the barracks opens with
    /// an empty bar and counts as set up. A training under way goes on under the new type.
    void SetupBuildingWithSoldierTypeObject(const std::shared_ptr<SoldierTypeObject>& soldierTypeObject);
    /// Sets the animator's bool "Clickable" to whether a tap would start a training now.
    void CheckIfBarackCanBeClicked();
    /// Pulses the barracks' hint marker; without one, nothing.
    void HighLightBarack();
    /// Shows (true) or hides the drop marker.
    void CheckIfDragCaBeApplied(bool obj);
    /// Closes the barracks while `enemiesPastThisPoint` holds an enemy (the training under way is lost)
    /// and opens it again once none is left.
    void SetStatusBasedOnEnemies(const std::vector<engine::Ref<EnemyScript>>& enemiesPastThisPoint) override;

    /// The bound type; absent until one is bound.
    [[nodiscard]] const std::shared_ptr<SoldierTypeObject>& TrainedSoldierType() const noexcept {
        return _trainedSoldierType;
    }
    /// Whether a type is bound (taps are ignored until then).
    [[nodiscard]] bool BuildingIsSetup() const noexcept { return _buildingIsSetup; }

    // State and editor fields.
    engine::Ref<engine::Image> progressBar;  ///< the training progress as its fill, 0 to 1
    TrainingStatus trainingStatus = TrainingStatus::OPEN_FOR_TRAINING;
    engine::Ref<VeskEngine::Localization::LocalizedTextLabel> trainingSoldierText;
    bool isUsing = false;  ///< a training runs
    engine::Ref<engine::Object> _canBeAssigned;
    std::shared_ptr<SoldierTypeObject> _trainedSoldierType;
    engine::Ref<engine::Image> _imageNotFilled;
    engine::Ref<engine::Object> _inTrainingImage;
    engine::Ref<engine::Object> _notWorkingImage;
    engine::Ref<engine::Animator> _animator;
    std::vector<KindObject> _kinds;
    engine::Ref<engine::SpriteRenderer> _rendererBaracksImage;
    std::vector<BackgroundImage> _backgroundImages;
    engine::Ref<HighlightComponent> _highlightComponent;

private:
    [[nodiscard]] int SiblingIndex() const noexcept;
    [[nodiscard]] float Fill() const noexcept;
    void SetFill(float fill);
    void ShowTrainingPicture(bool shown);

    bool _buildingIsSetup = false;
    float m_fill = 0.0f;  // the training progress the bar shows
};

/// A marker for the objects that hold barracks; no fields and no behaviour.
class Buildings final : public engine::Component {
public:
    template <class V>
    void Reflect(V& /*v*/) {}
};

}  // namespace battle

template <>
struct engine::EnumNames<battle::TrainingStatus> {
    using T = battle::TrainingStatus;
    static constexpr engine::EnumName<T> values[] = {
        {T::IN_TRAINING, "IN_TRAINING"}, {T::OPEN_FOR_TRAINING, "OPEN_FOR_TRAINING"}, {T::CLOSED, "CLOSED"}};
};
