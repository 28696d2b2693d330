#include "campaign/GetNonLevelStarsEvent.h"

#include <string>

#include "campaign/ProgressionManager.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace campaign {

GW_REGISTER_POLYMORPHIC(GetNonLevelStarsEvent, VeskEngine::Events::IEvent);

void GetNonLevelStarsEvent::Execute(engine::Transform* emitter) {
    ProgressionManager* manager = ProgressionManager::Instance.Get();
    if (manager == nullptr) {
        // The rest of the list still runs; the grant is the one thing that cannot happen.
        engine::Log::Error("GetNonLevelStarsEvent: no ProgressionManager, so " +
                               std::to_string(m_iAddedStars) + " stars were not granted",
                           emitter);
        return;
    }
    manager->AddNonLevelStars(m_iAddedStars);
}

}  // namespace campaign
