/*
 * Builds and walks the tree of scene objects, where each object owns its components and children
 * and points back at its parent. Scene, liveness and activity are not cached per object: they are
 * worked out by climbing the parent links, and only the topmost object's scene pointer is read.
 * Changes are stored in the tree first, and the engine is told afterwards only if the object is
 * live, so a tree still being built just records them.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
Object::Object(std::string name) : m_name(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->m_object = this;
    transform->m_sequence = NextSequence();
    transform->m_awoken = true;  // a transform has no behaviour of its own
    // Looked up once and kept, since every object's transform has the same class id.
    static const int transformClass = ClassIndex::IdOf(typeid(Transform));
    transform->m_classId = transformClass;
    // The transform must stay at the front: GetTransform casts the first component without a
    // check.
    m_components.push_back(std::move(transform));
}

Object::~Object() {
    // Children first, then components in reverse order, so nothing outlives what it sits on.
    m_children.clear();
    while (!m_components.empty()) m_components.pop_back();
}

std::unique_ptr<Object> Object::Make(std::string name) {
    return std::unique_ptr<Object>(new Object(std::move(name)));
}

bool Object::IsRemoved(const Component& c) noexcept {
    return !c.IsAlive();
}

bool Object::ActiveInHierarchy() const noexcept {
    for (const Object* o = this; o != nullptr; o = o->m_parent)
        if (!o->m_activeSelf) return false;
    return true;
}

Scene* Object::GetScene() const noexcept {
    const Object* o = this;
    while (o->m_parent != nullptr) o = o->m_parent;
    return o->m_scene;
}

bool Object::IsLive() const noexcept {
    const Scene* scene = GetScene();
    return scene != nullptr && scene->IsLive() && IsAlive();
}

bool Object::IsBeingDestroyed() const noexcept {
    if (!IsAlive()) return true;
    for (const Object* o = this; o != nullptr; o = o->m_parent)
        if (o->m_destroyRequested) return true;
    return false;
}

Transform& Object::GetTransform() const noexcept {
    return static_cast<Transform&>(*m_components.front());
}

void Object::SetActive(bool active) {
    if (active == m_activeSelf) return;
    Engine* engine = Engine::Current();
    const bool live = engine != nullptr && IsLive();
    if (active) {
        // Set before the test below, because ActiveInHierarchy starts at this object. Under an
        // inactive parent only the flag changes.
        m_activeSelf = true;
        if (live && ActiveInHierarchy()) engine->ActivateSubtree(*this);
        return;
    }
    std::vector<Object*> wasActive;
    // Collected while the flag is still set. CollectActiveSubtree returns at once on an object
    // whose own flag is off, so a later call would give an empty list and nothing would be
    // deactivated.
    if (live && ActiveInHierarchy()) CollectActiveSubtree(wasActive);
    m_activeSelf = false;
    if (!wasActive.empty()) engine->DeactivateSubtree(wasActive);
}

Component& Object::AddComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.m_object = this;
    added.m_sequence = NextSequence();
    added.m_order = ExecutionOrder::Of(added);
    // typeid on the reference gives the run-time class, so a component passed in through its base
    // pointer still gets its own id.
    added.m_classId = ClassIndex::IdOf(typeid(added));
    m_components.push_back(std::move(component));
    if (!IsLive()) return added;
    Engine* owner = GetScene()->m_engine;
    if (owner != nullptr) owner->IndexComponent(added);
    Engine* engine = Engine::Current();
    if (engine != nullptr && ActiveInHierarchy()) engine->WakeComponent(added);
    return added;
}

std::size_t Object::SiblingIndex() const noexcept {
    // An object with neither parent nor scene searches its own children, does not find itself
    // there and so gets 0.
    const auto& list =
        m_parent != nullptr ? m_parent->m_children : (m_scene != nullptr ? m_scene->Roots() : m_children);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void Object::CollectActiveSubtree(std::vector<Object*>& out) {
    if (!m_activeSelf) return;
    out.push_back(this);
    for (const auto& child : m_children) child->CollectActiveSubtree(out);
}

void Object::CollectSubtree(std::vector<Object*>& out) {
    out.push_back(this);
    for (const auto& child : m_children) child->CollectSubtree(out);
}

Object& Object::AddChild(std::unique_ptr<Object> child) {
    Object& added = *child;
    added.m_parent = this;
    // A child keeps no scene of its own; GetScene finds it through the root.
    added.m_scene = nullptr;
    m_children.push_back(std::move(child));
    if (IsLive()) {
        Scene* scene = GetScene();
        scene->m_orderValid = false;  // the child sits between this object and whatever followed it
        if (scene->m_engine != nullptr) scene->m_engine->IndexSubtree(added);
    }
    return added;
}

Object& Object::Root() noexcept {
    Object* o = this;
    while (o->m_parent != nullptr) o = o->m_parent;
    return *o;
}

std::string Log::ContextText(const Object* context) {
    if (context == nullptr) return {};
    return context->Name();
}

}  // namespace engine
