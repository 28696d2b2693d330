#pragma once

// What every scenario over the shipped content does with it: a fresh headless world at the window's first
// size, the shipped content, and a scene looked at and played as a player does, through its object paths
// and the pointer at the screen points where the camera shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace scenarios {

class ShippedPlay {
public:
    /// `frame` is the length of every frame played (pick a length whose sums are exact in binary).
    explicit ShippedPlay(double frame, std::uint64_t seed = 1) : world(seed), m_frame(frame) {
        engine::Input::SetScreenSize(1280, 720);
    }
    ~ShippedPlay() { engine::Input::Reset(); }
    ShippedPlay(const ShippedPlay&) = delete;
    ShippedPlay& operator=(const ShippedPlay&) = delete;

    /// Opens the shipped content (once) and loads scene `buildIndex`; `loaded` says whether both worked.
    bool Open(int buildIndex) {
        std::string error;
        if (!m_contentOpen)
            m_contentOpen = world.OpenContent(engine::testing::World::ShippedContent(), error);
        loaded = m_contentOpen && world.LoadScene(buildIndex, error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }

    [[nodiscard]] engine::Object* TryFind(std::string_view path) {
        return world.GetEngine().ActiveScene().Find(path);
    }
    [[nodiscard]] engine::Object& Find(std::string_view path) {
        engine::Object* object = TryFind(path);
        if (object == nullptr) throw std::runtime_error("no object " + std::string(path));
        return *object;
    }
    [[nodiscard]] bool Has(std::string_view path) { return TryFind(path) != nullptr; }
    template <class T>
    [[nodiscard]] T& Get(std::string_view path) {
        T* component = Find(path).GetComponent<T>();
        if (component == nullptr) throw std::runtime_error("no such component on " + std::string(path));
        return *component;
    }
    [[nodiscard]] bool Shown(std::string_view path) { return Find(path).ActiveInHierarchy(); }
    [[nodiscard]] std::string Text(std::string_view path) { return Get<engine::Text>(path).text; }

    /// Where the player sees an object: a UI element at the middle of its rectangle, anything else at its
    /// position through the main camera (screen pixels, origin bottom left).
    [[nodiscard]] static engine::Vector2 ScreenPoint(engine::Object& object) {
        if (auto* rect = object.GetComponent<engine::RectTransform>()) return rect->ScreenRect().Center();
        return engine::Camera::Main()->WorldToScreenPoint(object.GetTransform().Position());
    }
    [[nodiscard]] engine::Vector2 ScreenPoint(std::string_view path) { return ScreenPoint(Find(path)); }

    void Frames(int count) { Frames(count, m_frame); }
    void Frames(int count, double frame) {
        for (int i = 0; i < count; ++i) world.Step(frame);
    }
    /// A press in one frame and its release at the same point in the next, as a mouse click is.
    void Click(engine::Vector2 at) {
        world.PointerDown(at);
        world.Step(m_frame);
        world.PointerUp(at);
        world.Step(m_frame);
    }
    void Click(std::string_view path) { Click(ScreenPoint(path)); }

    /// How often `clip` has started so far.
    [[nodiscard]] static long Heard(std::string_view clip) {
        const auto& history = engine::AudioSystem::Get().History();
        return std::count_if(history.begin(), history.end(),
                             [clip](const engine::AudioSystem::Played& p) { return p.clip == clip; });
    }

    engine::testing::World world;
    bool loaded = false;

private:
    double m_frame;
    bool m_contentOpen = false;
};

}  // namespace scenarios
