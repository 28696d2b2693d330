/*
 * Turns the spawner's wave announcements into event list runs. Start subscribes OnNextLevel, which
 * picks the lists by wave number inside a guard.
 */
#include "battle/events/NextWaveEmitter.h"

#include "VeskEngine/Events/Utility.h"
#include "battle/waves/SpawnManager.h"
#include "engine/content/Reflect.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/Log.h"

namespace battle {

void NextWaveEmitter::Start() {
    SpawnManager* spawner = SpawnManager::Instance.Get();
    if (spawner == nullptr) {
        engine::Log::Error("NextWaveEmitter: no SpawnManager in the scene, so it never emits", this);
        return;
    }
    spawner->OnWaveChangeAction.Subscribe(this, &NextWaveEmitter::OnNextLevel);
}

void NextWaveEmitter::OnNextLevel(int _iWaveCounter, int _iMaxCount) {
    engine::Guarded(this, "NextWaveEmitter/OnNextLevel", [&] {
        // Waves count from 0, so of 5 waves number 4 is the last. In a one-wave level wave 0 is
        // also the last, and this list runs even if the next line skips the own one.
        if (_iMaxCount == _iWaveCounter + 1)
            VeskEngine::Events::Utility::Emit(&GetTransform(), _liLastWaveEvents);
        if (_iWaveCounter == 0 && _bNotEmitOnFirst) return;
        Emit();
    });
}

GW_REGISTER_COMPONENT(NextWaveEmitter);

}  // namespace battle
