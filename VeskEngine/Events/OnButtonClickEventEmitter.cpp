/*
 * Subscribes to a set of buttons at start and turns each click into a guarded run of the inherited
 * list. Start settles which buttons count before it subscribes, so buttons added to _buttonList
 * later are not heard.
 */
#include "VeskEngine/Events/OnButtonClickEventEmitter.h"

#include <cstddef>
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/Log.h"

namespace VeskEngine::Events {

void OnButtonClickEventEmitter::Start() {
    // Only a list of length zero falls back to the own button; a list with one unfilled slot does
    // not, and ends in the error below.
    if (_buttonList.empty()) {
        engine::Button* own = GetComponent<engine::Button>();
        if (own == nullptr) {
            engine::Log::Error(
                "OnButtonClickEventEmitter: _buttonList is empty and there is no Button on its object, so "
                "its list never runs",
                this);
            return;
        }
        // Stored in the list so that the loop below subscribes it like a configured button.
        _buttonList.emplace_back(own);
    }
    for (std::size_t i = 0; i < _buttonList.size(); ++i) {
        engine::Button* button = _buttonList[i].Get();
        if (button == nullptr) {
            // The other buttons still work; only this slot's clicks cannot be heard.
            engine::Log::Error(
                "OnButtonClickEventEmitter: _buttonList[" + std::to_string(i) + "] holds no button", this);
            continue;
        }
        button->AddListener(this, &OnButtonClickEventEmitter::OnButtonClicked);
    }
}

void OnButtonClickEventEmitter::OnButtonClicked() {
    engine::Guarded(this, "OnButtonClickEventEmitter/OnButtonClicked", [this] { Emit(); });
}

GW_REGISTER_COMPONENT(OnButtonClickEventEmitter);

}  // namespace VeskEngine::Events
