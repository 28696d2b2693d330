#include "frontend/PrefsSaveManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"

namespace frontend {

GW_REGISTER_COMPONENT(PrefsSaveManager);

void PrefsSaveManager::Awake() {
    // The first one keeps the role, as every scene singleton does: a copy that took it on its way out
    // would leave the role empty while the first one is still there.
    if (!Instance.Claim(*this)) engine::Destroy(*this);
}

}  // namespace frontend
