#pragma once

#include "VeskEngine/Events/Events.h"

namespace VeskEngine::Events {

/// Wipes the player's whole preference store, not only the global values: level results, the map
/// camera's place and tutorial flags go too. The global store then starts again from its records.
class ClearGlobalSettings final : public IEvent {
public:
    template <class V>
    void Reflect(V& /*v*/) {}

    /// GlobalSettings.Instance.DeleteAllPrefs(); the wipe reaches the disk with the frame's commit like
    /// every other preference change. Without a global store it logs an error naming the emitter and
    /// wipes nothing.
    void Execute(engine::Transform* emitter) override;
};

}  // namespace VeskEngine::Events
