/*
 * Picks random direct children to show and hides the others. Both public methods work on a
 * snapshot of the child list, so callbacks that add or remove children cannot disturb the loops.
 */
#include "battle/utilities/RandomEnableSceneObjectsScript.h"

#include <cstddef>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace battle {
namespace {

// Held weakly: activating one child runs its callbacks, which may destroy a sibling.
std::vector<engine::Ref<engine::Object>> DirectChildren(const engine::Object& parent) {
    std::vector<engine::Ref<engine::Object>> children;
    children.reserve(parent.ChildCount());
    for (const auto& child : parent.Children()) children.emplace_back(child.get());
    return children;
}

void SetActive(const engine::Ref<engine::Object>& object, bool active) {
    // A child destroyed since the snapshot resolves to null and is skipped.
    if (engine::Object* o = object.Get()) o->SetActive(active);
}

}  // namespace

GW_REGISTER_COMPONENT(RandomEnableSceneObjectsScript);

void RandomEnableSceneObjectsScript::OnValidate() {
    // The start-up check of the content runs before the engine (and its seeded random source) exists.
    if (activateOnValidate && engine::Engine::Current() != nullptr) EnableRandomChildSceneObject();
}

void RandomEnableSceneObjectsScript::EnableRandomChildSceneObject() {
    const std::vector<engine::Ref<engine::Object>> children = DirectChildren(GetObject());
    // With no children there is no valid index to choose.
    if (children.empty()) return;
    const auto chosen =
        static_cast<std::size_t>(engine::GetRandom().Range(0, static_cast<int>(children.size())));
    // The chosen child goes active before its siblings are hidden, so its callbacks run while they
    // are still in their earlier state.
    SetActive(children[chosen], true);
    for (std::size_t i = 0; i < children.size(); ++i)
        if (i != chosen) SetActive(children[i], false);
}

void RandomEnableSceneObjectsScript::EnableMultipleChildSceneObjects(int numToEnable) {
    std::vector<engine::Ref<engine::Object>> candidates = DirectChildren(GetObject());
    for (int picked = 0; picked < numToEnable && !candidates.empty(); ++picked) {
        const auto index =
            static_cast<std::size_t>(engine::GetRandom().Range(0, static_cast<int>(candidates.size())));
        SetActive(candidates[index], true);
        // Removing each pick keeps the picks distinct and leaves exactly the children to hide.
        // With five children and a request for 2, three remain and are hidden; a request for 9
        // stops after five picks and hides none, and 0 hides all five.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
    for (const engine::Ref<engine::Object>& rest : candidates) SetActive(rest, false);
}

}  // namespace battle
