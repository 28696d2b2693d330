/*
 * Checks how anchors, pivot, anchored position and size together give an element's rectangle on
 * the screen, and how that rectangle follows its parent, the parent's scale, the screen size and
 * the canvas's reference resolution. Elements are built under one canvas on an 800 x 600 screen.
 * Rectangles are read right after a value is set, with no step in between, so they must be up to
 * date whenever they are asked for.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::testing {
namespace {

class UiRectTransform : public ::testing::Test {
protected:
    void SetUp() override {
        Input::SetScreenSize(800, 600);
        canvas = &world.Create("Canvas");
        canvas->AddComponent<Canvas>();
    }

    // The order of the anchor, pivot, position and size setters does not matter, because changing
    // anchors or pivot leaves the anchored position and size as they are.
    RectTransform& Element(const std::string& name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax,
                           Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta) {
        auto& r = world.Create(name).AddComponent<RectTransform>();
        r.GetTransform().SetParent(&parent, false);
        r.SetAnchorMin(anchorMin);
        r.SetAnchorMax(anchorMax);
        r.SetPivot(pivot);
        r.SetAnchoredPosition(anchoredPosition);
        r.SetSizeDelta(sizeDelta);
        return r;
    }

    World world;
    Object* canvas = nullptr;
};

// The lower left offset is the anchored position less pivot times size, and the upper right one
// adds the size to that. Each is measured from its own anchor. For "stretched with margins", (-10,
// 10) - 0.5 x (-40, -20) = (10, 20), and adding the size gives (-30, 0). From the corners (0, 0)
// and (800, 600) this spans (10, 20) to (770, 600), which is 760 x 580.
TEST_F(UiRectTransform, AnchorsPivotAndOffsetsPlaceTheElementOnTheScreen) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect screen;
        Vector2 offsetMin, offsetMax;
    };
    // An 800 x 600 screen.
    const Case cases[] = {
        {"centred, fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {350, 275, 100, 50},
         {-50, -25},
         {50, 25}},
        {"stretched over the whole screen",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {0, 0, 800, 600},
         {0, 0},
         {0, 0}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-10, 10},
         {-40, -20},
         {10, 20, 760, 580},
         {10, 20},
         {-30, 0}},
        {"top right corner, pivot at its corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -10},
         {200, 100},
         {580, 490, 200, 100},
         {-220, -110},
         {-20, -10}},
        {"bar stretched along the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 30},
         {-100, 60},
         {50, 30, 700, 60},
         {50, 30},
         {-50, 90}},
        {"pivot off the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0.75f},
         {10, -20},
         {80, 40},
         {390, 250, 80, 40},
         {-10, -50},
         {70, -10}},
    };
    for (const Case& c : cases) {
        RectTransform& r = Element(c.name, canvas->GetTransform(), c.anchorMin, c.anchorMax, c.pivot,
                                   c.anchoredPosition, c.sizeDelta);
        EXPECT_EQ(r.ScreenRect(), c.screen) << c.name;
        EXPECT_EQ(r.OffsetMin(), c.offsetMin) << c.name;
        EXPECT_EQ(r.OffsetMax(), c.offsetMax) << c.name;
        EXPECT_EQ(r.ParentRect(), nullptr) << c.name << ": right under the canvas the parent is the screen";
    }
}

TEST_F(UiRectTransform, SettingAnOffsetMovesOneEdgeAndKeepsTheOther) {
    const Vector2 pivots[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {0.25f, 0.75f}};
    for (const Vector2 pivot : pivots) {
        RectTransform& r =
            Element("box", canvas->GetTransform(), {0.25f, 0.5f}, {0.75f, 0.5f}, pivot, {6, -4}, {32, 20});
        const Rect before = r.ScreenRect();

        // Moving one edge changes the size and, depending on the pivot, the anchored position too.
        // With the pivot in the middle the offsets start at (-10, -14) and (22, 6). The lower one
        // becomes (-18, -10), so the size goes from 32 x 20 to 40 x 16 and the position from (6,
        // -4) to (2, -2).
        r.SetOffsetMin(r.OffsetMin() + Vector2{-8, 4});
        Rect now = r.ScreenRect();
        EXPECT_EQ(now.Min(), before.Min() + Vector2(-8, 4)) << pivot.x << "," << pivot.y;
        EXPECT_EQ(now.Max(), before.Max()) << "the upper right corner stays";

        r.SetOffsetMax(r.OffsetMax() + Vector2{2, 16});
        now = r.ScreenRect();
        EXPECT_EQ(now.Min(), before.Min() + Vector2(-8, 4)) << "the lower left corner stays";
        EXPECT_EQ(now.Max(), before.Max() + Vector2(2, 16));

        // The stored values agree with the offsets they were moved by.
        EXPECT_EQ(r.SizeDelta(), r.OffsetMax() - r.OffsetMin());
        EXPECT_EQ(r.AnchoredPosition(),
                  r.OffsetMin() + Vector2(r.SizeDelta().x * pivot.x, r.SizeDelta().y * pivot.y));
        // Removed at once, so that the next pivot starts without this box on the canvas.
        Engine::Get().DestroyImmediate(r.GetObject());
    }
}

TEST_F(UiRectTransform, AnchorsAndPivotKeepTheAnchoredPositionAndSize) {
    RectTransform& r =
        Element("box", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    r.SetPivot({0, 0});
    EXPECT_EQ(r.AnchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(r.SizeDelta(), Vector2(100, 50));
    // The pivot point stays at the screen's middle, (400, 300). It is now the box's lower left
    // corner, so the box moves while its stored values do not.
    EXPECT_EQ(r.ScreenRect(), (Rect{400, 300, 100, 50})) << "the rectangle follows its new pivot";

    r.SetAnchorMin({0, 0});
    r.SetAnchorMax({0, 0});
    EXPECT_EQ(r.ScreenRect(), (Rect{0, 0, 100, 50}));
    EXPECT_EQ(r.SizeDelta(), Vector2(100, 50));
}

TEST_F(UiRectTransform, NestedElementsGoThroughTheirParentsRectAndScale) {
    // The parent: 200 x 100 around (500, 300), drawn twice as large.
    RectTransform& parent = Element("panel", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {100, 0}, {200, 100});
    parent.GetTransform().SetLocalScale({2, 2, 1});
    // A plain object between them does not count as a rectangle.
    Object& group = world.GetEngine().CreateObject("group", &parent.GetTransform());
    // Anchored to the panel's upper right corner, which is at (700, 400) on the screen. The offset
    // (10, 5) and the size are doubled by the panel's scale, giving (720, 410) and 40 x 20.
    RectTransform& child = Element("badge", group.GetTransform(), {1, 1}, {1, 1}, {0, 0}, {10, 5}, {20, 10});

    EXPECT_EQ(parent.ScreenRect(), (Rect{300, 200, 400, 200}));
    EXPECT_EQ(child.ParentRect(), &parent);
    EXPECT_EQ(child.ScreenRect(), (Rect{720, 410, 40, 20}));

    // The way back divides by the scale: (600 - 700) / 2 = -50 and (250 - 400) / 2 = -75.
    child.PlaceAtScreenPoint({600, 250});
    EXPECT_EQ(child.ScreenPosition(), Vector2(600, 250));
    EXPECT_EQ(child.ScreenRect(), (Rect{600, 250, 40, 20}));
    EXPECT_EQ(child.AnchoredPosition(), Vector2(-50, -75)) << "in the parent's unscaled pixels";

    // With a scale of 0 no position can reach the point asked for, and a plain division would give
    // infinity or NaN. The result only has to stay finite.
    parent.GetTransform().SetLocalScale({0, 0, 1});
    child.PlaceAtScreenPoint({100, 100});
    EXPECT_TRUE(std::isfinite(child.AnchoredPosition().x) && std::isfinite(child.AnchoredPosition().y))
        << "a collapsed parent gives no NaN";
}

TEST_F(UiRectTransform, TheCanvasIsTheScreenAndFollowsItsSize) {
    RectTransform& full =
        Element("backdrop", canvas->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& canvasRect = canvas->AddComponent<RectTransform>();
    canvasRect.SetSizeDelta({5, 5});  // a canvas's own values do not move it
    EXPECT_EQ(canvasRect.ScreenRect(), (Rect{0, 0, 800, 600}));
    // Once the canvas has a RectTransform of its own, its children report that as their parent
    // instead of null.
    EXPECT_EQ(full.ParentRect(), &canvasRect);

    Input::SetScreenSize(1024, 768);
    EXPECT_EQ(Canvas::ScreenRect(), (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(full.ScreenRect(), (Rect{0, 0, 1024, 768}));
}

// The scale mixes the width ratio and the height ratio by their logarithms. For 1600 x 600 against
// 1600 x 1200 the ratios are 1 and 0.5, so a match of 0 gives 1, a match of 1 gives 0.5, and
// halfway gives the square root of 1 x 0.5, about 0.707.
TEST_F(UiRectTransform, AReferenceResolutionScalesTheLayoutToTheScreen) {
    struct Case {
        const char* name;
        int width, height;
        float match;
        float scale;
    };
    // A layout made for 1600 x 1200.
    const Case cases[] = {
        {"half size, following the width", 800, 600, 0.0f, 0.5f},
        {"half size, following the height", 800, 600, 1.0f, 0.5f},
        {"wider screen, following the height", 1600, 600, 1.0f, 0.5f},
        {"wider screen, following the width", 1600, 600, 0.0f, 1.0f},
        {"wider screen, halfway in log space", 1600, 600, 0.5f, std::sqrt(0.5f)},
    };
    auto& scaler = *canvas->GetComponent<Canvas>();
    scaler.referenceResolution = {1600, 1200};
    auto& corner = Element("Corner", canvas->GetTransform(), {1, 1}, {1, 1}, {1, 1}, {-100, -50}, {200, 100});
    auto& child = Element("Child", corner.GetTransform(), {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::SetScreenSize(c.width, c.height);
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactor(), c.scale, 1e-5f);
        // At a scale of 0.5 on 800 x 600, the right edge lies at 800 - 50 = 750 and the top at 600
        // - 25 = 575, with a width of 100.
        const Rect r = corner.ScreenRect();
        // Pinned to the top right corner, 100 x 50 layout units in from it, in screen pixels.
        EXPECT_NEAR(r.x + r.width, c.width - 100 * c.scale, 1e-3f);
        EXPECT_NEAR(r.y + r.height, c.height - 50 * c.scale, 1e-3f);
        EXPECT_NEAR(r.width, 200 * c.scale, 1e-3f);
        const Rect inner = child.ScreenRect();
        EXPECT_NEAR(inner.x, r.x + 10 * c.scale, 1e-3f);
        EXPECT_NEAR(inner.width, 20 * c.scale, 1e-3f);
        // Placing at a screen point lands the pivot there whatever the scale.
        child.PlaceAtScreenPoint({123, 45});
        EXPECT_NEAR(child.ScreenPosition().x, 123, 1e-3f);
        EXPECT_NEAR(child.ScreenPosition().y, 45, 1e-3f);
        // PlaceAtScreenPoint has overwritten the position. The next case again expects the child
        // 10 units in from the corner element.
        child.SetAnchoredPosition({10, 10});
    }
    scaler.referenceResolution = {0, 600};
    EXPECT_EQ(scaler.ScaleFactor(), 1.0f) << "a reference with a side of 0 means one unit per pixel";
}

}  // namespace
}  // namespace engine::testing
