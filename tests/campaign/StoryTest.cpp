/*
 * Checks how a level's story episode is laid out over a fixed row of dialogue slots, and what
 * stays on screen when a level has no episode. The fixture builds the panel from scene objects,
 * wires them into the manager's fields and reads the result back as one string per slot, so a test
 * can compare the whole panel at once. Build has to run before anything that touches the manager,
 * whose pointer is null until then. Episodes and speakers are shared pointers, and one guard and
 * one scout serve all the episodes of a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VeskEngine/Localization/LocalizedTextLabel.h"
#include "campaign/story/StoryManager.h"
#include "engine/core/Log.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using campaign::StoryActor;
using campaign::StoryDisplay;
using campaign::StoryEpisode;
using campaign::StoryManager;
using engine::LogLevel;
using VeskEngine::Localization::LocalizedTextLabel;

// The name is the sprite's whole identity here: the expectations compare names, so no image data
// is set.
std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->SetName(name);
    return sprite;
}

// Derives distinct strings from one name, so that a portrait and a backdrop put in each other's
// place would show. "guard" gives the key "guard-name" and the sprites "guard portrait" and "guard
// backdrop".
std::shared_ptr<StoryActor> Actor(const std::string& name, engine::Color color) {
    auto actor = std::make_shared<StoryActor>();
    actor->m_strName = name + "-name";
    actor->m_imageActor = Picture(name + " portrait");
    actor->m_imageBackground = Picture(name + " backdrop");
    actor->m_colorText = color;
    return actor;
}

// The level panel's story part: a title and `slots` dialogue slots, each a root with a line, a name, a
// portrait and its background.
class Panel : public ::testing::Test {
protected:
    // The manager gets copies of the display structs, which refer to objects the world owns. With
    // 0 slots the manager still has a title to fill.
    void Build(int slots) {
        engine::Object& root = world.Create("Story");
        manager = &root.AddComponent<StoryManager>();
        manager->m_textEpisodeTitle = &Label(world.Create("Title"));
        for (int i = 0; i < slots; ++i) {
            engine::Object& slot = world.Create("Slot " + std::to_string(i));
            StoryDisplay display;
            display.goParentToDisplay = &slot;
            display.textStory = &Label(world.Create("Line " + std::to_string(i)));
            display.ActorName = &Label(world.Create("Name " + std::to_string(i)));
            display.imageActor = &world.Create("Portrait " + std::to_string(i)).AddComponent<engine::Image>();
            display.backgroundImageActor =
                &world.Create("Backdrop " + std::to_string(i)).AddComponent<engine::Image>();
            manager->m_storyDisplays.push_back(display);
        }
    }
    // The label has to sit on the same object as the text, because Key finds it by asking the text
    // for its sibling component.
    static engine::Text& Label(engine::Object& object) {
        auto& text = object.AddComponent<engine::Text>();
        object.AddComponent<LocalizedTextLabel>().StringReference.table = "Story";
        return text;
    }
    // Reads the lookup key and not the displayed string, so expectations do not depend on a
    // translation. The label is dereferenced unchecked: pass a text made by Label.
    static std::string Key(const engine::Ref<engine::Text>& text) {
        return text->GetComponent<LocalizedTextLabel>()->StringReference.entry;
    }
    // Even lines go to the guard and odd ones to the scout: Episode("one", 2) holds "one-line0" by
    // the guard and "one-line1" by the scout. With 0 lines the episode has a title and nothing
    // else.
    std::shared_ptr<StoryEpisode> Episode(const std::string& title, int lines) {
        auto episode = std::make_shared<StoryEpisode>();
        episode->m_strEpisodeTitle = title;
        for (int i = 0; i < lines; ++i)
            episode->m_liStoryDialouge.push_back(
                {i % 2 == 0 ? guard : scout, title + "-line" + std::to_string(i)});
        return episode;
    }
    /// Each slot as "shown: <line key> by <name key> (<portrait>)" or "hidden".
    std::vector<std::string> Slots() const {
        std::vector<std::string> out;
        for (const StoryDisplay& slot : manager->m_storyDisplays) {
            // A hidden slot is reported without its contents, so whatever an earlier episode left
            // in it does not matter to a comparison.
            if (!slot.goParentToDisplay->ActiveSelf()) {
                out.push_back("hidden");
                continue;
            }
            out.push_back(Key(slot.textStory) + " by " + Key(slot.ActorName) + " (" +
                          (slot.imageActor->sprite ? slot.imageActor->sprite->Name() : "-") + ")");
        }
        return out;
    }

    engine::testing::World world;
    // Not owned: the component belongs to an object in the world.
    StoryManager* manager = nullptr;
    std::shared_ptr<StoryActor> guard = Actor("guard", {0.8f, 0.2f, 0.2f, 1.0f});
    std::shared_ptr<StoryActor> scout = Actor("scout", {0.2f, 0.2f, 0.8f, 1.0f});
};

TEST_F(Panel, AnEpisodeFillsTheSlotsInOrderAndHidesTheRest) {
    Build(3);
    // Levels count from 1, so level 1 is the element at index 0. Against three slots the episodes
    // have too few lines, too many, and none.
    manager->m_storyEpisodes = {Episode("one", 2), Episode("two", 4), Episode("three", 0)};

    manager->OnShowLevelStory(1);
    EXPECT_EQ(Key(manager->m_textEpisodeTitle), "one");
    EXPECT_EQ(Slots(), (std::vector<std::string>{"one-line0 by guard-name (guard portrait)",
                                                 "one-line1 by scout-name (scout portrait)", "hidden"}));
    const StoryDisplay& first = manager->m_storyDisplays[0];
    EXPECT_EQ(first.backgroundImageActor->sprite->Name(), "guard backdrop");
    EXPECT_EQ(first.textStory->color, guard->m_colorText) << "the line in its speaker's colour";

    manager->OnShowNextDialgue(2);
    EXPECT_EQ(Slots()[2], "hidden");
    // Slot 1 was filled by the episode above, yet asking for index 1 hides it: two lines give a
    // limit of 1, which index 0 passes and index 1 does not.
    manager->OnShowNextDialgue(1);
    EXPECT_EQ(Slots()[1], "hidden") << "the count is the line count less one";
    manager->OnShowNextDialgue(0);
    EXPECT_NE(Slots()[0], "hidden");

    // The next episode must also bring back the slots hidden so far. Its fourth line, "two-line3",
    // has no slot to go to.
    manager->OnShowLevelStory(2);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"two-line0 by guard-name (guard portrait)",
                                                 "two-line1 by scout-name (scout portrait)",
                                                 "two-line2 by guard-name (guard portrait)"}))
        << "lines beyond the slots are not shown";

    // An episode without lines is still an episode: its title is set and the old lines disappear,
    // unlike the missing episode in the next test.
    manager->OnShowLevelStory(3);
    EXPECT_EQ(Key(manager->m_textEpisodeTitle), "three");
    EXPECT_EQ(Slots(), (std::vector<std::string>{"hidden", "hidden", "hidden"}));
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(Panel, ALevelWithoutAnEpisodeSaysSoAndLeavesTheSlots) {
    Build(2);
    manager->m_storyEpisodes = {Episode("one", 1), Episode("two", 1), Episode("three", 1),
                                Episode("four", 1)};
    manager->OnShowLevelStory(1);
    const std::vector<std::string> shown = Slots();
    // With four episodes, 5 is the nearest level past the end, 0 the nearest below the start, and
    // -1 a negative one.
    for (int level : {5, 0, -1}) {
        SCOPED_TRACE(level);
        // Without clearing, an error logged for an earlier level would still be in the log while
        // this one is checked.
        world.ClearLog();
        manager->OnShowLevelStory(level);
        EXPECT_TRUE(world.Logged(LogLevel::Error, "StoryManager / OnDisplayDiaogue: no episode found for " +
                                                      std::to_string(level)));
        EXPECT_EQ(Slots(), shown);
        EXPECT_EQ(Key(manager->m_textEpisodeTitle), "one");
    }
    manager->OnClickBackButton();
    EXPECT_EQ(Slots(), (std::vector<std::string>{"hidden", "hidden"}));
}

}  // namespace
