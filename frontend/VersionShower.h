#pragma once

#include "engine/core/Component.h"

namespace VeskHelper {

/// Shows the game's version in the text label on its object.
class VersionShower final : public engine::Component {
public:
    template <class V>
    void Reflect(V& /*v*/) {}

    /// Shows the version as soon as it is set up.
    void Awake() override { UpdateVersionNumber(); }

    /// Writes the game's version into the object's text label; without a label it does nothing.
    void UpdateVersionNumber();
};

}  // namespace VeskHelper
