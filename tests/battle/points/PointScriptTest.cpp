/*
 * Checks the player's point total and what hangs on it: the label, two kinds of listener,
 * designer-made effects, pay buttons and the training sound. The fixture assembles objects in
 * memory and hands them to the engine; a wallet is ready as soon as it is adopted, whereas buttons
 * and effect emitters need a world step before they react. A change flows from the wallet to the
 * difference listeners, then into the total and label, then to the total listeners. The last test
 * loads the same pieces from scene content to check the wiring by name.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "battle/points/InvestPoints.h"
#include "battle/points/PointScript.h"
#include "battle/points/PointsChangedEmitter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/AudioManager.h"

namespace {

using battle::InvestPoints;
using battle::PointsChangedEmitter;
using battle::PointScript;
using engine::LogLevel;
using engine::Object;

// Writes down what a designer's bool list would be run with.
class RecordBool final : public VeskEngine::Events::IBoolEvent {
public:
    explicit RecordBool(std::vector<bool>& seen) : m_seen(seen) {}
    void Execute(engine::Transform* /*emitter*/, bool value) override { m_seen.push_back(value); }

private:
    // The vector belongs to the test and must still exist whenever the event list runs.
    std::vector<bool>& m_seen;
};

// An event that fails the way a missing scene reference does.
class FailingBool final : public VeskEngine::Events::IBoolEvent {
public:
    void Execute(engine::Transform* /*emitter*/, bool /*value*/) override {
        // The text matters: a test looks for "missing reference" in the log to see that the
        // failure was reported.
        throw engine::MissingReference("missing reference to a destroyed or unset object");
    }
};

// A pay button that only cares whether the player is in debt.
class DebtButton final : public InvestPoints {
public:
    // Replaces the base check completely. It only records the points it is given and leaves the
    // button's state alone.
    void OnCheckIfEnoughPoints(int points) override { heard.push_back(points); }
    std::vector<int> heard;
};

// Fixture whose helpers hand their objects over to the world and return plain references, valid
// only until the engine destroys the object.
class Wallet : public ::testing::Test {
protected:
    /// A wallet with its label, set up as its scene would be.
    PointScript& MakeWallet(int startPoints, bool withLabel = true) {
        auto root = Object::Make("Points");
        auto& wallet = root->AddComponent<PointScript>();
        // Start points and label have to be set before adoption, because adopting the object makes
        // the wallet show its starting total.
        wallet._points = startPoints;
        if (withLabel) wallet.pointsText = &root->AddComponent<engine::Text>();
        Adopt(std::move(root));
        return wallet;
    }

    /// A pay button with its picture, button and price label.
    template <class T = InvestPoints>
    T& MakeButton(const std::string& name, int price) {
        auto root = Object::Make(name);
        auto& button = root->AddComponent<engine::Button>();
        auto& label = root->AddComponent<engine::Text>();
        auto& pay = root->AddComponent<T>();
        // Button, label and price are filled in before adoption, as a loaded scene would have
        // them, so the first check already works with the right price.
        pay._purchaseButton = &button;
        pay._pointsText = &label;
        pay._points = price;
        Adopt(std::move(root));
        return pay;
    }

    /// The audio service with one clip for the training sound, played on its interface source.
    void MakeAudio() {
        auto root = Object::Make("Audio");
        auto& source = root->AddComponent<engine::AudioSource>();
        auto& audio = root->AddComponent<frontend::AudioManager>();
        audio._UiAudioSource = &source;
        auto clip = std::make_shared<engine::AudioClip>();
        clip->SetName("train-villager");
        // With a single clip in the list, the name expected in the audio history is certain.
        audio._trainVillager = {clip};
        Adopt(std::move(root));
    }

    void Adopt(std::unique_ptr<Object> root) {
        // The engine takes a list of roots. It is filled with push_back because an initializer
        // list would have to copy the unique_ptr, which cannot be copied.
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(std::move(root));
        world.GetEngine().Adopt(std::move(roots));
    }

    // Only for wallets made with a label, since it reads through pointsText without a null check.
    static std::string Label(const PointScript& wallet) { return wallet.pointsText->text; }

    engine::testing::World world;
};

TEST_F(Wallet, ShowsTheStartingTotalWhenItIsSetUp) {
    // No step follows: the instance, total and label are already in place when the helper returns.
    PointScript& wallet = MakeWallet(250);
    EXPECT_EQ(PointScript::Instance, &wallet);
    EXPECT_EQ(wallet.Points(), 250);
    EXPECT_EQ(Label(wallet), "250");
}

// Pins the order listeners rely on. For a spend of 30 from 100, difference listeners hear -30
// while total and label still say 100; total listeners hear 70 once the label shows it.
TEST_F(Wallet, AnnouncesTheDifferenceBeforeAndTheTotalAfterASpend) {
    PointScript& wallet = MakeWallet(100);
    std::vector<std::string> heard;
    wallet.OnPointsUpdateDifferenceAction.Subscribe([&](int difference) {
        heard.push_back("difference " + std::to_string(difference) + " while total " +
                        std::to_string(wallet.Points()) + " shows " + Label(wallet));
    });
    wallet.OnUpdatePointsAction.Subscribe([&](int total) {
        heard.push_back("total " + std::to_string(total) + " while label shows " + Label(wallet));
    });

    wallet.OnInvestPoints(30);

    EXPECT_EQ(heard, (std::vector<std::string>{"difference -30 while total 100 shows 100",
                                               "total 70 while label shows 70"}));
    EXPECT_EQ(wallet.Points(), 70);
}

TEST_F(Wallet, TellsDesignersWhetherEachChangeWasAGainOrALoss) {
    PointScript& wallet = MakeWallet(0);
    auto& emitter = world.Create("Point effects").AddComponent<PointsChangedEmitter>();
    std::vector<bool> seen;
    emitter._liPositivePointsEventList.push_back(std::make_unique<RecordBool>(seen));
    // The emitter connects to the wallet in its first frame, so changes made before this step
    // would not reach the recorder.
    world.Step();
    std::vector<int> totals;
    wallet.OnUpdatePointsAction.Subscribe([&](int total) { totals.push_back(total); });

    wallet.UpdatePointsAndText(40);  // a kill
    wallet.UpdatePointsAndText(0);   // earning nothing still counts as a change of zero or more
    wallet.UpdatePointsAndText(-5);  // an earning below zero is a loss
    wallet.OnInvestPoints(60);       // a purchase beyond the total
    wallet.OnInvestPoints(0);

    // The flag is true for a difference of zero or more: +40, 0, -5, -60 and 0 give true, true,
    // false, false, true. The totals run 40, 40, 35, -25, -25, so a purchase is not refused for
    // lack of points.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false, false, true}));
    EXPECT_EQ(totals, (std::vector<int>{40, 40, 35, -25, -25}));
    EXPECT_EQ(Label(wallet), "-25");
}

TEST_F(Wallet, ShowsADebtWithALeadingMinus) {
    PointScript& wallet = MakeWallet(10);
    wallet.OnInvestPoints(30);
    EXPECT_EQ(wallet.Points(), -20);
    EXPECT_EQ(Label(wallet), "-20");
}

TEST_F(Wallet, HoldsAtTheLimitsOfAWholeNumberInsteadOfFlippingSign) {
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    PointScript& wallet = MakeWallet(most - 10);
    // Only 10 below the limit, so adding 100 must stop at the highest int instead of wrapping
    // round to a negative total.
    wallet.UpdatePointsAndText(100);
    EXPECT_EQ(wallet.Points(), most);
    EXPECT_EQ(Label(wallet), std::to_string(most));

    std::vector<int> differences;
    wallet.OnPointsUpdateDifferenceAction.Subscribe([&](int d) { differences.push_back(d); });
    // Written directly to the field, so no listener hears of it and the recorded differences come
    // from the two spends alone.
    wallet._points = least + 10;
    wallet.OnInvestPoints(100);
    EXPECT_EQ(wallet.Points(), least);
    wallet.OnInvestPoints(least);  // spending the lowest amount there is gives back as much as an int holds
    // The first entry is the full -100 asked for, although only 10 could be taken. Negating the
    // lowest int would overflow, so the second is held at the highest int, and lowest plus highest
    // leaves -1.
    EXPECT_EQ(differences, (std::vector<int>{-100, most}));
    EXPECT_EQ(wallet.Points(), -1);
}

TEST_F(Wallet, ASecondWalletRemovesItselfAndTheFirstKeepsItsListeners) {
    PointScript& first = MakeWallet(100);
    std::vector<int> totals;
    first.OnUpdatePointsAction.Subscribe(first, [&](int total) { totals.push_back(total); });

    PointScript& second = MakeWallet(999);
    // Object and reference are fetched before the step, because the second wallet no longer exists
    // after it.
    Object& secondObject = second.GetObject();
    engine::Ref<PointScript> secondRef = &second;
    world.Step();

    EXPECT_EQ(PointScript::Instance, &first);
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(secondObject.IsAlive());
    EXPECT_EQ(secondObject.GetComponent<PointScript>(), nullptr);
    EXPECT_NE(secondObject.GetComponent<engine::Text>(), nullptr);  // only the wallet goes
    first.UpdatePointsAndText(5);
    // One entry of 105 shows that the first wallet kept both its points and its subscription.
    EXPECT_EQ(totals, (std::vector<int>{105}));
}

TEST_F(Wallet, TheNextScenesWalletTakesOverOnceTheOldOneIsGone) {
    PointScript& old = MakeWallet(100);
    world.GetEngine().Destroy(old.GetObject());
    // Destruction completes within this step; only then is the instance empty and free for the
    // next wallet.
    world.Step();
    EXPECT_FALSE(PointScript::Instance);

    PointScript& next = MakeWallet(30);
    EXPECT_EQ(PointScript::Instance, &next);
    EXPECT_EQ(Label(next), "30");
}

TEST_F(Wallet, WithoutALabelItStillTellsEveryListener) {
    PointScript& wallet = MakeWallet(100, /*withLabel=*/false);
    std::vector<int> totals;
    wallet.OnUpdatePointsAction.Subscribe([&](int total) { totals.push_back(total); });
    wallet.UpdatePointsAndText(20);
    wallet.OnInvestPoints(50);

    EXPECT_EQ(totals, (std::vector<int>{120, 70}));
    EXPECT_TRUE(world.Logged(LogLevel::Error, "PointScript/UpdatePointUI: no pointsText"));
    // Two changes have gone through without a label, yet the problem must be logged once, not once
    // per change. The loop adds 1 for each matching line.
    int reports = 0;
    for (const auto& line : world.LogLines())
        reports += line.message.find("no pointsText") != std::string::npos;
    EXPECT_EQ(reports, 1) << world.Problems();
}

TEST_F(Wallet, AFailingPointEffectDoesNotCostThePlayerTheChange) {
    PointScript& wallet = MakeWallet(100);
    auto& emitter = world.Create("Point effects").AddComponent<PointsChangedEmitter>();
    std::vector<bool> seen;
    // The failing event goes first on purpose: the empty recording then proves that the rest of
    // the list was skipped, while the wallet still reaches 125.
    emitter._liPositivePointsEventList.push_back(std::make_unique<FailingBool>());
    emitter._liPositivePointsEventList.push_back(std::make_unique<RecordBool>(seen));
    world.Step();

    wallet.UpdatePointsAndText(25);

    EXPECT_TRUE(seen.empty());  // the failure ends the designer's list
    EXPECT_EQ(wallet.Points(), 125);
    EXPECT_EQ(Label(wallet), "125");
    EXPECT_TRUE(world.Logged(LogLevel::Error, "missing reference")) << world.Problems();
}

TEST_F(Wallet, AnEmitterWithoutAWalletSaysSo) {
    world.Create("Point effects").AddComponent<PointsChangedEmitter>();
    world.Step();
    EXPECT_TRUE(world.Logged(LogLevel::Error, "PointsChangedEmitter/Start: no PointScript in the scene"))
        << world.Problems();
}

// Walks across the boundary: 49 is too little for a price of 50, exactly 50 is enough, and 49
// disables the button again.
TEST_F(Wallet, APayButtonIsUsableExactlyWhenThePointsCoverItsPrice) {
    PointScript& wallet = MakeWallet(49);
    InvestPoints& pay = MakeButton("Pay", 50);
    world.Step();
    engine::Button& button = *pay.PurchaseButton();
    EXPECT_EQ(button.GetObject().GetComponent<engine::Text>()->text, "50");
    EXPECT_FALSE(button.interactable);  // right from its first frame

    wallet.UpdatePointsAndText(1);
    EXPECT_TRUE(button.interactable);
    wallet.OnInvestPoints(1);
    EXPECT_FALSE(button.interactable);
}

TEST_F(Wallet, AClickPaysThePriceAndPlaysTheTrainingSound) {
    MakeAudio();
    PointScript& wallet = MakeWallet(120);
    InvestPoints& pay = MakeButton("Pay", 50);
    world.Step();
    // Clears whatever played during setup, so the single history entry must come from the click.
    engine::AudioSystem::Get().ClearHistory();

    pay.PurchaseButton()->Click();

    EXPECT_EQ(wallet.Points(), 70);
    EXPECT_EQ(Label(wallet), "70");
    const auto& played = engine::AudioSystem::Get().History();
    ASSERT_EQ(played.size(), 1u) << world.Problems();
    EXPECT_EQ(played[0].clip, "train-villager");

    pay.PurchaseButton()->Click();  // 70 still covers 50
    EXPECT_EQ(wallet.Points(), 20);
    EXPECT_FALSE(pay.PurchaseButton()->interactable);
    // The 20 points left are below the price, so the button is disabled and the click must not
    // reach the payment.
    pay.PurchaseButton()->Click();  // a button the player cannot press takes nothing
    EXPECT_EQ(wallet.Points(), 20);
}

TEST_F(Wallet, ThePriceCanBeChangedWhileTheLevelRuns) {
    PointScript& wallet = MakeWallet(60);
    InvestPoints& pay = MakeButton("Pay", 50);
    world.Step();
    // Changes the price and its label together. The button's state is compared with the new price
    // at the next points update: 60 does not cover 80.
    pay.SetPointsText(80);
    EXPECT_EQ(pay.Points(), 80);
    EXPECT_EQ(pay.PurchaseButton()->GetObject().GetComponent<engine::Text>()->text, "80");
    wallet.UpdatePointsAndText(0);  // the next check uses the new price
    EXPECT_FALSE(pay.PurchaseButton()->interactable);
}

TEST_F(Wallet, ADerivedButtonAppliesItsOwnRule) {
    PointScript& wallet = MakeWallet(10);
    DebtButton& pay = MakeButton<DebtButton>("Debt", 50);
    world.Step();
    wallet.OnInvestPoints(30);
    // The check ran once in the first frame with 10 and once after the spend with -20. The base
    // rule would have disabled the button, as neither covers 50.
    EXPECT_EQ(pay.heard, (std::vector<int>{10, -20}));
    EXPECT_TRUE(pay.PurchaseButton()->interactable);  // the base rule never ran
}

// The wallet, a pay button and a point effect as a level scene wires them in content.
constexpr const char* kWalletScene = R"({"objects": [{"name": "Canvas", "children": [
    {"name": "Points", "components": [
        {"type": "Text"},
        {"type": "PointScript", "pointsText": {"object": "Canvas/Points"}, "_points": 40}]},
    {"name": "Pay", "components": [
        {"type": "Button"}, {"type": "Text"}, {"type": "Image"},
        {"type": "InvestPoints", "_soldierImage": {"object": "Canvas/Pay"},
         "_purchaseButton": {"object": "Canvas/Pay"}, "_pointsText": {"object": "Canvas/Pay"},
         "_points": 25}]},
    {"name": "Bonus", "components": [
        {"type": "Button", "onClick": [{"object": "Canvas/Points", "component": "PointScript",
                                        "method": "UpdatePointsAndText", "argument": 10}]}]},
    {"name": "Effects", "components": [
        {"type": "PointsChangedEmitter", "_liPositivePointsEventList": [null]}]}
]}]})";

TEST(WalletContent, WorksAsTheSceneWiresIt) {
    auto files = std::make_shared<engine::MemoryContent>();
    files->Add("build.json", R"({"scenes": ["scenes/level"]})");
    files->Add("scenes/level.json", kWalletScene);
    engine::ContentLoader loader(files);  // outlives the world that uses it
    engine::testing::World world;
    // The returned optional holds an error, so an empty one means that the list was read.
    ASSERT_FALSE(loader.LoadBuildList().has_value());
    world.GetEngine().SetSceneSource(&loader);
    std::string error;
    // Scene 0 is the only entry in the build list above, and error explains a failed load.
    ASSERT_TRUE(world.LoadScene(0, error)) << error;
    world.Step();

    ASSERT_TRUE(PointScript::Instance);
    EXPECT_EQ(PointScript::Instance->pointsText->text, "40");
    auto* pay = world.GetEngine().FindObjectsOfType<InvestPoints>().at(0);
    EXPECT_EQ(pay->_pointsText->text, "25");
    EXPECT_TRUE(pay->PurchaseButton()->interactable);

    // Takes the price of 25 from the 40 starting points; the 15 left no longer cover another
    // purchase.
    pay->PurchaseButton()->Click();
    EXPECT_EQ(PointScript::Instance->Points(), 15);
    EXPECT_EQ(PointScript::Instance->pointsText->text, "15");
    EXPECT_FALSE(pay->PurchaseButton()->interactable);
    // The designer left an empty slot in the point effects.
    EXPECT_TRUE(world.Logged(LogLevel::Error, "Event is null for Effects")) << world.Problems();

    // Found by name because the scene has two buttons, and the order in which the engine returns
    // them should not matter.
    engine::Button* bonus = nullptr;
    for (engine::Button* button : world.GetEngine().FindObjectsOfType<engine::Button>())
        if (button->Name() == "Bonus") bonus = button;
    ASSERT_NE(bonus, nullptr);
    bonus->Click();  // wired straight to the wallet's earning
    // The scene passes 10 as the argument, so 15 becomes 25, which exactly meets the price and
    // enables the pay button again.
    EXPECT_EQ(PointScript::Instance->Points(), 25);
    EXPECT_TRUE(pay->PurchaseButton()->interactable);
}

}  // namespace
