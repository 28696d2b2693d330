/*
 * Owns a scene's root objects and keeps depth-first order numbers for the trees below them.
 * Numbering is lazy: a new root extends numbers that still hold, while an invalidated order waits
 * for EnsureOrdered to count again from 0.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

Scene::~Scene() {
    while (!m_roots.empty()) m_roots.pop_back();
}

Object& Scene::AddRoot(std::unique_ptr<Object> root) {
    Object& added = *root;
    added.m_parent = nullptr;
    added.m_scene = this;
    m_roots.push_back(std::move(root));
    // A new last root follows everything already numbered.
    if (m_orderValid) Number(added, m_nextOrder);
    if (m_live && m_engine != nullptr) m_engine->IndexSubtree(added);
    return added;
}

void Scene::Number(Object& object, std::uint64_t& next) {
    // Parents come before their children: root A with children B and C, then root D, get 0, 1, 2
    // and 3.
    object.m_hierarchyOrder = next++;
    for (const auto& child : object.m_children) Number(*child, next);
}

void Scene::EnsureOrdered() const {
    if (m_orderValid) return;
    std::uint64_t next = 0;
    for (const auto& root : m_roots) Number(*root, next);
    m_nextOrder = next;
    m_orderValid = true;
}

std::unique_ptr<Object> Scene::ReleaseRoot(Object& root) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == m_roots.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy the object.
    std::unique_ptr<Object> owned = std::move(*it);
    m_roots.erase(it);
    owned->m_scene = nullptr;
    return owned;
}

Object* Scene::Find(std::string_view path) const {
    const Object* current = nullptr;
    // Each pass resolves one name among siblings, and the first living match is final, with no
    // return to a later namesake. "Lanes/Lane 1" looks for "Lanes" in the roots, then "Lane 1" in
    // its children. An empty path gives nullptr.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const auto& list = current == nullptr ? m_roots : current->Children();
        const Object* next = nullptr;
        for (const auto& o : list)
            if (o->IsAlive() && o->Name() == name) {
                next = o.get();
                break;
            }
        if (next == nullptr) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(current);
}

}  // namespace engine
