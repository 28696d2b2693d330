/*
 * Checks how soldier cards are built, locked by stars, dragged between a home strip and a
 * placement strip, and counted against a level's barracks. The SoldierPick fixture loads a map
 * scene built in code, opens its level panel through MapStandIn, drives the cards with simulated
 * pointer events and reads the results back by object path or card name. The map is built afresh
 * at each load from fixture members, so a test can leave it and return. Input and layout take
 * effect in world.Step(), which is why positions are read after a frame unless a test wants the
 * state before layout. The SoldierCard and SoldierRow tests use single widgets without the map.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/buying/DragAndDrop.h"
#include "battledata/LevelData.h"
#include "battledata/SoldierTypeObject.h"
#include "campaign/ButtonDragAndDrop.h"
#include "campaign/ChooseSoldierUI.h"
#include "campaign/ProgressionManager.h"
#include "campaign/SoldierChooseForLevelObject.h"
#include "campaign/SoldierPurchaseObject.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/PointerEvent.h"
#include "engine/input/Input.h"
#include "engine/routines/Routine.h"
#include "engine/testing/CodeScenes.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/campaign/CampaignKit.h"
#include "tests/engine/content/ContentTestSupport.h"
#include "tests/frontend/AudioRig.h"

namespace campaigntest {
namespace {

using battle::SoldierTypeObject;
using campaign::ButtonDragAndDrop;
using campaign::ChooseSoldierUI;
using campaign::ProgressionManager;
using campaign::SoldierPurchaseObject;
using engine::Object;
using engine::RectTransform;
using engine::Vector2;

/// A UI rectangle on a free object: anchors and pivot at the lower left, so `rect` is its place in the
/// parent's rectangle.
RectTransform& Place(Object& object, engine::Rect rect) {
    auto& r = object.AddComponent<RectTransform>();
    // With both anchors on one point the parent's size has no influence: the anchored position is
    // the lower left corner and the size delta is the full size. {600, 520, 150, 60} covers x 600
    // to 750 and y 520 to 580.
    r.SetAnchorMin({0, 0});
    r.SetAnchorMax({0, 0});
    r.SetPivot({0, 0});
    r.SetAnchoredPosition(rect.Min());
    r.SetSizeDelta(rect.Size());
    return r;
}

// Makes a type whose texts, picture name and price follow from its arguments, so expectations can
// be worked out: ("Mage", 5) costs 105, is described as "Mage fights" and has the picture
// "Mage-picture". `listed` goes unchanged into NotInPurchaseMenu, and the pick is expected to make
// cards for the types where that is true. The kind is Swordsman throughout, which the test of
// allowed kinds relies on.
std::shared_ptr<SoldierTypeObject> Type(std::string name, int neededStars, bool listed = true) {
    auto picture = std::make_shared<engine::Sprite>();
    picture->SetName(name + "-picture");
    auto type = std::make_shared<SoldierTypeObject>(SoldierTypeObject::Values{
        .DisplayName = name,
        .Description = name + " fights",
        .NeededStars = neededStars,
        .NotInPurchaseMenu = listed,
        .PointsCost = 100 + neededStars,
        .SoldierType = battle::SoldierType::Swordsman,
        .ActivatedSoldierTexture = picture,
    });
    type->SetName(name);
    return type;
}

/// The card template of the pick: a 100 x 150 card with its labels, picture, drag-only part and lock
/// overlay, and a drag handle (with its button) stretched over it.
std::unique_ptr<Object> MakeCardTemplate() {
    auto root = Object::Make("Card");
    auto& rect = root->AddComponent<RectTransform>();
    rect.SetSizeDelta({100, 150});
    auto& picture = root->AddComponent<engine::Image>();
    // Grey on purpose: the tests expect white after the card is set up, which a picture that began
    // white could not show.
    picture.color = {0.5f, 0.5f, 0.5f, 1.0f};
    auto& card = root->AddComponent<SoldierPurchaseObject>();
    // The card keeps plain pointers into its own tree. They stay good when the returned unique_ptr
    // is moved, since the objects themselves do not move, but not after the tree is destroyed.
    card._soldierImage = &picture;
    card._soldierName = &root->AddChild(Object::Make("Name")).AddComponent<engine::Text>();
    card._soldierPoints = &root->AddChild(Object::Make("Points")).AddComponent<engine::Text>();
    card._soldierDescription = &root->AddChild(Object::Make("Description")).AddComponent<engine::Text>();
    card._onlyVisibleDuringDrag = &root->AddChild(Object::Make("DragOnly"));
    Object& lock = root->AddChild(Object::Make("Lock"));
    // Starts hidden, so a visible lock in a test must come from the comparison of stars.
    lock.SetActive(false);
    card._notUnlockedSceneObject = &lock;
    card._neededStars = &lock.AddChild(Object::Make("Needed")).AddComponent<engine::Text>();
    Object& handle = root->AddChild(Object::Make("Handle"));
    auto& handleRect = handle.AddComponent<RectTransform>();
    // Anchors at opposite corners with a size delta of zero give the handle exactly the card's
    // size, 100 x 150, so a press on any point of the card's rectangle lands within the handle's.
    handleRect.SetAnchorMin({0, 0});
    handleRect.SetAnchorMax({1, 1});
    handleRect.SetSizeDelta({0, 0});
    handle.AddComponent<engine::Button>();
    auto& drag = handle.AddComponent<ButtonDragAndDrop>();
    // A drag has to move the whole card; the handle is only a child and follows its parent.
    drag._movementTransform = &rect;
    Object& cannotUse = handle.AddChild(Object::Make("CannotUse"));
    cannotUse.SetActive(false);
    drag._cannotBeUsedInLevelSceneObject = &cannotUse;
    return root;
}

/// The map with its level panel and pick on an 800 x 600 screen: 4 collected stars, a level with 2
/// barracks. Home is the strip at the bottom (0 to 200), the placement area the strip at 300 to 500; both
/// lay their cards out from the left, 10 apart, 10 from the left edge and 25 from the top, so the k-th card
/// of a strip has its middle at x = 60 + 110 k, y = 100 at home and 400 when placed.
class SoldierPick : public ::testing::Test {
protected:
    // Fills `types` before the scene is loaded, because MapRoots reads them while it builds the
    // pick. The order of the Add calls gives the build indices that Load uses: 0 is the map, 1 the
    // level.
    void SetUp() override {
        engine::Input::SetScreenSize(800, 600);
        // Listed in no particular order; "Hidden" is not meant for the pick.
        types = {Type("Knight", 3), Type("Mage", 5), Type("Archer", 0), Type("Hidden", 0, false),
                 Type("Peasant", 1)};
        scenes.Add("map", [this] { return MapRoots(); });
        // The level scene holds a store and nothing else, so the helpers that look for the map or
        // its panel find nothing while it is active.
        scenes.Add("level", [this] {
            std::vector<std::unique_ptr<Object>> roots;
            roots.push_back(MakeStore(keys));
            return roots;
        });
        world.GetEngine().SetSceneSource(&scenes);
        std::string error;
        // An assertion rather than an expectation: with no scene loaded the steps after it would
        // have nothing to work on.
        ASSERT_TRUE(world.GetEngine().LoadSceneNow(0, error)) << error;
        world.Step();
    }

    // Builds a complete new map at each call, so a second load gets its own panel, strips and
    // labels. References such as `panel` and `pick` remain valid after their roots are moved into
    // the result, because only the owning pointers move. The types, the level and the card
    // template are not rebuilt but come from the fixture.
    std::vector<std::unique_ptr<Object>> MapRoots() {
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(MakeStore(keys));
        frontend::testing::ServiceTree audio = frontend::testing::BuildService();
        // One clip per list, each with its own name, so a recorded name tells which list was
        // played.
        audio.manager->_buttonClickSounds = {frontend::testing::MakeClip("click", 0.1f)};
        audio.manager->_buttonDropSounds = {frontend::testing::MakeClip("drop", 0.1f)};
        audio.manager->_stationedSolider = {frontend::testing::MakeClip("stationed", 0.1f)};
        roots.push_back(std::move(audio.root));

        auto canvas = Object::Make("Canvas");
        auto& canvasComponent = canvas->AddComponent<engine::Canvas>();
        Object& panel = canvas->AddChild(Object::Make("LevelPanel"));
        // Hidden until OpenPanel presses the marker, so each test decides when the cards are
        // built.
        panel.SetActive(false);
        Place(panel, {0, 0, 800, 600});
        Object& pickObject = panel.AddChild(Object::Make("Pick"));
        Place(pickObject, {0, 0, 800, 600});
        auto& pick = pickObject.AddComponent<ChooseSoldierUI>();
        // Both strips get the same layout and differ only in height on the screen. A card of 150
        // in a strip of 200 with 25 above it has 25 left below, which puts its middle at 100 above
        // the strip's lower edge.
        auto strip = [&](const char* name, float y) -> Object& {
            Object& s = pickObject.AddChild(Object::Make(name));
            Place(s, {0, y, 800, 200});
            auto& layout = s.AddComponent<engine::LayoutGroup>();
            layout.padding = {10, 0, 25, 0};
            layout.spacing = {10, 0};
            return s;
        };
        Object& home = strip("Home", 0);
        Object& placement = strip("Placement", 300);
        Object& proceed = panel.AddChild(Object::Make("Proceed"));
        Place(proceed, {600, 520, 150, 60});
        auto& proceedButton = proceed.AddComponent<engine::Button>();
        auto& count = panel.AddChild(Object::Make("Count")).AddComponent<engine::Text>();

        pick._list = types;
        // The template belongs to the fixture and not to the scene, so it is still there when the
        // map is built a second time.
        pick._soldierPurchaseObject = cardTemplate->GetComponent<SoldierPurchaseObject>();
        pick._parentTransform = &home.GetTransform();
        pick._parentPlacementTransform = &placement.GetTransform();
        pick._placementCanvas = &canvasComponent;

        auto manager = MakeManager(keys);
        auto& progression = *manager->GetComponent<ProgressionManager>();
        // The manager writes the count and opens or closes the button through these pointers, so
        // they must name objects of the map being built here. The test that returns to the map
        // checks that counting continues on the new panel.
        progression._chooseSoldierUI = &pick;
        progression._proceedButton = &proceedButton;
        progression._soldierMinMaxText = &count;
        roots.push_back(std::move(manager));

        auto map = Object::Make("Map");
        auto& standIn = map->AddComponent<MapStandIn>();
        // With 4 stars the needs 0, 1 and 3 are met and the Mage's 5 is not, so the pick shows
        // both open and locked cards.
        standIn.levelStars = 4;
        standIn.row.LevelData = level;
        standIn.panel = &panel;
        roots.push_back(std::move(map));
        roots.push_back(std::move(canvas));
        return roots;
    }

    /// Loads the scene after this frame and runs one more frame for what removed itself while it woke.
    void Load(int buildIndex) {
        world.GetEngine().LoadScene(buildIndex);
        world.Step();
        world.Step();
    }

    // Throws for an unknown path instead of returning null, so a mistyped path is reported by name
    // in the failing test.
    [[nodiscard]] Object& Find(const std::string& path) {
        Object* object = world.GetEngine().ActiveScene().Find(path);
        if (object == nullptr) throw std::runtime_error("no object " + path);
        return *object;
    }
    /// Presses the current map's level marker: the panel shows and the pick builds its cards.
    void OpenPanel() {
        // Needs the map scene to be active, as only that one has a "Map" root.
        world.GetEngine().ActiveScene().Find("Map")->GetComponent<MapStandIn>()->ClickOnLevel();
        world.Step();
    }
    /// The names shown on the cards of a strip, in their order.
    [[nodiscard]] std::vector<std::string> Cards(const std::string& strip) {
        std::vector<std::string> out;
        // Cards being destroyed can still be among the children until they are removed, so they
        // are left out; otherwise a rebuilt strip would list old and new cards together.
        for (const auto& child : Find("Canvas/LevelPanel/Pick/" + strip).Children())
            if (!child->IsBeingDestroyed())
                out.push_back(child->GetComponent<SoldierPurchaseObject>()->_soldierName->text);
        return out;
    }
    /// The card with this name, wherever it is.
    [[nodiscard]] SoldierPurchaseObject& Card(const std::string& name) {
        // Searches by the assigned type's name and not by the label. Cards without a type are
        // passed over before the name is read, and cards being destroyed are skipped so that a
        // rebuilt pick yields its new card.
        for (SoldierPurchaseObject* card : world.GetEngine().FindObjectsOfType<SoldierPurchaseObject>())
            if (card->AssignedSoldier() && card->AssignedSoldier()->DisplayName() == name &&
                !card->IsBeingDestroyed())
                return *card;
        throw std::runtime_error("no card " + name);
    }
    [[nodiscard]] ButtonDragAndDrop& Handle(const std::string& name) {
        return *Card(name).GetObject().GetComponentInChildren<ButtonDragAndDrop>();
    }
    /// Whether the card can be picked up: its handle acts and its button takes presses.
    [[nodiscard]] bool Draggable(const std::string& name) {
        // Handle and button are expected to agree, and a mismatch is reported with the card's name
        // without ending the test. Where only the button is closed, as for a kind the level does
        // not allow, the two must be read separately.
        ButtonDragAndDrop& handle = Handle(name);
        const bool button = handle.GetComponent<engine::Button>()->interactable;
        EXPECT_EQ(handle.IsInteractable, button) << name;
        return handle.IsInteractable;
    }
    [[nodiscard]] std::string CountLabel() {
        return Find("Canvas/LevelPanel/Count").GetComponent<engine::Text>()->text;
    }
    [[nodiscard]] bool ProceedWorks() {
        return Find("Canvas/LevelPanel/Proceed").GetComponent<engine::Button>()->interactable;
    }

    /// A drag with the mouse from `from` to `to`, over three frames: press, move, release.
    void Drag(Vector2 from, Vector2 to) {
        // Each event gets a frame of its own, so press, move and release are handled one after the
        // other. The last step also lets the strips lay out their cards, so a following drag can
        // rely on Home(k) and Placed(k).
        world.PointerDown(from);
        world.Step();
        world.PointerMove(to);
        world.Step();
        world.PointerUp(to);
        world.Step();
    }
    // The middle of the k-th card at home: Home(0) is (60, 100) and Home(3) is (390, 100). The
    // index counts the cards there now, so it names another card once one before it has left.
    [[nodiscard]] static Vector2 Home(int k) { return {60.0f + 110.0f * static_cast<float>(k), 100.0f}; }
    [[nodiscard]] static Vector2 Placed(int k) { return {60.0f + 110.0f * static_cast<float>(k), 400.0f}; }

    /// The clips played since the last call.
    [[nodiscard]] std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        // Reading empties the history, so a call whose result is dropped serves to forget the
        // sounds made so far.
        for (const auto& played : engine::AudioSystem::Get().History()) out.push_back(played.clip);
        engine::AudioSystem::Get().ClearHistory();
        return out;
    }

    // Members are destroyed in reverse order, so the world goes first, while the template, types,
    // level, keys and scene source that its scenes were built from still exist. Keep `world` last.
    std::unique_ptr<Object> cardTemplate = MakeCardTemplate();
    std::vector<std::shared_ptr<SoldierTypeObject>> types;
    std::shared_ptr<battle::LevelData> level = MakeLevel(2);
    StarKeys keys;
    engine::testing::CodeScenes scenes;
    engine::testing::World world;
};

TEST_F(SoldierPick, BuildsACardForEveryListedTypeFewestNeededStarsFirstAndLocksTheOnesTooDear) {
    OpenPanel();
    // Needs of 3, 5, 0 and 1 become 0, 1, 3, 5, and "Hidden" gets no card although it needs no
    // stars.
    EXPECT_EQ(Cards("Home"), (std::vector<std::string>{"Archer", "Peasant", "Knight", "Mage"}));
    EXPECT_TRUE(Cards("Placement").empty());
    EXPECT_EQ(CountLabel(), "0 / 2");
    EXPECT_FALSE(ProceedWorks());

    SoldierPurchaseObject& mage = Card("Mage");
    EXPECT_TRUE(mage._notUnlockedSceneObject->ActiveSelf()) << "5 needed, 4 collected";
    EXPECT_EQ(mage._neededStars->text, "5");
    EXPECT_FALSE(Draggable("Mage"));
    EXPECT_FALSE(Card("Knight")._notUnlockedSceneObject->ActiveSelf());
    EXPECT_TRUE(Draggable("Knight"));
    EXPECT_TRUE(Draggable("Archer"));

    SoldierPurchaseObject& archer = Card("Archer");
    EXPECT_EQ(archer._soldierPoints->text, "100");
    EXPECT_EQ(archer._soldierDescription->text, "Archer fights");
    EXPECT_EQ(archer.SoldierImage()->sprite->Name(), "Archer-picture");
    // The template's picture is grey, so white shows that setting up the card changed it.
    EXPECT_EQ(archer.SoldierImage()->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_FALSE(archer._onlyVisibleDuringDrag->ActiveSelf());
    // The home strip's layout has placed the cards.
    EXPECT_EQ(archer.GetComponent<RectTransform>()->ScreenRect(), (engine::Rect{10, 25, 100, 150}));
    EXPECT_EQ(Card("Mage").GetComponent<RectTransform>()->ScreenPosition(), Home(3));
}

TEST_F(SoldierPick, CountsTheCardsDraggedIntoThePlacementAreaAgainstTheBarracks) {
    OpenPanel();
    (void)Sounds();
    Drag(Home(0), {300, 420});  // released anywhere: the card goes to the other strip all the same
    // Archer has left, so the home strip closes up and Peasant now lies at Home(0), where the next
    // drag begins.
    EXPECT_EQ(Cards("Placement"), (std::vector<std::string>{"Archer"}));
    EXPECT_EQ(Cards("Home"), (std::vector<std::string>{"Peasant", "Knight", "Mage"}));
    EXPECT_EQ(CountLabel(), "1 / 2");
    EXPECT_TRUE(ProceedWorks());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"click", "stationed"}));
    EXPECT_EQ(Card("Archer").GetComponent<RectTransform>()->ScreenPosition(), Placed(0));
    EXPECT_FALSE(Card("Archer")._onlyVisibleDuringDrag->ActiveSelf());

    // The end of a drag moves a card to the other strip whatever the release point. Peasant is
    // released at (390, 100), inside the home strip, and still counts as placed.
    Drag(Home(0), Home(3));  // dropped back on its own strip: still placed
    EXPECT_EQ(Cards("Placement"), (std::vector<std::string>{"Archer", "Peasant"}));
    EXPECT_EQ(CountLabel(), "2 / 2");
    EXPECT_FALSE(Draggable("Knight")) << "the barracks are full";
    EXPECT_FALSE(Draggable("Mage"));
    (void)Sounds();
    // Knight is at Home(0) now, but with 2 of 2 placed its handle is closed, so the gesture moves
    // nothing and plays nothing.
    Drag(Home(0), Placed(2));
    EXPECT_EQ(Cards("Home"), (std::vector<std::string>{"Knight", "Mage"}))
        << "a full pick takes no third card";
    EXPECT_EQ(CountLabel(), "2 / 2");
    EXPECT_TRUE(Sounds().empty());

    Drag(Placed(0), Home(1));  // Archer goes home again
    EXPECT_EQ(Cards("Placement"), (std::vector<std::string>{"Peasant"}));
    // A returning card is added at the end; the order by needed stars holds only for a freshly
    // built strip.
    EXPECT_EQ(Cards("Home"), (std::vector<std::string>{"Knight", "Mage", "Archer"}));
    EXPECT_EQ(CountLabel(), "1 / 2");
    // Going home ends with "drop", where being placed ended with "stationed".
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"click", "drop"}));
    // Taking one card back reopens the home cards whose need is met. Mage stays closed because 5
    // is more than 4, whatever room is left.
    EXPECT_TRUE(Draggable("Knight"));
    EXPECT_TRUE(Draggable("Archer"));
    EXPECT_FALSE(Draggable("Mage")) << "still short of stars";
    EXPECT_TRUE(Draggable("Peasant")) << "a placed card can always be taken back";

    // After Archer's return the home order is Knight, Mage, Archer, so Home(1) is Mage.
    Drag(Home(1), Placed(1));  // the locked Mage does not move
    EXPECT_EQ(Cards("Placement"), (std::vector<std::string>{"Peasant"}));
    EXPECT_EQ(CountLabel(), "1 / 2");
}

TEST_F(SoldierPick, ShowingThePanelAgainStartsOverWithFreshCardsAtHome) {
    OpenPanel();
    Drag(Home(0), Placed(0));
    Drag(Home(0), Placed(1));
    ASSERT_EQ(CountLabel(), "2 / 2");
    // Kept only to compare addresses; the old card must not be used once the panel has been shown
    // again.
    SoldierPurchaseObject* before = &Card("Archer");

    // Hiding the panel and pressing the marker again must rebuild the pick from a full state of 2
    // / 2, so cards and count both have something to lose.
    Find("Canvas/LevelPanel").SetActive(false);
    OpenPanel();
    EXPECT_EQ(CountLabel(), "0 / 2");
    EXPECT_FALSE(ProceedWorks());
    EXPECT_TRUE(Cards("Placement").empty());
    EXPECT_EQ(Cards("Home"), (std::vector<std::string>{"Archer", "Peasant", "Knight", "Mage"}));
    EXPECT_NE(&Card("Archer"), before) << "new cards";
    EXPECT_TRUE(Draggable("Knight"));

    // Shown, hidden and shown again in one frame: the cards on their way out are taken off once only.
    Drag(Home(0), Placed(0));
    ChooseSoldierUI& pick = *Find("Canvas/LevelPanel/Pick").GetComponent<ChooseSoldierUI>();
    // No frame runs between these calls, so the second rebuild meets cards that are already on
    // their way out. Archer was placed and counted as 1; taking it off twice would leave the count
    // wrong, and keeping both sets would show more than four cards.
    pick.SetEnabled(false);
    pick.SetEnabled(true);
    pick.SetEnabled(false);
    pick.SetEnabled(true);
    world.Step();
    EXPECT_EQ(CountLabel(), "0 / 2");
    EXPECT_EQ(Cards("Home").size(), 4u);
}

TEST_F(SoldierPick, TheCountStartsAtZeroOnEveryNewMapWhateverTheLastLevelStartedWith) {
    OpenPanel();
    Drag(Home(0), Placed(0));
    Drag(Home(0), Placed(1));
    ASSERT_EQ(CountLabel(), "2 / 2");

    // The count reached 2 / 2 before leaving, so a value carried over from the old map or from the
    // level would show up in the label below.
    Load(1);  // the level starts with two cards
    Load(0);  // and the map comes back
    OpenPanel();
    EXPECT_EQ(CountLabel(), "0 / 2");
    EXPECT_FALSE(ProceedWorks());
    EXPECT_TRUE(Draggable("Archer"));
    Drag(Home(0), Placed(0));
    EXPECT_EQ(CountLabel(), "1 / 2") << "the kept manager counts on the new map's panel";
    EXPECT_TRUE(ProceedWorks());
}

TEST_F(SoldierPick, AnEndOfDragOverNoElementKeepsTheCardWhereItWasLetGo) {
    OpenPanel();
    // The handle is called directly instead of through the mouse, so the test itself sets what the
    // pointer hovers over. Both references stay valid throughout, since changing strips gives the
    // card a new parent and does not replace it.
    ButtonDragAndDrop& handle = Handle("Archer");
    RectTransform& rect = *Card("Archer").GetComponent<RectTransform>();
    engine::PointerEvent event;
    handle.OnBeginDrag(event);
    // Archer starts at Home(0), so (60, 100) plus (240, 320) gives (300, 420).
    event.delta = {240, 320};
    handle.OnDrag(event);
    EXPECT_EQ(rect.ScreenPosition(), (Vector2{300, 420}));
    // Clears earlier messages, so the later check on Problems() speaks only of ending a drag over
    // nothing.
    world.ClearLog();
    event.delta = {};
    handle.OnEndDrag(event);  // nothing under the pointer
    EXPECT_EQ(rect.ScreenPosition(), (Vector2{300, 420}));
    // Parent and count change within OnEndDrag itself, while the position waits for the layout in
    // the next step.
    EXPECT_EQ(rect.GetTransform().Parent(), &Find("Canvas/LevelPanel/Pick/Placement").GetTransform());
    EXPECT_EQ(CountLabel(), "1 / 2");
    EXPECT_EQ(world.Problems(), "");
    world.Step();
    EXPECT_EQ(rect.ScreenPosition(), Placed(0)) << "then the strip lays it out";

    // Over an element the card takes that element's anchored position, until the strip lays it out.
    RectTransform& proceed = *Find("Canvas/LevelPanel/Proceed").GetComponent<RectTransform>();
    handle.OnBeginDrag(event);
    event.hovered = &proceed.GetObject();
    handle.OnEndDrag(event);
    // Read before any step, because the home strip's layout would overwrite the position. The
    // count falls to 0 since this second drag takes Archer back home.
    EXPECT_EQ(rect.AnchoredPosition(), proceed.AnchoredPosition());
    EXPECT_EQ(CountLabel(), "0 / 2");
}

TEST(SoldierCard, ShowsTheLockExactlyWhileTheStarsFallShortOfTheNeed) {
    engine::testing::World world;
    std::unique_ptr<Object> tree = MakeCardTemplate();
    SoldierPurchaseObject& card = *tree->GetComponent<SoldierPurchaseObject>();
    card.SetSoldier(Type("Knight", 3));
    struct Case {
        int stars;
        bool locked;
    };
    // The card needs 3: exactly 3 is enough and 2 is not. The closing case of 0 comes after two
    // open ones, so the lock has to return as well as vanish.
    for (const Case c : {Case{2, true}, Case{3, false}, Case{5, false}, Case{0, true}}) {
        SCOPED_TRACE(c.stars);
        card.ActivateSoldier(c.stars);
        EXPECT_EQ(card._notUnlockedSceneObject->ActiveSelf(), c.locked);
        EXPECT_EQ(card._neededStars->text, "3");
    }
    ButtonDragAndDrop& handle = *tree->GetComponentInChildren<ButtonDragAndDrop>();
    handle.ActivateSoldier(1);
    EXPECT_TRUE(card._notUnlockedSceneObject->ActiveSelf()) << "the handle passes the stars on";
}

TEST(SoldierCard, MakesAWorldCardBesideItDraggableAndItsPictureWhite) {
    engine::testing::World world;
    Object& object = world.Create("World card");
    auto& picture = object.AddComponent<engine::Image>();
    picture.color = {0.2f, 0.2f, 0.2f, 0.5f};
    auto& worldCard = object.AddComponent<battle::DragAndDrop>();
    auto& card = object.AddComponent<SoldierPurchaseObject>();
    card._soldierImage = &picture;
    ASSERT_FALSE(worldCard.CanBeDragged());
    card.SetToAlwaysDraggable();
    // False before the call and true after it, so the change comes from SetToAlwaysDraggable
    // reaching the other component on the same object.
    EXPECT_TRUE(worldCard.CanBeDragged());
    EXPECT_EQ(picture.color, (engine::Color{1, 1, 1, 1}));
    card.ActivateDraggableObjects(true);  // no drag-only part: nothing to show
    world.Step();
    EXPECT_EQ(world.Problems(), "") << "a card without a type or a progression manager starts quietly";
}

TEST(SoldierCard, AKindTheLevelDoesNotAllowCannotBePressedAndShowsItsMarker) {
    engine::testing::World world;
    std::unique_ptr<Object> tree = MakeCardTemplate();
    // The need of 0 stars keeps the star lock out of the matter: only the kind decides here.
    tree->GetComponent<SoldierPurchaseObject>()->SetSoldier(Type("Knight", 0));  // a swordsman
    ButtonDragAndDrop& handle = *tree->GetComponentInChildren<ButtonDragAndDrop>();
    auto& button = *handle.GetComponent<engine::Button>();
    Object& marker = *handle._cannotBeUsedInLevelSceneObject;

    auto crossbowsOnly = MakeLevel(2);
    crossbowsOnly->_allowedSoldierTypes = {battle::SoldierType::Crossbow};
    handle.SetCanBeUsedInLevel(crossbowsOnly);
    EXPECT_FALSE(button.interactable);
    EXPECT_TRUE(handle.IsInteractable) << "only the button is closed";
    EXPECT_TRUE(marker.ActiveSelf());

    auto swordsmen = MakeLevel(2);
    swordsmen->_allowedSoldierTypes = {battle::SoldierType::Crossbow, battle::SoldierType::Swordsman};
    // The list now holds the card's kind, so the marker goes. The button stays as the earlier
    // refusal left it, so code that relies on this call must not expect it to reopen a card.
    handle.SetCanBeUsedInLevel(swordsmen);
    EXPECT_FALSE(marker.ActiveSelf());
    EXPECT_FALSE(button.interactable) << "an allowed kind does not open the button again";
}

TEST(SoldierCard, GlidesBackToWhereTheDragBeganAndLandsThereExactly) {
    engine::testing::World world;
    engine::Input::SetScreenSize(800, 600);
    Object& canvas = world.Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    std::vector<std::unique_ptr<Object>> roots;
    std::unique_ptr<Object> tree = MakeCardTemplate();
    // Taken before the tree is handed over, since `tree` is empty after the move while the object
    // lives on in the world.
    Object* card = tree.get();
    roots.push_back(std::move(tree));
    Adopt(world, std::move(roots));
    card->GetTransform().SetParent(&canvas.GetTransform(), false);
    world.Step();
    ButtonDragAndDrop& handle = *card->GetComponentInChildren<ButtonDragAndDrop>();
    RectTransform& rect = *card->GetComponent<RectTransform>();
    rect.PlaceAtScreenPoint({700, 300});
    // Set by hand because no drag begins here. The card stands 300 to the right of it at the same
    // height, so only x has to change.
    handle.startPosition = {400, 300, 0};

    // The first part of the routine runs at the start, before any step: 300 / 12 = 25, so x goes
    // from 700 to 675.
    engine::StartRoutine(handle, handle.MoveToStartPosition());
    // 5 per second of a 1/60 s frame: a twelfth of the way at once, then a twelfth of what is left.
    EXPECT_NEAR(rect.ScreenPosition().x, 675.0f, 1e-3f);
    world.Step();
    // 275 is left after the first part, and eleven twelfths of that is about 252.08, so x is near
    // 652.08.
    EXPECT_NEAR(rect.ScreenPosition().x, 400.0f + 275.0f * 11.0f / 12.0f, 1e-3f);
    world.RunFor(3.0);
    // Exact equality is meant: taking a twelfth of the remaining distance only comes ever closer,
    // so the routine has to end by setting the start position itself.
    EXPECT_EQ(rect.ScreenPosition(), (Vector2{400, 300}));
}

TEST(SoldierRow, ShowsWhatItIsGivenOrWhatTheTypeSays) {
    engine::testing::World world;
    Object& row = world.Create("Row");
    auto& widget = row.AddComponent<campaign::SoldierChooseForLevelObject>();
    widget._name = &world.GetEngine().CreateObject("Name", &row.GetTransform()).AddComponent<engine::Text>();
    widget._description =
        &world.GetEngine().CreateObject("Description", &row.GetTransform()).AddComponent<engine::Text>();
    widget._points =
        &world.GetEngine().CreateObject("Points", &row.GetTransform()).AddComponent<engine::Text>();
    widget._image = &row.AddComponent<engine::Image>();

    // The explicit form takes the values as given, and a null picture leaves the image without a
    // sprite.
    widget.SetupObject("Scout", "quick", 45, nullptr);
    EXPECT_EQ(widget.Name()->text, "Scout");
    EXPECT_EQ(widget.Description()->text, "quick");
    EXPECT_EQ(widget.Points()->text, "45");
    EXPECT_EQ(widget.Image()->sprite, nullptr);

    // The same row is filled again from a type, so all four parts must be replaced: the points
    // become 100 + 5 = 105 and the empty image gets the type's picture.
    widget.SetupObject(Type("Mage", 5));
    EXPECT_EQ(widget.Name()->text, "Mage");
    EXPECT_EQ(widget.Points()->text, "105");
    EXPECT_EQ(widget.Description()->text, "Mage fights");
    EXPECT_EQ(widget.Image()->sprite->Name(), "Mage-picture");
}

}  // namespace
}  // namespace campaigntest
