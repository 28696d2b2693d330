#pragma once

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/Events/GenericEventEmitter.h"

namespace battle {

/// Runs its list at every wave the spawner announces, and a second list when the last wave comes, for
/// tutorials and level scripting. It hears only the waves announced after it started, so it starts
/// before the spawner, which announces wave 0 inside its own start (see the execution-order table).
class NextWaveEmitter final : public VeskEngine::Events::GenericEventEmitter {
public:
    template <class V>
    void Reflect(V& v) {
        GenericEventEmitter::Reflect(v);
        v("_liLastWaveEvents", _liLastWaveEvents);
        v("_bNotEmitOnFirst", _bNotEmitOnFirst);
    }

    // Editor fields.
    /// Runs (through the list runner, empty slots skipped) when the last wave is announced.
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> _liLastWaveEvents;
    /// Wave 0 does not run the own list.
    bool _bNotEmitOnFirst = false;

    /// Listens to the spawner's wave changes; without a spawner it says so and never emits.
    void Start() override;

    /// The wave `_iWaveCounter` (from 0) of `_iMaxCount` has come: the last-wave list first when it is
    /// the last, then the own list unless it is wave 0 and `_bNotEmitOnFirst` is set. A failing entry
    /// ends what is left of both lists and is logged; the spawner and its other listeners go on.
    void OnNextLevel(int _iWaveCounter, int _iMaxCount);
};

}  // namespace battle
