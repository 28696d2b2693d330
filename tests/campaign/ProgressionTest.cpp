/*
 * Exercises how campaign stars are collected, granted and spent on unlockable elements, from the
 * stored values up to what a card shows. The tests define elements first, build a value store and
 * a manager around their keys, then add cards and step the world so the cards start. From there a
 * change to the stars or a purchase flag is announced through the store, and listening cards
 * evaluate themselves again. Spendable stars come out as collected plus non-level minus invested,
 * which is the sum behind most expected numbers. The later tests cover the badge, behaviour
 * without a manager, and one manager kept while maps come and go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VeskEngine/Events/Utility.h"
#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "campaign/GetNonLevelStarsEvent.h"
#include "campaign/LevelAchievemntsUnlock.h"
#include "campaign/ProgressionElementData.h"
#include "campaign/ProgressionManager.h"
#include "campaign/UnlockProgressionElement.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/testing/CodeScenes.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/campaign/CampaignKit.h"

namespace campaigntest {
namespace {

using campaign::ProgressionElementData;
using campaign::ProgressionManager;
using campaign::UnlockProgressionElement;
using engine::Object;
using VeskValueSystem::BooleanValueData;
using VeskValueSystem::GlobalSettings;

/// One element card with the parts a player sees: its buy button (and the button's image), the four
/// state objects and the trigger it fires.
struct Card {
    // These pointers are borrowed: MakeCard hands the object tree over to the world, so a Card is
    // only usable while the world still holds those objects.
    UnlockProgressionElement* card = nullptr;
    engine::Button* button = nullptr;
    engine::Image* buttonImage = nullptr;
    engine::Animator* animator = nullptr;
    Object* locked = nullptr;
    Object* notEnough = nullptr;
    Object* unlocked = nullptr;
    Object* purchased = nullptr;

    /// The state objects shown, and whether the buy button's image is.
    [[nodiscard]] std::string Shown() const {
        // The text follows the fixed order of the parts table, not the order of activation. Two
        // active objects give for example "locked+purchased", so a state that fails to hide its
        // predecessor shows up in a comparison.
        std::string out;
        const std::pair<Object*, const char*> parts[] = {
            {locked, "locked"}, {notEnough, "not-enough"}, {unlocked, "unlocked"}, {purchased, "purchased"}};
        for (const auto& [object, name] : parts)
            if (object->ActiveSelf()) out += (out.empty() ? "" : "+") + std::string(name);
        if (buttonImage->IsEnabled()) out += " with buy image";
        return out.empty() ? "nothing" : out;
    }
    /// Presses the buy button.
    void Press() const { button->Click(); }
};

/// The value store and a progression manager with its star label, in a world of their own; elements and
/// their cards are added by the tests.
class StarEconomy : public ::testing::Test {
protected:
    // Runs after each test of this fixture, so a problem reported by the world fails the test even
    // when its own expectations hold.
    void TearDown() override { EXPECT_EQ(world.Problems(), "") << "nothing in the economy complains"; }

    /// An element and its saved purchase key (the key joins the store when Build runs).
    std::shared_ptr<ProgressionElementData> Element(const std::string& name, int unlock, int cost,
                                                    bool atStart = false) {
        // Call this before Build, because Build passes the gathered flags to the store; a flag
        // added afterwards would not be among them. The key is the name plus "Bought", so
        // "Archers" is saved under the preference "GlobalSettings_ArchersBought".
        auto element = std::make_shared<ProgressionElementData>();
        element->SetName(name);
        element->m_bUnlockNameId = name + "-name";
        element->m_iStarsToUnlock = unlock;
        element->m_iStarsCost = cost;
        element->m_boolUnlockedAtStart = atStart;
        element->m_dataValueUnlock = Def<BooleanValueData>(name + "Bought", true);
        flags.push_back(element->m_dataValueUnlock);
        return element;
    }

    /// The store (with every element's key) and the manager, woken as a map load wakes them.
    void Build(int levelStars) {
        // Build returns void because the fatal gtest assertions below can only be used in a
        // function without a return value.
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(MakeStore(keys, flags));
        auto manager = MakeManager(keys);
        auto labelObject = Object::Make("Stars");
        label = &labelObject->AddComponent<engine::Text>();
        // The label is wired before Adopt so that the manager already has it when it wakes. Moving
        // the owning pointers into the list afterwards leaves the objects where they are, so the
        // raw pointer stays valid.
        manager->GetComponent<ProgressionManager>()->_collectedStarsText = label;
        roots.push_back(std::move(manager));
        roots.push_back(std::move(labelObject));
        Adopt(world, std::move(roots));
        // The singletons are read only after Adopt, since it is the waking of the adopted objects
        // that makes them available.
        store = GlobalSettings::Instance.Get();
        progression = ProgressionManager::Instance.Get();
        ASSERT_NE(store, nullptr);
        ASSERT_NE(progression, nullptr);
        // Hands over the level stars as a map would, before a card exists; a card made later
        // therefore sees this count at its first evaluation.
        progression->UpdateCollectedStars(levelStars);
    }

    /// A card of `element`; it starts in the next frame. Its unlocked events write "<name> unlocked" and
    /// its just-unlocked events "<name> bought" into `heard`.
    Card MakeCard(const std::shared_ptr<ProgressionElementData>& element) {
        // Needs only the element, but the card evaluates itself against the store and manager when
        // it starts, so tests call Build first and Step afterwards. Wiring changed between this
        // call and that Step is in place for the first evaluation.
        const std::string name = element->Name();
        auto root = Object::Make(name + " card");
        Card c;
        Object& buttonObject = root->AddChild(Object::Make("Buy"));
        c.button = &buttonObject.AddComponent<engine::Button>();
        // Starts off, so a button found interactable later must have been switched on by the card
        // itself.
        c.button->interactable = false;
        c.buttonImage = &buttonObject.AddComponent<engine::Image>();
        c.animator = &root->AddComponent<engine::Animator>();
        // Declares the trigger whose firings the tests count with TriggerCount("Unlocked").
        c.animator->parameters = {{"Unlocked", engine::AnimatorParameterType::Trigger}};
        auto part = [&](const char* partName) { return &root->AddChild(Object::Make(partName)); };
        c.locked = part("Locked");
        c.notEnough = part("NotEnough");
        c.unlocked = part("Unlocked");
        c.purchased = part("Purchased");
        auto& price = part("Price")->AddComponent<engine::Text>();
        auto& card = root->AddComponent<UnlockProgressionElement>();
        c.card = &card;
        card.m_progressionElementData = element;
        card._unlockButton = c.button;
        card.m_animJustUnlocked = c.animator;
        // The price text is not kept in Card; a test reads it back through this list, as the first
        // test does with _starsText[0].
        card._starsText = {&price};
        card.m_liLockedSceneObject = {c.locked};
        card.m_liNotEnooughStarsSceneObject = {c.notEnough};
        card.m_liUnlockedSceneObject = {c.unlocked};
        card.m_liPurchasedSceneObject = {c.purchased};
        // Both kinds of event write into the one shared list, so their order relative to each
        // other, and across several cards, can be compared.
        card._progressionUnlockedEvents.push_back(std::make_unique<Note>(heard, name + " unlocked"));
        card._justUnlockedEvents.push_back(std::make_unique<Note>(heard, name + " bought"));
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(std::move(root));
        Adopt(world, std::move(roots));
        return c;
    }

    // Asks the store directly instead of the element, so the saved flag is checked independently
    // of the element's own IsPurchased. Needs Build to have run.
    [[nodiscard]] bool Bought(const std::shared_ptr<ProgressionElementData>& element) const {
        return store->GetValue(element->DataValueUnlock());
    }

    engine::testing::World world;
    StarKeys keys;
    std::vector<std::shared_ptr<BooleanValueData>> flags;
    std::vector<std::string> heard;
    // These three stay null until Build fills them, and point at objects the world holds.
    GlobalSettings* store = nullptr;
    ProgressionManager* progression = nullptr;
    engine::Text* label = nullptr;
};

// The cases sit on both sides of each limit with 5 stars: needing 6 is locked, needing 5 is met,
// costing 6 is too dear and costing 5 is affordable, so equality is enough for both. The last case
// needs and costs 9, yet is purchased, as ownership from the start bypasses both checks.
TEST_F(StarEconomy, ACardShowsLockedNotEnoughUnlockedOrPurchasedByTheCollectedAndSpendableStars) {
    struct Case {
        const char* name;
        int unlock, cost;
        bool atStart;
        const char* shown;
        std::size_t buyListeners;
        bool interactable;
    };
    // Collected 5, no non-level stars, nothing invested.
    const Case cases[] = {
        {"needs 6 collected", 6, 0, false, "locked", 0, false},
        {"needs 5, costs 6", 5, 6, false, "not-enough", 0, false},
        {"needs 5, costs 5", 5, 5, false, "unlocked with buy image", 1, true},
        {"owned from the start", 9, 9, true, "purchased", 0, false},
    };
    // Elements are created in one pass before Build and cards in another after it, because the
    // store must know the keys before a card reads them.
    std::vector<std::shared_ptr<ProgressionElementData>> elements;
    for (const Case& c : cases) elements.push_back(Element(c.name, c.unlock, c.cost, c.atStart));
    Build(5);
    std::vector<Card> cards;
    for (const auto& element : elements) cards.push_back(MakeCard(element));
    // The cards start in this frame, and only then show a state.
    world.Step();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cards[i].Shown(), cases[i].shown);
        EXPECT_EQ(cards[i].button->ListenerCount(), cases[i].buyListeners);
        EXPECT_EQ(cards[i].button->interactable, cases[i].interactable);
        EXPECT_EQ(cards[i].card->_starsText[0]->text, std::to_string(cases[i].cost));
    }
    // Once at its own start, and once more when the element owned from the start, which starts after it,
    // stored its flag: every announced change makes every listening card look again.
    EXPECT_EQ(heard, (std::vector<std::string>(2, "needs 5, costs 5 unlocked")));
    // Still the full 5: the price of 9 of the element owned from the start was not taken.
    EXPECT_EQ(label->text, "5");
}

// One object may be wired into several state lists, and each state applies the lists one after
// another, so the last list containing the object decides. The purchased object shows this best:
// in the purchased state its own list turns it on, then the not-enough list turns it off again,
// leaving it hidden.
TEST_F(StarEconomy, AnObjectInTwoStateListsEndsAsTheLastListOfTheStateSays) {
    const auto element = Element("Wall", 0, 0);
    Build(0);
    // There is no Step in this test, so the card does not start and evaluate itself; the states
    // seen are those applied by hand below.
    Card c = MakeCard(element);
    Object* both = c.locked;  // also in the unlocked and the not-enough lists
    c.card->m_liUnlockedSceneObject.push_back(both);
    c.card->m_liNotEnooughStarsSceneObject.push_back(c.purchased);  // the purchased object too

    struct Case {
        const char* state;
        // A pointer to the state method lets the table force a state directly, without finding
        // star counts that lead to it.
        void (UnlockProgressionElement::*apply)();
        bool bothShown, purchasedShown, buttonImage;
    };
    // Lists in the order applied: locked: locked, unlocked, purchased, not-enough; not enough: locked,
    // unlocked, purchased, not-enough; unlocked: locked, unlocked, not-enough, purchased; purchased: locked,
    // unlocked, purchased, not-enough.
    const Case cases[] = {
        {"locked", &UnlockProgressionElement::SetLocked, false, false, false},
        {"not enough", &UnlockProgressionElement::SetNotEnoughStars, false, true, false},
        {"unlocked", &UnlockProgressionElement::SetUnlocked, true, false, true},
        {"purchased", &UnlockProgressionElement::SetPurchased, false, false, false},
    };
    // The states run in sequence on the same card, so each one also has to undo what the previous
    // one left, such as the buy image after the unlocked state.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.state);
        (c.card->*k.apply)();
        EXPECT_EQ(both->ActiveSelf(), k.bothShown);
        EXPECT_EQ(c.purchased->ActiveSelf(), k.purchasedShown);
        EXPECT_EQ(c.buttonImage->IsEnabled(), k.buttonImage);
    }
}

// Follows one purchase through its whole chain: press, stored flag, invested price, label, and the
// effect on another card that did nothing itself. Both elements are affordable alone with 5 stars,
// but not together at 3 + 4 = 7.
TEST_F(StarEconomy, ABuyStoresTheFlagInvestsThePriceOnceAndEveryCardLooksAgain) {
    const auto archers = Element("Archers", 0, 3);
    const auto walls = Element("Walls", 0, 4);
    Build(5);
    Card a = MakeCard(archers);
    Card w = MakeCard(walls);
    world.Step();
    ASSERT_EQ(a.Shown(), "unlocked with buy image");
    ASSERT_EQ(w.Shown(), "unlocked with buy image");

    // The press works synchronously: the flag, the stars and both cards are checked without a Step
    // in between. 5 collected minus 3 invested leaves 2.
    a.Press();
    EXPECT_TRUE(Bought(archers));
    EXPECT_EQ(progression->InvestedStars(), 3);
    EXPECT_EQ(progression->iStarsToInvest(), 2);
    EXPECT_EQ(label->text, "2");
    EXPECT_EQ(a.Shown(), "purchased");
    EXPECT_EQ(a.animator->TriggerCount("Unlocked"), 1);
    EXPECT_EQ(w.Shown(), "not-enough") << "2 spendable stars do not cover 4";
    EXPECT_EQ(w.button->ListenerCount(), 0u);
    // The flag is announced first (walls still sees 5 spendable and runs its unlocked events once more),
    // then the price; the just-unlocked events come last.
    EXPECT_EQ(heard, (std::vector<std::string>{"Archers unlocked", "Walls unlocked", "Walls unlocked",
                                               "Archers bought"}));

    // Neither button has a buy listener any more, so these clicks must change nothing: no second
    // price, no second trigger and no further event.
    a.Press();
    w.Press();
    EXPECT_EQ(progression->InvestedStars(), 3) << "a bought element and one too dear buy nothing";
    EXPECT_FALSE(Bought(walls));
    EXPECT_EQ(a.animator->TriggerCount("Unlocked"), 1);
    EXPECT_EQ(heard.size(), 4u);

    // Preferences are written when the store commits in a frame, not at the press, so they can
    // only be checked after this Step.
    world.Step();  // the store commits
    EXPECT_EQ(world.Prefs().GetInt("GlobalSettings_ArchersBought"), 1);
    EXPECT_EQ(world.Prefs().GetInt("GlobalSettings_InvestedStars"), 3);
}

// Guards against buy listeners piling up. Were one added at each evaluation without removing the
// last, a single press could take the price several times.
TEST_F(StarEconomy, ACardTurnedUnlockedAgainAndAgainHoldsOneBuyListenerAndNoneOnceItCannotBeBought) {
    const auto towers = Element("Towers", 3, 2);
    Build(5);
    Card t = MakeCard(towers);
    world.Step();
    // Any announced change makes every card look again, here three times into the unlocked state.
    for (int i = 0; i < 3; ++i) store->SetValue(keys.collected, std::int32_t{5});
    // One run at the card's start plus three from the loop. Writing the same value 5 again is
    // announced too, which is what makes this a cheap way to force an evaluation.
    EXPECT_EQ(heard, (std::vector<std::string>(4, "Towers unlocked")));
    EXPECT_EQ(t.button->ListenerCount(), 1u);

    // 5 collected minus 4 invested leaves 1, below the price of 2, so the listener has to go along
    // with the unlocked state.
    progression->InvestStars(4);  // 1 spendable star left
    EXPECT_EQ(t.Shown(), "not-enough");
    EXPECT_EQ(t.button->ListenerCount(), 0u);
    t.Press();
    EXPECT_FALSE(Bought(towers));
    EXPECT_EQ(progression->iStarsToInvest(), 1) << "no buy below the price, so never below zero";

    // 5 + 1 - 4 = 2, exactly the price, so the card is for sale again.
    progression->AddNonLevelStars(1);
    EXPECT_EQ(t.Shown(), "unlocked with buy image");
    progression->UpdateCollectedStars(2);  // fewer than the 3 it needs: locked, and still not for sale
    EXPECT_EQ(t.Shown(), "locked");
    EXPECT_EQ(t.button->ListenerCount(), 0u);
    t.Press();
    EXPECT_FALSE(Bought(towers));

    // Back to 5 + 1 - 4 = 2 spendable stars. The purchase raises the invested stars from 4 to 6
    // and leaves 0; a second listener would have shown up as a higher invested sum.
    progression->UpdateCollectedStars(5);
    t.Press();
    EXPECT_TRUE(Bought(towers));
    EXPECT_EQ(progression->InvestedStars(), 6) << "one press, one price";
    EXPECT_EQ(progression->iStarsToInvest(), 0);
}

// The price of 7 exceeds the single star, so any attempt to charge for the element would be
// visible in the invested stars or the label.
TEST_F(StarEconomy, AnElementOwnedFromTheStartIsPurchasedForFreeAndNeverLooksAgain) {
    const auto gate = Element("Gate", 0, 7, true);
    Build(1);
    Card g = MakeCard(gate);
    world.Step();
    EXPECT_EQ(g.Shown(), "purchased");
    EXPECT_TRUE(Bought(gate));
    EXPECT_EQ(progression->InvestedStars(), 0);
    EXPECT_EQ(label->text, "1");
    EXPECT_EQ(g.animator->TriggerCount("Unlocked"), 0);

    store->SetValue(gate->DataValueUnlock(), false);  // a listening card would turn unlocked now
    // Raises the spendable stars to 11, above the price of 7. With the flag cleared as well, an
    // evaluation would now offer the element for sale, so the unchanged state shows that the card
    // does not listen.
    progression->AddNonLevelStars(10);
    EXPECT_EQ(g.Shown(), "purchased");
    EXPECT_TRUE(heard.empty());
}

// Separates the two limits: collected stars alone decide whether the element is unlocked, while
// collected and non-level stars together pay for it.
TEST_F(StarEconomy, TheSpendableStarsCountEveryAccountOnceAndTheLabelFollowsAtItsRefresh) {
    const auto element = Element("Mages", 4, 3);
    Build(3);
    Card m = MakeCard(element);
    world.Step();
    EXPECT_EQ(m.Shown(), "locked") << "non-level stars do not count towards the 4 collected it needs";
    EXPECT_EQ(label->text, "3");

    // Grants the stars through an event list, the way a scene does, and with no emitter, which
    // this event does not need.
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> grant;
    auto event = std::make_unique<campaign::GetNonLevelStarsEvent>();
    event->m_iAddedStars = 2;
    grant.push_back(std::move(event));
    VeskEngine::Events::Utility::Emit(nullptr, grant);
    // 3 collected + 2 granted = 5 to spend. The label keeps 3 until something refreshes it.
    EXPECT_EQ(progression->NonLevelStarsValue(), 2);
    EXPECT_EQ(progression->iStarsToInvest(), 5);
    EXPECT_EQ(label->text, "3") << "a grant alone does not refresh the label";
    progression->UpdateStarsUI();
    EXPECT_EQ(label->text, "5");

    // Meets the needed 4 and gives 4 + 2 = 6 spendable stars. This call also refreshes the label
    // and makes the card evaluate itself again.
    progression->UpdateCollectedStars(4);
    EXPECT_EQ(progression->iStarsToInvest(), 6) << "level stars and granted stars, each once";
    EXPECT_EQ(m.Shown(), "unlocked with buy image");
    m.Press();
    // 6 - 3 = 3, since a purchase refreshes the label by itself.
    EXPECT_EQ(label->text, "3");
}

/// An event that spends stars, as a scene-wired investment would.
class Spend final : public VeskEngine::Events::IEvent {
public:
    explicit Spend(int stars) : m_stars(stars) {}
    void Execute(engine::Transform* /*emitter*/) override {
        // Reaches the manager through its singleton, so one must exist when the event runs. The
        // investment is announced while the card is still running its events.
        ProgressionManager::Instance->InvestStars(m_stars);
    }

private:
    int m_stars;
};

// A grant changes a value the card listens to, so the card is notified from inside its own
// evaluation. Without a guard against re-entry, each grant would run the events again and lead to
// the next grant.
TEST_F(StarEconomy, UnlockedEventsThatGrantStarsRunOnceNotOverAndOverFromInsideThemselves) {
    const auto chest = Element("Chest", 0, 0);
    Build(5);
    Card c = MakeCard(chest);
    auto grant = std::make_unique<campaign::GetNonLevelStarsEvent>();
    grant->m_iAddedStars = 1;
    // Inserted in front, so the grant happens before the note is written; a nested run would
    // therefore appear as extra entries in heard.
    c.card->_progressionUnlockedEvents.insert(c.card->_progressionUnlockedEvents.begin(), std::move(grant));
    world.Step();
    EXPECT_EQ(progression->NonLevelStarsValue(), 1) << "one grant for one evaluation";
    EXPECT_EQ(heard, (std::vector<std::string>{"Chest unlocked"}));
    EXPECT_EQ(c.Shown(), "unlocked with buy image");
    EXPECT_EQ(c.button->ListenerCount(), 1u);

    // The value stays at 5, but the call is announced from outside the evaluation, so the events
    // run exactly once more.
    progression->UpdateCollectedStars(5);  // an outside change evaluates, and grants, once more
    EXPECT_EQ(progression->NonLevelStarsValue(), 2);
    EXPECT_EQ(heard.size(), 2u);
}

// The opposite re-entry case: the change made from inside must not be lost either. The card first
// turns unlocked with 5 stars, its event spends 4, and the remaining 1 is below the price of 3, so
// the card has to end as not-enough with its buy listener removed.
TEST_F(StarEconomy, UnlockedEventsThatSpendTheStarsLeaveTheCardAsTheStarsThenSay) {
    const auto trap = Element("Trap", 0, 3);
    Build(5);
    Card t = MakeCard(trap);
    t.card->_progressionUnlockedEvents.push_back(std::make_unique<Spend>(4));
    world.Step();
    EXPECT_EQ(progression->iStarsToInvest(), 1);
    EXPECT_EQ(t.Shown(), "not-enough");
    EXPECT_EQ(t.button->ListenerCount(), 0u) << "not for sale at 1 star";
    t.Press();
    EXPECT_FALSE(Bought(trap));
}

// Both counts are taken as they come, even outside the three slots: 5 lights the three stars there
// are, and -1 counts as no hard star.
TEST(StarBadge, ShowsAStarPerNormalModeStarAndTheHardMarkForAnyHardStar) {
    engine::testing::World world;
    Object& badge = world.Create("Badge");
    auto& unlock = badge.AddComponent<campaign::LevelAchievemntsUnlock>();
    std::vector<Object*> stars;
    for (const char* name : {"Star 1", "Star 2", "Star 3"}) {
        stars.push_back(&world.GetEngine().CreateObject(name, &badge.GetTransform()));
        // The order of this list decides which stars light up: a count of 2 shows the first two.
        unlock.m_liNormalModeStars.emplace_back(stars.back());
    }
    Object& hard = world.GetEngine().CreateObject("Hard", &badge.GetTransform());
    unlock.m_goHardMode = &hard;

    struct Case {
        int normal, hardStars;
        std::vector<bool> starsShown;
        bool hardShown;
    };
    // The order of the cases matters because the badge is reused. The second case must switch off
    // two stars lit by the first, and the last must switch off the hard mark set before it.
    const Case cases[] = {
        {2, 0, {true, true, false}, false},
        {0, 1, {false, false, false}, true},
        {3, 3, {true, true, true}, true},
        {5, -1, {true, true, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.normal) + " normal, " + std::to_string(c.hardStars) + " hard");
        unlock.UnlockNormalMode(c.normal);
        unlock.UnlockHardMode(c.hardStars);
        std::vector<bool> shown;
        for (const Object* star : stars) shown.push_back(star->ActiveSelf());
        EXPECT_EQ(shown, c.starsShown);
        EXPECT_EQ(hard.ActiveSelf(), c.hardShown);
    }
    EXPECT_EQ(unlock.liNormalModeStars().size(), 3u);
    EXPECT_EQ(unlock.GoHardMode().Get(), &hard);
}

// The world holds only the emitter, so the grant finds no manager. It must report the lost stars
// and return normally, because the events behind it in the list still have to run.
TEST(StarGrant, WithoutAProgressionManagerSaysSoAndTheListGoesOn) {
    engine::testing::World world;
    std::vector<std::string> heard;
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> list;
    auto grant = std::make_unique<campaign::GetNonLevelStarsEvent>();
    grant->m_iAddedStars = 3;
    list.push_back(std::move(grant));
    list.push_back(std::make_unique<Note>(heard, "next"));
    Object& emitter = world.Create("Chest");
    VeskEngine::Events::Utility::Emit(&emitter.GetTransform(), list);
    EXPECT_EQ(heard, (std::vector<std::string>{"next"}));
    EXPECT_TRUE(world.Logged(engine::LogLevel::Error,
                             "GetNonLevelStarsEvent: no ProgressionManager, so 3 stars were not granted"));
}

// Checks an element without any card, in three stages: no key and no store, a store whose flag is
// not set, and a purchase attempted without a manager.
TEST(ProgressionElement, IsBoughtOnlyWhenTheStoreSaysSoAndIsNotGivenAwayWithoutAManager) {
    engine::testing::World world;
    StarKeys keys;
    auto element = std::make_shared<ProgressionElementData>();
    element->SetName("Ballista");
    element->m_iStarsCost = 4;
    EXPECT_FALSE(element->IsPurchased()) << "no key, no store";
    element->m_dataValueUnlock = Def<BooleanValueData>("BallistaBought", true);
    std::vector<std::unique_ptr<Object>> roots;
    roots.push_back(MakeStore(keys, {element->m_dataValueUnlock}));
    Adopt(world, std::move(roots));
    EXPECT_FALSE(element->IsPurchased());

    // The argument asks for the price to be invested. With no manager to take the 4 stars the
    // purchase is refused as a whole, so the flag stays unset.
    element->SetPurchase(true);
    EXPECT_FALSE(element->IsPurchased()) << "the price cannot be taken, so nothing is bought";
    EXPECT_TRUE(
        world.Logged(engine::LogLevel::Error, "no ProgressionManager to invest the 4 stars of 'Ballista'"));
    // With false nothing is charged, so no manager is needed and the flag is simply stored.
    element->SetPurchase(false);
    EXPECT_TRUE(element->IsPurchased());
}

// ---------------------------------------------------------------------------------------------
// Across scene loads

/// A map (value store, progression manager, star label, the map controller handing over 5 level stars)
/// and a level without any of them.
class EconomyAcrossScenes : public ::testing::Test {
protected:
    void SetUp() override {
        // The builders run anew at each load and return fresh objects, but pass the same keys to
        // the new store; the checks on kept stars depend on that.
        scenes.Add("map", [this] {
            std::vector<std::unique_ptr<Object>> roots;
            roots.push_back(MakeStore(keys));
            auto manager = MakeManager(keys);
            auto labelObject = Object::Make("Stars");
            manager->GetComponent<ProgressionManager>()->_collectedStarsText =
                &labelObject->AddComponent<engine::Text>();
            roots.push_back(std::move(manager));
            roots.push_back(std::move(labelObject));
            auto map = Object::Make("Map");
            // Hands the 5 level stars over whenever the map is loaded, which also refreshes the
            // new label.
            map->AddComponent<MapStandIn>().levelStars = 5;
            roots.push_back(std::move(map));
            return roots;
        });
        // Has a store but no manager and no label, so a manager seen here can only be one kept
        // from the map.
        scenes.Add("level", [this] {
            std::vector<std::unique_ptr<Object>> roots;
            roots.push_back(MakeStore(keys));
            roots.push_back(Object::Make("Field"));
            return roots;
        });
        world.GetEngine().SetSceneSource(&scenes);
        std::string error;
        // Index 0 is the map, the first scene added, and 1 is the level. The scene source has to
        // be set before this call.
        ASSERT_TRUE(world.GetEngine().LoadSceneNow(0, error)) << error;
        world.Step();
    }

    /// Loads the scene after this frame, then runs the next frame, in which what removed itself while
    /// the scene woke is gone.
    void TearDown() override {
        if (!m_expectProblems) {
            EXPECT_EQ(world.Problems(), "");
        }
    }

    void Load(int buildIndex) {
        world.GetEngine().LoadScene(buildIndex);
        world.Step();
        world.Step();
    }
    // Only valid while the map is the active scene, because the level has no "Stars" object to
    // find.
    [[nodiscard]] std::string MapLabel() {
        return world.GetEngine().ActiveScene().Find("Stars")->GetComponent<engine::Text>()->text;
    }

    // Order matters here: members are destroyed in reverse, so the world goes first, while the
    // scene source it points to and the keys used by the builders still exist.
    StarKeys keys;
    // Set by a test that provokes a warning on purpose, so that TearDown skips its check for
    // problems.
    bool m_expectProblems = false;
    engine::testing::CodeScenes scenes;
    engine::testing::World world;
};

// Each load of the map brings another manager, so the test checks that the first one survives and
// that its stars are neither lost nor counted twice: 5 + 2 = 7 before and after.
TEST_F(EconomyAcrossScenes, AGrantOfTwoRaisesTheSpendableStarsByTwoBeforeAndAfterTheMapLoadsAgain) {
    ProgressionManager* first = ProgressionManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MapLabel(), "5");
    first->AddNonLevelStars(2);
    EXPECT_EQ(first->iStarsToInvest(), 7);

    Load(1);
    Load(0);
    EXPECT_EQ(ProgressionManager::Instance.Get(), first) << "the first manager stays";
    EXPECT_EQ(world.GetEngine().FindObjectsOfType<ProgressionManager>().size(), 1u)
        << "the new map's copy went with its object";
    // The kept manager does not belong to the active scene, and the map's own copy has removed
    // itself, so the name is not found there.
    EXPECT_EQ(world.GetEngine().ActiveScene().Find("Progression"), nullptr);
    EXPECT_EQ(first->CollectedStars(), 5) << "the map handed over its level stars again";
    EXPECT_EQ(first->NonLevelStarsValue(), 2) << "kept through the new map's value store";
    EXPECT_EQ(first->iStarsToInvest(), 7);
    EXPECT_EQ(MapLabel(), "7") << "the new map's label, refreshed when the map handed over its stars";

    // Invested stars must survive a reload as well: 5 + 2 - 3 = 4.
    first->InvestStars(3);
    Load(1);
    Load(0);
    EXPECT_EQ(first->iStarsToInvest(), 4);
    EXPECT_EQ(MapLabel(), "4");
}

// In the level the manager outlives the label it was wired to. Its methods are called directly to
// show that they cope with the absent label and still work on the values.
TEST_F(EconomyAcrossScenes, TheKeptManagerNeverTouchesTheMapsThatAreGone) {
    ProgressionManager* manager = ProgressionManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    Load(1);
    // Drops what the loads logged, so the check for errors below covers only the calls made from
    // here on.
    world.ClearLog();
    m_expectProblems = true;
    EXPECT_FALSE(manager->_collectedStarsText) << "the old map's label is gone and reads absent";
    EXPECT_NO_THROW(manager->UpdateStarsUI());
    EXPECT_NO_THROW(manager->UpdateCollectedStars(2));
    EXPECT_NO_THROW(manager->InvestStars(1));
    // With no clicked level to read from, this keeps the limit at 4 and logs a warning, not an
    // error, which is why the loop below looks for errors only.
    EXPECT_NO_THROW(manager->CheckMinMaxSoldiers());
    for (const engine::LogEntry& line : world.LogLines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
    EXPECT_TRUE(
        world.Logged(engine::LogLevel::Warning,
                     "ProgressionManager/CheckMinMaxSoldiers: no clicked level with level data; the limit "
                     "stays 4"));
}

}  // namespace
}  // namespace campaigntest
