// The flying castle's and garden's part models: their names from the
// furniture and the defaults, their loads by map kind, the motion events
// run on the test clock, the state lists, and the room test of furniture
// placement.
#include "field/castle_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "chara/chara_kinds.h"
#include "chara/chara_records.h"
#include "chara/my_player.h"
#include "chara/tests/chara_fixture.h"
#include "core/thread/lock_manager.h"
#include "data/castle_tables.h"
#include "data/guide_farm_tables.h"
#include "data/item_container.h"
#include "effect/effect_manager.h"
#include "effect/tests/test_effect_pack.h"
#include "engine3d/device_wrapper.h"
#include "field/camera.h"
#include "field/camera_task.h"
#include "field/castle_lists.h"
#include "field/field_tasks.h"
#include "field/field_map.h"
#include "field/ground_model.h"
#include "platform/os/clock.h"
#include "platform/os/file_system.h"
#include "tools/castle_samples.h"
#include "tools/field_env_samples.h"
#include "game/partner_protect.h"

namespace {

TEST(CastlePartNames, VariantsReplaceTheTwoCharactersAfterTheLastUnderscore) {
    struct Case {
        const char* name;
        int32_t variant;
        const char* expected;
    };
    // The number is padded to two digits and then cut to two characters, so 7 becomes 07 and 123
    // becomes 12. The length of the name never changes.
    const Case cases[] = {
        {"5021_03_00_00.txt", 7, "5021_03_00_07.txt"},
        {"5021_03_00_00", 7, "5021_03_00_00"},          // no ".": kept
        {"5021.03_00", 7, "5021.03_00"},                // the "_" after the last ".": kept
        {"5003_00_00_00.txt", -1, "5003_00_00_-1.txt"},  // a signed byte
        {"5003_00_00_00.txt", 123, "5003_00_00_12.txt"},  // never more than two characters
    };
    for (const Case& c : cases) EXPECT_EQ(ApplyPartVariant(c.name, c.variant), c.expected) << c.name;
}

TEST(CastlePartNames, MotionsAreNamedUpToTheSecondUnderscore) {
    EXPECT_EQ(PartMotionName("5020_01_00_00.txt", 111), "5020_01_111");
    // Only the last three digits reach the name: 1121 gives 121.
    EXPECT_EQ(PartMotionName("5020_01_00_00.txt", 1121), "5020_01_121");
    // Because the search starts at the second character, the leading underscore is not counted and
    // the name ends before the underscore that follows 01. Without that last underscore, as in the
    // next case, the result is empty.
    EXPECT_EQ(PartMotionName("_5020_01_x", 111), "_5020_01_111");  // the first character is not looked at
    EXPECT_EQ(PartMotionName("_5020_01", 111), "");
    EXPECT_EQ(PartMotionName("5020_01", 111), "");
    EXPECT_EQ(PartMotionName("", 111), "");
}

TEST(CastlePartNames, GardenTypesNameTheirPartsAndEmptyNamesTakeTheDefaults) {
    CGardenModelSet garden;
    // The setters take a furniture type, the getters a part index, and the two differ: type 1
    // covers the six parts 1 to 6, and type 4 names part 9.
    for (int32_t type = 0; type < CGardenModelSet::kFurnitureSlots; ++type) garden.SetPartName(type, "");
    EXPECT_EQ(garden.GetPartName(0), "5002_01_00_00.txt");
    for (int32_t i = 1; i <= 6; ++i) EXPECT_EQ(garden.GetPartName(i), "5003_00_00_00.txt") << i;
    EXPECT_EQ(garden.GetPartName(7), "5001_00_50_00.txt");
    EXPECT_EQ(garden.GetPartName(8), "");
    EXPECT_EQ(garden.GetPartName(11), "5005_01_09_00.txt");
    EXPECT_EQ(garden.GetPartName(12), "5004_00_09_00.txt");
    garden.SetPartName(4, "house_01_00_00.txt");
    EXPECT_EQ(garden.GetPartName(9), "house_01_00_00.txt");
    garden.SetPartVariant(1, 4);
    // Set through type 1 and read from part 6, which shows that the variant reaches the whole
    // group of sails.
    EXPECT_EQ(garden.GetPartVariant(6), 4);
    // An index outside the parts falls back to part 0 instead of failing, on both ends of the
    // range.
    EXPECT_EQ(&garden.GetPart(13), &garden.GetPart(0));
    EXPECT_EQ(&garden.GetPart(-1), &garden.GetPart(0));

    CCastleModelSet castle;
    castle.SetPartName(5, "mine.txt");
    // A new set starts with style 0. Styles 0 and 2 supply a name carrying the style number, while
    // style 3 keeps the name that was passed in.
    EXPECT_EQ(castle.GetPartName(5), "5031_00_00_00.txt") << "style 0 replaces any name";
    castle.SetPart5Style(2);
    castle.SetPartName(5, "");
    EXPECT_EQ(castle.GetPartName(5), "5031_02_00_00.txt");
    castle.SetPart5Style(3);
    castle.SetPartName(5, "mine.txt");
    EXPECT_EQ(castle.GetPartName(5), "mine.txt");
    castle.SetPartVariant(5, 9);
    EXPECT_EQ(castle.GetPartVariant(5), 0) << "part 5 keeps variant 0";
    // Indexes 1 and 2 map to the slot one higher; the values tested on either side of them, 0 and
    // 3, both give slot 1.
    EXPECT_EQ(CCastleModelSet::PartSlotOfIndex(1), 2);
    EXPECT_EQ(CCastleModelSet::PartSlotOfIndex(2), 3);
    EXPECT_EQ(CCastleModelSet::PartSlotOfIndex(0), 1);
    EXPECT_EQ(CCastleModelSet::PartSlotOfIndex(3), 1);
}

// Records what the event commands do.
class RecordingPart : public CCastleModel {
public:
    // The overrides replace the real sound and effect work, so a test needs neither system. The
    // time argument is ignored because the log is about which commands run and in what order.
    void PlaySoundCommand(float, const std::string& token) override { log.push_back("SE " + token); }
    void RemoveEffectsCommand(float) override { log.push_back("DELEFF"); }
    void PlayEffectCommand(float, const std::string& token) override { log.push_back("EFF " + token); }
    std::vector<std::string> log;
};

TEST(CastleModelEvents, EventTextsRunTheirCommandsInOrder) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    // Commas separate commands and spaces separate tokens. A command with several tokens makes one
    // call for each, so "SE 101 102" logs twice, and a name that is not handled, such as HIT, is
    // passed over without stopping the commands after it.
    const Case cases[] = {
        {"SE 101 102,EFF 5", {"SE 101", "SE 102", "EFF 5"}},
        {"DELEFF", {"DELEFF"}},
        {"EFF 5 ", {}},  // a text ending in spaces drops its last command
        {"HIT,SE 7", {"SE 7"}},
        {"se 7", {}},  // the names are matched exactly
    };
    for (const Case& c : cases) {
        // A new part for each case, so that the log starts empty.
        RecordingPart part;
        part.RunEventText(0.0f, c.text);
        EXPECT_EQ(part.log, c.expected) << c.text;
    }
}

TEST(CastleStateLists, ExpansionsKeepTheLastMatchAndTheFunctionFlags) {
    // A function is found by id and level together: id 2 is SHOP at level 1 but NPC at level 2. Id
    // 3 has a record with no function and must add no flag.
    const std::string funcs = "1,booth,1,BOOTH\r\n2,shop,1,SHOP\r\n2,clerk,2,NPC\r\n3,none,1,\r\n";
    ASSERT_TRUE(CExpansionFuncContainer::Instance().Load(funcs.data(), funcs.size(), 0));
    CastleExpansionList list;
    CastleExpansionEntry out;
    // Filled in beforehand, so that the zero checked below proves the entry was cleared and not
    // just left alone.
    out.itemId = 5;
    list.CopyEntry(&out, 77);
    EXPECT_EQ(out.castleId, 0) << "an id without a record gives a cleared entry";
    EXPECT_EQ(out.itemId, 0);

    list.Upsert(77, 1, 2, 3, 4);
    list.Upsert(77, 9, 2, 3, 4);  // updates, no second record
    EXPECT_EQ(list.Size(), 1u);
    const uint16_t ids[] = {1, 2, 3};
    const uint8_t levels[] = {1, 2, 1};
    // Ids and levels are paired by position: id 1 at level 1 gives BOOTH, id 2 at level 2 gives
    // NPC, id 3 gives nothing. Function number n sets bit n - 1, so 1 and 4 make 0x1 and 0x8.
    list.SetExpansions(77, ids, 3, levels, 6);
    EXPECT_EQ(list.GetFlags(77), 0x1 | 0x8) << "booth (1) and the level-2 NPC function (4)";
    const uint16_t many[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const uint8_t manyLevels[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Each match flips its bit instead of setting it, so an even number of equal functions leaves
    // 0. Twelve booths would cancel out as well, which is why the count of ten is checked
    // separately.
    list.SetExpansions(77, many, 12, manyLevels, 6);  // at most ten are kept
    list.CopyEntry(&out, 77);
    EXPECT_EQ(out.expansionCount, 10);
    EXPECT_EQ(out.flags, 0) << "ten booths cancel out";
    // The item id comes from the second Upsert, and the picture id shows that replacing the
    // expansions left the other fields as they were.
    EXPECT_EQ(out.itemId, 9);
    EXPECT_EQ(out.pictureId, 4);
    EXPECT_EQ(out.value, 6);
    // The two lookups report a missing id differently: the pointer form clears the caller's entry,
    // this one returns an empty optional.
    EXPECT_FALSE(list.CopyEntry(78).has_value());
    list.Set(CastleExpansionEntry{78, 8100, 0});
    EXPECT_EQ(list.CopyEntry(78)->pictureId, 8100);
    EXPECT_EQ(list.GetFlags(78), 0);
    list.Remove(77);
    EXPECT_EQ(list.Size(), 1u) << "only 78 is left";

    CastleUnitStateList units;
    units.Upsert(5, 100, 1, 2);
    // Replaces the level 1 given by Upsert and leaves the picture id and the state alone, as the
    // checks below show.
    units.SetByte(5, 3);
    CastleUnitEntry unit;
    units.GetEntry(&unit, 5);
    EXPECT_EQ(unit.pictureId, 100);
    EXPECT_EQ(unit.unitLevel, 3);
    EXPECT_EQ(unit.state, 2);
    units.GetEntry(&unit, 6);
    EXPECT_EQ(unit.id, 0);
    EXPECT_FALSE(units.GetEntry(6).has_value());
}

TEST(CastleStateLists, FarmUnitsTakeTheClockAndTheirCropsGrowthStage) {
    // Crop 990001: growth time 90, stage models 11, 12, 13.
    const std::string seeds = "990001,x,11,12,13,0,0,90\r\n";
    ASSERT_TRUE(CItemContainer::Instance().LoadSeedInfo(seeds.data(), seeds.size()));
    const std::string beds = "4,0,1,500,10,20\r\n";
    ASSERT_TRUE(CFarmContainer::Instance().Load(beds.data(), beds.size(), 0));
    platform::ManualClock clock;
    // Farm units are stamped with the platform clock, so the manual one is installed for the rest
    // of this test. Being declared after the clock, this guard is destroyed before it.
    platform::ScopedClock installed(clock);
    clock.AdvanceMilliseconds(1234);
    struct Case {
        int32_t remaining;
        int32_t stage;
    };
    // Three stages share the growth time of 90, so each lasts 30, and a boundary still belongs to
    // the earlier stage: 60 left is stage 0 and 59 is stage 1, 30 is stage 1 and 29 is stage 2.
    // Time that has run below zero stays in the last stage.
    for (const Case c : {Case{90, 0}, Case{60, 0}, Case{59, 1}, Case{30, 1}, Case{29, 2}, Case{0, 2}, Case{-5, 2}}) {
        EXPECT_EQ(FarmUnitList::GrowthStageOf(990001, c.remaining), c.stage) << c.remaining;
    }
    FarmUnitList farm;
    EXPECT_EQ(farm.FindModelName(4), 0) << "no unit";
    // The third argument is the crop. With 0 there, the bed's own model is the answer instead of a
    // stage model.
    farm.Upsert(4, 1, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(farm.FindModelName(4), CFarmContainer::Instance().Find(4)->emptyBedModel) << "no crop: the bed";
    // 40 left of 90 lies in the middle third, so the stage is 1 and the model is the second of the
    // seed's three, 12.
    farm.Upsert(4, 1, 990001, 0, 40, 0, 0, 0, 0);
    FarmUnitEntry entry;
    farm.Find(&entry, 4);
    EXPECT_EQ(entry.updatedMs, 1234u);
    EXPECT_EQ(entry.growthStage, 1);
    EXPECT_EQ(farm.FindModelName(4), 12);
    clock.AdvanceMilliseconds(1000);
    // The second Upsert on the same key takes a new time stamp, 1234 + 1000, and works out the
    // stage again: 10 left is stage 2, model 13.
    farm.Upsert(4, 1, 990001, 0, 10, 0, 0, 0, 0);
    farm.Find(&entry, 4);
    EXPECT_EQ(entry.updatedMs, 2234u);
    EXPECT_EQ(farm.FindModelName(4), 13);
    EXPECT_EQ(farm.FindModelName(5), 0) << "no bed of that key";
}

// The size is the full edge length and the position is the centre, so a box reaches size / 2 to
// either side. The axes are those of the world, meaning the box is not turned.
OrientedBox Box(float x, float y, float z, float size) {
    return OrientedBox{{x, y, z}, {size, size, size}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}

TEST(FurnitureRoom, BoxesMustLieStrictlyInsideTheRoomOfTheMapKind) {
    struct Case {
        const char* what;
        OrientedBox box;
        int32_t kind, width, height;
        bool inside;
    };
    // The walls are tested against the box's outer side. A garden 12 wide has its wall at 600:
    // centre 550 plus 50 touches it and fails, 549 plus 50 passes. In the garden room the limit is
    // 550, so 499 passes and 501 fails. The first case fails although 505 is below 600 on both
    // axes, because the corners are cut off.
    const Case cases[] = {
        {"garden, beyond the diagonal", Box(500, 0, 500, 10), 9, 12, 12, false},
        {"garden, on an axis", Box(500, 0, 0, 10), 9, 12, 12, true},
        {"garden, touching the wall", Box(550, 0, 0, 100), 9, 12, 12, false},
        {"garden, just inside the wall", Box(549, 0, 0, 100), 9, 12, 12, true},
        {"garden, under the ceiling", Box(0, 1300, 0, 100), 9, 12, 12, true},
        {"garden, through the ceiling", Box(0, 1360, 0, 100), 9, 12, 12, false},
        {"garden, no floor", Box(0, -5000, 0, 100), 9, 12, 12, true},
        {"garden room, 12 wide: half-width 550", Box(499, 0, 0, 100), 10, 12, 8, true},
        {"garden room past 550", Box(501, 0, 0, 100), 10, 12, 8, false},
        {"castle room 12 x 8: half-width 800", Box(749, 0, 0, 100), 13, 12, 8, true},
        {"castle room past 800", Box(0, 0, 751, 100), 13, 12, 8, false},
        {"castle room ceiling 600", Box(0, 560, 0, 100), 13, 12, 8, false},
        {"castle, wide octagon", Box(3000, 0, 3000, 100), 12, 0, 0, true},
        {"castle, octagon corner", Box(4300, 0, 4300, 100), 12, 0, 0, false},
        {"farm: no room", Box(0, 0, 0, 1), 14, 20, 20, false},
        {"ordinary map", Box(0, 0, 0, 1), 1, 20, 20, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsBoxInsideFurnitureRoom(c.box, c.kind, c.width, c.height), c.inside) << c.what;
    }
    // A turned box reaches further along the axes.
    EXPECT_TRUE(IsBoxInsideFurnitureRoom(Box(540, 0, 0, 100), 9, 12, 12));
    // Same centre and size as the box that just passed. Unturned it ends at 590; turned by 45
    // degrees its corner reaches 50 * sqrt(2), about 70.7, further out, to about 610.7 and past
    // the wall at 600.
    OrientedBox turned = Box(540, 0, 0, 100);
    const float s = 1.0f / std::sqrt(2.0f);
    // Both horizontal axes are replaced, so that they stay unit length and at right angles to each
    // other; y is the axis of rotation and is kept.
    turned.axis[0] = {s, 0, s};
    turned.axis[2] = {-s, 0, s};
    EXPECT_FALSE(IsBoxInsideFurnitureRoom(turned, 9, 12, 12));
}

// The sample garden's files and a few castle parts in a private tree.
class CastleModelTest : public CharaTest {
protected:
    void SetUp() override {
        // The locks are made before the base fixture starts and destroyed after it has ended, so
        // whatever it sets up or takes down can use them.
        LockManager::Create();
        CharaTest::SetUp();
        std::string error;
        ASSERT_TRUE(tools::WriteCastleGardenSampleModels(root_.string(), &error)) << error;
        // Castle parts of the farm maps and the body, each a small box.
        for (const char* name : {"5027_00_00_00.txt", "5031_00_00_00.txt", "5020_00_00_00.txt", "5021_00_00_00.txt",
                                 "5023_00_00_00.txt", "5024_00_00_00.txt"}) {
            // The descriptions share the sail's geometry because these tests ask whether a part is
            // loaded, not how it looks.
            ASSERT_TRUE(platform::WriteFileAtomically(
                (root_ / "data" / name).string(),
                tools::CastlePartDescription("model\\garden\\sail.mrb", "<1, 1, 1, 1>")));
        }
        // Parts are loaded by bare file name, so the device's base path has to point at the
        // private data directory before a map is entered.
        GetDeviceWrapper()->SetBasePath((root_ / "data").string());
        CEffectManager::Instance();
        effect_test::AddTestEffectImages({tools::kSampleGardenEffect});
        Field().Create();
    }
    // The field is a single shared instance that outlives the test, so its data, map and ground
    // attributes are emptied here. The steps then undo SetUp from the inside out, with the locks
    // last.
    void TearDown() override {
        Field().ReleaseData();
        Field().Unload();
        Field().GroundAttr().Reset();
        effect_test::ClearTestEffectImages();
        CharaTest::TearDown();
        LockManager::Destroy();
    }
    void AddFiles(ArchiveId id, tools::ArchiveWriter& writer) override {
        tools::AddCastleGardenSampleRecords(id, writer);
    }
    static CFieldMap& Field() { return CFieldMap::Instance(); }
    // Needs the ground model to exist, which holds once SetUp has run, even when no map has been
    // entered.
    static CGroundModelForCli& Ground() { return *Field().GetGroundModel(); }
    // Lists the effects that belong to the owner and are still running. A stopped instance has no
    // positive effect number, so it is left out even if the manager still knows its id.
    static std::vector<int32_t> OwnedEffects(int32_t owner) {
        std::vector<int32_t> out;
        for (int32_t id : CEffectManager::Instance().InstanceIds()) {
            if (CEffectManager::Instance().GetOwner(id) == owner && GetRunningEffectNumber(id) > 0) out.push_back(id);
        }
        return out;
    }
    // SetMap chooses the map and its type, and LoadMap then loads it. A failed assertion here
    // marks the test as failed but returns from this helper only, so the caller carries on.
    void EnterMap(int32_t mapId, int32_t type) {
        ASSERT_TRUE(Field().SetMap(mapId, 255, 255, type));
        ASSERT_TRUE(Field().LoadMap());
    }
};

// The garden floats in the open sky: its environment turns the sky on with
// the sample dome, which effects without another owner then follow.
TEST_F(CastleModelTest, TheGardenMapHasTheOpenSky) {
    std::string error;
    ASSERT_TRUE(tools::WriteFieldSampleModels(root_.string(), &error)) << error;
    for (ArchiveId id : {102, 107}) {
        tools::ArchiveWriter writer;
        tools::AddCastleGardenSampleRecords(id, writer);
        WritePair(id, writer);
        ASSERT_TRUE(LoadArchiveIndex(id));
    }
    // Turned off first, so that the flag found on afterwards must come from entering the map.
    Field().SetSkyFlag(false);
    EnterMap(tools::kSampleGardenMapId, 1);
    EXPECT_TRUE(Field().GetSkyFlag());
    SkyMgr& sky = Field().GetSky();
    EXPECT_EQ(sky.GetRecord().dome, "dome_sky00");
    EXPECT_TRUE(sky.HasDome());
    EXPECT_EQ(sky.LayerCount(), 3);
    EXPECT_NE(sky.GetPublishedDome(), nullptr);
}

TEST_F(CastleModelTest, GardenMapLoadsItsPartsWithTheSailsOnTheIslandsNodes) {
    EnterMap(tools::kSampleGardenMapId, 1);
    CGardenModelSet& garden = Ground().GetGardenModels();
    // The mask is back at 0 once the load has used it, so no part is left marked for loading.
    EXPECT_EQ(garden.loadMask, 0);
    for (int32_t i : {0, 1, 2, 3, 4, 5, 6, 7}) {
        EXPECT_TRUE(garden.GetPart(i).HasGeometry()) << i;
        // Owner ids are negative and count downwards, garden parts from -20000 and castle parts
        // from -30000. Ground().GetPart turns such an id back into its part, as checked below.
        EXPECT_EQ(garden.GetPart(i).ownerId, -20000 - i) << i;
    }
    for (int32_t i : {8, 9, 10, 11, 12}) EXPECT_FALSE(garden.GetPart(i).HasGeometry()) << i;
    for (int32_t i = 1; i <= 6; ++i) {
        EXPECT_EQ(garden.GetPart(i).parent, &garden.GetPart(0)) << i;
        // Nodes count from 0 and sails from 1, so part 1 hangs on ssail_00 and part 6 on ssail_05.
        EXPECT_EQ(garden.GetPart(i).parentBone, "ssail_0" + std::to_string(i - 1));
    }
    EXPECT_EQ(garden.GetPart(8).parent, &garden.GetPart(0)) << "attached to the centre even without a model";
    EXPECT_TRUE(garden.GetPart(0).channels[0].HasMotion()) << "the island's idle motion 5002_01_111";
    EXPECT_EQ(Ground().GetPart(-20007), &garden.GetPart(7));
    EXPECT_EQ(Ground().GetPart(-30005), &Ground().GetCastleModels().GetPart(5));
    // Unlike the garden's own GetPart, which falls back to part 0, the lookup by owner id returns
    // null for an index past the last part.
    EXPECT_EQ(Ground().GetPart(-20013), nullptr);

    // The draw: the floor (part 7) goes through the queue, the island and
    // its sails draw themselves.
    device_->ClearCalls();
    Ground().Draw();
    EXPECT_EQ(Ground().GetOpaqueQueue().Count(), 1u);
    EXPECT_GE(CallsNamed("DrawIndexedPrimitive").size() + CallsNamed("DrawPrimitive").size(), 8u);

    // Leaving for an ordinary map releases both sets.
    EnterMap(10010000, 0);
    for (int32_t i = 0; i < CGardenModelSet::kPartCount; ++i) EXPECT_FALSE(garden.GetPart(i).HasGeometry()) << i;
}

TEST_F(CastleModelTest, MotionEventsRunOnTheClockAsThePartsUpdate) {
    EnterMap(tools::kSampleGardenMapId, 1);
    const int32_t island = CGardenModelSet::OwnerIdOf(0);
    // The steps add up to 0.3, 0.6, 1.6 and 2.6 s. The event at 0.5 s is therefore passed in the
    // second step, and the next one, due at 2.5 s, in the fourth.
    Ground().Update(0.3f);
    EXPECT_TRUE(OwnedEffects(island).empty()) << "the event fires at 0.5 s";
    Ground().Update(0.3f);
    ASSERT_EQ(OwnedEffects(island).size(), 1u);
    EXPECT_EQ(GetRunningEffectNumber(OwnedEffects(island)[0]), tools::kSampleGardenEffect);
    EXPECT_TRUE(Ground().GetGardenModels().GetPart(0).events.empty()) << "run and taken off the queue";
    // The instance id is kept to tell a relit fire from the old one, because the count is 1 both
    // before and after the loop comes round.
    const int32_t first = OwnedEffects(island)[0];
    Ground().Update(1.0f);
    EXPECT_EQ(OwnedEffects(island).size(), 1u) << "no second event before the loop comes round";
    Ground().Update(1.0f);  // past 2.5 s: the loop's event drops the old fire and lights a new one
    ASSERT_EQ(OwnedEffects(island).size(), 1u);
    EXPECT_NE(OwnedEffects(island)[0], first);
    // A release stops them all.
    Ground().ReleaseParts();
    EXPECT_TRUE(OwnedEffects(island).empty());
}

TEST_F(CastleModelTest, ACastleLoadTouchesOnlyThePartsOfTheMapKindAndMask) {
    // The last two fields are the ones used: 3 goes into the name of part 1 and 4 into that of
    // part 0. The record is listed under 92000000, yet it also serves the map 92000001 entered
    // below.
    const std::string foundation = "#no,map,name\r\n0,92000000,farm,,,,,,,,,,,3,4\r\n";
    ASSERT_TRUE(CFCastleFoundationContainer::Instance().Load(foundation.data(), foundation.size()));
    EnterMap(92000001, 2);  // kind 14: only part 4
    CCastleModelSet& castle = Ground().GetCastleModels();
    EXPECT_EQ(castle.GetPartName(0), "5021_04_00_00.txt") << "column 14 of the foundation";
    EXPECT_EQ(castle.GetPartName(1), "5020_03_00_00.txt") << "column 13";
    for (int32_t i = 0; i < CCastleModelSet::kPartCount; ++i) EXPECT_EQ(castle.GetPart(i).HasGeometry(), i == 4) << i;

    // Parts loaded before are released by the mask, whatever the kind.
    ASSERT_TRUE(CCharaLoadParser::Client().LoadModel(&castle.GetPart(0), "5021_00_00_00.txt", false, 0, 0, false));
    castle.loadMask = CCastleModelSet::kMaskAll;
    castle.Load();
    EXPECT_FALSE(castle.GetPart(0).HasGeometry());
    EXPECT_TRUE(castle.GetPart(4).HasGeometry());
    // A part outside the mask is neither released nor loaded, so the model from the previous load
    // must still be there.
    castle.loadMask = CCastleModelSet::kMaskRooms;  // part 4 is not selected: it stays
    castle.Load();
    EXPECT_TRUE(castle.GetPart(4).HasGeometry());
}

TEST_F(CastleModelTest, FurniturePlacementKeepsClearOfTheRoomsPartModels) {
    EnterMap(tools::kSampleGardenMapId, 1);
    // Part 8 has no model here: give it the sail's box at the centre.
    CGardenModelSet& garden = Ground().GetGardenModels();
    ASSERT_TRUE(CCharaLoadParser::Client().LoadModel(&garden.GetPart(8), "5003_00_00_00.txt", false, 0, 0, false));
    // The collision boxes are used in their updated position, so the part is updated once after
    // loading. A time of 0 leaves any motion where it is.
    garden.GetPart(8).Update(0.0f, true, false);
    ASSERT_GT(garden.GetPart(8).CollisionBoxCount(), 0u);
    // Two equal boxes: one inside the sail's box at the centre, the other 300 to the side and
    // clear of it, so a refusal can only come from the part and not from the room.
    const OrientedBox atCentre = Box(0, 100, 0, 20);
    const OrientedBox aside = Box(300, 100, 0, 20);
    EXPECT_TRUE(Field().IsFurnitureBoxPlaceable(atCentre)) << "slot 3 is empty: part 8 does not block";
    // A value other than 0 at index 3 marks that slot as filled. The geometry of part 8 was there
    // before; it starts to block once the slot is filled.
    const int32_t items[CGardenModelSet::kFurnitureSlots] = {0, 0, 0, 555, 0, 0, 0, 0};
    const uint8_t bytes[CGardenModelSet::kFurnitureSlots] = {};
    Field().FillGardenPartNames(items, CGardenModelSet::kFurnitureSlots, bytes);
    EXPECT_TRUE(Field().IsSlot3Filled());
    EXPECT_FALSE(Field().IsFurnitureBoxPlaceable(atCentre));
    EXPECT_TRUE(Field().IsFurnitureBoxPlaceable(aside));
    Field().FillGardenPartNames(nullptr, CGardenModelSet::kFurnitureSlots, bytes);  // no list: nothing changes
    EXPECT_TRUE(Field().IsSlot3Filled());
}

TEST_F(CastleModelTest, TheCastleCoreFurnitureStandsOnItsPlaceOnlyOnTheCastleBody) {
    const std::string furniture = "880001,Core,0,0,0,1.0\r\n";
    ASSERT_TRUE(CFurnitureContainer::Instance().Load(furniture.data(), furniture.size()));
    // The values are the furniture id, a hidden flag, x, z and an angle. Storing them creates
    // nothing; the object appears when SpawnCastleCoreFurniture is called on a map of kind 12 and
    // the flag is 0.
    Field().SetCastleCoreFurniture({880001, 0, 300, -200, 90});
    EnterMap(91000000, 2);  // kind 13: nothing
    Field().SpawnCastleCoreFurniture();
    EXPECT_EQ(mng_->FindFurniture(69999), nullptr);
    EnterMap(90000000, 2);  // kind 12
    Field().SetCastleCoreFurniture({880001, 1, 300, -200, 90});
    Field().SpawnCastleCoreFurniture();
    EXPECT_EQ(mng_->FindFurniture(69999), nullptr) << "hidden";
    Field().SetCastleCoreFurniture({880001, 0, 300, -200, 90});
    Field().SpawnCastleCoreFurniture();
    // The core is looked up under the fixed object id 69999, not under its furniture id 880001.
    const CClientBaseChara* core = mng_->FindFurniture(69999);
    ASSERT_NE(core, nullptr);
    EXPECT_FLOAT_EQ(core->GetPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(core->GetPosition().z, -200.0f);
    EXPECT_EQ(core->GetName(), u"Core");
    // The record is kept by the shared field, so it is cleared again for whatever runs next.
    Field().SetCastleCoreFurniture({});
}

TEST_F(CastleModelTest, TheGameScenesEndEmptiesTheTriggerAreasAndTheGardenNotice) {
    CCastleModelSet& castle = Ground().GetCastleModels();
    castle.AddTriggerArea(7, tools::kSampleGardenEffect, 0, 0, 100);
    // Adding an area starts its effect at once. The instance id is copied because the reset
    // empties the list, and afterwards the id is the one way to ask whether the effect stopped.
    ASSERT_GT(castle.TriggerAreas()[0].effectInstance, 0);
    const int32_t fire = castle.TriggerAreas()[0].effectInstance;
    // No player was created in this test, so the owner is set to the id such a player reads as,
    // before the notice is asked for.
    castle.SetOwnerCharaId(-1);  // no own player: its id reads as -1
    CGardenModelSet& garden = Ground().GetGardenModels();
    garden.ShowFurnitureHiddenNoticeOnce();
    EXPECT_TRUE(garden.IsHideNoticeShown());
    // The server's walls, cell areas and block bits end with the scene too.
    CGroundAttrForCli& grid = Field().GroundAttr();
    grid.AddWall(1, 1, 2, 2, 99, tools::kSampleGardenEffect);
    grid.AddCellArea(1, 1, 2, 2, 5, tools::kSampleGardenEffect);
    const int32_t wallFire = grid.Walls()[0].effectInstance;
    const int32_t areaFire = grid.CellAreas()[0].effectInstance;
    // Start and end are the same cell, so the line covers just cell 0, 0 and sets bit value 1
    // there.
    grid.SetDynamicBitsLine(0, 0, 0, 0, 1, true);
    ASSERT_EQ(grid.DynamicBits(0, 0), 1u);
    ResetFieldMap();
    EXPECT_TRUE(grid.Walls().empty());
    EXPECT_TRUE(grid.CellAreas().empty());
    EXPECT_EQ(grid.DynamicBits(0, 0), 0u);
    EXPECT_EQ(GetRunningEffectNumber(wallFire), -1);
    EXPECT_EQ(GetRunningEffectNumber(areaFire), -1);
    EXPECT_TRUE(castle.TriggerAreas().empty());
    EXPECT_EQ(GetRunningEffectNumber(fire), -1) << "stopped by the castle's release";
    EXPECT_FALSE(garden.IsHideNoticeShown());
    // The owner is put back by hand, since the castle set lives on in the shared field.
    castle.SetOwnerCharaId(0);
}

// The camera task follows the seat the own player sits on (castle and
// garden modes) and its pet in the partner-protect mode, each at 0.8 of the
// player's (or the pet's) height.
TEST_F(CastleModelTest, TheCameraFollowsTheSeatAndThePet) {
    const std::string root = (root_ / "data").string();
    ASSERT_TRUE(platform::WriteFileAtomically(
        root + "/seat_00_00_00.txt", tools::CastlePartDescription("model\\garden\\seat.mrb", "<1, 1, 1, 1>")));
    // The box is 40 high, and the model is used twice below, for the chair and for the pet. A
    // height this far from the player's 420 shows whose height the camera takes.
    const std::vector<uint8_t> seat = tools::CastlePartMrb({-50, 0, -50}, {50, 40, 50}, {"s_chara"}, 0);
    ASSERT_TRUE(platform::WriteFileAtomically(root + "/model/garden/seat.mrb", std::string(seat.begin(), seat.end())));
    CCharaLoadParser& parser = CCharaLoadParser::Client();

    ASSERT_TRUE(mng_->CreateMyPlayer(42, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
    CMyPlayerChara* me = mng_->GetMyPlayerChara();
    me->SetLive(true);
    me->SetPosition(Vector3{0, 0, 0});
    // The body that came with the player is cleared first, so that the sail alone decides the
    // height.
    me->GetModel()->Clear();
    ASSERT_TRUE(parser.LoadModel(me->GetModel(), "5003_00_00_00.txt", false, 0, 0, false));  // the sail: 420 high
    me->GetModel()->Update(0.0f, true, false);
    // At scale 1 this is 420 * 0.8 = 336.
    const float lift = me->GetCurrentScale() * 420.0f * 0.8f;

    FurniturePlacementRecord placement;
    placement.objectId = 60001;
    placement.x = 500;
    placement.z = 300;
    ASSERT_TRUE(mng_->CreateFurniture(placement));
    CClientBaseChara* chair = mng_->FindFurniture(60001);
    ASSERT_NE(chair, nullptr);
    chair->GetModel()->Clear();  // the placeholder body goes: the seat's own skeleton
    ASSERT_TRUE(parser.LoadModel(chair->GetModel(), "seat_00_00_00.txt", false, 0, 0, false));
    ASSERT_TRUE(me->SitOnFurniture(60001, 0));

    CCamera& camera = GetMainCamera();
    camera.Init();
    camera.SetMode(13);
    CameraTaskExec(nullptr);
    EXPECT_FLOAT_EQ(camera.GetTargetPtr().x, 500.0f);
    EXPECT_FLOAT_EQ(camera.GetTargetPtr().z, 300.0f);
    // The chair supplies x and z, but the height is still the player's: the chair's own 40 would
    // give a far lower target.
    EXPECT_NEAR(camera.GetTargetPtr().y, lift, 1e-3f);
    camera.SetMode(3);  // other modes stay on the player
    CameraTaskExec(nullptr);
    EXPECT_FLOAT_EQ(camera.GetTargetPtr().x, 0.0f);
    // Object 0 with seat -1 means standing up. The player's own position was never changed by
    // sitting, so the target goes back to x 0.
    me->SitOnFurniture(0, -1);
    camera.SetMode(13);
    CameraTaskExec(nullptr);
    EXPECT_FLOAT_EQ(camera.GetTargetPtr().x, 0.0f) << "standing up: back on the player";

    // The pet: at its own position and height while the partner-protect
    // state follows it.
    auto pet = std::make_unique<CPet>();
    // The manager's map takes ownership of the pet below, so a plain pointer is kept for reading
    // its scale. It is valid for as long as the map holds the pet.
    CPet* raw = pet.get();
    raw->SetObjectId(50001);
    raw->SetLive(true);
    raw->SetPosition(Vector3{-200, 0, 100});
    ASSERT_TRUE(parser.LoadModel(raw->GetModel(), "seat_00_00_00.txt", false, 0, 0, false));  // 40 high
    raw->GetModel()->Update(0.0f, true, false);
    mng_->Map(CCharacterManager::kPets).emplace(50001, std::move(pet));
    me->SetPetId(50001);
    // Mode 24 alone is not enough: the camera turns to the pet when the partner-protect state is 1
    // as well, so both are checked one after the other.
    camera.SetMode(24);
    CameraTaskExec(nullptr);
    EXPECT_FLOAT_EQ(camera.GetTargetPtr().x, 0.0f) << "the state does not follow the pet yet";
    CPartnerProtectMng::SetState(1);
    CameraTaskExec(nullptr);
    EXPECT_FLOAT_EQ(camera.GetTargetPtr().x, -200.0f);
    // Height and position both come from the pet this time: at scale 1 the target is 40 * 0.8 = 32
    // above the ground.
    EXPECT_NEAR(camera.GetTargetPtr().y, raw->GetCurrentScale() * 40.0f * 0.8f, 1e-3f);
    // State and camera are shared by the whole process, so both are set back for the tests that
    // follow.
    CPartnerProtectMng::SetState(0);
    camera.Init();
}

}  // namespace
