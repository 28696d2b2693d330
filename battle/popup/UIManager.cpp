#include "battle/popup/UIManager.h"

#include <algorithm>

#include "battle/figures/ActivateWithPoolFigureScript.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"

namespace battle {

void UIManager::Awake() {
    if (!Instance.Claim(*this)) engine::Destroy(*this);
}

void UIManager::DisableAllButThis(ActivateWithPoolFigureScript* figure) {
    // Figures gone with their objects have no circle left to hide.
    std::erase_if(_poolFigureScript, [](const engine::Ref<ActivateWithPoolFigureScript>& f) { return !f; });
    // By index: a figure may not change the list, but hiding a circle is not worth an iterator's risk.
    for (std::size_t i = 0; i < _poolFigureScript.size(); ++i)
        if (ActivateWithPoolFigureScript* listed = _poolFigureScript[i].Get()) listed->EnableUI(false);
    if (figure == nullptr) return;
    const bool listed = std::any_of(_poolFigureScript.begin(), _poolFigureScript.end(),
                                    [figure](const auto& f) { return f.Get() == figure; });
    if (!listed) _poolFigureScript.emplace_back(figure);
    figure->EnableUI(true);
}

void UIManager::RemoveFromListAndDisableUI(ActivateWithPoolFigureScript* figure) {
    if (figure == nullptr) return;
    std::erase_if(_poolFigureScript, [figure](const auto& f) { return !f || f.Get() == figure; });
    figure->EnableUI(false);
}

void UIManager::SomethingDragged(bool dragged) {
    if (!OnDragAction.Empty()) OnDragAction.Raise(dragged);
}

GW_REGISTER_COMPONENT(UIManager);

}  // namespace battle
