/*
 * Checks the table of which layers touch, from the contacts it allows to the file it is read from.
 * One group sets a LayerMatrix on the PhysicsWorld and listens through Heard() for the contacts it
 * lets through. A second reads physics.json from memory or from a temporary folder and compares
 * matrices and error texts. The last reads the shipped content and checks that its layers,
 * templates and masks agree with one another. A matrix lets every pair touch until told otherwise,
 * which is also what a missing file means.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/LayerMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/World.h"
#include "tests/engine/physics/Probe.h"

namespace engine::testing {
namespace {

constexpr int kEnemy = 8;
constexpr int kBolt = 9;

/// The game's own matrix: enemies and bolts do not touch their own kind.
LayerMatrix GameMatrix() {
    // Starts with every pair touching, so just the two exceptions are named. An enemy and a bolt
    // still touch.
    LayerMatrix m;
    m.SetTouches(kEnemy, kEnemy, false);
    m.SetTouches(kBolt, kBolt, false);
    return m;
}

class PhysicsLayerMatrix : public ::testing::Test {
protected:
    void SetUp() override { Heard().clear(); }

    PhysicsWorld& World() { return engine.GetService<PhysicsWorld>(); }

    /// Runs one frame and returns what was heard in it.
    Lines Frame() {
        Heard().clear();
        engine.Step(kFrame);
        return Heard();
    }

    // Hands the object back, so that it can be put on a layer and kept by reference in one
    // expression.
    Object& On(int layer, Object& o) {
        o.SetLayer(layer);
        return o;
    }

    Engine engine;
};

TEST_F(PhysicsLayerMatrix, OnlyPairsOfLayersThatTouchMakeContacts) {
    struct Case {
        const char* name;
        int firstLayer;
        bool firstIsTrigger;
        int secondLayer;
        bool secondIsTrigger;
        bool meet;
    };
    // Both conditions must hold: the layers touch and at least one side is a trigger. The last
    // case has layers that touch and still makes no contact. A layer such as 40 lies outside the
    // matrix's 0 to 31 and is taken to touch everything.
    const Case cases[] = {
        {"two enemies", kEnemy, true, kEnemy, true, false},
        {"an enemy and a solid enemy", kEnemy, true, kEnemy, false, false},
        {"two bolts", kBolt, true, kBolt, true, false},
        {"an enemy and a tower", kEnemy, true, 0, true, true},
        {"a tower and an enemy", 0, true, kEnemy, true, true},
        {"a bolt and an enemy", kBolt, true, kEnemy, true, true},
        {"an enemy and a solid gate", kEnemy, true, 0, false, true},
        {"two towers", 0, true, 0, true, true},
        {"an enemy on no layer of the matrix and an enemy", 40, true, kEnemy, true, true},
        {"two solid colliders on layers that touch", 0, false, 0, false, false},
    };
    for (const Case& c : cases) {
        Engine local;
        // The world belongs to the engine, so each new engine starts without the game's matrix and
        // has to be given it.
        local.GetService<PhysicsWorld>().SetLayerMatrix(GameMatrix());
        Heard().clear();
        MakeCircle(local, "first", {0, 0}, 1.0f, c.firstIsTrigger).SetLayer(c.firstLayer);
        MakeCircle(local, "second", {0.5f, 0}, 1.0f, c.secondIsTrigger).SetLayer(c.secondLayer);
        local.Step(kFrame);
        const Lines expected = c.meet ? Lines{"first.Enter(second)", "second.Enter(first)"} : Lines{};
        EXPECT_EQ(Heard(), expected) << c.name;
        EXPECT_EQ(local.GetService<PhysicsWorld>().ContactCount(), c.meet ? 1u : 0u) << c.name;
    }
}

TEST_F(PhysicsLayerMatrix, QueriesKeepToTheirMasksWhateverTheMatrix) {
    World().SetLayerMatrix(GameMatrix());
    On(kEnemy, MakeCircle(engine, "raider", {0, 0}, 0.5f, true));
    On(kEnemy, MakeCircle(engine, "brute", {0.2f, 0}, 0.5f, true));
    MakeCircle(engine, "tower", {0, 0.2f}, 0.5f, true);
    engine.Step(kFrame);

    // The small circle also overlaps the tower, 0.2 away with a radius of 0.5, so it is the mask
    // that leaves the tower out. The two enemies are both found although the matrix keeps them
    // from making contact.
    EXPECT_EQ(Names(World().OverlapCircle({0, 0}, 0.1f, LayerMask::Of(kEnemy))), (Lines{"raider", "brute"}));
    // The point is about 0.14 from all three centres, inside each radius of 0.5. Without a mask no
    // layer is left out, and the names come in the order of creation.
    EXPECT_EQ(Names(World().OverlapPoint({0.1f, 0.1f})), (Lines{"raider", "brute", "tower"}));
    EXPECT_EQ(Names(World().OverlapPoint({0.1f, 0.1f}, LayerMask::Of(0))), (Lines{"tower"}));
}

TEST_F(PhysicsLayerMatrix, ANewMatrixEndsAndBeginsContactsInTheNextPass) {
    MakeCircle(engine, "raider", {0, 0}, 0.5f, true).SetLayer(kEnemy);
    MakeCircle(engine, "brute", {0.2f, 0}, 0.5f, true).SetLayer(kEnemy);
    MakeCircle(engine, "tower", {0, 0.2f}, 0.5f, true);
    EXPECT_EQ(Frame(), (Lines{"raider.Enter(brute)", "brute.Enter(raider)", "raider.Enter(tower)",
                              "tower.Enter(raider)", "brute.Enter(tower)", "tower.Enter(brute)"}))
        << "every pair touches until the matrix says otherwise";

    // Nothing has moved, so the exit is due to the matrix alone. Of the three contacts, the one
    // between the two enemies ends and the two with the tower go on unheard.
    World().SetLayerMatrix(GameMatrix());
    EXPECT_EQ(Frame(), (Lines{"raider.Exit(brute)", "brute.Exit(raider)"}));
    EXPECT_EQ(World().ContactCount(), 2u);
    EXPECT_EQ(Frame(), Lines{});

    // A default matrix lifts the ban, and the pair that still overlaps is entered as if it had
    // just met.
    World().SetLayerMatrix(LayerMatrix());
    EXPECT_EQ(Frame(), (Lines{"raider.Enter(brute)", "brute.Enter(raider)"}));
}

TEST_F(PhysicsLayerMatrix, AnObjectPutOnAnotherLayerMeetsAsThatLayerDoes) {
    World().SetLayerMatrix(GameMatrix());
    Object& raider = On(kEnemy, MakeCircle(engine, "raider", {0, 0}, 0.5f, true));
    Object& recruit = MakeCircle(engine, "recruit", {0.2f, 0}, 0.5f, true);
    EXPECT_EQ(Frame(), (Lines{"raider.Enter(recruit)", "recruit.Enter(raider)"}));

    // An enemy and layer 0 touch, but two enemies do not, so the change of layer ends the contact
    // in the next pass without any movement.
    recruit.SetLayer(kEnemy);  // it joins the enemy's side, standing where it stood
    EXPECT_EQ(Frame(), (Lines{"raider.Exit(recruit)", "recruit.Exit(raider)"}));
    EXPECT_EQ(Names(World().OverlapPoint({0.2f, 0}, LayerMask::Of(kEnemy))), (Lines{"raider", "recruit"}))
        << "queries see it on its new layer at once";

    // Now the raider is on layer 0 and the recruit is the enemy. The pair touches again with the
    // roles swapped.
    raider.SetLayer(0);
    EXPECT_EQ(Frame(), (Lines{"raider.Enter(recruit)", "recruit.Enter(raider)"}));
}

// ---------------------------------------------------------------------------------------------
// The file

TEST(PhysicsLayerFile, NamesLayersAndSetsPairsApart) {
    MemoryContent files;
    files.Add("physics.json", R"({
        "layers": {"Default": 0, "Ignore Raycast": 2, "Enemy": 8, "Bolt": 9, "Ghost": 31},
        "doNotTouch": [["Enemy", "Enemy"], ["Bolt", "Ghost"]]
    })");
    LayerMatrix matrix;
    // The reader returns an error text or nothing, so an empty optional is success.
    ASSERT_EQ(ReadLayerMatrix(files, matrix), std::nullopt);
    EXPECT_EQ(matrix.Name(8), "Enemy");
    EXPECT_EQ(matrix.Name(2), "Ignore Raycast");
    // A number that the file gives no name is still a usable layer; its name is empty.
    EXPECT_EQ(matrix.Name(5), "");
    EXPECT_EQ(matrix.Find("Ghost"), 31);
    EXPECT_EQ(matrix.Find("Wraith"), std::nullopt);
    EXPECT_FALSE(matrix.Touches(8, 8));
    EXPECT_FALSE(matrix.Touches(9, 31));
    EXPECT_FALSE(matrix.Touches(31, 9)) << "a pair apart is apart both ways";
    // Naming a pair does not affect its members otherwise. Bolt and Ghost are apart from each
    // other, yet each touches its own kind, and the unnamed layer 5 touches as well.
    for (const auto& [a, b] : {std::pair{8, 0}, {8, 9}, {9, 9}, {0, 0}, {31, 31}, {5, 8}})
        EXPECT_TRUE(matrix.Touches(a, b)) << a << ", " << b;
    // One bit for each of the 32 layers, set where the two touch. With bit 8 cleared the mask is
    // 0xFFFFFEFF.
    EXPECT_EQ(matrix.TouchedBy(8), 0xFFFFFFFFu & ~(1u << 8));
}

TEST(PhysicsLayerFile, WithoutTheFileEveryPairTouches) {
    MemoryContent files;
    // Starts with pairs apart, so that the test shows the reader putting a default matrix in its
    // place and not just leaving it alone.
    LayerMatrix matrix = GameMatrix();
    ASSERT_EQ(ReadLayerMatrix(files, matrix), std::nullopt);
    EXPECT_EQ(matrix, LayerMatrix());
    files.Add("physics.json", "{}");
    ASSERT_EQ(ReadLayerMatrix(files, matrix), std::nullopt);
    EXPECT_EQ(matrix, LayerMatrix()) << "an empty file says nothing either";
}

TEST(PhysicsLayerFile, EachErrorNamesTheFileTheJsonPathAndWhatIsWrong) {
    struct Case {
        const char* text;
        // The beginning of the expected message. Syntax errors go on with the JSON parser's own
        // wording, which the test does not pin down.
        const char* error;
    };
    const Case cases[] = {
        {R"([])",
         "content/physics.json: expected an object {\"layers\": {...}, \"doNotTouch\": [...]}, got a list"},
        {R"({"layer": {}})",
         "content/physics.json: /layer: the layer file has no member \"layer\" (it has \"layers\" and "
         "\"doNotTouch\")"},
        {R"({"layers": [["Enemy", 8]]})",
         "content/physics.json: /layers: expected an object of layer names and numbers {\"Enemy\": 8}, got a "
         "list"},
        {R"({"layers": {"Enemy": "8"}})",
         "content/physics.json: /layers/Enemy: expected a whole number, got \"8\""},
        {R"({"layers": {"Enemy": 8.5}})",
         "content/physics.json: /layers/Enemy: expected a whole number, got 8.5"},
        {R"({"layers": {"Enemy": 32}})", "content/physics.json: /layers/Enemy: a layer is 0 to 31, got 32"},
        {R"({"layers": {"Enemy": -1}})", "content/physics.json: /layers/Enemy: a layer is 0 to 31, got -1"},
        {R"({"layers": {"": 3}})", "content/physics.json: /layers/: a layer name is empty"},
        {R"({"layers": {"Enemy": 8, "Foe": 8}})",
         "content/physics.json: /layers/Foe: layer 8 is named twice (\"Enemy\" and \"Foe\")"},
        {R"({"layers": {"a/b": 40}})", "content/physics.json: /layers/a~1b: a layer is 0 to 31, got 40"},
        {R"({"layers": {"Enemy": 8}, "doNotTouch": {"Enemy": "Enemy"}})",
         "content/physics.json: /doNotTouch: expected a list of layer pairs [[\"Enemy\", \"Enemy\"], ...], "
         "got "
         "an object"},
        {R"({"layers": {"Enemy": 8}, "doNotTouch": [["Enemy"]]})",
         "content/physics.json: /doNotTouch/0: expected a pair of layer names [\"Enemy\", \"Enemy\"], got a "
         "list "
         "of 1"},
        {R"({"layers": {"Enemy": 8}, "doNotTouch": ["Enemy"]})",
         "content/physics.json: /doNotTouch/0: expected a pair of layer names [\"Enemy\", \"Enemy\"], got a "
         "string"},
        {R"({"layers": {"Enemy": 8}, "doNotTouch": [["Enemy", 8]]})",
         "content/physics.json: /doNotTouch/0/1: expected a string, got 8"},
        {R"({"layers": {"Enemy": 8, "Bolt": 9}, "doNotTouch": [["Enemy", "Enemy"], ["Enmy", "Bolt"]]})",
         "content/physics.json: /doNotTouch/1/0: unknown layer \"Enmy\" (the layers are \"Enemy\", "
         "\"Bolt\")"},
        {R"({"doNotTouch": [["Enemy", "Enemy"]]})",
         "content/physics.json: /doNotTouch/0/0: unknown layer \"Enemy\" (\"layers\" names none)"},
        {R"({"layers": {"Enemy": 8},})", "content/physics.json: parse error at line 1, column 25"},
        {R"({"layers": {"Enemy": 8, "Enemy": 9}})",
         "content/physics.json: /layers/Enemy: the key \"Enemy\" appears twice in one object"},
    };
    for (const Case& c : cases) {
        MemoryContent files;
        files.Add("physics.json", c.text);
        // Starts from a matrix that is not the default. Either a reset or a half-applied file
        // would then show in the last comparison.
        LayerMatrix matrix = GameMatrix();
        const std::optional<std::string> error = ReadLayerMatrix(files, matrix);
        ASSERT_TRUE(error.has_value()) << c.text;
        // Cuts the message to the length of the expected text, which makes this a comparison of
        // beginnings that still prints both strings on failure.
        EXPECT_EQ(error->substr(0, std::string(c.error).size()), c.error) << c.text;
        EXPECT_EQ(matrix, GameMatrix()) << "a file with an error changes nothing: " << c.text;
    }
}

TEST(PhysicsLayerFile, DeepNestingIsRefused) {
    MemoryContent files;
    // 100 lists inside the root object go past the limit of 64. The brackets are balanced, so
    // depth is the fault to be reported and not syntax.
    files.Add("physics.json", R"({"layers": )" + std::string(100, '[') + std::string(100, ']') + "}");
    LayerMatrix matrix;
    const std::optional<std::string> error = ReadLayerMatrix(files, matrix);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("the JSON nests deeper than 64 levels"), std::string::npos) << *error;
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the file's name.
    EXPECT_EQ(error->rfind("content/physics.json: ", 0), 0u) << *error;
}

/// A content folder of its own: a one-scene build list and the physics file given.
class LayerFileFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture that run side by side
        // under one seed do not share a folder.
        folder = std::filesystem::temp_directory_path() /
                 ("gatewatch-layers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Creates the folder itself as well as "scenes" in it. Write needs both, as opening a file
        // for output does not create directories.
        std::filesystem::create_directories(folder / "scenes");
        Write("build.json", R"({"scenes": ["scenes/only"]})");
        Write("scenes/only.json", R"({"objects": []})");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a loader opens the file.
    void Write(const std::string& path, const std::string& text) { std::ofstream(folder / path) << text; }

    std::filesystem::path folder;
};

TEST_F(LayerFileFolder, ABadFileStopsTheContentFromOpening) {
    Write("physics.json", R"({"layers": {"Enemy": 8}, "doNotTouch": [["Enemy", "Foe"]]})");
    // For content read from disk the message begins with the real path of the file, where the
    // tests in memory see "content/physics.json". It is compared as a beginning, since the list of
    // known layers follows.
    const std::string expected =
        (folder / "physics.json").generic_string() + ": /doNotTouch/0/1: unknown layer \"Foe\"";
    ContentLoader loader(folder);
    const std::optional<std::string> validation = loader.ValidateAll();
    ASSERT_TRUE(validation.has_value());
    EXPECT_EQ(validation->substr(0, expected.size()), expected);

    // The same fault must also stop a world from opening the folder, with the message that
    // validation gives.
    engine::testing::World world;
    std::string error;
    EXPECT_FALSE(world.OpenContent(folder, error));
    EXPECT_EQ(error.substr(0, expected.size()), expected);
}

TEST_F(LayerFileFolder, AFolderInPlaceOfTheFileIsAnError) {
    // A missing file is allowed and means the default matrix. Something that exists under the name
    // but cannot be read as a file must not be taken for a missing one.
    std::filesystem::create_directories(folder / "physics.json");
    ContentLoader loader(folder);
    EXPECT_EQ(loader.ValidateAll(), (folder / "physics.json").generic_string() + ": not a regular file");
}

TEST_F(LayerFileFolder, OpenedContentDecidesTheWorldsContacts) {
    Write("physics.json", R"({"layers": {"Enemy": 8}, "doNotTouch": [["Enemy", "Enemy"]]})");
    engine::testing::World world;
    std::string error;
    ASSERT_TRUE(world.OpenContent(folder, error)) << error;
    const LayerMatrix& matrix = world.GetEngine().GetService<PhysicsWorld>().GetLayerMatrix();
    EXPECT_FALSE(matrix.Touches(8, 8));
    EXPECT_TRUE(matrix.Touches(8, 0));

    // The same world opens the folder a second time, without the file. The matrix from the first
    // opening must be replaced, or the enemies would stay apart under content that never says so.
    std::filesystem::remove(folder / "physics.json");
    ASSERT_TRUE(world.OpenContent(folder, error)) << error;
    EXPECT_EQ(world.GetEngine().GetService<PhysicsWorld>().GetLayerMatrix(), LayerMatrix())
        << "content without the file lets every pair touch";
}

// ---------------------------------------------------------------------------------------------
// The shipped content

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    // A file that cannot be parsed makes this throw, which GoogleTest reports as a failure of the
    // running test.
    return nlohmann::json::parse(in);
}

// Every "_enemyLayerMask" in the tree under `node`, with its JSON path.
void CollectEnemyMasks(const nlohmann::json& node, const std::string& path,
                       std::vector<std::pair<std::string, unsigned>>& out) {
    if (node.is_object()) {
        for (const auto& item : node.items()) {
            // The path recorded is that of the object holding the mask, without the key itself.
            // The value must be a number, or the conversion throws.
            if (item.key() == "_enemyLayerMask") out.emplace_back(path, item.value().get<unsigned>());
            // Goes into every member, the mask included; a plain number is neither object nor
            // array, so the recursion ends there.
            CollectEnemyMasks(item.value(), path + "/" + item.key(), out);
        }
    } else if (node.is_array()) {
        // List items go into the path by index, so a mask in the third item of "objects" is
        // reported under "/objects/2".
        for (std::size_t i = 0; i < node.size(); ++i)
            CollectEnemyMasks(node.at(i), path + "/" + std::to_string(i), out);
    }
}

TEST(PhysicsShippedLayers, EnemiesAndBoltsKeepApartFromTheirOwnKindAndEveryEnemyMaskFindsThem) {
    const std::filesystem::path content = engine::testing::World::ShippedContent();
    ContentLoader loader(content);
    const ContentResult<LayerMatrix> matrix = loader.LoadLayerMatrix();
    // The checks below use the matrix's value, which means nothing if the load failed, so the test
    // stops here.
    ASSERT_TRUE(matrix) << matrix.error;

    std::set<int> enemyLayers;
    for (const auto& file : std::filesystem::directory_iterator(content / "templates" / "enemies")) {
        // A template that does not give a layer counts as being on layer 0. It then has to pass
        // the same checks of name and contacts as the others.
        const int layer = ReadJson(file.path()).value("layer", 0);
        EXPECT_EQ(matrix.value.Name(layer), "Enemy") << file.path();
        EXPECT_FALSE(matrix.value.Touches(layer, layer)) << "enemies ignore each other: " << file.path();
        EXPECT_TRUE(matrix.value.Touches(layer, 0)) << "enemies meet the defence: " << file.path();
        enemyLayers.insert(layer);
    }
    // With no enemies found, the loops over this set further down would pass without checking
    // anything.
    ASSERT_FALSE(enemyLayers.empty());

    const int bolt = ReadJson(content / "templates" / "bullets" / "bolt.json").value("layer", 0);
    EXPECT_FALSE(matrix.value.Touches(bolt, bolt)) << "bolts ignore each other";
    for (const int enemy : enemyLayers) EXPECT_TRUE(matrix.value.Touches(bolt, enemy)) << "bolts hit enemies";
    EXPECT_TRUE(matrix.value.Touches(bolt, 0)) << "enemies' bolts hit the defence";

    std::vector<std::pair<std::string, unsigned>> masks;
    // The search covers the whole content tree, since a mask may sit in a scene as well as in a
    // template. Each path starts with the file's own, so a failure tells where to look.
    for (const auto& file : std::filesystem::recursive_directory_iterator(content))
        if (file.path().extension() == ".json")
            CollectEnemyMasks(ReadJson(file.path()), file.path().string(), masks);
    // Guards against a renamed member: if no mask were found, the loop below would have nothing to
    // check and would still succeed.
    ASSERT_FALSE(masks.empty());
    // Each mask must include the layer of every enemy template. Moving enemies to another layer
    // therefore means changing the masks along with the templates.
    for (const auto& [where, mask] : masks)
        for (const int enemy : enemyLayers)
            EXPECT_TRUE(LayerMask(mask).Contains(enemy)) << where << " misses the enemy layer " << enemy;
}

}  // namespace
}  // namespace engine::testing
