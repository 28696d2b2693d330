#include "battle/hints/HighlightManager.h"

#include "engine/content/Reflect.h"

namespace battle {

void HighlightManager::DoHighlightPool() {
    if (m_highlightablePool) m_highlightablePool->DoHighlight();
}

void HighlightManager::DoHighlightEmptyFieldTipps() {
    // By index: a pulse may run code that changes nothing here, but the list is the scene's.
    for (std::size_t i = 0; i < m_listHighlightablesEmptyFields.size(); ++i)
        if (const engine::Ref<HighlightComponent> marker = m_listHighlightablesEmptyFields[i])
            marker->DoHighlight();
}

void HighlightManager::HighlightTimeBarAndBuyVariable() {
    DoHighlightEmptyFieldTipps();
}

void HighlightManager::HighlightBuyVariable() {
    if (m_listHighlightablesEmptyFields.empty()) return;
    if (const engine::Ref<HighlightComponent> marker = m_listHighlightablesEmptyFields.front())
        marker->DoHighlight();
}

GW_REGISTER_COMPONENT(HighlightManager);

}  // namespace battle
