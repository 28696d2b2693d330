/*
 * Checks how a lane keeps its list of points usable and how a lane point reports the enemies past
 * it to its barracks. Lanes are either created in the world or built detached and adopted later,
 * which decides whether their set-up sees the points. Destroyed objects are followed by a step
 * before the checks, so that the references to them have become empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/waves/EnemyScript.h"
#include "battle/waves/IBaseBuildingStatus.h"
#include "battle/waves/LanePoint.h"
#include "battle/waves/LaneScript.h"
#include "engine/core/Engine.h"
#include "engine/testing/World.h"
#include "tests/battle/waves/WaveTestKit.h"

namespace {

using battle::LaneScript;
using engine::Object;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

class Lanes : public ::testing::Test {
protected:
    // The returned transform belongs to an object owned by the world and is valid only until that
    // object is destroyed.
    Transform& Point(const std::string& name, Vector3 position) {
        Object& point = world.Create(name);
        point.GetTransform().SetPosition(position);
        return point.GetTransform();
    }

    engine::testing::World world;
};

TEST_F(Lanes, SetUpDropsMissingPointsAndKeepsTheOrder) {
    Transform& p = Point("P", {1, 0});
    Transform& gone = Point("Gone", {9, 9});
    Transform& q = Point("Q", {2, 0});
    Transform& r = Point("R", {3, 0});
    // Built outside the world so that its set-up waits until the list is filled and one of its
    // points has been destroyed.
    auto lane = Object::Make("Lane");
    auto& script = lane->AddComponent<LaneScript>();
    script.lanePoints = {&p, &gone, &q, &r};
    world.GetEngine().Destroy(gone.GetObject());
    world.Step();

    // Joining the world runs the set-up at once; the checks follow without a step in between.
    wavetest::Adopt(world, std::move(lane));

    ASSERT_EQ(script.lanePoints.size(), 3u);
    EXPECT_EQ(script.lanePoints[0], &p);
    EXPECT_EQ(script.lanePoints[1], &q);
    EXPECT_EQ(script.lanePoints[2], &r);
    EXPECT_EQ(script.GetFirstLanePoint(), Vector3(1, 0));
}

TEST_F(Lanes, TheFirstPointIsTheFirstThatStillExists) {
    Transform& p = Point("P", {1, 0});
    Transform& q = Point("Q", {2, 5});
    // This lane is already in the world when its list is filled, so set-up cannot have removed the
    // gaps. GetFirstLanePoint has to do it: of P, null and Q only Q is left once P is destroyed.
    auto& script = world.Create("Lane").AddComponent<LaneScript>();
    script.lanePoints = {&p, nullptr, &q};

    world.GetEngine().Destroy(p.GetObject());
    world.Step();

    EXPECT_EQ(script.GetFirstLanePoint(), Vector3(2, 5));
    EXPECT_EQ(script.lanePoints.size(), 1u) << "missing points are dropped on every call";

    world.GetEngine().Destroy(q.GetObject());
    world.Step();
    EXPECT_EQ(script.GetFirstLanePoint(), std::nullopt) << "a lane with no point left has no first point";
}

TEST_F(Lanes, ValidationTakesTheDirectChildrenOfALaneThatListsNoPoints) {
    auto lane = Object::Make("Lane");
    auto& fromChildren = lane->AddComponent<LaneScript>();
    for (const char* name : {"Start", "Bend", "Gate"}) {
        auto point = Object::Make(name);
        // If the search went deeper than one level, the three markers would turn three points into
        // six.
        point->AddChild(Object::Make("Marker"));  // grandchildren are not points
        lane->AddChild(std::move(point));
    }
    // Called by hand on a lane that never joins the world, so the points can come from validation
    // alone.
    fromChildren.OnValidate();
    ASSERT_EQ(fromChildren.lanePoints.size(), 3u);
    EXPECT_EQ(fromChildren.lanePoints[0]->Name(), "Start");
    EXPECT_EQ(fromChildren.lanePoints[1]->Name(), "Bend");
    EXPECT_EQ(fromChildren.lanePoints[2]->Name(), "Gate");

    // A lane that lists its points keeps them.
    auto other = Object::Make("Other");
    auto& listed = other->AddComponent<LaneScript>();
    // The listed point is a child of the other lane, so keeping it shows that the list wins over
    // the lane's own child, added next.
    listed.lanePoints = {&lane->Child(2).GetTransform()};
    other->AddChild(Object::Make("Ignored"));
    listed.OnValidate();
    ASSERT_EQ(listed.lanePoints.size(), 1u);
    EXPECT_EQ(listed.lanePoints[0]->Name(), "Gate");
}

// A barracks that writes down how many enemies it was told about each time.
class RecordingBarracks final : public battle::IBaseBuildingStatus {
public:
    void SetStatusBasedOnEnemies(const std::vector<Ref<battle::EnemyScript>>& enemiesPastPoint) override {
        told.push_back(enemiesPastPoint.size());
    }
    // The latest report decides, and a barracks that has not been told anything counts as open.
    [[nodiscard]] bool Closed() const { return !told.empty() && told.back() > 0; }
    std::vector<std::size_t> told;
};

TEST_F(Lanes, ThePointReopensItsBarracksAndDropsItsMarkerWhenTheLastEnemyLeavesTheList) {
    auto& first = world.Create("Barracks 1").AddComponent<RecordingBarracks>();
    auto& second = world.Create("Barracks 2").AddComponent<RecordingBarracks>();
    Ref<Object> marker = &world.Create("Occupied");
    auto& a = world.Create("Enemy A").AddComponent<battle::EnemyScript>();
    auto& b = world.Create("Enemy B").AddComponent<battle::EnemyScript>();
    auto& point = world.Create("Point").AddComponent<battle::LanePoint>();
    // The empty entry sits in the middle to show that it is skipped and that the barracks after it
    // is still told.
    point._baseBuildings = {&first, nullptr, &second};
    point._lanePointOccupiedTemplateObject = marker;
    // Filling the list directly tells nobody; the first report, of 2, comes from the refresh
    // below.
    point._enemiesPastThisPoint = {&a, &b};

    point.RefreshBaseBuildingStatus();
    EXPECT_TRUE(first.Closed());
    EXPECT_TRUE(second.Closed());

    point.RemoveEnemyFromList(a);
    // Gives a mistaken removal of the marker time to take effect, so that finding it still there
    // means something.
    world.Step();
    EXPECT_TRUE(marker) << "an enemy is still past the point";
    EXPECT_EQ(first.told, (std::vector<std::size_t>{2, 1}));
    EXPECT_TRUE(second.Closed());

    // The list goes from one enemy to none, so both barracks hear 0 and open again, and the marker
    // is destroyed.
    point.RemoveEnemyFromList(b);
    world.Step();
    EXPECT_FALSE(marker);
    EXPECT_EQ(first.told, (std::vector<std::size_t>{2, 1, 0}));
    EXPECT_EQ(second.told, (std::vector<std::size_t>{2, 1, 0}));
}

}  // namespace
