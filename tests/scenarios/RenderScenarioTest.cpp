// Draws the shipped first level off-screen, as the window would, and reads the picture back: the field
// under the start panel, the start button on it, and a press through the window's input at the place the
// button was drawn, which starts the level and lifts the panel off the field.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/sdl_input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::testing::World;

constexpr int kWidth = 960;
constexpr int kHeight = 540;

void ExpectColour(const Color& seen, const Color& expected, const std::string& what) {
    constexpr float kTolerance = 2.5f / 255.0f;
    EXPECT_NEAR(seen.r, expected.r, kTolerance) << what;
    EXPECT_NEAR(seen.g, expected.g, kTolerance) << what;
    EXPECT_NEAR(seen.b, expected.b, kTolerance) << what;
}

Color Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// `top` drawn over `under` with its alpha.
Color Over(const Color& top, const Color& under) {
    const float a = top.a;
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a),
            1.0f};
}

class RenderedLevel : public ::testing::Test {
protected:
    void SetUp() override {
        // No display is needed: the picture is drawn in memory and the input goes through SDL's queue.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::SdlInput::ConfigureHints();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        engine::Input::SetScreenSize(kWidth, kHeight);
        std::string error;
        ASSERT_TRUE(world.OpenContent(World::ShippedContent(), error) && world.LoadScene(1, error)) << error;
        renderer =
            engine::SdlRenderer::OpenOffscreen(kWidth, kHeight, {World::ShippedContent() / "sprites"}, error);
        ASSERT_TRUE(renderer) << error;
        world.GetEngine().AddSystem(*renderer);
        world.Step();
    }

    void TearDown() override {
        if (renderer) world.GetEngine().RemoveSystem(*renderer);
        SDL_Quit();
    }

    engine::Object& Find(const std::string& path) {
        engine::Object* object = world.GetEngine().ActiveScene().Find(path);
        if (object == nullptr) throw std::runtime_error("no object " + path);
        return *object;
    }

    // A point of the field a little inside the lower left of an object's sprite, clear of its name label.
    Vector2 InsideSprite(const std::string& path) {
        engine::Object& object = Find(path);
        const auto& sprite = *object.GetComponent<engine::SpriteRenderer>()->sprite;
        const engine::Vector3 at = object.GetTransform().Position();
        return engine::Camera::Main()->WorldToScreenPoint(
            {at.x - sprite.size.x * 0.3f, at.y - sprite.size.y * 0.35f, 0.0f});
    }

    Color SpriteColour(const std::string& path) {
        const auto* r = Find(path).GetComponent<engine::SpriteRenderer>();
        return Times(r->sprite->color, r->color);
    }

    Color PixelAt(Vector2 p) { return renderer->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y)); }

    // A left click at an engine screen point, sent the way SDL reports it (origin top left).
    void ClickThroughSdl(Vector2 p) {
        SDL_Event event{};
        event.button.x = static_cast<int>(p.x);
        event.button.y = kHeight - static_cast<int>(p.y);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.clicks = 1;
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.state = SDL_PRESSED;
        SDL_PushEvent(&event);
        event.type = SDL_MOUSEBUTTONUP;
        event.button.state = SDL_RELEASED;
        SDL_PushEvent(&event);
    }

    World world;
    std::unique_ptr<engine::SdlRenderer> renderer;
    engine::SdlInput input;
};

TEST_F(RenderedLevel, TheFieldIsDrawnUnderTheStartPanelAndAClickOnStartLiftsIt) {
    ASSERT_TRUE(Find("Canvas/Start Panel").ActiveInHierarchy());
    const Color panel = Find("Canvas/Start Panel").GetComponent<engine::Image>()->color;
    ASSERT_LT(panel.a, 1.0f) << "the start panel lets the field show through";

    // A tower, the keep and a swordsman in their own colours, dimmed by the panel laid over the whole screen.
    for (const char* path : {"Defence/Field Tower/Crossbow Tower", "Keep", "Defence/North Post/Swordsman"})
        ExpectColour(PixelAt(InsideSprite(path)), Over(panel, SpriteColour(path)),
                     std::string(path) + " under the panel");
    const Color grass = engine::Camera::Main()->backgroundColor;
    ExpectColour(renderer->PixelAt(kWidth / 2, 8), Over(panel, grass), "open field under the panel");

    // The start button on top of the panel, in its own colour near its left edge (its label is in the
    // middle).
    const engine::Rect button =
        Find("Canvas/Start Panel/Start").GetComponent<engine::RectTransform>()->ScreenRect();
    ASSERT_GT(button.width, 0.0f);
    const Color buttonColour = Find("Canvas/Start Panel/Start").GetComponent<engine::Image>()->color;
    ExpectColour(PixelAt({button.x + 6, button.y + button.height * 0.5f}), buttonColour, "the start button");
    // Its label is drawn: the middle of the button holds darker text pixels somewhere.
    bool labelled = false;
    for (int x = static_cast<int>(button.x + button.width * 0.3f); x < button.x + button.width * 0.7f; ++x) {
        const Color c = renderer->PixelAt(x, static_cast<int>(button.Center().y));
        if (std::abs(c.r - buttonColour.r) + std::abs(c.g - buttonColour.g) > 0.3f) labelled = true;
    }
    EXPECT_TRUE(labelled) << "the button's label \"Start\" is drawn over it";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the level waits behind its panel";

    // A click where the button was drawn, through SDL's own event queue and the window's input.
    ClickThroughSdl(button.Center());
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(input.PumpEvents());
        world.Step();
    }
    EXPECT_FALSE(Find("Canvas/Start Panel").ActiveInHierarchy()) << "the click reached the start button";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    world.Step();
    for (const char* path : {"Defence/Field Tower/Crossbow Tower", "Keep"})
        ExpectColour(PixelAt(InsideSprite(path)), SpriteColour(path),
                     std::string(path) + " with the panel gone");
}

}  // namespace
