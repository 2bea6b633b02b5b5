/*
 * Builds scene scripts from XML text and plays them with a fake model loader, checking both the
 * keys the parser makes and what playing them does. Load creates a root in the singleton script
 * list and parses the text into it; SetTime then starts the script and Tick moves it on, updating
 * positions, fades, motions and effects. Draw sorts the models into lists by pass. The fixture
 * hands the list its loader, effect manager and test effects before each test and clears the list
 * afterwards, since the list outlives the tests.
 */
#include "field/scene_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "effect/effect_manager.h"
#include "effect/tests/test_effect_pack.h"
#include "engine3d/game_model.h"
#include "engine3d/model_draw.h"
#include "field/ground_attribute.h"
#include "field/navigate_mesh.h"

namespace {

// Gives every model one part and remembers the motions asked for.
struct FakeLoader : HscModelLoader {
    // The file is noted before the failure check, so failed attempts are counted too. The single
    // part matters: fades are read from it, and FindModel does not return a model without parts.
    bool LoadModel(dxModel& model, const std::string& file) override {
        files.push_back(file);
        if (fail) return false;
        model.AddPart("body");
        return true;
    }
    // Leaves the model untouched and reports success, so tests judge motions by the recorded names
    // and blend times alone.
    bool LoadMotion(const std::string& name, dxModel&, float blend) override {
        motions.push_back(name);
        blends.push_back(blend);
        return true;
    }
    // Read at every load, so a test can let the first attempt fail and a later one succeed.
    bool fail = false;
    std::vector<std::string> files, motions;
    std::vector<float> blends;
};

class SceneScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Also restarts the object ids, which some tests compare with the first id.
        List().Clear();
        List().SetEffectManager(&CEffectManager::Instance());
        List().SetModelLoader(&loader);
        // No grid by default; the one test that needs cells sets its own.
        List().SetGroundAttribute(nullptr);
        List().SetNavigationMesh(&CNavigateMesh::Instance());
        // The effect numbers the scripts below start.
        effect_test::AddTestEffectImages({700, 800, 42, 11, 12, 13});
    }
    void TearDown() override {
        // Stops the running effects before their test images are taken away on the next line.
        List().Clear();
        effect_test::ClearTestEffectImages();
        // The loader dies with this fixture while the list lives on.
        List().SetModelLoader(nullptr);
        // The grid size is static, so a size set by one test would otherwise reach the next.
        CGroundAttribute::SetGridSize(0, 0);
    }

    static HscScriptList& List() { return HscScriptList::Instance(); }

    // A new root with the script built into it (asserting it parsed).
    CHscRootObject& Load(const std::string& text) {
        // The list owns the root; the returned reference holds until the list is cleared.
        CHscRootObject* root = List().CreateRoot(nullptr);
        // A fatal assertion is not possible in a function that returns a value, so a failed parse
        // is reported and the test goes on.
        EXPECT_EQ(ParseSceneScript(*root, text.c_str()), kHscParsed) << text;
        return *root;
    }

    FakeLoader loader;
};

// LOOP and TOON are in capitals here and in small letters in other tests: attribute names and the
// render value are read without regard to case. An unknown render value such as "plain" sets no
// flag.
TEST_F(SceneScriptTest, ReadsRootAndModelAttributes) {
    CHscRootObject& root = Load(R"(<?xml version="1.0"?>
        <ROOT name="harbour" LOOP="12.5">
          <MODEL name="gull" file="data/model/gull" anim="fly" render="TOON"/>
          <MODEL name="boat" file="boat" render="plain"/>
        </ROOT>)");
    EXPECT_EQ(root.name, "harbour");
    EXPECT_FLOAT_EQ(root.loop, 12.5f);
    ASSERT_EQ(root.Children().size(), 2u);
    const auto& gull = static_cast<const CHscModelObject&>(*root.Children()[0]);
    EXPECT_EQ(gull.name, "gull");
    // The loader is given the name with .TXT added; the script leaves the extension out.
    EXPECT_EQ(gull.file, "data/model/gull.TXT");
    EXPECT_EQ(gull.anim, "fly");
    EXPECT_EQ(gull.renderFlags, CHscModelObject::kRenderToon);
    ASSERT_EQ(gull.animKeys.Size(), 1u);  // the motion named on the model starts at 0
    EXPECT_EQ(gull.animKeys.Keys()[0].name, "fly");
    // Ids are handed out to models in document order, and the root does not use one up.
    EXPECT_EQ(gull.objectId, HscScriptList::kFirstObjectId);
    EXPECT_EQ(root.Children()[1]->objectId, HscScriptList::kFirstObjectId + 1);
    EXPECT_EQ(static_cast<const CHscModelObject&>(*root.Children()[1]).renderFlags, 0);
    EXPECT_EQ(root.Children()[0]->Parent(), &root);
}

// The end attribute counts from the start, not from the script's beginning: start 2 and end 3 put
// the arrival at 5. The extra key at 2 repeats the old value; without it the model would begin to
// drift at 0.
TEST_F(SceneScriptTest, APositionChangeHoldsUntilItStartsAndArrivesAtItsEnd) {
    CHscRootObject& root = Load(R"(<ROOT>
        <MODEL file="m"><POS x="0" y="0" z="0"/><POS x="30" y="0" z="-6" start="2" END="3"/></MODEL>
        </ROOT>)");
    CHscObject& model = *root.Children()[0];
    std::vector<float> times;
    for (const HscPosKey& key : model.posKeys.Keys()) times.push_back(key.time);
    EXPECT_EQ(times, (std::vector<float>{0, 2, 5}));
    root.SetTime(0);
    List().Tick(1.5f);
    EXPECT_FLOAT_EQ(model.position.x, 0.0f);
    List().Tick(2.0f);  // 3.5 s: half way
    // (3.5 - 2) / (5 - 2) = 0.5, so x is half of 30 and z half of -6.
    EXPECT_FLOAT_EQ(model.position.x, 15.0f);
    EXPECT_FLOAT_EQ(model.position.z, -3.0f);
    // 13.5 s is far past the last key, and without a loop the value simply holds.
    List().Tick(10.0f);
    EXPECT_FLOAT_EQ(model.position.x, 30.0f);
    ASSERT_NE(static_cast<CHscModelObject&>(model).Model(), nullptr);
    EXPECT_FLOAT_EQ(static_cast<CHscModelObject&>(model).Model()->local.position.x, 30.0f);
}

// An effect without a name plays in the object's default slot, a named one in a slot of its own,
// so the two run side by side. The first runs from 1 for 2 s, that is until 3.
TEST_F(SceneScriptTest, EffectsStartAndStopOnTheirKeys) {
    CHscRootObject& root = Load(R"(<ROOT>
        <EFFECT effect="700" start="1" end="2" x="5" y="6" z="7" type="global"/>
        <EFFECT effect="800" name="smoke" start="1"/>
        </ROOT>)");
    root.SetTime(0);
    List().Tick(0.5f);
    // -1 marks a slot with nothing running.
    EXPECT_EQ(root.DefaultSlot().instance, -1);
    List().Tick(1.0f);  // 1.5 s
    // Copied because the slot forgets its instance once the effect stops, and the test still has
    // to ask about it.
    const int32_t first = root.DefaultSlot().instance;
    ASSERT_GT(first, 0);
    EXPECT_EQ(GetRunningEffectNumber(first), 700);
    const HscEffectSlot* smoke = root.FindSlot("smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(GetRunningEffectNumber(smoke->instance), 800);
    List().Tick(2.0f);  // 3.5 s: the first effect's run is over, the second keeps running
    EXPECT_EQ(GetRunningEffectNumber(first), -1);
    EXPECT_EQ(root.DefaultSlot().effect, 0);
    EXPECT_EQ(GetRunningEffectNumber(smoke->instance), 800);
    // Taken out before Clear, which destroys the root and with it the slot that smoke points to.
    const int32_t smokeInstance = smoke->instance;
    List().Clear();  // releasing the script stops what it started
    EXPECT_EQ(GetRunningEffectNumber(smokeInstance), -1);
}

TEST_F(SceneScriptTest, ModelEffectsFollowTheModelAndNameItAsOwner) {
    CHscRootObject& root = Load(R"(<ROOT>
        <MODEL file="m"><POS x="100" y="0" z="0"/><EFFECT effect="42" x="1" y="2" z="3"/></MODEL>
        </ROOT>)");
    root.SetTime(0);
    List().Tick(0.1f);
    const CHscObject& model = *root.Children()[0];
    // With no start given the key lies at 0, so the first short Tick already crosses it.
    const int32_t instance = model.DefaultSlot().instance;
    ASSERT_GT(instance, 0);
    // The effect knows its model by object id, which FindModel turns back into the model.
    EXPECT_EQ(CEffectManager::Instance().GetOwner(instance), model.objectId);
    EXPECT_EQ(List().FindModel(model.objectId), static_cast<const CHscModelObject&>(model).Model());
    EXPECT_EQ(List().FindModel(model.objectId + 1), nullptr);
    // The effect's update places it at the model it names.
    CEffectManager::Instance().UpdateAll(0.0f);
    CEffect* effect = CEffectManager::Instance().FindEffect(instance);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->Root(), nullptr);
    // This is the model's x alone; the effect's own offset of 1 is not part of the root's
    // position.
    EXPECT_FLOAT_EQ(effect->Root()->position.x, 100.0f);
}

// The spin is cut into quarter turns because a blend takes the shorter way: 0 and 360 degrees are
// the same rotation, so two keys alone would show no movement.
TEST_F(SceneScriptTest, ASpinAddsQuarterTurns) {
    CHscRootObject& root = Load(R"(<ROOT><MODEL file="m">
        <ROT y="0"/><ROT type="reg" y="360" start="0" end="4"/>
        </MODEL></ROOT>)");
    const CHscObject& model = *root.Children()[0];
    std::vector<float> times;
    for (const HscRotKey& key : model.rotKeys.Keys()) times.push_back(key.time);
    EXPECT_EQ(times, (std::vector<float>{0, 0, 1, 2, 3, 4}));  // the key in force, its hold, four turns
    // Key 2, at 1 s, has turned 90 degrees, and y is the sine of half of that.
    const Quaternion quarter = model.rotKeys.Keys()[2].Rotation();
    EXPECT_NEAR(quarter.y, std::sqrt(0.5f), 1e-5);
    const Quaternion whole = model.rotKeys.Keys()[5].Rotation();
    EXPECT_NEAR(std::fabs(whole.w), 1.0f, 1e-5);

    // An absurd turn is capped instead of filling memory.
    CHscRootObject& wild = Load(R"(<ROOT><ROT y="0"/><ROT type="reg" y="1e30" end="4"/></ROOT>)");
    // The two are the key in force and its hold; the added turns stop at 1024.
    EXPECT_LE(wild.rotKeys.Size(), 2u + 1024u);
}

// The third key has no type and a flag word that is not known, so it records nothing. Starts
// without an end add no hold keys, hence three keys for three elements.
TEST_F(SceneScriptTest, RotationKeysRecordTheirFlags) {
    CHscRootObject& root = Load(R"(<ROOT>
        <ROT type="global" y="90" flag="dir"/><ROT type="pos" x="0" y="0" z="100" flag="move" start="1"/>
        <ROT x="10" start="2" flag="other"/>
        </ROOT>)");
    const auto& keys = root.rotKeys.Keys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].flags, HscRotKey::kGiven | HscRotKey::kDir);
    EXPECT_EQ(keys[1].flags, HscRotKey::kGiven | HscRotKey::kMove);
    EXPECT_EQ(keys[2].flags, 0);
    // Looking at a point straight ahead along +z needs no turn.
    EXPECT_NEAR(std::fabs(keys[1].qw), 1.0f, 1e-5);
}

// Starting at 123 in a loop of 10 lands at 3. The keys at 1 and 2 have been passed and must run at
// once, while the one at 5 has not.
TEST_F(SceneScriptTest, ALoopingScriptStartsInsideItsLoopAndCatchesUpOnEffects) {
    CHscRootObject& root = Load(R"(<ROOT loop="10">
        <EFFECT effect="11" start="1"/><EFFECT effect="12" name="b" start="2"/><EFFECT effect="13" name="c" start="5"/>
        </ROOT>)");
    root.SetTime(123);
    EXPECT_FLOAT_EQ(root.time, 3.0f);
    EXPECT_GT(root.DefaultSlot().instance, 0);
    EXPECT_GT(root.FindSlot("b")->instance, 0);
    // The slot does not exist until its effect first starts.
    EXPECT_EQ(root.FindSlot("c"), nullptr);
    // Going from 3 over the loop's end to 1 passes the key at 5, so the third effect starts.
    List().Tick(8.0f);  // 11 s wraps to 1
    EXPECT_FLOAT_EQ(root.time, 1.0f);
    EXPECT_GT(root.FindSlot("c")->instance, 0);

    // A loop shorter than a second: a remainder taken in whole seconds would divide by 0 here.
    CHscRootObject& quick = Load(R"(<ROOT loop="0.5"/>)");
    quick.SetTime(7);
    EXPECT_GE(quick.time, 0.0f);
    EXPECT_LT(quick.time, 0.5f);
    CHscRootObject& still = Load(R"(<ROOT/>)");
    still.SetTime(7);
    // Without a loop there is nothing to fold the 7 into, so the script begins at 0.
    EXPECT_FLOAT_EQ(still.time, 0.0f);
}

// The event's time is added to its children's: 5 + 1 = 6 for the hold key and 6 + 2 = 8 for the
// end of the fade. The name and target attributes do not change that.
TEST_F(SceneScriptTest, EventsOffsetTheKeysOfTheirChildren) {
    CHscRootObject& root = Load(R"(<ROOT>
        <FADE param="0.5"/>
        <EVENT time="5" name="x" target="y"><FADE param="0" start="1" end="2" type="out"/></EVENT>
        </ROOT>)");
    std::vector<float> times;
    for (const HscFadeKey& key : root.fadeKeys.Keys()) times.push_back(key.time);
    EXPECT_EQ(times, (std::vector<float>{0, 6, 8}));
    EXPECT_FLOAT_EQ(root.fadeKeys.Keys()[1].alpha, 0.5f);  // the hold key
    EXPECT_FLOAT_EQ(root.fadeKeys.Keys()[2].alpha, 0.0f);
    EXPECT_FLOAT_EQ(root.fadeKeys.Keys()[0].alpha, 0.5f);  // FADE without start or end
}

// None of this is an error: Load still expects a parsed script. What goes is a model inside a
// model, a POS or an EVENT, anything below POS or SCALE, an inner ROOT, and names with the wrong
// case or no meaning.
TEST_F(SceneScriptTest, DropsWhatTheTreeDoesNotKeep) {
    CHscRootObject& root = Load(R"(<ROOT>
        <MODEL name="outer" file="a"><MODEL name="inner" file="b"/></MODEL>
        <POS x="1"><MODEL name="lost" file="c"/><POS x="9"/></POS>
        <pos x="100"/><SCALE x="2"><POS x="50"/></SCALE><ROOT><POS x="60"/></ROOT><Unknown/>
        <ANIM anim="wave" itrp="0.3" pause="on"/>
        <EVENT time="2"><MODEL file="d"/><ANIM anim="bow" itrp="0.1"/></EVENT>
        </ROOT>)");
    ASSERT_EQ(root.Children().size(), 1u);
    EXPECT_EQ(root.Children()[0]->name, "outer");
    EXPECT_TRUE(root.Children()[0]->Children().empty());
    ASSERT_EQ(root.posKeys.Size(), 1u);  // only the outer POS; its child POS, "pos", SCALE and ROOT are gone
    EXPECT_FLOAT_EQ(root.posKeys.Keys()[0].x, 1.0f);
    EXPECT_EQ(root.objFlags, 0);
}

TEST_F(SceneScriptTest, ModelMotionsFromAnimElementsAndEvents) {
    CHscRootObject& root = Load(R"(<ROOT><MODEL file="m" anim="stand">
        <ANIM anim="wave" itrp="0.3" pause="ON"/>
        <EVENT time="2"><ANIM anim="bow" itrp="0.1"/></EVENT>
        </MODEL></ROOT>)");
    auto& model = static_cast<CHscModelObject&>(*root.Children()[0]);
    root.SetTime(0);
    ASSERT_NE(model.Model(), nullptr);
    EXPECT_EQ(loader.files, (std::vector<std::string>{"m.TXT"}));
    // The key for "stand" at 0 must not start the motion a second time on the next Tick.
    EXPECT_EQ(loader.motions, (std::vector<std::string>{"stand"}));  // played when the model loads
    List().Tick(1.0f);  // the keys at 0: "stand" (already playing), then "wave", paused
    EXPECT_EQ(loader.motions, (std::vector<std::string>{"stand", "wave"}));
    EXPECT_FLOAT_EQ(loader.blends.back(), 0.3f);
    EXPECT_EQ(model.Model()->channels[0].flags & 0x4u, 0x4u);
    List().Tick(1.5f);
    // At 2.5 s the event's motion has begun; it asks for no pause, and that clears the one set by
    // "wave".
    EXPECT_EQ(loader.motions.back(), "bow");
    EXPECT_EQ(model.Model()->channels[0].flags & 0x4u, 0u);
}

// Cells are 100 units wide with the grid centred on the origin. Column 2.7 counts as 2, so x = 250
// - 500 = -250; rows run towards -z, so row 3 gives 400 - 350 = 50. Cell positions are world
// positions, hence the absolute flag.
TEST_F(SceneScriptTest, CellPositionsUseTheGroundGridAndTheGround) {
    const CGroundAttribute grid;
    CGroundAttribute::SetGridSize(10, 8);  // the grid just made is the current one
    List().SetGroundAttribute(&grid);
    CHscRootObject& root = Load(R"(<ROOT><MODEL file="m"><POS type="cell" x="2.7" y="3"/></MODEL></ROOT>)");
    const CHscObject& model = *root.Children()[0];
    EXPECT_EQ(model.objFlags, CHscObject::kAbsolutePosition);
    ASSERT_EQ(model.posKeys.Size(), 1u);
    EXPECT_FLOAT_EQ(model.posKeys.Keys()[0].x, 2 * 100 + 50 - 500);
    EXPECT_FLOAT_EQ(model.posKeys.Keys()[0].z, 400 - (3 * 100 + 50));
    // The list holds the address of the local grid, so it is taken back before the test ends.
    // Without a grid a cell becomes 0, 0.
    List().SetGroundAttribute(nullptr);
    const Vector3 empty = List().CellPosition(4, 4);
    EXPECT_FLOAT_EQ(empty.x, 0.0f);
    EXPECT_FLOAT_EQ(empty.z, 0.0f);
}

// The plain model adds its parent's 10 to its own 1; the global one ignores the parent. Fades
// multiply: 0.5 with no fade of its own stays 0.5, and 0.5 times 0 hides the model by its flag.
TEST_F(SceneScriptTest, WorldValuesFollowTheParentAndFadeHidesTheModel) {
    CHscRootObject& root = Load(R"(<ROOT><POS x="10" y="0" z="0"/><FADE param="0.5"/>
        <MODEL file="m"><POS x="1" y="2" z="3"/></MODEL>
        <MODEL file="n"><POS x="1" y="2" z="3" type="global"/><FADE param="0"/></MODEL>
        </ROOT>)");
    root.SetTime(0);
    List().Tick(0.1f);
    auto& relative = static_cast<CHscModelObject&>(*root.Children()[0]);
    auto& absolute = static_cast<CHscModelObject&>(*root.Children()[1]);
    EXPECT_FLOAT_EQ(relative.Model()->local.position.x, 11.0f);
    EXPECT_FLOAT_EQ(absolute.Model()->local.position.x, 1.0f);
    EXPECT_FLOAT_EQ(relative.Model()->parts[0]->alpha, 0.5f);
    EXPECT_EQ(relative.Model()->flags & dxModel::kHidden, 0u);
    EXPECT_NE(absolute.Model()->flags & dxModel::kHidden, 0u);
}

TEST_F(SceneScriptTest, AFadeBeyondTheFloatRangeUnderAHiddenParentIsHidden) {
    // 1E111 is too large for a float and becomes infinity.
    CHscRootObject& root = Load(R"(<ROOT><FADE param="0"/><MODEL file="m" render="toon"><FADE param="1E111"/></MODEL></ROOT>)");
    root.SetTime(0);
    List().Tick(0.1f);
    auto& model = static_cast<CHscModelObject&>(*root.Children()[0]);
    EXPECT_EQ(model.WorldFade(), 0.0f);  // infinity times 0 is not a number
    EXPECT_NE(model.Model()->flags & dxModel::kHidden, 0u);
    // All the lists are null here, and each pass has to cope with that.
    for (int32_t pass = 0; pass < 4; ++pass) List().Draw(pass, Vector3{}, HscDrawLists{});
}

TEST_F(SceneScriptTest, ToonModelsGoIntoTheDepthListOnlyWhileFaded) {
    CHscRootObject& root = Load(R"(<ROOT>
        <MODEL file="a" render="toon"><FADE param="0.5"/></MODEL><MODEL file="b" render="toon"/><MODEL file="c"/>
        </ROOT>)");
    root.SetTime(0);
    List().Tick(0.1f);
    dxModelDrawList depth;
    depth.Reserve(8, 8);
    // Pass 1 is the one that fills the depth list; passes 3 and 0 below must leave it empty.
    List().Draw(1, Vector3{}, HscDrawLists{nullptr, &depth});
    EXPECT_EQ(depth.Count(), 1u);  // the faded toon model; the other goes into the list
    depth.Clear();
    List().Draw(3, Vector3{}, HscDrawLists{nullptr, &depth});
    EXPECT_EQ(depth.Count(), 0u);
    List().Draw(0, Vector3{}, HscDrawLists{nullptr, &depth});
    EXPECT_EQ(depth.Count(), 0u);
}

TEST_F(SceneScriptTest, TheCharacterPassesQueueWholeModels) {
    CHscRootObject& root = Load(R"(<ROOT>
        <MODEL file="a" render="toon"><FADE param="0.5"/></MODEL><MODEL file="b" render="toon"/><MODEL file="c"/>
        </ROOT>)");
    root.SetTime(0);
    List().Tick(0.1f);
    // The opaque toon model (the faded one goes to the depth list), then both
    // toon models as silhouettes; the plain model is the scenery pass's.
    dxModelDrawList models;
    dxModelDrawList depth;
    models.Reserve(8, 8);
    depth.Reserve(8, 8);
    List().Draw(1, Vector3{}, HscDrawLists{nullptr, &depth, &models});
    EXPECT_EQ(models.Count(), 1u);
    EXPECT_EQ(depth.Count(), 1u);
    models.Clear();
    // The silhouette pass does not split by fade, so the faded toon model counts here as well.
    List().Draw(3, Vector3{}, HscDrawLists{nullptr, nullptr, &models});
    EXPECT_EQ(models.Count(), 2u);
}

// A failed load leaves a model object without parts. The next SetTime sees that and asks the
// loader again, which is why two file requests are expected.
TEST_F(SceneScriptTest, AModelThatCannotLoadIsTriedAgain) {
    loader.fail = true;
    CHscRootObject& root = Load(R"(<ROOT><MODEL file="m" anim="idle"/></ROOT>)");
    root.SetTime(0);
    auto& model = static_cast<CHscModelObject&>(*root.Children()[0]);
    ASSERT_NE(model.Model(), nullptr);
    EXPECT_TRUE(model.Model()->parts.empty());
    // No motion is asked for while there are no parts to move.
    EXPECT_TRUE(loader.motions.empty());
    EXPECT_EQ(List().FindModel(model.objectId), nullptr);  // no parts: not found
    loader.fail = false;
    root.SetTime(1);
    EXPECT_EQ(model.Model()->parts.size(), 1u);
    EXPECT_EQ(loader.files.size(), 2u);
}

TEST_F(SceneScriptTest, ClearEmptiesTheListAndRestartsTheIds) {
    Load(R"(<ROOT><MODEL file="m"/><MODEL file="n"/></ROOT>)");
    EXPECT_EQ(List().RootCount(), 1u);
    List().Clear();
    EXPECT_EQ(List().RootCount(), 0u);
    CHscRootObject& root = Load(R"(<ROOT><MODEL file="m"/></ROOT>)");
    EXPECT_EQ(root.Children()[0]->objectId, HscScriptList::kFirstObjectId);
}

TEST_F(SceneScriptTest, RefusesTextsWithoutARoot) {
    // The 5000 open elements are also never closed, yet the depth limit is what gets reported. It
    // keeps a script from driving the nesting without bound.
    std::string deep = "<ROOT>";
    for (int i = 0; i < 5000; ++i) deep += "<EVENT>";
    struct Case {
        std::string text;
        // Part of the expected message; the result code is the same for all cases, so only the
        // text tells them apart.
        const char* error;
    };
    const Case bad[] = {
        {"", "XML error"},
        {"<SCRIPT><MODEL/></SCRIPT>", "no ROOT element"},
        {"<ROOT><MODEL file='m'></ROOT>", "XML error"},  // not well formed
        {"<root/>", "no ROOT element"},                   // element names keep their case
        {"not xml at all", "XML error"},
        {deep, "nested deeper than 128"},
    };
    for (const Case& c : bad) {
        CHscRootObject* root = List().CreateRoot(nullptr);
        std::string error;
        EXPECT_EQ(ParseSceneScript(*root, c.text.c_str(), &error), kHscNoRoot) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // A refused text must leave nothing half built in the root.
        EXPECT_TRUE(root->Children().empty());
    }
    EXPECT_EQ(List().RootCount(), std::size(bad));  // the empty roots stay until the list is cleared
}

}  // namespace
