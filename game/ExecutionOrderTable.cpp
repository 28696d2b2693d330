// The game's rows of the execution-order table: Awake, Start, Update and LateUpdate run by these
// numbers (lower first), ties in scene order. Classes not listed have order 0.
#include "VeskEngine/Adds/AdsInitializer.h"
#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "battle/barracks/BaseBuilding.h"
#include "battle/events/NextWaveEmitter.h"
#include "battle/figures/InputSoldierManager.h"
#include "battle/hints/HighlightComponent.h"
#include "battle/match/FastForward.h"
#include "battle/waves/SpawnManager.h"
#include "campaign/ProgressionManager.h"
#include "engine/core/ExecutionOrder.h"
#include "frontend/AudioManager.h"
#include "frontend/CameraControls.h"
#include "frontend/waves/DisplayWaveContentScript.h"
#include "frontend/waves/DisplayWaveCountScript.h"

namespace gatewatch {
namespace {

bool RegisterGameExecutionOrder() {
    // The global value store loads its values before anything reads them, also readers' Awake.
    engine::ExecutionOrder::Set<VeskValueSystem::GlobalSettings>(-1000);
    // The progression manager reads the store, and a map's newcomer hands over the map's star label and
    // pick panel, before the map controller (order 0) hands over the collected stars.
    engine::ExecutionOrder::Set<campaign::ProgressionManager>(-900);
    // The audio service takes its Instance before the map, the menus and anything asking for sound.
    engine::ExecutionOrder::Set<frontend::AudioManager>(-500);
    // The camera controls take their Instance before the level map, which places the camera while it
    // wakes.
    engine::ExecutionOrder::Set<frontend::CameraControls>(-400);
    // The advert initializer takes its Instance, and knows whether the service has started, before the
    // reward buttons (order 0) ask it when they wake.
    engine::ExecutionOrder::Set<AdsInitializer>(-50);
    // Fast forward takes the scale it restores before the start panel stops time.
    engine::ExecutionOrder::Set<battle::FastForward>(-10);
    // Hint markers remember their scale and hide before anything can pulse them.
    engine::ExecutionOrder::Set<battle::HighlightComponent>(-20);
    // The tap input acts on a release after the chooser popup (order 0) judged it: a tap that opens the
    // popup at a figure the popup's own pointer test does not see must not close it in the same frame.
    engine::ExecutionOrder::Set<battle::InputSoldierManager>(10);
    // The wave counter and the wave strip listen for wave 0, which the spawner announces in its Start:
    // they subscribe in theirs before it and before the wave event emitter, wherever they sit in the scene.
    engine::ExecutionOrder::Set<frontend::DisplayWaveCountScript>(40);
    engine::ExecutionOrder::Set<frontend::DisplayWaveContentScript>(40);
    // The wave event emitter subscribes to the spawner's wave changes in its Start, before the spawner
    // (100) announces wave 0 inside its own; after the wave display (40), so a designer's list reacting
    // to a wave finds the counter already showing it.
    engine::ExecutionOrder::Set<battle::NextWaveEmitter>(50);
    // The spawner announces wave 0 inside its own Start; the wave display (40) and the wave event
    // emitter (50) subscribe in theirs first.
    engine::ExecutionOrder::Set<battle::SpawnManager>(100);
    // A barracks registers with the pool when it wakes and is bound to the picked soldier type the
    // spawner's level holds: the spawner (100), the pool and the caption labels (0) are awake by then.
    engine::ExecutionOrder::Set<battle::BaseBuilding>(110);
    return true;
}

[[maybe_unused]] const bool g_registered = RegisterGameExecutionOrder();

}  // namespace
}  // namespace gatewatch
