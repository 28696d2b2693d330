// The game's rows of the execution-order table: Awake, Start, Update and LateUpdate run by these
// numbers (lower first), ties in scene order. Classes not listed have order 0.
#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "battle/match/FastForward.h"
#include "battle/waves/SpawnManager.h"
#include "engine/core/ExecutionOrder.h"
#include "frontend/AudioManager.h"

namespace gatewatch {
namespace {

bool RegisterGameExecutionOrder() {
    // The global value store loads its values before anything reads them, also readers' Awake.
    engine::ExecutionOrder::Set<VeskValueSystem::GlobalSettings>(-1000);
    // The audio service takes its Instance before the map, the menus and anything asking for sound.
    engine::ExecutionOrder::Set<frontend::AudioManager>(-500);
    // Fast forward takes the scale it restores before the start panel stops time.
    engine::ExecutionOrder::Set<battle::FastForward>(-10);
    // The spawner announces wave 0 inside its own Start; the wave display and the wave event emitter
    // (order 0) subscribe in theirs first.
    engine::ExecutionOrder::Set<battle::SpawnManager>(100);
    return true;
}

[[maybe_unused]] const bool g_registered = RegisterGameExecutionOrder();

}  // namespace
}  // namespace gatewatch
