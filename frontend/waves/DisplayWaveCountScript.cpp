/*
 * Keeps the wave label current by subscribing to the spawner's changes and rewriting the whole
 * text at each one.
 */
#include "frontend/waves/DisplayWaveCountScript.h"

#include <string>

#include "battle/waves/SpawnManager.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace frontend {

GW_REGISTER_COMPONENT(DisplayWaveCountScript);

void DisplayWaveCountScript::Start() {
    _waveText = GetObject().GetComponent<engine::Text>();
    // A missing label is only logged; the subscription still goes ahead and the handler then
    // returns early.
    if (!_waveText)
        engine::Log::Error("DisplayWaveCountScript: no Text on '" + Name() + "', so no wave is shown", this);
    if (!battle::SpawnManager::Instance) {
        engine::Log::Error("DisplayWaveCountScript: no SpawnManager in the scene to show the waves of", this);
        return;
    }
    battle::SpawnManager::Instance->OnWaveChangeAction.Subscribe(this,
                                                                 &DisplayWaveCountScript::OnWaveChangeAction);
}

void DisplayWaveCountScript::OnWaveChangeAction(int waveCount, int waveMax) {
    if (!_waveText) return;
    // waveCount is a zero-based index while waveMax is a count: 0 and 10 read "1 / 10".
    _waveText->text = std::to_string(waveCount + 1) + " / " + std::to_string(waveMax);
}

}  // namespace frontend
