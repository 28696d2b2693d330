#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/core/Signal.h"

namespace battle {

class ActivateWithPoolFigureScript;

/// Keeps track of the figures whose range circle is shown, so that only one shows at a time, and relays
/// the start and end of soldier card drags. A scene singleton: the match controller adds one to its own
/// object when the scene has none; a second copy removes its own component.
class UIManager final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v.Method("SomethingDragged", &UIManager::SomethingDragged);
    }

    /// The scene's manager; never cleared, so it tests absent once its scene is gone.
    static inline engine::SceneService<UIManager> Instance;

    /// The first manager becomes Instance; a later one, while the first exists, removes its component.
    void Awake() override;

    /// Hides the range circle of every listed figure, lists `figure` if it is not listed yet and shows
    /// its circle. A null figure only hides the others.
    void DisableAllButThis(ActivateWithPoolFigureScript* figure);
    /// Takes `figure` off the list and hides its range circle.
    void RemoveFromListAndDisableUI(ActivateWithPoolFigureScript* figure);
    /// Raises OnDragAction(dragged) when it has listeners: a card drag started (true) or ended (false).
    void SomethingDragged(bool dragged);

    /// A card drag started (true) or ended (false).
    engine::Signal<bool> OnDragAction;

    /// Figures whose range circle may be shown, in the order they were first shown.
    std::vector<engine::Ref<ActivateWithPoolFigureScript>> _poolFigureScript;
};

}  // namespace battle
