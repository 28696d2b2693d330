#pragma once

#include <vector>

#include "battle/hints/HighlightComponent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace battle {

/// The soldier pool's hint markers: its own, and the ones at the villager time bar and the buy controls.
class HighlightManager final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("m_highlightablePool", m_highlightablePool);
        v("m_listHighlightablesEmptyFields", m_listHighlightablesEmptyFields);
        v.Method("DoHighlightPool", &HighlightManager::DoHighlightPool);
        v.Method("DoHighlightEmptyFieldTipps", &HighlightManager::DoHighlightEmptyFieldTipps);
        v.Method("HighlightTimeBarAndBuyVariable", &HighlightManager::HighlightTimeBarAndBuyVariable);
        v.Method("HighlightBuyVariable", &HighlightManager::HighlightBuyVariable);
    }

    /// The pool's marker.
    engine::Ref<HighlightComponent> m_highlightablePool;
    /// The markers at the villager time bar and the buy controls, in order; the buy marker comes first.
    std::vector<engine::Ref<HighlightComponent>> m_listHighlightablesEmptyFields;

    /// Pulses the pool's marker.
    void DoHighlightPool();
    /// Pulses every time bar and buy marker, in order.
    void DoHighlightEmptyFieldTipps();
    /// The same as DoHighlightEmptyFieldTipps.
    void HighlightTimeBarAndBuyVariable();
    /// Pulses the first of those markers (the buy marker); with none, nothing.
    void HighlightBuyVariable();
};

}  // namespace battle
