#include "battle/barracks/BaseBuilding.h"

#include <algorithm>

#include "VeskEngine/Localization/LocalizedTextLabel.h"
#include "battle/hints/HighlightComponent.h"
#include "battle/match/MenuManager.h"
#include "battle/pool/PoolScript.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/animation/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace battle {

void BaseBuilding::Awake() {
    if (_canBeAssigned) _canBeAssigned->SetActive(false);
    PoolScript* pool = PoolScript::Instance.Get();
    if (pool == nullptr) {
        engine::Log::Warning("BaseBuilding: no soldier pool in the scene; the barracks stays unbound", this);
        return;
    }
    pool->AddBuildingIfNotExist(*this, SiblingIndex());
    pool->OnNewSoldierTrained.Subscribe(this, &BaseBuilding::CheckIfBarackCanBeClicked);
}

void BaseBuilding::SetupBuildingWithSoldierTypeObject(
    const std::shared_ptr<SoldierTypeObject>& soldierTypeObject) {
    if (!soldierTypeObject) {
        engine::Log::Error("BaseBuilding: no soldier type to bind", this);
        return;
    }
    _trainedSoldierType = soldierTypeObject;
    if (trainingSoldierText) trainingSoldierText->UpdateLocalizedText(soldierTypeObject->DisplayName());

    PoolScript* pool = PoolScript::Instance.Get();
    if (pool != nullptr) pool->AddBuildingIfNotExist(*this, SiblingIndex());

    trainingStatus = TrainingStatus::OPEN_FOR_TRAINING;
    // Binding opens the barracks, so the pool hears it again if a closing had taken its listener away.
    if (pool != nullptr && pool->IsRegistered(*this)) pool->SubscribeOnBuilding(*this);
    ShowTrainingPicture(false);
    SetFill(0.0f);
    if (_imageNotFilled) _imageNotFilled->sprite = soldierTypeObject->DeactivatedSoldierTexture();
    if (progressBar) progressBar->sprite = soldierTypeObject->ActivatedSoldierTexture();

    for (const KindObject& kind : _kinds)
        if (kind.SceneObject) kind.SceneObject->SetActive(kind.Kind == soldierTypeObject->Kind());
    // The last matching picture wins; with none the building keeps its picture.
    if (_rendererBaracksImage)
        for (const BackgroundImage& background : _backgroundImages)
            if (background.m_kind == soldierTypeObject->Kind())
                _rendererBaracksImage->sprite = background.m_barrackSprite;

    _buildingIsSetup = true;
}

void BaseBuilding::OnMouseDown() {
    if (!_buildingIsSetup || trainingStatus != TrainingStatus::OPEN_FOR_TRAINING) return;
    PoolScript* pool = PoolScript::Instance.Get();
    if (pool == nullptr) return;
    if (!pool->SoldierOfTypeIsAvaliable(SoldierType::Untrained)) {
        pool->HighlightTimeAndBuyButton();
        return;
    }
    // A barracks re-bound during a training shows itself open; the tap must not take a villager it
    // cannot train.
    if (isUsing || Fill() >= 1.0f) {
        onCantUse.Raise();
        return;
    }
    if (!pool->GetSpecSoldierFromPool(SoldierType::Untrained)) return;
    if (_animator) _animator->SetBool("Clickable", false);
    isUsing = true;
    trainingStatus = TrainingStatus::IN_TRAINING;
    // A tap on a barracks also ends a start-of-level pause.
    if (MenuManager* menus = MenuManager::Instance.Get()) menus->Resume();
    ShowTrainingPicture(true);
}

void BaseBuilding::Update() {
    if (trainingStatus == TrainingStatus::CLOSED) {
        SetFill(0.0f);
        return;
    }
    if (!isUsing) return;
    if (Fill() < 1.0f) {
        SetFill(Fill() + engine::Time::DeltaTime() / static_cast<float>(_trainedSoldierType->TrainingTime()));
        return;
    }
    // The soldier leaves the frame after the bar showed full.
    isUsing = false;
    trainingStatus = TrainingStatus::OPEN_FOR_TRAINING;
    ShowTrainingPicture(false);
    SetFill(0.0f);
    const std::shared_ptr<SoldierTypeObject> trained = _trainedSoldierType;
    onProgressFinished.Raise(trained);
}

void BaseBuilding::CheckIfBarackCanBeClicked() {
    if (!_animator) return;
    const PoolScript* pool = PoolScript::Instance.Get();
    _animator->SetBool("Clickable", trainingStatus == TrainingStatus::OPEN_FOR_TRAINING && pool != nullptr &&
                                        pool->SoldierOfTypeIsAvaliable(SoldierType::Untrained));
}

void BaseBuilding::HighLightBarack() {
    if (_highlightComponent) _highlightComponent->DoHighlight();
}

void BaseBuilding::CheckIfDragCaBeApplied(bool obj) {
    if (_canBeAssigned) _canBeAssigned->SetActive(obj);
}

void BaseBuilding::SetStatusBasedOnEnemies(
    const std::vector<engine::Ref<EnemyScript>>& enemiesPastThisPoint) {
    bool enemyPast = false;
    for (const engine::Ref<EnemyScript>& enemy : enemiesPastThisPoint) enemyPast = enemyPast || enemy.IsSet();
    PoolScript* pool = PoolScript::Instance.Get();
    if (enemyPast) {
        // Only the pool stops listening: emitters and tutorial steps on this barracks keep their ears.
        if (pool != nullptr) onProgressFinished.Unsubscribe(pool, &PoolScript::OnProgressFinished);
        trainingStatus = TrainingStatus::CLOSED;
        isUsing = false;
    } else if (trainingStatus == TrainingStatus::CLOSED) {
        trainingStatus = TrainingStatus::OPEN_FOR_TRAINING;
        // A barracks the pool never registered (bound by a card) does not start feeding it now.
        if (pool != nullptr && pool->IsRegistered(*this)) pool->SubscribeOnBuilding(*this);
    }
    if (_notWorkingImage) _notWorkingImage->SetActive(enemyPast);
    ShowTrainingPicture(trainingStatus == TrainingStatus::IN_TRAINING);
}

int BaseBuilding::SiblingIndex() const noexcept {
    return static_cast<int>(GetTransform().GetSiblingIndex());
}

float BaseBuilding::Fill() const noexcept {
    return m_fill;
}

void BaseBuilding::SetFill(float fill) {
    // Clamped like the bar itself, so that a barracks without a bar trains the same.
    m_fill = fill > 0.0f ? std::min(fill, 1.0f) : 0.0f;
    if (progressBar) progressBar->SetFillAmount(m_fill);
}

void BaseBuilding::ShowTrainingPicture(bool shown) {
    if (_inTrainingImage) _inTrainingImage->SetActive(shown);
}

GW_REGISTER_COMPONENT(BaseBuilding);
GW_REGISTER_COMPONENT(Buildings);

}  // namespace battle
