#pragma once

#include "engine/core/Component.h"

namespace battle {

/// Varies scenery: shows one (or several) of its object's direct children, chosen at random, and hides
/// the rest. Scene-wired calls run it in play; with `activateOnValidate` it also runs once when its
/// content is loaded (the editor's validation step), so a scene shows a varied choice from the start.
class RandomEnableSceneObjectsScript final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("activateOnValidate", activateOnValidate);
        v("_numToEnable", _numToEnable);
        v.Method("EnableRandomChildSceneObject",
                 &RandomEnableSceneObjectsScript::EnableRandomChildSceneObject);
        v.Method("EnableMultipleChildSceneObjects",
                 &RandomEnableSceneObjectsScript::EnableMultipleChildSceneObjects);
    }

    /// With `activateOnValidate`: EnableRandomChildSceneObject, unless no engine runs yet (the start-up
    /// check of the content).
    void OnValidate() override;

    /// Activates one direct child, chosen uniformly, and deactivates every other one. Without children it
    /// does nothing.
    void EnableRandomChildSceneObject();
    /// Activates `numToEnable` different direct children chosen at random (all of them when there are
    /// fewer, none for 0 or less) and deactivates the others.
    void EnableMultipleChildSceneObjects(int numToEnable);

    /// How many children designers mean to show.
    [[nodiscard]] int NumToEnable() const noexcept { return _numToEnable; }

    bool activateOnValidate = false;
    int _numToEnable = 2;
};

}  // namespace battle
