#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Scene.h"

namespace engine::testing {

/// The fixture content folder on disk (tests run from the repository root).
inline constexpr const char* kDataFolder = "tests/engine/content/data";

/// A loader over files held in memory; tests add the files they need.
class MemoryLoader : public ::testing::Test {
protected:
    /// Builds `text` as the scene file content/scenes/test.json; fails the test on a load error.
    void Build(std::string_view text) {
        std::string error;
        ASSERT_TRUE(loader.BuildSceneFromText(text, "content/scenes/test.json", scene, error)) << error;
    }
    /// Builds `text` and returns the load error ("" when it loaded).
    std::string BuildError(std::string_view text) {
        std::string error;
        if (loader.BuildSceneFromText(text, "content/scenes/test.json", scene, error)) return {};
        return error;
    }
    /// The first T on the object at `path` of the built scene.
    template <class T>
    T& Get(std::string_view path) {
        Object* object = scene.Find(path);
        if (object == nullptr) throw std::runtime_error("no object " + std::string(path));
        T* component = object->GetComponent<T>();
        if (component == nullptr) throw std::runtime_error("no such component on " + std::string(path));
        return *component;
    }

    std::shared_ptr<MemoryContent> files = std::make_shared<MemoryContent>();
    ContentLoader loader{files};
    Scene scene{"test", 0};
};

}  // namespace engine::testing
