#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// One loaded scene: its build index, name and root objects in order.
class Scene {
public:
    Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    [[nodiscard]] const std::string& Name() const noexcept { return m_name; }
    /// The index in the build list; -1 for the scene that holds objects kept across loads.
    [[nodiscard]] int BuildIndex() const noexcept { return m_buildIndex; }
    [[nodiscard]] const std::vector<std::unique_ptr<Object>>& Roots() const noexcept { return m_roots; }
    /// Whether the engine runs this scene (its objects wake, update and are found).
    [[nodiscard]] bool IsLive() const noexcept { return m_live; }

    /// Adds a root object. In a live scene this does not wake it; Engine::Adopt does.
    Object& AddRoot(std::unique_ptr<Object> root);
    /// Takes a root out of the scene.
    [[nodiscard]] std::unique_ptr<Object> ReleaseRoot(Object& root);

    /// The object at a path of names from the roots ("Lanes/Lane 1"), or nullptr.
    [[nodiscard]] Object* Find(std::string_view path) const;

    /// Every T in the scene, depth first in scene order.
    template <class T>
    [[nodiscard]] std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& root : m_roots) root->CollectInChildren<T>(out, includeInactive);
        return out;
    }

    /// Numbers every object in depth-first scene order (Object order keys) unless the numbers still hold.
    /// They hold until an object is put between others (a child added, a parent or sibling place changed);
    /// new roots are numbered as they come and removals leave the order as it was.
    void EnsureOrdered() const;
    /// The object's place in this scene's depth-first order; valid after EnsureOrdered.
    [[nodiscard]] static std::uint64_t OrderOf(const Object& object) noexcept {
        return object.m_hierarchyOrder;
    }
    /// Forgets the numbering; the next EnsureOrdered numbers the scene again.
    void InvalidateOrder() const noexcept { m_orderValid = false; }

private:
    friend class Engine;
    friend class Transform;
    friend class Object;

    static void Number(Object& object, std::uint64_t& next);

    std::string m_name;
    int m_buildIndex = -1;
    bool m_live = false;
    Engine* m_engine = nullptr;  // the engine running this scene, whose buckets hold its components
    mutable bool m_orderValid = true;
    mutable std::uint64_t m_nextOrder = 0;
    std::vector<std::unique_ptr<Object>> m_roots;
};

}  // namespace engine
