#include "engine/prefs/PrefsService.h"

#include "engine/core/Errors.h"

namespace engine {

PrefsService::~PrefsService() {
    if (m_store) m_store->CommitIfDirty();
}

void PrefsService::Open(const std::filesystem::path& folder) {
    if (m_store) m_store->CommitIfDirty();
    // The old store lets go of its folder's lock first, so that the same folder can be opened again.
    m_store.reset();
    m_store = std::make_unique<PreferenceStore>(folder);
}

PreferenceStore& PrefsService::Store() {
    if (!m_store) throw MissingReference("no preference store is open");
    return *m_store;
}

void PrefsService::OnPhase(FramePhase phase) {
    if (phase == FramePhase::EndOfFrame && m_store) m_store->CommitIfDirty();
}

PreferenceStore& Prefs() {
    auto* service = Engine::Get().FindService<PrefsService>();
    if (service == nullptr) throw MissingReference("no preference store is open");
    return service->Store();
}

}  // namespace engine
