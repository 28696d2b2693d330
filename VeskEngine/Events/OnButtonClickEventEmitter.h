#pragma once

#include <vector>

#include "VeskEngine/Events/GenericEventEmitter.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace VeskEngine::Events {

/// Runs its list once for every click of any of its buttons, with its own transform as emitter. Left
/// empty, its button list takes the button on its own object when it starts.
class OnButtonClickEventEmitter final : public GenericEventEmitter {
public:
    template <class V>
    void Reflect(V& v) {
        GenericEventEmitter::Reflect(v);
        v("_buttonList", _buttonList);
    }

    /// Editor field: the buttons whose clicks run the list.
    std::vector<engine::Ref<engine::Button>> _buttonList;

    /// Fills an empty button list with the own button, then listens to every button of the list. A list
    /// slot without a button, or an empty list on an object without a button, is reported as an error.
    void Start() override;

    /// Runs the list. A failing entry ends this list only: the button's other listeners still hear the
    /// click.
    void OnButtonClicked();
};

}  // namespace VeskEngine::Events
