#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::testing {

/// A build list of scenes made in code, for tests: each entry builds its root objects.
class CodeScenes final : public SceneSource {
public:
    using Builder = std::function<std::vector<std::unique_ptr<Object>>()>;

    /// Appends a scene; its build index is its place in the list.
    void Add(std::string name, Builder builder) { m_scenes.push_back({std::move(name), std::move(builder)}); }

    [[nodiscard]] int SceneCount() const override { return static_cast<int>(m_scenes.size()); }
    [[nodiscard]] std::string SceneName(int buildIndex) const override {
        return m_scenes.at(static_cast<std::size_t>(buildIndex)).name;
    }
    bool BuildScene(int buildIndex, Scene& scene, std::string& error) override {
        auto& entry = m_scenes.at(static_cast<std::size_t>(buildIndex));
        if (!entry.builder) {
            error = "scene " + entry.name + " has no builder";
            return false;
        }
        for (auto& root : entry.builder()) scene.AddRoot(std::move(root));
        return true;
    }

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::vector<Entry> m_scenes;
};

}  // namespace engine::testing
