#include "battle/figures/InputSoldierManager.h"

#include <utility>

#include "battle/figures/ActivateWithPoolFigureScript.h"
#include "battle/pool/PoolScript.h"
#include "battle/popup/ChooseBetweenPoolSoldiersScript.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiPointer.h"

namespace battle {

void InputSoldierManager::Update() {
    const engine::PrimaryPointer pointer = engine::Input::GetPrimaryPointer();
    if (!pointer.up) return;
    // A release on a button (the popup's own, the HUD's) is that button's: the figure under it is not
    // tapped as well, or choosing a soldier would at once reopen the popup of the figure just stationed.
    if (const auto* ui = engine::Engine::Get().FindService<engine::UiPointer>();
        ui != nullptr && ui->IsPointerOverUI())
        return;
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return;  // no view of the field, no point on it

    ColliderArray found;
    const engine::Vector2 point = camera->ScreenToWorldPoint(pointer.position).XY();
    for (engine::Collider* collider : engine::Physics::OverlapPoint(point, engine::LayerMask(_layerMask)))
        found.emplace_back(collider);
    const bool hitSomething = !found.empty();

    if (!hitSomething)
        if (PoolScript* pool = PoolScript::Instance.Get())
            if (ChooseBetweenPoolSoldiersScript* popup = pool->ChooseBetweenPoolSoldiersScript().Get())
                popup->DisableAll();

    engine::Collider* target = nullptr;
    if (AreArraysTheSame(found, prevArrays)) {
        target = SelectNext(*prevArrays);
    } else {
        prevArrays = std::move(found);
        target = prevArrays->empty() ? nullptr : prevArrays->front().Get();
        // The next repeated tap moves on to the second collider.
        selectedIndex = 1;
    }

    if (!hitSomething || target == nullptr) return;
    if (auto* figure = target->GetObject().GetComponent<ActivateWithPoolFigureScript>())
        figure->SelectPoolFigure();
}

bool InputSoldierManager::AreArraysTheSame(const std::optional<ColliderArray>& first,
                                           const std::optional<ColliderArray>& second) noexcept {
    if (!first || !second || first->size() != second->size()) return false;
    for (std::size_t i = 0; i < first->size(); ++i)
        if (!((*first)[i] == (*second)[i])) return false;
    return true;
}

engine::Collider* InputSoldierManager::SelectNext(const ColliderArray& stack) noexcept {
    if (selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= stack.size()) selectedIndex = 0;
    // Two releases on empty ground in a row compare equal: an empty stack has nothing to step to.
    if (stack.empty()) return nullptr;
    engine::Collider* next = stack[static_cast<std::size_t>(selectedIndex)].Get();
    if (next == nullptr) return nullptr;
    ++selectedIndex;
    return next;
}

GW_REGISTER_COMPONENT(InputSoldierManager);

}  // namespace battle
