/*
 * Checks how an ObstacleGroup passes its pool and its interaction flag to the members in its list.
 * The test members write each call into a shared journal, whose order shows the order of the
 * calls. The pool is told once, at the group's first world step, so lists are filled before that
 * step; EnableGroup acts at once. Member writes to its journal unchecked, so Use has to come
 * before a group can reach it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/units/DisableGroupComponent.h"
#include "battle/units/ObstacleGroup.h"
#include "engine/core/Engine.h"
#include "engine/testing/World.h"

namespace {

using battle::DisableGroupComponent;
using battle::ObstacleGroup;
using engine::Object;
using engine::Ref;

using Journal = std::vector<std::string>;

// A group member that writes down what the group tells it.
class Member final : public DisableGroupComponent {
public:
    void Use(Journal& journal) { m_journal = &journal; }
    void DisableInteraction(bool enable) override {
        m_journal->push_back(Name() + (enable ? " interaction true" : " interaction false"));
    }
    void AssignPoolToObject(const Ref<DisableGroupComponent>& poolScript) override {
        m_journal->push_back(Name() + " pool " + (poolScript ? poolScript->Name() : "none"));
    }

private:
    Journal* m_journal = nullptr;
};

// A figure: a group whose own start replaces the group's.
class Figure final : public ObstacleGroup {
public:
    // Only the start is replaced, so members are not told their pool, while the inherited
    // EnableGroup still reaches them.
    void Start() override {}
};

class Groups : public ::testing::Test {
protected:
    Member& MakeMember(const std::string& name) {
        auto& member = world.Create(name).AddComponent<Member>();
        member.Use(journal);
        return member;
    }

    // Before the world: its teardown still tells the listeners that write here.
    Journal journal;
    engine::testing::World world;
};

TEST_F(Groups, AtItsFirstFrameTheGroupTellsEveryMemberItsPoolInListOrder) {
    Member& tower = MakeMember("Tower");
    Member& pool = MakeMember("Pool");
    // A Ref turns false once its object is destroyed, which takes the step below. The list then
    // holds a dead reference as well as a plain null, and both must be skipped.
    Ref<DisableGroupComponent> gone = &MakeMember("Gone");
    engine::Destroy(gone->GetObject());
    world.Step();
    ASSERT_FALSE(gone);
    auto& group = world.Create("Group").AddComponent<ObstacleGroup>();
    // Pool was created after Tower but is listed first, so the journal can only match if list
    // order counts. It is also a member itself and is told that it is its own pool.
    group._obstacleGroupList = {&pool, nullptr, gone, &tower};
    group.groupPool = &pool;
    EXPECT_TRUE(journal.empty());

    world.Step();
    EXPECT_EQ(journal, (Journal{"Pool pool Pool", "Tower pool Pool"}));
    world.Step();
    EXPECT_EQ(journal.size(), 2u);  // once
}

TEST_F(Groups, EnableGroupPassesTheFlagToEveryMemberInListOrder) {
    Member& first = MakeMember("First");
    Member& second = MakeMember("Second");
    auto& group = world.Create("Group").AddComponent<ObstacleGroup>();
    // Listed in reverse of creation order, with a null between them that must not stop the pass.
    group._obstacleGroupList = {&second, nullptr, &first};
    world.Step();
    journal.clear();

    group.EnableGroup(true);
    group.EnableGroup(false);
    EXPECT_EQ(journal, (Journal{"Second interaction true", "First interaction true",
                                "Second interaction false", "First interaction false"}));
}

TEST_F(Groups, AnEmptyGroupAndAFiguresOwnListTellNothingAtStart) {
    auto& empty = world.Create("Empty").AddComponent<ObstacleGroup>();
    Member& tower = MakeMember("Tower");
    auto& figure = world.Create("Figure").AddComponent<Figure>();
    figure._obstacleGroupList = {&tower};
    figure.groupPool = &tower;
    // This one step starts both groups: one has no members, the other has a member and a pool but
    // an empty start.
    world.Step();
    EXPECT_TRUE(journal.empty());

    empty.EnableGroup(true);
    EXPECT_TRUE(journal.empty());
    figure.EnableGroup(true);
    EXPECT_EQ(journal, Journal{"Tower interaction true"});
}

}  // namespace
