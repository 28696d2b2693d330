#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() {
    while (!m_roots.empty()) m_roots.pop_back();
}

Object& Scene::AddRoot(std::unique_ptr<Object> root) {
    Object& added = *root;
    added.m_parent = nullptr;
    added.m_scene = this;
    m_roots.push_back(std::move(root));
    return added;
}

std::unique_ptr<Object> Scene::ReleaseRoot(Object& root) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == m_roots.end()) return nullptr;
    std::unique_ptr<Object> owned = std::move(*it);
    m_roots.erase(it);
    owned->m_scene = nullptr;
    return owned;
}

Object* Scene::Find(std::string_view path) const {
    const Object* current = nullptr;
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
