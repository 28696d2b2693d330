// The window backend drawing small scenes into an off-screen picture, read back pixel by pixel.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::testing {
namespace {

// 200 x 100 pixels; the camera shows 4 world units of height, so one unit is 25 pixels and the world's
// origin is the picture's middle.
constexpr int kWidth = 200;
// The camera in SetUp uses an orthographicSize of 2, which is half the height it shows, so 100
// pixels cover 4 units. Every pixel offset in the fixture's tests follows from that scale.
constexpr int kHeight = 100;

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
// Half green has no exact 8-bit value (0.5 * 255 = 127.5), so a pixel read back is already a
// little off; Near allows for that.
const Color kGrass{0, 0.5f, 0, 1};

// Compares red, green and blue; alpha is left out, so a colour read back matches whatever its
// alpha is.
bool Near(const Color& a, const Color& b) {
    // Two and a half steps of an 8-bit channel: values two steps apart still match and values
    // three steps apart do not. That covers rounding in a blend without letting through a visibly
    // different colour.
    constexpr float kTolerance = 2.5f / 255.0f;
    return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
           std::abs(a.b - b.b) <= kTolerance;
}

// Colour as text for failure messages, without alpha, as in Near. Because this function is called
// Text, the UI component has to be written engine::Text in this namespace.
std::string Text(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A macro, so that a failure is reported at the line of the test that used it. The preprocessor
// splits arguments at commas outside parentheses, so a braced colour such as Color{0.2f, 0.2f,
// 0.22f, 1.0f} must be wrapped in parentheses when passed.
#define EXPECT_COLOUR(seen, expected) \
    EXPECT_PRED2(Near, seen, expected) << "seen " << Text(seen) << ", expected " << Text(expected)

class SdlRendererTest : public ::testing::Test {
protected:
    // The order matters: the sprite folder has to exist before it is handed to the renderer, and
    // the renderer has to be open before it can join the engine.
    void SetUp() override {
        Input::SetScreenSize(kWidth, kHeight);
        // The test's name is part of the folder's name, so two tests running in separate processes
        // with the same seed do not write into or delete each other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("gatewatch-render-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Sprites get a subfolder of their own, which leaves room beside it for files that lie
        // outside the sprite folder but still inside what TearDown removes.
        std::filesystem::create_directories(folder / "sprites");
        std::string error;
        renderer = SdlRenderer::OpenOffscreen(kWidth, kHeight, {folder / "sprites"}, error);
        // A failed assertion here leaves SetUp early and skips the test's body, but TearDown still
        // runs, with renderer null.
        ASSERT_TRUE(renderer) << error;
        world.GetEngine().AddSystem(*renderer);
        Object& camera = world.Create("Main Camera");
        camera.SetTag("MainCamera");
        auto& c = camera.AddComponent<Camera>();
        c.orthographicSize = 2.0f;
        c.backgroundColor = kGrass;
    }

    // The renderer leaves the engine while both still exist. The null check covers a SetUp that
    // stopped before opening it.
    void TearDown() override {
        if (renderer) world.GetEngine().RemoveSystem(*renderer);
        std::filesystem::remove_all(folder);
    }

    // The size is in world units: {2, 2} becomes 50 x 50 pixels under this fixture's camera.
    std::shared_ptr<Sprite> MakeSprite(const std::string& name, Color colour, Vector2 size,
                                       std::string file = "") {
        auto sprite = std::make_shared<Sprite>();
        sprite->SetName(name);
        sprite->color = colour;
        sprite->size = size;
        sprite->file = std::move(file);
        return sprite;
    }

    // The position is the middle of the drawn sprite. The renderer is returned so that a test can
    // change its order, tint or object between steps. Objects placed later come later in the
    // scene, which settles ties in sorting order.
    SpriteRenderer& Place(const std::string& name, std::shared_ptr<Sprite> sprite, Vector3 at,
                          int order = 0) {
        Object& o = world.Create(name);
        o.GetTransform().SetPosition(at);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = std::move(sprite);
        r.sortingOrder = order;
        return r;
    }

    Object& MakeCanvas() {
        Object& canvas = world.Create("Canvas");
        canvas.AddComponent<Canvas>();
        return canvas;
    }

    // Draws a frame and reads a pixel (origin bottom left).
    Color Pixel(int x, int y) { return renderer->PixelAt(x, y); }

    // Members are destroyed in reverse order, so the renderer goes before the world whose engine
    // it was added to.
    World world;
    std::filesystem::path folder;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(SdlRendererTest, SortingOrderDecidesWhatIsOnTopAndTiesGoByScenePlace) {
    struct Case {
        const char* name;
        int redOrder;
        int blueOrder;
        Color top;
    };
    const Case cases[] = {
        {"red above", 1, 0, kRed},
        {"blue above", -1, 0, kBlue},
        {"a tie: the later one in the scene", 3, 3, kBlue},
    };
    // Red covers x 75 to 125 and blue, moved half a unit or 12.5 pixels to the right, x 87.5 to
    // 137.5; both cover y 25 to 75. The sampled pixel (110, 70) lies in both.
    auto& red = Place("Red", MakeSprite("red", kRed, {2, 2}), {0, 0, 0});
    auto& blue = Place("Blue", MakeSprite("blue", kBlue, {2, 2}), {0.5f, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        red.sortingOrder = c.redOrder;
        blue.sortingOrder = c.blueOrder;
        world.Step();
        // Where the two overlap, away from the name labels in their middles.
        EXPECT_COLOUR(Pixel(kWidth / 2 + 10, kHeight / 2 + 20), c.top);
    }
    // Outside both: the camera's background; a hidden renderer or object leaves it showing.
    EXPECT_COLOUR(Pixel(4, 4), kGrass);
    // Two different ways of hiding are tried at once: blue has its component disabled, red its
    // whole object deactivated. If either were still drawn, its colour would show at the sampled
    // pixel.
    blue.SetEnabled(false);
    red.GetObject().SetActive(false);
    world.Step();
    EXPECT_COLOUR(Pixel(kWidth / 2 + 10, kHeight / 2 + 20), kGrass);
}

TEST_F(SdlRendererTest, ASpriteTurnsScalesAndTakesItsRenderersTint) {
    // At 25 pixels a unit the bar is 100 x 10 pixels, covering x 50 to 150 and y 45 to 55.
    auto& r = Place("Bar", MakeSprite("bar", kRed, {4, 0.4f}), {0, 0, 0});
    // The sprite's own colour is opaque, so the transparency comes from the renderer's tint alone.
    // Red over grass then gives 1 * 0.5 = 0.5 red and 0.5 * 0.5 = 0.25 green.
    r.color = {1, 1, 1, 0.5f};
    world.Step();
    // A wide bar along x: half see-through over the grass.
    const Color half{0.5f, 0.25f, 0.0f, 1.0f};
    EXPECT_COLOUR(Pixel(kWidth / 2 + 40, kHeight / 2), half);
    EXPECT_COLOUR(Pixel(kWidth / 2, kHeight / 2 + 30), kGrass);
    // Turned a quarter: the bar now stands up; scaled twice as thick it is 20 pixels wide.
    r.GetTransform().SetLocalRotation(Quaternion::FromZ(90));
    // The scale works along the object's own axes, before the turn, so y still means the bar's
    // thickness although it now stands upright. It covers x 90 to 110; were the scale applied
    // after the turn, the bar would stay 10 pixels wide and (108, 80) would be grass.
    r.GetTransform().SetLocalScale({1, 2, 1});
    world.Step();
    EXPECT_COLOUR(Pixel(kWidth / 2 + 40, kHeight / 2), kGrass);
    EXPECT_COLOUR(Pixel(kWidth / 2 + 8, kHeight / 2 + 30), half);
    EXPECT_COLOUR(Pixel(kWidth / 2 + 12, kHeight / 2 + 30), kGrass);
}

TEST_F(SdlRendererTest, ImageFillsShowOnlyTheirFilledPart) {
    // A health bar on the field (no rect transform): 4 units wide, half full.
    Object& bar = world.Create("Health Bar");
    auto& worldImage = bar.AddComponent<Image>();
    worldImage.sprite = MakeSprite("health", kRed, {4, 0.4f});
    // The bar spans x 50 to 150, so half full means red up to x 100. The samples at 75 and 125 are
    // the middles of the two halves.
    worldImage.SetFillAmount(0.5f);
    // A UI image over the left quarter of the screen's bottom, a quarter full.
    Object& canvas = MakeCanvas();
    auto& uiImage =
        MakeElement(world.GetEngine(), "Meter", canvas.GetTransform(), {0, 0, 100, 20}).AddComponent<Image>();
    uiImage.color = kBlue;
    // A quarter of 100 pixels is filled, x 0 to 25. Unlike the bar on the field, the unfilled part
    // of this image leaves the grass as it was, which the sample at x 50 checks.
    uiImage.SetFillAmount(0.25f);
    world.Step();
    EXPECT_COLOUR(Pixel(kWidth / 2 - 25, kHeight / 2), kRed);  // the filled left half
    const Color emptied{0.0f, 0.5f * 0.55f, 0.0f, 1.0f};       // the empty half darkens the grass under it
    EXPECT_COLOUR(Pixel(kWidth / 2 + 25, kHeight / 2), emptied);
    EXPECT_COLOUR(Pixel(10, 10), kBlue);
    EXPECT_COLOUR(Pixel(50, 10), kGrass);
    uiImage.GetObject().SetActive(false);
    world.Step();
    EXPECT_COLOUR(Pixel(10, 10), kGrass) << "an inactive element is not drawn";
}

TEST_F(SdlRendererTest, UiDrawsOverTheFieldAndTextIsDrawnInItsRect) {
    // 8 x 4 units are exactly the 200 x 100 pixels of the picture, so the wall lies under
    // everything that is sampled. Its high sorting order shows that the canvas does not compete
    // with sprites by order.
    Place("Wall", MakeSprite("wall", kRed, {8, 4}), {0, 0, 0}, 5000);
    Object& canvas = MakeCanvas();
    Object& panel = MakeElement(world.GetEngine(), "Panel", canvas.GetTransform(), {0, 0, 200, 50});
    panel.AddComponent<Image>().color = kBlue;
    // The label sits above the blue panel, over the bare wall, so its white letters are counted
    // against red and row 75 is the middle of its rect.
    Object& label = MakeElement(world.GetEngine(), "Label", panel.GetTransform(), {0, 50, 200, 50});
    auto& text = label.AddComponent<engine::Text>();
    text.text = "Gatewatch";
    text.color = {1, 1, 1, 1};
    world.Step();
    EXPECT_COLOUR(Pixel(100, 25), kBlue) << "the canvas is over the highest sprite";
    // Counts near-white pixels rather than naming one, since which pixels a letter covers depends
    // on the font and on smoothed edges.
    int lit = 0;
    for (int x = 50; x < 150; ++x)
        if (Near(Pixel(x, 75), {1, 1, 1, 1})) ++lit;
    EXPECT_GT(lit, 5) << "the label's letters cross its middle row";
    EXPECT_COLOUR(Pixel(5, 75), kRed) << "a short text stays in the middle of its rect";
}

TEST_F(SdlRendererTest, ADropdownShowsItsArrowAndItsOpenListMarksTheChosenOption) {
    // A colour that differs from the grass, the arrow and the green mark by more than Near's
    // tolerance, so each sample can tell them apart.
    const Color slate{0.4f, 0.4f, 0.6f, 1.0f};
    Object& canvas = MakeCanvas();
    // The dropdown covers x 20 to 140 and y 60 to 90. Its open list hangs below y 60: y 45 falls
    // in the first item and y 15 in the second, x 21 on the mark's bar and x 40 beyond it.
    Object& object = MakeElement(world.GetEngine(), "Language", canvas.GetTransform(), {20, 60, 120, 30});
    object.AddComponent<Image>().color = slate;
    auto& dropdown = object.AddComponent<Dropdown>();
    dropdown.SetOptions({{""}, {""}});
    world.Step();
    EXPECT_COLOUR(Pixel(125, 75), (Color{0.2f, 0.2f, 0.22f, 1.0f})) << "the arrow at the right end";
    EXPECT_COLOUR(Pixel(40, 75), slate);
    EXPECT_COLOUR(Pixel(40, 45), kGrass) << "closed, no list";

    dropdown.Show();
    world.Step();
    // Two items under the dropdown in its colour; the chosen first one has a green bar at its left.
    const Color chosen{0.3f, 0.85f, 0.35f, 1.0f};
    EXPECT_COLOUR(Pixel(21, 45), chosen);
    EXPECT_COLOUR(Pixel(40, 45), slate);
    EXPECT_COLOUR(Pixel(21, 15), slate) << "the other option is not marked";
    EXPECT_COLOUR(Pixel(170, 45), kGrass) << "the shield over the screen is not drawn";

    // The pointer goes to the second item, which is not the chosen one, so the lighter colour
    // cannot be mistaken for the mark of the choice.
    world.PointerMove({60, 15});
    world.Step();
    // Slate times 1.12: 0.4 becomes 0.448 and 0.6 becomes 0.672. The difference of 0.048 is well
    // above the tolerance of about 0.01, so plain slate would fail here.
    EXPECT_COLOUR(Pixel(60, 15), (Color{0.448f, 0.448f, 0.672f, 1.0f}))
        << "the item under the pointer is lighter";
    EXPECT_COLOUR(Pixel(60, 45), slate);

    // The value changes while the list is open, so the mark has to move between items already
    // shown.
    dropdown.SetValueWithoutNotify(1);
    world.Step();
    EXPECT_COLOUR(Pixel(21, 15), chosen) << "the mark follows the value";
    EXPECT_COLOUR(Pixel(21, 45), slate);
}

TEST_F(SdlRendererTest, LinesAreDrawnWithTheirWidthInWorldUnits) {
    Object& o = world.Create("Road");
    auto& line = o.AddComponent<LineRenderer>();
    // From x 25 to x 175 in pixels, along the middle row. The last sample, at x 180, is 5 pixels
    // past the end.
    line.SetPositions({{-3, 0, 0}, {3, 0, 0}});
    // Half the width lies on either side of the row at y 50, so the line covers y 45 to 55: the
    // sample at 54 is inside and the one at 57 outside.
    line.widthMultiplier = 0.4f;  // 10 pixels
    line.color = kBlue;
    world.Step();
    EXPECT_COLOUR(Pixel(kWidth / 2, kHeight / 2 + 4), kBlue);
    EXPECT_COLOUR(Pixel(kWidth / 2, kHeight / 2 + 7), kGrass);
    EXPECT_COLOUR(Pixel(kWidth / 2 + 80, kHeight / 2), kGrass) << "the line ends at its last point";
}

TEST_F(SdlRendererTest, ImageFilesAreDrawnAndBadOnesFallBackToTheShapeWithOneError) {
    // A 4 x 4 picture of one colour, made with the same library that reads it.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(picture, nullptr);
    // Opaque yellow, which differs from the sprite's blue: yellow on the screen proves the file
    // was used, blue that the fallback was.
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 255, 255, 0, 255));
    ASSERT_EQ(IMG_SavePNG(picture, (folder / "sprites" / "sun.png").c_str()), 0);
    SDL_FreeSurface(picture);
    // The copy is a good picture that really exists at "../outside/sun.png", so that case can fail
    // only because of where the path leads, not because loading fails.
    std::filesystem::create_directories(folder / "outside");
    std::filesystem::copy_file(folder / "sprites" / "sun.png", folder / "outside" / "sun.png");

    struct Case {
        const char* file;
        Color drawn;
        const char* error;  // nullptr: none
    };
    const Case cases[] = {
        {"sun.png", {1, 1, 0, 1}, nullptr},
        {"../outside/sun.png", kBlue, "must be a path inside the sprite folder"},
        {"/etc/passwd", kBlue, "must be a path inside the sprite folder"},
        {"missing.png", kBlue, "could not be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Leaves only the messages of the current case to be counted below.
        world.ClearLog();
        auto& r = Place("Picture", MakeSprite("picture", kBlue, {2, 2}, c.file), {0, 0, 0});
        world.Step();
        // The second step draws the same sprite again; a renderer that retried and reported a bad
        // file at each drawing would log two errors and fail the count.
        world.Step();
        // Pixel (85, 35) is inside the sprite, which covers x 75 to 125 and y 25 to 75, but away
        // from its middle, where a name label may be.
        EXPECT_COLOUR(Pixel(kWidth / 2 - 15, kHeight / 2 - 15), c.drawn);
        if (c.error == nullptr) {
            EXPECT_EQ(world.Problems(), "");
        } else {
            int errors = 0;
            for (const LogEntry& line : world.LogLines())
                if (line.level == LogLevel::Error && line.message.find(c.error) != std::string::npos &&
                    line.message.find(c.file) != std::string::npos)
                    ++errors;
            EXPECT_EQ(errors, 1) << "said once, naming the file: " << world.Problems();
        }
        // Otherwise this picture would stay in the scene, at the same place and order as the next
        // case's.
        world.GetEngine().Destroy(r.GetObject());
        world.Step();
    }
}

TEST_F(SdlRendererTest, AScreenshotHoldsTheLastDrawingAndAWriteThatFailsSaysWhere) {
    Place("Red", MakeSprite("red", kRed, {8, 4}), {0, 0, 0});
    world.Step();
    std::string error;
    const std::filesystem::path file = folder / "shot.png";
    ASSERT_TRUE(renderer->SavePng(file, error)) << error;
    // Reading the file back shows that it is a whole, decodable picture of the right size, not
    // merely that something was written.
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, kWidth);
    EXPECT_EQ(loaded->h, kHeight);
    SDL_FreeSurface(loaded);

    // The parent folder is not created, so the file cannot be opened for writing.
    const std::filesystem::path nowhere = folder / "no-such-folder" / "shot.png";
    EXPECT_FALSE(renderer->SavePng(nowhere, error));
    EXPECT_NE(error.find(nowhere.string()), std::string::npos) << error;
}

// A field crowded with everything the backend draws: turned, mirrored, flattened and tiny sprites, ones
// half off the picture and ones far beyond it, see-through tints, thick and thin lines with joints,
// health bars at every fill, and UI panels, toggles, sliders and dropdowns (one open) at fractional places.
void BuildCrowdedField(World& world) {
    // A fixed seed makes a failure repeatable. Values are drawn in sequence, so adding or removing
    // one draw changes everything generated after it.
    std::mt19937 random(20240611);
    auto between = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    // Braces evaluate their parts from left to right, so red, green and blue take their random
    // values in a fixed order; arguments in parentheses would have no such guarantee.
    auto colour = [&](float alpha) { return Color{between(0, 1), between(0, 1), between(0, 1), alpha}; };
    const std::array<float, 8> angles{0, 90, 180, 270, 45, 30, 1, 359};
    for (int i = 0; i < 400; ++i) {
        Object& o = world.Create("Sprite " + std::to_string(i));
        // Reaches past the picture, which shows about 3.6 units to either side of the middle and 2
        // above and below.
        o.GetTransform().SetPosition({between(-5, 5), between(-3, 3), 0});
        o.GetTransform().SetLocalRotation(Quaternion::FromZ(
            i % 3 == 0 ? angles[static_cast<std::size_t>(i) % angles.size()] : between(0, 360)));
        // A negative x scale mirrors the sprite, which also reverses the order in which its
        // corners go round.
        const float mirror = i % 7 == 0 ? -1.0f : 1.0f;
        // A zero y scale leaves a sprite with no area, a case both ways of drawing must treat
        // alike.
        const float flat = i % 23 == 0 ? 0.0f : 1.0f;
        o.GetTransform().SetLocalScale({mirror, flat, 1});
        auto sprite = std::make_shared<Sprite>();
        sprite->SetName(i % 4 == 0 ? "" : "enemy");
        sprite->color = colour(1);
        // At 45 pixels a unit the tiny ones are 0.45 to 2.7 pixels wide, around the size where
        // rounding decides whether a pixel is covered.
        const float size = i % 11 == 0 ? between(0.01f, 0.06f) : between(0.2f, 2.0f);
        sprite->size = {size, size * between(0.3f, 1.5f)};
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = std::move(sprite);
        r.color = i % 5 == 0 ? Color{1, 1, 1, between(0.2f, 0.9f)} : Color{1, 1, 1, 1};
        // Only five orders for 400 sprites, so ties are common and the order within a tie affects
        // the picture.
        r.sortingOrder = static_cast<int>(random() % 5);
    }
    // Corners thousands of pixels away, on an exact grid and on exact pixel edges.
    const std::array<Vector3, 4> places{{{0, 0, 0}, {1.0f / 45.0f * 7, 0, 0}, {-3.5f, -1.75f, 0}, {2, 1, 0}}};
    for (std::size_t i = 0; i < places.size(); ++i) {
        Object& o = world.Create("Exact " + std::to_string(i));
        o.GetTransform().SetPosition(places[i]);
        auto sprite = std::make_shared<Sprite>();
        sprite->color = colour(1);
        // The first is 400 * 45 = 18000 pixels wide, so its ends lie 9000 pixels from the middle.
        // The third, one unit wide at x -3.5, has its sides exactly on pixel edges, at x -20 and x
        // 25.
        sprite->size = i == 0 ? Vector2{400, 0.2f} : Vector2{1, 0.5f};
        o.AddComponent<SpriteRenderer>().sprite = std::move(sprite);
    }
    for (int i = 0; i < 12; ++i) {
        auto& line = world.Create("Line " + std::to_string(i)).AddComponent<LineRenderer>();
        std::vector<Vector3> points;
        for (int p = 0; p < 2 + i % 4; ++p) points.push_back({between(-5, 5), between(-3, 3), 0});
        line.SetPositions(points);
        // 0.02 units is 0.9 of a pixel, so every third line is thinner than one pixel.
        line.widthMultiplier = i % 3 == 0 ? 0.02f : between(0.1f, 0.6f);
        line.color = colour(i % 4 == 0 ? 0.5f : 1.0f);
        line.loop = i % 5 == 0;
        line.sortingOrder = static_cast<int>(random() % 5);
    }
    // Besides full and empty, 0.999 leaves an unfilled rest far below a pixel: at most 0.054 of
    // one on the widest bar, which is 54 pixels.
    const std::array<float, 5> fills{1, 0.5f, 0.3f, 0, 0.999f};
    for (int i = 0; i < 40; ++i) {
        Object& bar = world.Create("Bar " + std::to_string(i));
        bar.GetTransform().SetPosition({between(-4, 4), between(-2.5f, 2.5f), 0});
        auto& image = bar.AddComponent<Image>();
        auto sprite = std::make_shared<Sprite>();
        sprite->color = colour(1);
        sprite->size = {between(0.3f, 1.2f), between(0.05f, 0.2f)};
        image.sprite = std::move(sprite);
        image.color = {1, 1, 1, i % 6 == 0 ? 0.6f : 1.0f};
        image.SetFillAmount(fills[static_cast<std::size_t>(i) % fills.size()]);
    }
    Object& canvas = world.Create("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 10; ++i) {
        // Rects are in pixels here, not world units. The ranges let panels hang over any side of
        // the 320 x 180 picture.
        Object& panel = MakeElement(world.GetEngine(), "Panel " + std::to_string(i), canvas.GetTransform(),
                                    {between(-20, 300), between(-20, 160), between(1, 120), between(1, 60)});
        auto& image = panel.AddComponent<Image>();
        image.color = colour(i % 2 == 0 ? 1.0f : 0.4f);
        image.SetFillAmount(i % 3 == 0 ? 0.6f : 1.0f);
        // The remainder of i by 4 chooses the control: 1 a toggle, 2 a slider, 3 a dropdown, and 0
        // leaves a plain panel.
        if (i % 4 == 1) panel.AddComponent<Toggle>().SetIsOnWithoutNotify(true);
        if (i % 4 == 2) panel.AddComponent<Slider>().SetValueWithoutNotify(0.4f);
        if (i % 4 == 3) {
            auto& dropdown = panel.AddComponent<Dropdown>();
            dropdown.SetOptions({{"one"}, {"two"}, {"three"}});
            if (i == 3) dropdown.Show();
        }
    }
}

TEST(SdlRendererFastDrawing, LeavesExactlyThePixelsOfSdlsOwnDrawingCalls) {
    constexpr int kW = 320;
    constexpr int kH = 180;
    Input::SetScreenSize(kW, kH);
    World world;
    Object& camera = world.Create("Main Camera");
    camera.SetTag("MainCamera");
    auto& c = camera.AddComponent<Camera>();
    c.orthographicSize = 2.0f;
    c.backgroundColor = kGrass;
    BuildCrowdedField(world);
    // The world is stepped once, before either renderer opens, and then stands still, so both draw
    // the same scene.
    world.Step();

    std::string error;
    auto fast = SdlRenderer::OpenOffscreen(kW, kH, {}, error);
    ASSERT_TRUE(fast) << error;
    SdlRenderer::Options plainWay;
    // The one option in which the two renderers differ, so a differing pixel comes from the way of
    // drawing.
    plainWay.fastSoftwareDrawing = false;
    auto plain = SdlRenderer::OpenOffscreen(kW, kH, plainWay, error);
    ASSERT_TRUE(plain) << error;
    // Twice: the second drawing takes the labels and boxes made for the first.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE("drawing " + std::to_string(frame + 1));
        fast->Draw();
        plain->Draw();
        int differing = 0;
        std::string first;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Color a = fast->PixelAt(x, y);
                const Color b = plain->PixelAt(x, y);
                // Exact equality, not Near: a tolerance would hide the off-by-one roundings this
                // test looks for.
                if (a == b) continue;
                // Counts each difference but describes only the first, with the fast colour before
                // the plain one.
                if (differing++ == 0)
                    first = "first at (" + std::to_string(x) + ", " + std::to_string(y) + "): " + Text(a) +
                            " for " + Text(b);
            }
        EXPECT_EQ(differing, 0) << first;
    }
    // The field is busy enough to mean something: most of the picture is covered.
    int grass = 0;
    for (int y = 0; y < kH; y += 4)
        for (int x = 0; x < kW; x += 4)
            if (fast->PixelAt(x, y) == plain->PixelAt(x, y) && Near(fast->PixelAt(x, y), kGrass)) ++grass;
    // Every fourth pixel both ways gives 80 * 45 = 3600 samples, and fewer than 1800 may be grass.
    // Without this check, two renderers that drew nothing but background would pass.
    EXPECT_LT(grass, kW * kH / 16 / 2);
}

TEST(SdlRendererOpen, RefusesImpossibleSizesAndAMissingFontWithAClearError) {
    std::string error;
    // One impossible side is enough to be refused; the error must give both numbers.
    EXPECT_EQ(SdlRenderer::OpenOffscreen(0, 10, {}, error), nullptr);
    EXPECT_NE(error.find("0 x 10"), std::string::npos) << error;
    SdlRenderer::Options noFont;
    noFont.fontFile = "/no/such/font.ttf";
    // The size is valid this time, so the refusal must come from the font. The error string is
    // reused, but the path looked for is not in the earlier message about the size.
    EXPECT_EQ(SdlRenderer::OpenOffscreen(10, 10, noFont, error), nullptr);
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::testing
