/*
 * Ties a component to the object it sits on, to the running engine and to its class name in the
 * type registry. Transform, name and activity come from the object, so those calls need a
 * component that has joined one.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

Component::~Component() {
    // Components leave the engine's buckets when they are destroyed; this covers one freed without that.
    if (m_indexedBy != nullptr) m_indexedBy->UnindexComponent(*this);
}

Transform& Component::GetTransform() const noexcept {
    return m_object->GetTransform();
}

const std::string& Component::Name() const noexcept {
    return m_object->Name();
}

bool Component::IsActiveAndEnabled() const noexcept {
    return m_enabled && m_object->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    // Setting the same value again runs no hook. Before Awake just the flag changes, and
    // WakeComponent reads it later.
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    Engine* engine = Engine::Current();
    if (engine != nullptr && m_awoken && m_object->IsLive()) engine->ComponentEnabledChanged(*this);
}

std::string_view Component::TypeName() const {
    if (const auto* entry = TypeRegistry::Instance().Find(typeid(*this))) return entry->name;
    // For an unregistered class the view points into this per-thread buffer, which the next such
    // call overwrites.
    thread_local std::string fallback;
    fallback = ReadableTypeName(typeid(*this));
    return fallback;
}

std::string Log::ContextText(const Component* context) {
    if (context == nullptr) return {};
    return context->GetObject().Name() + " (" + std::string(context->TypeName()) + ")";
}

}  // namespace engine
