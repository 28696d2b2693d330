#pragma once

#include "VeskEngine/ValueSystem/GenericValues.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"

namespace VeskValueSystem {

/// The global value store: star accounts, progression purchases, gate-power modifiers and unlocks, the
/// gate health bonus and the shield flags. The first one set up becomes `Instance` and builds its table
/// at once; a second one alive at the same time removes its whole object.
class GlobalSettings final : public GenericValues {
public:
    template <class V>
    void Reflect(V& v) {
        GenericValues::Reflect(v);
    }

    /// The global store. Never cleared: once its object is destroyed it tests absent and the next global
    /// store to be set up takes its place.
    static inline engine::SceneService<GlobalSettings> Instance;

    /// Becomes Instance and builds the table, loading persisted values; a second store removes its object.
    void Awake() override;
};

}  // namespace VeskValueSystem
