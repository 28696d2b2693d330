/*
 * Checks how a PoolSoldier shows the soldier type it holds: which of its two pictures is on, which
 * sprite that picture carries and which animator triggers fire. Each test makes a World and the
 * kit's Types, then a Picture, whose constructor wires up one slot and hands it to the engine. The
 * test then changes the slot through its own methods and reads the result back as text from Shown
 * and Triggers. The World must stay alive while the Picture is used, since the Picture keeps plain
 * pointers into the adopted object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/battle/pool/PoolTestKit.h"

namespace pooltest {
namespace {

/// A picture of a soldier in one of its two variants, built before it wakes.
struct Picture {
    // Everything the slot needs is set before the adoption at the end, because the tests expect
    // the starting picture and trigger to be there as soon as this returns.
    explicit Picture(engine::testing::World& world, const Type& editorType, bool ui,
                     bool useObjectTexture = true) {
        auto object = Object::Make("Slot");
        soldier = &object->AddComponent<PoolSoldier>();
        soldier->useUiImages = ui;
        soldier->useObjectTexture = useObjectTexture;
        soldier->_assignedSoldierTypeObject = editorType;
        if (ui) {
            fullImage = &object->AddComponent<engine::Image>();
            greyImage = &object->AddComponent<engine::Image>();
            soldier->_activatedUiImage = fullImage;
            soldier->_deactivatedUiImage = greyImage;
        } else {
            fullRenderer = &object->AddComponent<engine::SpriteRenderer>();
            greyRenderer = &object->AddComponent<engine::SpriteRenderer>();
            soldier->_activatedImage = fullRenderer;
            soldier->_deactivatedImage = greyRenderer;
        }
        // Only the chosen variant's pair exists, so the other two pointers are null and skipped.
        // The marker sprite tells later whether the slot put in its type's picture or left this
        // one. The helper needs its namespace, as a plain Picture in here means this struct.
        for (engine::Component* c :
             {static_cast<engine::Component*>(fullImage), static_cast<engine::Component*>(greyImage),
              static_cast<engine::Component*>(fullRenderer), static_cast<engine::Component*>(greyRenderer)})
            if (c != nullptr) SetSprite(*c, pooltest::Picture("scene's own"));
        animator = &object->AddComponent<engine::Animator>();
        animator->parameters = {{"Active", engine::AnimatorParameterType::Trigger},
                                {"Deactive", engine::AnimatorParameterType::Trigger}};
        soldier->_animator = animator;
        std::vector<std::unique_ptr<Object>> roots;
        // Moving the pointer leaves the object where it is, so the component pointers kept above
        // stay good.
        roots.push_back(std::move(object));
        world.GetEngine().Adopt(std::move(roots));
    }

    static void SetSprite(engine::Component& c, std::shared_ptr<engine::Sprite> sprite) {
        if (auto* image = dynamic_cast<engine::Image*>(&c)) image->sprite = std::move(sprite);
        if (auto* renderer = dynamic_cast<engine::SpriteRenderer*>(&c)) renderer->sprite = std::move(sprite);
    }

    /// What the player sees: the picture shown and its sprite, "full: Crossbow 1 full".
    [[nodiscard]] std::string Shown() const {
        // The set pointers tell the variant. Each picture is checked on its own, so a slot with
        // both on would read "full: Crossbow 1 full, grey: Crossbow 1 grey", and one with both off
        // gives an empty text.
        const bool full = fullImage != nullptr ? fullImage->IsEnabled() : fullRenderer->IsEnabled();
        const bool grey = greyImage != nullptr ? greyImage->IsEnabled() : greyRenderer->IsEnabled();
        const auto& fullSprite = fullImage != nullptr ? fullImage->sprite : fullRenderer->sprite;
        const auto& greySprite = greyImage != nullptr ? greyImage->sprite : greyRenderer->sprite;
        std::string out;
        if (full) out += "full: " + fullSprite->Name();
        if (grey) out += std::string(out.empty() ? "" : ", ") + "grey: " + greySprite->Name();
        return out;
    }
    /// The triggers fired, in order.
    [[nodiscard]] std::vector<std::string> Triggers() const {
        std::vector<std::string> out;
        // The history is not cleared between steps, so an expected list has to begin with the
        // trigger fired at the start.
        for (const auto& call : animator->History()) out.push_back(call.parameter);
        return out;
    }

    PoolSoldier* soldier = nullptr;
    engine::Image* fullImage = nullptr;
    engine::Image* greyImage = nullptr;
    engine::SpriteRenderer* fullRenderer = nullptr;
    engine::SpriteRenderer* greyRenderer = nullptr;
    engine::Animator* animator = nullptr;
};

TEST(PoolSoldierPicture, ASlotStartsGreyedAndShowsWhatItHoldsInItsVariant) {
    for (const bool ui : {false, true}) {
        SCOPED_TRACE(ui ? "UI images" : "sprite renderers");
        engine::testing::World world;
        Types types;
        Picture slot(world, types.empty, ui);
        EXPECT_EQ(slot.Shown(), "grey: Empty grey") << "an empty slot starts greyed";
        EXPECT_EQ(slot.soldier->ActiveSoldier(), types.empty);
        EXPECT_EQ(slot.Triggers(), std::vector<std::string>{"Deactive"});

        slot.soldier->EnableThisSoldierType(types.crossbow1, true);
        EXPECT_EQ(slot.Shown(), "full: Crossbow 1 full");
        slot.soldier->EnableThisSoldierType(types.crossbow1, false);
        EXPECT_EQ(slot.Shown(), "grey: Crossbow 1 grey");
        slot.soldier->EnableThisSoldierType(types.empty, true);
        EXPECT_EQ(slot.Shown(), "full: Empty full") << "emptied in play, the empty type's full picture";
        // The trigger follows the type, not the flag: the crossbow fires Active both in full and
        // greyed, and the empty type fires Deactive even with its full picture on.
        EXPECT_EQ(slot.Triggers(), (std::vector<std::string>{"Deactive", "Active", "Active", "Deactive"}));
        EXPECT_EQ(world.Problems(), "");
    }
}

TEST(PoolSoldierPicture, WithoutObjectTexturesThePicturesKeepTheScenesSprites) {
    engine::testing::World world;
    Types types;
    Picture slot(world, types.villager, false, false);
    EXPECT_EQ(slot.Shown(), "grey: scene's own");
    slot.soldier->EnableThisSoldierType(types.crossbow2, true);
    EXPECT_EQ(slot.Shown(), "full: scene's own");
    EXPECT_EQ(slot.soldier->ActiveSoldier(), types.crossbow2);
    // The first Active comes from the villager the slot starts with, although its grey picture is
    // showing.
    EXPECT_EQ(slot.Triggers(), (std::vector<std::string>{"Active", "Active"}));
}

TEST(PoolSoldierPicture, SettingTheShownTypeAloneLeavesTheHeldTypeAndThePictures) {
    engine::testing::World world;
    Types types;
    Picture slot(world, types.spear1, false);
    slot.soldier->SetAssignedSoldierTypeObject(types.crossbow1);
    EXPECT_EQ(slot.soldier->AssignedSoldierTypeObject(), types.crossbow1);
    EXPECT_EQ(slot.soldier->ActiveSoldier(), types.spear1);
    EXPECT_TRUE(slot.soldier->Holds(SoldierType::Spearman));
    EXPECT_EQ(slot.Shown(), "grey: Spearman 1 grey");

    // A picture given no type holds nothing and is neither free nor a villager.
    slot.soldier->EnableThisSoldierType(nullptr, true);
    // Null differs from the empty type, which is a real object of kind Disabled. With no type
    // there is no kind to compare, so Holds has to answer false for both kinds.
    EXPECT_FALSE(slot.soldier->ActiveSoldier());
    EXPECT_FALSE(slot.soldier->Holds(SoldierType::Disabled));
    EXPECT_FALSE(slot.soldier->Holds(SoldierType::Untrained));
}

}  // namespace
}  // namespace pooltest
