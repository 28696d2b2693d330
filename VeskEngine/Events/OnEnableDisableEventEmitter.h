#pragma once

#include "VeskEngine/Events/GenericBoolEventEmitter.h"

namespace VeskEngine::Events {

/// Runs its list each time it becomes enabled (the first time included) with true, and each time it
/// becomes disabled with false; `_invertBool` swaps the two.
class OnEnableDisableEventEmitter final : public GenericBoolEventEmitter {
public:
    template <class V>
    void Reflect(V& v) {
        GenericBoolEventEmitter::Reflect(v);
        v("_invertBool", _invertBool);
    }

    /// Editor field: send false on enabling and true on disabling.
    bool _invertBool = false;

    /// Runs the list with InvertBool(true).
    void OnEnable() override;
    /// Runs the list with InvertBool(false).
    void OnDisable() override;

private:
    [[nodiscard]] bool InvertBool(bool startBool) const noexcept { return startBool != _invertBool; }
};

}  // namespace VeskEngine::Events
