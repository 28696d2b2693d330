#include "battle/utilities/RandomSizeAdjustment.h"

#include <cstddef>

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace battle {

GW_REGISTER_COMPONENT(RandomSizeAdjustment);

void RandomSizeAdjustment::OnValidate() {
    // The start-up check of the content runs before the engine (and its seeded random source) exists.
    engine::Engine* running = engine::Engine::Current();
    if (_valueLists.empty() || running == nullptr) return;
    const auto index =
        static_cast<std::size_t>(running->GetRandom().Range(0, static_cast<int>(_valueLists.size())));
    const float v = _valueLists[index];
    GetTransform().SetLocalScale({v, v, v});
}

}  // namespace battle
