/*
 * Checks where a layout group puts its children, by comparing their screen rectangles with numbers
 * worked out by hand. A test makes a container with a group, adds children to it, runs a step so
 * that the group places them, and reads the rectangles back; y grows upwards, so the first child
 * of a column has the largest y. The cases cover rows, columns and grids, children that change
 * while the group is in use, a disabled group, a canvas with layout units of its own, and loading
 * from JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/content/ContentTestSupport.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::testing {
namespace {

using Alignment = LayoutGroup::Alignment;
using Arrangement = LayoutGroup::Arrangement;

/// A canvas on an 800 x 600 screen with one container on it; the container's children are placed by
/// its layout group.
class UiLayoutGroup : public ::testing::Test {
protected:
    void SetUp() override {
        Input::SetScreenSize(800, 600);
        canvas = &world.Create("Canvas");
        canvas->AddComponent<Canvas>();
    }

    // Must run before Child, which uses `container` as the parent. Each call replaces that
    // pointer, so a test that loops over cases destroys the old container before asking for the
    // next.
    LayoutGroup& Container(Rect rect, Arrangement arrangement) {
        container = &MakeElement(world.GetEngine(), "Container", canvas->GetTransform(), rect);
        auto& group = container->AddComponent<LayoutGroup>();
        group.arrangement = arrangement;
        return group;
    }
    /// A child of the container, `size` large, first put somewhere the group must move it from.
    Object& Child(const std::string& name, Vector2 size) {
        return MakeElement(world.GetEngine(), name, container->GetTransform(), {333, 333, size.x, size.y});
    }
    static Rect Screen(const Object& o) { return o.GetComponent<RectTransform>()->ScreenRect(); }
    /// The screen rectangles of the named children, in the order given.
    std::vector<Rect> Screens(const std::vector<Object*>& children) const {
        std::vector<Rect> out;
        for (const Object* child : children) out.push_back(Screen(*child));
        return out;
    }

    World world;
    Object* canvas = nullptr;
    Object* container = nullptr;
};

// Inside its padding the row has x 110 to 480 and y 115 to 195. Centred, the children and two gaps
// take 50 + 80 + 30 + 12 = 172 of the 370, so A starts at 110 + 99 = 209; being 20 high in 80, it
// lies at y 115 + 30 = 145.
TEST_F(UiLayoutGroup, RowsAndColumnsKeepChildOrderPaddingSpacingAndAlignment) {
    struct Case {
        const char* name;
        Arrangement arrangement;
        Alignment alignment;
        std::vector<Rect> expected;
    };
    // Children 50 x 20, 80 x 40 and 30 x 60, padding left 10, right 20, top 5, bottom 15, spacing 6
    // across and 4 down. The row's container is 400 x 100 at (100, 100), the column's 200 x 300.
    const Case cases[] = {
        {"row, upper left",
         Arrangement::Horizontal,
         Alignment::UpperLeft,
         {{110, 175, 50, 20}, {166, 155, 80, 40}, {252, 135, 30, 60}}},
        {"row, centred both ways",
         Arrangement::Horizontal,
         Alignment::MiddleCenter,
         {{209, 145, 50, 20}, {265, 135, 80, 40}, {351, 125, 30, 60}}},
        {"row, lower right: the last child touches the right padding",
         Arrangement::Horizontal,
         Alignment::LowerRight,
         {{308, 115, 50, 20}, {364, 115, 80, 40}, {450, 115, 30, 60}}},
        {"column, upper left: the first child touches the top padding",
         Arrangement::Vertical,
         Alignment::UpperLeft,
         {{110, 375, 50, 20}, {110, 331, 80, 40}, {110, 267, 30, 60}}},
        {"column, centred both ways",
         Arrangement::Vertical,
         Alignment::MiddleCenter,
         {{170, 299, 50, 20}, {155, 255, 80, 40}, {180, 191, 30, 60}}},
        {"column, lower right",
         Arrangement::Vertical,
         Alignment::LowerRight,
         {{230, 223, 50, 20}, {200, 179, 80, 40}, {250, 115, 30, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool row = c.arrangement == Arrangement::Horizontal;
        LayoutGroup& group =
            Container(row ? Rect{100, 100, 400, 100} : Rect{100, 100, 200, 300}, c.arrangement);
        // The order is left, right, top, bottom. For the column this puts the upper edge at 400 -
        // 5 = 395, so A, 20 high, lies at y 375.
        group.padding = {10, 20, 5, 15};
        // Only the part along the arrangement has an effect: 6 between neighbours in a row, 4 in a
        // column, where B lies at 375 - 4 - 40 = 331.
        group.spacing = {6, 4};
        group.childAlignment = c.alignment;
        // A braced list is evaluated from left to right, so A, B and C are created in that order,
        // and the group lays children out in child order.
        std::vector<Object*> children{&Child("A", {50, 20}), &Child("B", {80, 40}), &Child("C", {30, 60})};
        world.Step();
        EXPECT_EQ(Screens(children), c.expected);
        world.GetEngine().Destroy(*container);
        world.Step();
    }
}

// Three cells and two gaps take 320 of the 340 and a fourth would need 430, so a constraintCount
// of 0 gives three columns. Rows go down from y 150 to 95 to 40. Centred, the block is 320 x 105
// and starts 10 from the left and 47.5 from the bottom; its short second row stays at the block's
// left edge and is not centred by itself.
TEST_F(UiLayoutGroup, AGridGivesEveryChildTheCellSizeAndFillsRowsFromTheUpperLeft) {
    struct Case {
        const char* name;
        int constraintCount;
        Alignment alignment;
        std::vector<Rect> expected;
    };
    // Five children in a 340 x 200 container at the origin, cells 100 x 50, spacing 10 across and 5 down.
    const Case cases[] = {
        {"as many columns as fit: three",
         0,
         Alignment::UpperLeft,
         {{0, 150, 100, 50}, {110, 150, 100, 50}, {220, 150, 100, 50}, {0, 95, 100, 50}, {110, 95, 100, 50}}},
        {"two columns by constraint",
         2,
         Alignment::UpperLeft,
         {{0, 150, 100, 50}, {110, 150, 100, 50}, {0, 95, 100, 50}, {110, 95, 100, 50}, {0, 40, 100, 50}}},
        {"the block of cells centred",
         0,
         Alignment::MiddleCenter,
         {{10, 102.5f, 100, 50},
          {120, 102.5f, 100, 50},
          {230, 102.5f, 100, 50},
          {10, 47.5f, 100, 50},
          {120, 47.5f, 100, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutGroup& group = Container({0, 0, 340, 200}, Arrangement::Grid);
        group.cellSize = {100, 50};
        group.spacing = {10, 5};
        group.constraintCount = c.constraintCount;
        group.childAlignment = c.alignment;
        std::vector<Object*> children;
        // The children start out 30 x 70, so the expected 100 x 50 shows that a grid sets their
        // size, whereas rows and columns leave it alone.
        for (const char* name : {"A", "B", "C", "D", "E"}) children.push_back(&Child(name, {30, 70}));
        world.Step();
        EXPECT_EQ(Screens(children), c.expected);
        world.GetEngine().Destroy(*container);
        world.Step();
    }
}

// Without padding or spacing the children stand side by side from x 100, with their upper edges at
// 200, whatever their anchors are. Centred is 30 high and gets y 170. Tall stretches with the
// container, so it is 100 - 20 = 80 high and gets y 120.
TEST_F(UiLayoutGroup, ChildrenWithTheirOwnAnchorsAndPivotsLandInTheirPlaceAndKeepThem) {
    Container({100, 100, 400, 100}, Arrangement::Horizontal);
    Object& corner = Child("Corner", {50, 20});
    // Anchored at the container's middle with its pivot at its upper right corner.
    auto& centred =
        world.GetEngine().CreateObject("Centred", &container->GetTransform()).AddComponent<RectTransform>();
    centred.SetSizeDelta({40, 30});
    centred.SetPivot({1, 1});
    // As tall as the container less 20.
    auto& tall =
        world.GetEngine().CreateObject("Tall", &container->GetTransform()).AddComponent<RectTransform>();
    tall.SetAnchorMin({0.5f, 0});
    tall.SetAnchorMax({0.5f, 1});
    tall.SetSizeDelta({10, -20});
    world.Step();
    EXPECT_EQ(Screen(corner), (Rect{100, 180, 50, 20}));
    EXPECT_EQ(centred.ScreenRect(), (Rect{150, 170, 40, 30}));
    EXPECT_EQ(tall.ScreenRect(), (Rect{190, 120, 10, 80}));
    EXPECT_EQ(centred.Pivot(), (Vector2{1, 1})) << "the group moves children, it does not re-anchor them";
    EXPECT_EQ(tall.AnchorMax(), (Vector2{0.5f, 1}));
}

// Each change below is followed by a single step, after which the new places must already hold.
TEST_F(UiLayoutGroup, FollowsChildrenThatComeGoChangeSizeOrOrderWithinTheFrame) {
    LayoutGroup& group = Container({0, 0, 400, 100}, Arrangement::Horizontal);
    group.spacing = {10, 0};
    Object& a = Child("A", {50, 20});
    Object& b = Child("B", {60, 20});
    Object& c = Child("C", {70, 20});
    world.Step();
    ASSERT_EQ(Screens({&a, &b, &c}),
              (std::vector<Rect>{{0, 80, 50, 20}, {60, 80, 60, 20}, {130, 80, 70, 20}}));

    b.SetActive(false);
    world.Step();
    EXPECT_EQ(Screen(c).x, 60) << "an inactive child leaves no gap";

    b.SetActive(true);
    // With B back and C first, C starts at 0, A at 70 + 10 = 80 and B at 80 + 50 + 10 = 140.
    c.GetTransform().SetSiblingIndex(0);
    world.Step();
    EXPECT_EQ(Screens({&c, &a, &b}),
              (std::vector<Rect>{{0, 80, 70, 20}, {80, 80, 50, 20}, {140, 80, 60, 20}}))
        << "child order is layout order";

    a.GetComponent<RectTransform>()->SetSizeDelta({100, 20});
    world.Step();
    EXPECT_EQ(Screen(b).x, 190) << "a child that grows pushes the next one on";

    // The panel of a pick is rebuilt in one go: the old children destroyed and new ones made. The
    // destroyed ones already leave their place in the frame they are destroyed in.
    world.GetEngine().Destroy(c);
    world.GetEngine().Destroy(a);
    Object& d = Child("D", {40, 20});
    world.Step();
    // B moves to 0 and D follows at 60 + 10 = 70. A destroyed child that still counted would push
    // both further right.
    EXPECT_EQ(Screens({&b, &d}), (std::vector<Rect>{{0, 80, 60, 20}, {70, 80, 40, 20}}));
    EXPECT_EQ(container->ChildCount(), 2u);

    // A child taken out of the container is no longer placed by it; one put in is.
    Object& outside = MakeElement(world.GetEngine(), "Outside", canvas->GetTransform(), {500, 500, 10, 10});
    b.GetTransform().SetParent(&canvas->GetTransform(), false);
    // Set after the change of parent and still in force after the step, which shows that the group
    // no longer moves B.
    b.GetComponent<RectTransform>()->SetAnchoredPosition({300, 300});
    outside.GetTransform().SetParent(&container->GetTransform(), false);
    world.Step();
    EXPECT_EQ(Screen(b), (Rect{300, 300, 60, 20}));
    EXPECT_EQ(Screens({&d, &outside}), (std::vector<Rect>{{0, 80, 40, 20}, {50, 90, 10, 10}}));
}

TEST_F(UiLayoutGroup, ADisabledGroupLeavesItsChildrenWhereTheyAreAndPlacesThemAgainWhenEnabled) {
    LayoutGroup& group = Container({0, 0, 400, 100}, Arrangement::Horizontal);
    Object& a = Child("A", {50, 20});
    world.Step();
    group.SetEnabled(false);
    // An enabled group would put the child back at x 0 in the next step; a disabled one must leave
    // this position as it is.
    a.GetComponent<RectTransform>()->SetAnchoredPosition({200, 10});
    world.Step();
    EXPECT_EQ(Screen(a), (Rect{200, 10, 50, 20}));
    // No step runs between this call and the check, so the new place has to be readable right
    // after enabling.
    group.SetEnabled(true);
    EXPECT_EQ(Screen(a), (Rect{0, 80, 50, 20})) << "enabling places at once";
}

// In layout units the canvas is 400 x 300. The padding moves the right edge to 395 and the top to
// 295, so a child of 100 x 20 has its lower left corner at (295, 275). Twice that is (590, 550),
// with a size of 200 x 40.
TEST_F(UiLayoutGroup, ACanvasPlacesItsChildrenOnTheScreenInItsLayoutUnits) {
    canvas->GetComponent<Canvas>()->referenceResolution = {400, 300};  // 2 pixels a unit on 800 x 600
    auto& group = canvas->AddComponent<LayoutGroup>();
    group.arrangement = Arrangement::Vertical;
    group.childAlignment = Alignment::UpperRight;
    group.padding = {0, 5, 5, 0};
    Object& a = MakeElement(world.GetEngine(), "A", canvas->GetTransform(), {0, 0, 100, 20});
    world.Step();
    EXPECT_EQ(Screen(a), (Rect{590, 550, 200, 40}));
}

// The empty class gives the loading test a suite name of its own.
class UiLayoutContent : public MemoryLoader {};

TEST_F(UiLayoutContent, LoadsByItsFieldNamesAndRefusesAnUnknownAlignment) {
    // The padding names only left and top, so right has to come out as 0. Defaults sets no field
    // at all and shows what a group starts with.
    Build(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Cards", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 120]},
            {"type": "LayoutGroup", "arrangement": "Grid", "padding": {"left": 4, "top": 2},
             "spacing": [6, 8], "childAlignment": "LowerCenter", "cellSize": [60, 40],
             "constraintCount": 3}]},
        {"name": "Defaults", "components": [{"type": "RectTransform"}, {"type": "LayoutGroup"}]}
    ]}]})");
    const auto& cards = Get<LayoutGroup>("Canvas/Cards");
    EXPECT_EQ(cards.arrangement, Arrangement::Grid);
    EXPECT_EQ(cards.padding.left, 4);
    EXPECT_EQ(cards.padding.top, 2);
    EXPECT_EQ(cards.padding.right, 0);
    EXPECT_EQ(cards.spacing, (Vector2{6, 8}));
    EXPECT_EQ(cards.childAlignment, Alignment::LowerCenter);
    EXPECT_EQ(cards.cellSize, (Vector2{60, 40}));
    EXPECT_EQ(cards.constraintCount, 3);
    const auto& defaults = Get<LayoutGroup>("Canvas/Defaults");
    EXPECT_EQ(defaults.arrangement, Arrangement::Horizontal);
    EXPECT_EQ(defaults.childAlignment, Alignment::UpperLeft);

    // The message must lead to the faulty value: the file, then the path through the first object
    // (0) and its second component (1), and the word that was refused.
    const std::string error = BuildError(R"({"objects": [{"name": "Row", "components": [
        {"type": "RectTransform"}, {"type": "LayoutGroup", "childAlignment": "Centre"}]}]})");
    EXPECT_NE(error.find("content/scenes/test.json: /objects/0/components/1/childAlignment"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("Centre"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::testing
