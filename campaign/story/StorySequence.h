#pragma once

#include "engine/core/Component.h"

namespace campaign {

/// A component with no fields whose hooks do nothing; scenes may carry it.
class StorySequence final : public engine::Component {
public:
    template <class V>
    void Reflect(V& /*v*/) {}
};

}  // namespace campaign
