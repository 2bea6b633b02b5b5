// Furniture characters from their placement records, their passability,
// idle action, per-frame angles and Iris card picture, the look changes,
// hiding, and the two placement previews with their pulse.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chara/chara_kinds.h"
#include "chara/tests/chara_fixture.h"
#include "chara/tests/chara_view_setup.h"
#include "core/fs/client_log.h"
#include "data/castle_tables.h"
#include "data/combat_npc_table.h"
#include "data/iris_tables.h"
#include "data/item_container.h"
#include "data/monster_npc_tables.h"
#include "data/partner_tables.h"
#include "data/picture_table.h"
#include "effect/effect_manager.h"
#include "effect/tests/test_effect_pack.h"
#include "engine3d/model_lod.h"
#include "field/castle_lists.h"
#include "game/item_manager.h"
#include "game/mannequin_store.h"
#include "game/tests/game_fixture.h"
#include "platform/os/file_system.h"
#include "tools/archive_writer.h"
#include "tools/texture_samples.h"

namespace {

using chara_test::CsvRow;

// Drives furniture characters through the character manager and checks the state they end up in.
// The fixture builds small CSV tables in memory and lends them to the manager by pointer; a test
// then sends a placement record made by Record, fetches the piece by id with Piece and compares
// its values. Looks and cards reach the shown model in steps: a call picks the new model, and
// CommitLoadedModels swaps it in, so tests about shown models must commit first. The castle lists,
// window callbacks, table references and item manager are shared by the whole process, so tests
// have to leave them reset.
constexpr ArchiveId kCardArchive = 8;
// The three flags are the row's stack type, pass mode and draw pass, in that order.
constexpr int32_t kChair = 6101;       // free rotation, flags (1, 0, 1), scale 2
constexpr int32_t kStool = 6102;       // no free rotation, colour variants, stack type 3
constexpr int32_t kCardFrame = 6103;   // large card frame
constexpr int32_t kStatue = 6104;      // no card frame: its card id is a monster id
constexpr int32_t kCastle = 6137;      // item kind 37
constexpr int32_t kBooth = 6140;       // item kind 40
constexpr int32_t kAttraction = 6141;  // item kind 41
constexpr int32_t kBench = 6105;       // listed in furniture_ride.csv
constexpr int32_t kCard = 12;          // picture number 345
constexpr int32_t kRabbit = 7;
constexpr int32_t kMirrorMonster = 8;  // flag bit 17: the own player's mirror

// Builds one furniture row of 20 columns. The scale is passed as text and goes into the row
// unchanged, so a case can write it just as the table would.
std::string FurnitureRow(int32_t id, int32_t picture, const char* scale, int32_t frame, int32_t freeRotation,
                         int32_t stack, int32_t pass, int32_t draw) {
    return CsvRow({{0, std::to_string(id)}, {1, "Piece"}, {2, std::to_string(picture)}, {5, scale},
                   {6, std::to_string(frame)}, {12, std::to_string(freeRotation)}, {13, std::to_string(stack)},
                   {14, std::to_string(pass)}, {15, std::to_string(draw)}},
                  20);
}

// Gives each item the same model field, 9001, whatever picture its furniture row names. For the
// stool the two differ (9001 against 9002), which lets a test tell whether a look came from the
// item or from the furniture row. Column 16 switches the colour variants on.
std::string ItemRow(int32_t id, const char* kind, bool colours = false) {
    return CsvRow({{0, std::to_string(id)}, {1, "9001"}, {3, "Piece"}, {5, kind}, {16, colours ? "1" : "0"}}, 180);
}

// Owns the tables the manager reads. They are members rather than locals of SetUp because the
// manager keeps only pointers to them while a test runs.
class FurnitureTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        // The 402 and 403 rows are found by booths and attraction units on their own, without an
        // id in the record. There is no row for a third unit level, which gives a test its empty
        // look.
        const std::string pictures = CsvRow({{0, "9001"}, {2, "2018_00_00_00"}}, 40) +
                                     CsvRow({{0, "9002"}, {2, "chair_00"}}, 40) +
                                     CsvRow({{0, "40250100"}, {2, "booth_default"}}, 40) +
                                     CsvRow({{0, "40260000"}, {2, "unit_one"}}, 40) +
                                     CsvRow({{0, "40300000"}, {2, "unit_two"}}, 40) +
                                     CsvRow({{0, "9500"}, {2, "guardian"}}, 40);
        ASSERT_TRUE(pictures_.Load(pictures.data(), pictures.size(), 65001, 0));
        // Item 999 has no row on purpose: tests use it for the default look and for a placement
        // that is refused.
        const std::string rows = FurnitureRow(kChair, 9001, "2", 0, 1, 1, 0, 1) +
                                 FurnitureRow(kStool, 9002, "1", 0, 0, 3, 2, 0) +
                                 FurnitureRow(kCardFrame, 9001, "1", 2, 0, 0, 1, 0) +
                                 FurnitureRow(kStatue, 9001, "1", 0, 0, 0, 0, 0) +
                                 FurnitureRow(kCastle, 9001, "1", 0, 0, 0, 0, 0) +
                                 FurnitureRow(kBooth, 9001, "1", 0, 0, 0, 0, 0) +
                                 FurnitureRow(kAttraction, 9001, "1", 0, 0, 0, 0, 0) +
                                 FurnitureRow(kBench, 9001, "1", 0, 0, 0, 0, 0);
        ASSERT_TRUE(rows_.Load(rows.data(), rows.size()));
        // The bench alone gets a ride row, so its rideable value can only come from this table and
        // not from its item kind, which is the same as the chair's.
        const std::string rides = CsvRow({{0, std::to_string(kBench)}, {1, "1"}, {2, "Seat"}}, 21);
        ASSERT_TRUE(rides_.Load(rides.data(), rides.size()));
        const std::string items = ItemRow(kChair, "FURNITURE") + ItemRow(kStool, "FURNITURE", true) +
                                  ItemRow(kCardFrame, "FURNITURE") + ItemRow(kStatue, "FURNITURE") +
                                  ItemRow(kCastle, "FF_CASTLE") + ItemRow(kBooth, "FF_BOOTH") +
                                  ItemRow(kAttraction, "FF_ATTRACTION_UNIT") + ItemRow(kBench, "FURNITURE");
        ASSERT_TRUE(items_.Load(items.data(), items.size(), 65001));
        // Monster 7 carries two values that a figure takes over: scale 1.5 in column 6 and
        // right-hand motion table 41 in column 9. Monster 8 is marked as a mirror by its kind text
        // in column 3.
        const std::string monsters = CsvRow({{0, "7"}, {1, "Rabbit"}, {2, "9001"}, {3, "ANIMAL"}, {6, "1.5"}, {9, "41"}}, 124) +
                                     CsvRow({{0, "8"}, {1, "Mirror"}, {2, "9001"}, {3, "HUMAN_MIRROR"}, {6, "1"}}, 124);
        ASSERT_TRUE(monsters_.Load(monsters.data(), monsters.size()));
        // Card 13 is a known card, but no test writes an image for its picture number 346, so
        // showing it has to end at the default card.
        const std::string cards = CsvRow({{0, std::to_string(kCard)}, {1, "345"}, {3, "Ember"}, {4, "ACTIVE"}}, 44) +
                                  CsvRow({{0, "13"}, {1, "346"}, {3, "Ash"}, {4, "ACTIVE"}}, 44);
        ASSERT_TRUE(cards_.Load(cards.data(), cards.size(), 65001));
        // The references are process-wide and point into this fixture, so TearDown has to reset
        // them before the fixture is destroyed.
        CharaTableRefs& t = CCharaMngForCli::Tables();
        t.pictureTable = &pictures_;
        t.furnitureTable = &rows_;
        t.furnitureRideTable = &rides_;
        t.itemTable = &items_;
        t.monsterTable = &monsters_;
        t.irisCardTable = &cards_;
        // Cell numbers depend on this size: 16 cells of 100 units span 1600, so coordinates are
        // shifted by half of that, 800, before the division.
        CGroundAttribute::SetGridSize(16, 16);
        CEffectManager::Instance();
        // Effect 8015 is the one a later test writes into the stool's picture row; its image has
        // to be present for the effect to start there.
        effect_test::AddTestEffectImages({8015, 9237});
        CastleExpansionList::Instance().Clear();
        CastleUnitStateList::Instance().Clear();
        SetClientLogCaption(u"client");
        GetClientLog().ResetPath();
    }
    void TearDown() override {
        effect_test::ClearTestEffectImages();
        CastleExpansionList::Instance().Clear();
        CastleUnitStateList::Instance().Clear();
        CCharaMngForCli::Tables() = CharaTableRefs{};
        // Tests install callbacks that capture their local variables by reference. Dropping them
        // here, before the base class tears down, keeps a late call from writing to variables that
        // are gone.
        CCharaMngForCli::FurnitureWindows() = {};
        GetClientLog().ResetPath();
        dxMHTexCache::Clear();
        CharaTest::TearDown();
    }
    // The card pictures of archive 8.
    void AddFiles(ArchiveId, tools::ArchiveWriter&) override {}
    // Packs one and the same 2 x 2 image under every given name, then loads the archive's index so
    // the names can be found. As the pixels are alike, tests tell the pictures apart by their
    // texture key alone.
    void WriteCardPictures(std::initializer_list<const char*> names) {
        tools::ArchiveWriter writer;
        const std::vector<uint8_t> png = tools::EncodePng(2, 2, std::vector<uint32_t>(4, 0xFF336699));
        for (const char* name : names) writer.Add(name, png);
        WritePair(kCardArchive, writer);
        ASSERT_TRUE(LoadArchiveIndex(kCardArchive));
    }

    // Fills in only what most cases share. Card, colour, angles and the placed flag keep the
    // record's defaults, and the default for placed is 1, as the placement test checks. Motion 5
    // later shows up as the motion name 005.
    static FurniturePlacementRecord Record(int32_t id, int32_t item, int16_t x, int16_t z) {
        FurniturePlacementRecord r;
        r.objectId = id;
        r.itemId = item;
        r.x = x;
        r.y = 0;
        r.z = z;
        r.motion = 5;
        r.name = u"Piece";
        return r;
    }
    // Gives null for an unknown id and also for a piece hidden through the manager, so a test that
    // needs a hidden piece must fetch it before hiding it or look in the map.
    CFurniture* Piece(int32_t id) const { return dynamic_cast<CFurniture*>(mng_->FindFurniture(id)); }

    // Returns the client log as plain text for substring searches, or an empty string while the
    // log has no path yet.
    static std::string ClientLogText() {
        const std::string& path = GetClientLog().GetPath();
        if (path.empty()) return {};
        std::ifstream in(platform::NativePath(path), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::string text;  // UTF-16LE; these lines are ASCII
        const std::string bytes = s.str();
        // Keeps the low byte of each two-byte unit, which is the whole character for ASCII. The i
        // + 1 bound leaves out an odd last byte.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) text.push_back(bytes[i]);
        return text;
    }
    // Compares component by component, so a quaternion with all signs turned would fail although
    // it stands for the same rotation.
    static void ExpectRotation(const Quaternion& q, const Quaternion& e) {
        EXPECT_NEAR(q.x, e.x, 1e-5f);
        EXPECT_NEAR(q.y, e.y, 1e-5f);
        EXPECT_NEAR(q.z, e.z, 1e-5f);
        EXPECT_NEAR(q.w, e.w, 1e-5f);
    }

    CPictContainer pictures_;
    CFurnitureContainer rows_;
    CFurnitureRideContainer rides_;
    CItemContainer items_;
    CMonsterContainer monsters_;
    CIrisCardContainer cards_;
};

// Runs one record per case and checks what the tables make of it. The direction is kept in every
// case, while angles X and Z survive only with free rotation or without a furniture row.
TEST_F(FurnitureTest, PlacementRecordsDressPlaceAndTurnTheirPieces) {
    struct Case {
        const char* what;
        int32_t id, item, card, colour;
        int16_t angleX, direction, angleZ;
        const char* model;  // the body model after the look
        float scale;
        float expectAngleX, expectAngleZ;
        int8_t stack;
        uint8_t pass, draw;
        // The card shown in the frame and its size; -1 and 0 mean that the piece shows no card.
        int32_t frameCard, frameKind;
    };
    // The stool shows two rules at once: angles 10, 45, 20 become 0, 45, 0, and colour 3 turns
    // chair_00 into chair_03. The statue's id field is read in two ways: 7 is no known card and so
    // becomes the monster, with its scale of 1.5, while 12 is a known card and leaves the model
    // name empty.
    const Case cases[] = {
        {"free rotation keeps the angles", 60001, kChair, 0, 0, 10, 90, 20, "2018_00_00_00", 2, 10, 20, 1, 0, 1, -1, 0},
        {"no free rotation drops angles X and Z", 60002, kStool, 0, 3, 10, 45, 20, "chair_03", 1, 0, 0, 3, 2, 0, -1, 0},
        {"a known card on a card frame", 60003, kCardFrame, kCard, 0, 0, 0, 0, "2018_00_00_00", 1, 0, 0, 0, 1, 0, kCard,
         2},
        {"a card id without a frame is a monster", 60004, kStatue, kRabbit, 0, 0, 180, 0, "2018_00_00_00", 1.5f, 0, 0,
         0, 0, 0, -1, 0},
        {"a known card without a frame is no monster", 60005, kStatue, kCard, 0, 0, 0, 0, "", 1, 0, 0, 0, 0, 0, -1, 0},
        {"no furniture row: the default look and the record's angles", 60006, 999, 0, 0, 15, 30, 25, "", 1, 15, 25, 0,
         0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        FurniturePlacementRecord r = Record(c.id, c.item, 420, -130);
        r.cardOrMonsterId = c.card;
        r.colour = c.colour;
        r.angleX = c.angleX;
        r.direction = c.direction;
        r.angleZ = c.angleZ;
        r.ownerValue = 77;
        ASSERT_TRUE(mng_->CreateFurniture(r)) << c.what;
        CFurniture* f = Piece(c.id);
        ASSERT_NE(f, nullptr) << c.what;
        EXPECT_TRUE(f->IsLive()) << c.what;
        EXPECT_EQ(f->GetName(), u"Piece") << c.what;
        EXPECT_EQ(f->GetModelName(1), c.model) << c.what;
        EXPECT_FLOAT_EQ(f->GetCurrentScale(), c.scale) << c.what;
        EXPECT_FLOAT_EQ(f->GetAngleX(), c.expectAngleX) << c.what;
        EXPECT_FLOAT_EQ(f->GetDirection(), c.direction) << c.what;
        EXPECT_FLOAT_EQ(f->GetAngleZ(), c.expectAngleZ) << c.what;
        // The rotation is worked out from the expected angles, not the record's, so an angle that
        // was dropped must be missing from the quaternion as well.
        ExpectRotation(f->GetRotation(), PlacementRotation(c.expectAngleX, c.direction, c.expectAngleZ));
        EXPECT_FLOAT_EQ(f->GetPosition().x, 420.0f) << c.what;
        EXPECT_FLOAT_EQ(f->GetPosition().z, -130.0f) << c.what;
        EXPECT_EQ(f->GetCellX(), 12) << c.what;  // (420 + 800) / 100 on the 16 x 16 grid
        // Z counts the other way from X: (800 + 130) / 100 gives 9, where adding -130 as for X
        // would give 6.
        EXPECT_EQ(f->GetCellY(), 9) << c.what;
        EXPECT_EQ(f->GetFadeMode(), 1) << c.what;
        const CFurniture::Values& v = f->GetValues();
        EXPECT_EQ(v.itemId, c.item) << c.what;
        EXPECT_EQ(v.cardId, c.card) << c.what;
        EXPECT_EQ(v.ownerValue, 77) << c.what;
        EXPECT_EQ(v.motionId, 5) << c.what;
        // The motion id is written with at least three digits, so 5 becomes 005.
        EXPECT_EQ(f->GetMotionName(), "005") << c.what;
        EXPECT_EQ(v.stackType, c.stack) << c.what;
        EXPECT_EQ(v.passMode, c.pass) << c.what;
        EXPECT_EQ(v.drawPass, c.draw) << c.what;
        EXPECT_EQ(f->GetCardFrameId(), c.frameCard) << c.what;
        EXPECT_EQ(f->GetCardFrameKind(), c.frameKind) << c.what;
        // The record did not set this; it checks the default that the shadow test later overrides
        // with 0.
        EXPECT_EQ(v.placed, 1) << c.what;
    }
}

// A placed figure holds its weapon by the monster row's right-hand motion
// table; the placing furniture shows the figure's picture only.
TEST_F(FurnitureTest, AMonsterFigureHoldsItsWeaponByTheMonstersMotionTable) {
    FurniturePlacementRecord r = Record(60010, kStatue, 100, 100);
    r.cardOrMonsterId = kRabbit;
    ASSERT_TRUE(mng_->CreateFurniture(r));
    EXPECT_EQ(Piece(60010)->GetRightWeaponGraphic(0), 41);
    // The first equipment entry holds the monster's picture id, not the monster id.
    EXPECT_EQ(Piece(60010)->GetCurrentEquipment()[0], 9001u);

    FurniturePlacementRecord plain = Record(60011, kChair, 100, 100);
    ASSERT_TRUE(mng_->CreateFurniture(plain));
    EXPECT_EQ(Piece(60011)->GetRightWeaponGraphic(0), 0) << "no figure, no weapon table";

    // The same statue and monster as in the placed case above, so the 0 comes from the placing
    // furniture itself and not from a missing table entry.
    ASSERT_TRUE(mng_->StartFurniturePlacement(kStatue, kRabbit, Vector3{}, 0, 0, 0, 0, 0));
    EXPECT_EQ(mng_->GetPlacementFurniture().GetRightWeaponGraphic(0), 0);
}

// A figure of a mirror monster wears the own player: its weapons by both
// hands' motion tables and the pictures of its equipment places.
TEST_F(FurnitureTest, AMirrorFigureWearsTheOwnPlayersWeaponsAndEquipment) {
    // The worn item gets picture 9002, while the monster row and the statue both name 9001, so the
    // figure's equipment picture shows which source was used.
    game_test::LoadItems({{555, "FURNITURE", {{2, "9002"}}}});
    CItemManager& items = CItemManager::Instance();
    items.ClearAll();
    ASSERT_TRUE(mng_->CreateMyPlayer(1, u"Me", {}, {}, 0, 0, 0, 0, 0));
    CMyPlayerChara* me = mng_->GetMyPlayerChara();
    // The hands get different values in different slots (31 in left slot 0, 42 in right slot 1),
    // so mixing up hands or slots would fail the checks below.
    me->SetLeftWeaponMotionTable(0, 31);
    me->SetRightWeaponMotionTable(1, 42);
    me->SetRightWeaponType(3);
    ItemRecord worn{};
    worn.Serial = 77;
    worn.ItemId = 555;
    worn.Place = 6;
    ASSERT_NE(items.PutItemRecord(worn), 0u);

    FurniturePlacementRecord r = Record(60012, kStatue, 100, 100);
    r.cardOrMonsterId = kMirrorMonster;
    ASSERT_TRUE(mng_->CreateFurniture(r));
    const CFurniture* figure = Piece(60012);
    EXPECT_EQ(figure->GetLeftWeaponGraphic(0), 31);
    EXPECT_EQ(figure->GetRightWeaponGraphic(1), 42);
    EXPECT_EQ(figure->GetRightWeaponType(), 3);
    EXPECT_EQ(figure->GetCurrentEquipment()[0], 9002u) << "the picture of equipment place 6";
    // The item manager outlives the test, so the worn item must not stay behind for the next one.
    items.ClearAll();
}

// The item's kind text decides which flag the piece gets. Booths and units also take their picture
// from the castle lists by object id, so those entries must exist before the piece is created.
TEST_F(FurnitureTest, ItemKindsSetTheRoomFlagsAndThePicturesOfBoothsAndUnits) {
    ASSERT_TRUE(mng_->CreateFurniture(Record(69999, kCastle, 300, -200)));
    EXPECT_EQ(Piece(69999)->GetValues().castleFlag, 1);
    // The manager remembers the castle's item and position apart from the piece; hiding the castle
    // item clears this memory again.
    EXPECT_EQ(mng_->GetCastleMemory().itemId, kCastle);
    EXPECT_EQ(mng_->GetCastleMemory().x, 300);
    EXPECT_EQ(mng_->GetCastleMemory().z, -200);

    ASSERT_TRUE(mng_->CreateFurniture(Record(60010, kBooth, 0, 0)));
    EXPECT_EQ(Piece(60010)->GetValues().boothFlag, 1);
    EXPECT_EQ(Piece(60010)->GetModelName(1), "booth_default") << "no expansion entry";
    // The entry is stored under object id 60011, so the new booth shows picture 9002 while booth
    // 60010 keeps the default.
    CastleExpansionList::Instance().Upsert(60011, kBooth, 0, 0, 9002);
    ASSERT_TRUE(mng_->CreateFurniture(Record(60011, kBooth, 0, 0)));
    EXPECT_EQ(Piece(60011)->GetModelName(1), "chair_00");

    // Levels 1 and 2 each have a picture row; level 3 has none, and the unit is still created but
    // with an empty model name.
    const struct {
        int32_t id;
        uint8_t level;
        const char* model;
    } units[] = {{60020, 1, "unit_one"}, {60021, 2, "unit_two"}, {60022, 3, ""}};
    for (const auto& u : units) {
        CastleUnitStateList::Instance().Upsert(u.id, 0, u.level, 0);
        ASSERT_TRUE(mng_->CreateFurniture(Record(u.id, kAttraction, 0, 0)));
        EXPECT_EQ(Piece(u.id)->GetValues().attractionFlag, 1);
        EXPECT_EQ(Piece(u.id)->GetModelName(1), u.model) << "unit level " << int{u.level};
    }
    ASSERT_TRUE(mng_->CreateFurniture(Record(60030, kBench, 0, 0)));
    EXPECT_EQ(Piece(60030)->GetValues().rideable, 1);
    EXPECT_EQ(Piece(60030)->GetValues().castleFlag, 0);
}

// A placement record for a present piece dresses it again: the picture
// effect it showed stops before the new one starts.
TEST_F(FurnitureTest, ARepeatedPlacementRecordStopsThePiecesEarlierEffect) {
    const std::string pictures = CsvRow({{0, "9001"}, {2, "2018_00_00_00"}}, 40) +
                                 CsvRow({{0, "9002"}, {2, "chair_00"}, {32, "8015"}}, 40);
    // The container is refilled in place. The manager holds a pointer to this member, so it sees
    // the new rows without being given the table again.
    pictures_ = CPictContainer{};  // the stool's picture now carries an effect
    ASSERT_TRUE(pictures_.Load(pictures.data(), pictures.size(), 65001, 0));
    ASSERT_TRUE(mng_->CreateFurniture(Record(60001, kStool, 100, 100)));
    CFurniture* stool = Piece(60001);
    ASSERT_NE(stool, nullptr);
    const int32_t glow = stool->GetPictEffectId();
    EXPECT_EQ(stool->GetModelFileName(), "chair_00");
    ASSERT_GT(glow, 0);
    ASSERT_TRUE(mng_->CreateFurniture(Record(60001, kStool, 200, 100)));
    // Both outcomes count as stopped: the manager may have removed the effect already or may still
    // hold it marked dead.
    const CEffect* old = CEffectManager::Instance().FindEffect(glow);
    EXPECT_TRUE(old == nullptr || old->IsDead()) << "the earlier picture effect no longer plays";
    EXPECT_GT(stool->GetPictEffectId(), 0);
    EXPECT_NE(stool->GetPictEffectId(), glow);
}

// Zero and negative ids are refused and logged. -1000 matters most, because the placing furniture
// carries that id and a record must not reach it.
TEST_F(FurnitureTest, RecordsOfNoFurnitureIdAreDroppedWithALogLine) {
    for (int32_t id : {0, -1000, -5}) {
        EXPECT_FALSE(mng_->CreateFurniture(Record(id, kChair, 0, 0))) << id;
        EXPECT_NE(ClientLogText().find("object id " + std::to_string(id) + " is no furniture"), std::string::npos)
            << id;
    }
    EXPECT_TRUE(mng_->Map(CCharacterManager::kFurniture).empty());
    EXPECT_FALSE(mng_->GetPlacementFurniture().IsLive()) << "the placing furniture is untouched";
}

// Pass mode 1 is passable and modes 2 and 7 block, whatever the flags say. Only mode 0 looks at
// the flags, and then a piece blocks when it is placed and not marked as pass-through.
TEST_F(FurnitureTest, PassabilityFollowsThePassModeThenTheFlags) {
    const struct {
        uint8_t mode, through, placed;
        bool passable;
    } cases[] = {
        {1, 0, 1, true},  {1, 1, 0, true},  {2, 1, 0, false}, {2, 0, 1, false}, {7, 1, 1, false},
        {0, 0, 1, false}, {0, 1, 1, true},  {0, 0, 0, true},
    };
    CFurniture f;
    for (const auto& c : cases) {
        f.GetValues().passMode = c.mode;
        f.GetValues().passThrough = c.through;
        f.GetValues().placed = c.placed;
        EXPECT_EQ(f.IsPassable(), c.passable) << int{c.mode} << int{c.through} << int{c.placed};
        EXPECT_EQ(f.IsAlwaysPassable(), c.mode == 1);
    }
}

// Follows the staging set through hiding and showing. The first commit empties it, so a later
// ready state can only come from a reload; only the change from hidden to shown starts one.
TEST_F(FurnitureTest, PuttingAPieceBackReloadsItButShowingAShownOneDoesNot) {
    ASSERT_TRUE(mng_->CreateFurniture(Record(60001, kChair, 0, 0)));
    CFurniture* f = Piece(60001);
    mng_->CommitLoadedModels();
    ASSERT_FALSE(f->IsStagingReady());
    f->SetHidden(false);
    EXPECT_FALSE(f->IsStagingReady()) << "not hidden: nothing reloads";
    f->SetHidden(true);
    EXPECT_TRUE(f->IsHidden());
    EXPECT_FALSE(f->IsStagingReady());
    f->SetHidden(false);
    EXPECT_TRUE(f->IsStagingReady()) << "put back: the model reloads";
}

// Without an idle action, a finished motion leads to the default 111 and not back to motion 5 from
// the record. With idle action 42 it leads to 042.
TEST_F(FurnitureTest, AnEndedActionReturnsToTheIdleActionAndTheAnglesApplyEveryFrame) {
    ASSERT_TRUE(mng_->CreateFurniture(Record(60001, kChair, 0, 0)));
    CFurniture* f = Piece(60001);
    f->OnMotionFinished();
    EXPECT_EQ(f->GetMotionName(), "111");
    EXPECT_EQ(f->GetMotion(), 1);
    f->SetIdleAction(42);
    f->OnMotionFinished();
    EXPECT_EQ(f->GetMotionName(), "042");
    f->SetAngleX(30.0f);
    f->SetDirection(60.0f);
    // One short frame is enough: the target and the current rotation both equal the new angles, so
    // the piece does not turn gradually.
    f->FrameUpdate(0.02f);
    ExpectRotation(f->GetRotation(), PlacementRotation(30.0f, 60.0f, 0.0f));
    ExpectRotation(f->GetCurrentRotation(), PlacementRotation(30.0f, 60.0f, 0.0f));
}

// The frame is created without a card, so what it shows comes from the ShowIrisCard calls alone.
// Size 2 picks the iris_l picture and size 1 the iris_s one.
TEST_F(FurnitureTest, TheIrisCardPictureGoesOnItsMeshAndFallsBackToTheDefaultCard) {
    WriteCardPictures({"345iris_l.png", "10000000iris_l.png", "10000000iris_s.png"});
    ASSERT_TRUE(mng_->CreateFurniture(Record(60003, kCardFrame, 0, 0)));
    CFurniture* f = Piece(60003);
    // The sample model has to be given a part of this name, with a level to hold a material,
    // because the card picture is put on the mesh named after its size.
    dxModelPart* mesh = f->GetModel()->AddPart("iris_l");
    ASSERT_NE(mesh->CreateLod(0), nullptr);
    f->ShowIrisCard(kCard, 2);
    ASSERT_NE(f->GetCardTexture().Get(), nullptr);
    EXPECT_EQ(f->GetCardTexture().Get()->key, "345IRIS_L.PNG");
    EXPECT_EQ(f->GetShownCardSize(), 2);
    // The mesh and the piece share one texture object, so this compares pointers, not names.
    EXPECT_EQ(mesh->Lod(0)->material.textures[0].Get(), f->GetCardTexture().Get());

    // An unknown size or card changes nothing: the card shown before stays.
    f->ShowIrisCard(kCard, 3);  // no such size
    EXPECT_EQ(f->GetCardTexture().Get()->key, "345IRIS_L.PNG");
    f->ShowIrisCard(99, 2);  // no such card
    EXPECT_EQ(f->GetCardTexture().Get()->key, "345IRIS_L.PNG");

    f->ShowIrisCard(13, 1);  // card 13's small picture is missing
    ASSERT_NE(f->GetCardTexture().Get(), nullptr);
    EXPECT_EQ(f->GetCardTexture().Get()->key, "10000000IRIS_S.PNG");
    EXPECT_EQ(f->GetShownCardSize(), 2) << "the fallback keeps the shown size";
}

TEST_F(FurnitureTest, ADeviceLossDropsTheCardAndTheNextCommitShowsItAgain) {
    // No default card is written here, so the texture that returns after the device loss can only
    // be card 12's own.
    WriteCardPictures({"345iris_l.png"});
    FurniturePlacementRecord r = Record(60003, kCardFrame, 0, 0);
    r.cardOrMonsterId = kCard;
    ASSERT_TRUE(mng_->CreateFurniture(r));
    CFurniture* f = Piece(60003);
    mng_->CommitLoadedModels();
    ASSERT_NE(f->GetCardTexture().Get(), nullptr) << "the commit shows the frame's card";
    mng_->InvalidateDeviceObjects();
    EXPECT_EQ(f->GetCardTexture().Get(), nullptr);
    mng_->RestoreDeviceObjects();
    // The card comes back through the commit that follows the restore, since that is where a
    // frame's card is put on the model.
    mng_->CommitLoadedModels();
    ASSERT_NE(f->GetCardTexture().Get(), nullptr);
    EXPECT_EQ(f->GetCardTexture().Get()->key, "345IRIS_L.PNG");
}

// A look call changes the model name at once, but the shown model only at the next commit. Calls
// for an id that is not in the map must do nothing and, above all, must not create a piece.
TEST_F(FurnitureTest, LookChangesReloadThroughTheStagingSetAndSkipAbsentPieces) {
    ASSERT_TRUE(mng_->CreateFurniture(Record(60010, kBooth, 0, 0)));
    CFurniture* f = Piece(60010);
    EXPECT_EQ(f->GetModelName(1), "booth_default");
    mng_->CommitLoadedModels();
    mng_->SetBoothLook(60010, 9001);
    EXPECT_EQ(f->GetModelName(1), "2018_00_00_00");
    EXPECT_TRUE(f->IsStagingReady()) << "the new look waits in the staging set";
    EXPECT_EQ(f->GetModel()->name.find("2018"), std::string::npos) << "and is not shown yet";
    mng_->CommitLoadedModels();
    EXPECT_FALSE(f->IsStagingReady());
    EXPECT_FALSE(f->GetModel()->parts.empty()) << "the frame swapped it in";
    mng_->SetBoothLook(60010, 4444);  // unknown: the default booth
    EXPECT_EQ(f->GetModelName(1), "booth_default");

    // Created without a picture, the companion exists but is not live. A look with a known picture
    // makes it live, and picture 0 makes it inactive again.
    ASSERT_TRUE(mng_->CreateFurnitureNpc(70010, 0, 0, 0, 0, 0, 1, 1));
    CFurniture* clerk = Piece(70010);
    ASSERT_NE(clerk, nullptr) << "an inactive companion stays findable";
    EXPECT_FALSE(clerk->IsLive());
    EXPECT_EQ(clerk->GetValues().boothFlag, 1);
    EXPECT_TRUE(clerk->IsAlwaysPassable());
    mng_->SetAttractionLook(70010, 9001);
    EXPECT_TRUE(clerk->IsLive());
    EXPECT_EQ(clerk->GetModelName(1), "2018_00_00_00");
    mng_->SetFurnitureNpcLook(70010, 0);
    EXPECT_FALSE(clerk->IsLive());

    mng_->SetBoothLook(60999, 9002);
    mng_->SetAttractionLook(60999, 9002);
    mng_->SetFurnitureNpcLook(60999, 1);
    EXPECT_FALSE(mng_->Map(CCharacterManager::kFurniture).contains(60999));

    ASSERT_TRUE(mng_->CreateFarmPlot(95003, 0, 100, 0, 100, 0, 0));
    EXPECT_FALSE(mng_->FindChara(95003)) << "a plot without a crop picture is inactive";
    // The same id is sent again, now with a picture, and the plot becomes active.
    ASSERT_TRUE(mng_->CreateFarmPlot(95003, 9002, 100, 0, 100, 0, 0));
    EXPECT_EQ(Piece(95003)->GetModelName(1), "chair_00");
}

// Hiding makes a piece unfindable but leaves it in the map.
TEST_F(FurnitureTest, HiddenPiecesStayInTheMapAndTheListWindowIsRefreshed) {
    int32_t refreshes = 0;
    CCharaMngForCli::FurnitureWindows().refreshList = [&refreshes] { ++refreshes; };
    ASSERT_TRUE(mng_->CreateFurniture(Record(60001, kChair, 0, 0)));
    ASSERT_TRUE(mng_->CreateFurniture(Record(60002, kChair, 0, 0)));
    ASSERT_TRUE(mng_->CreateFurniture(Record(69999, kCastle, 0, 0)));
    EXPECT_EQ(refreshes, 3);
    ASSERT_TRUE(mng_->CreateFurnitureNpc(70001, 0, 0, 0, 0, 0, 1, 1));
    ASSERT_NE(mng_->FindFurniture(70001), nullptr);
    mng_->HideFurniture(70001);
    EXPECT_EQ(mng_->FindFurniture(70001), nullptr) << "no longer findable while inactive";
    mng_->HideFurniture(60001);
    EXPECT_EQ(mng_->FindFurniture(60001), nullptr);
    EXPECT_TRUE(mng_->Map(CCharacterManager::kFurniture).contains(60001));
    // Hides by item id, so the castle goes and is also forgotten in the castle memory, while the
    // chair 60002 stays findable.
    mng_->HideFurnitureOfItem(kCastle);
    EXPECT_EQ(mng_->FindFurniture(69999), nullptr);
    EXPECT_EQ(mng_->GetCastleMemory().itemId, 0);
    EXPECT_NE(mng_->FindFurniture(60002), nullptr);
    // Three refreshes came from the three placements; the companion's creation and the three hides
    // add three more together.
    EXPECT_EQ(refreshes, 6);
}

// Of the pieces the placement records bring, only a placed one drawn with the
// characters casts a character shadow: one not placed, one flagged hidden
// and one of the map objects' pass (its row's draw flag) cast none.
TEST_F(FurnitureTest, OnlyAPlacedPieceOfTheCharacterPassCastsAShadow) {
    // The four pieces differ only in what is tested: 60001 is plain, 60002 not placed, 60003 in
    // draw pass 1 and 60004 hidden.
    chara_test::SetUpFrontView();  // the pieces stand in view
    FurniturePlacementRecord unplaced = Record(60002, kStatue, 40, 0);
    unplaced.placed = 0;
    ASSERT_TRUE(mng_->CreateFurniture(Record(60001, kStatue, 0, 0)));
    ASSERT_TRUE(mng_->CreateFurniture(unplaced));
    ASSERT_TRUE(mng_->CreateFurniture(Record(60003, kChair, -40, 0)));  // draw flag 1
    ASSERT_TRUE(mng_->CreateFurniture(Record(60004, kStatue, 0, 40)));
    mng_->CommitLoadedModels();
    for (int32_t id : {60001, 60002, 60003, 60004}) {
        ASSERT_NE(Piece(id), nullptr);
        // New pieces start with a fade, so each is updated once and set to full alpha; otherwise
        // an absent shadow could be due to the fade and not to the flag under test.
        Piece(id)->Update(0.0f);
        Piece(id)->SetAlpha(1.0f);
    }
    // Comes after the loop because Piece no longer finds 60004 once it is hidden.
    mng_->HideFurniture(60004);
    ASSERT_EQ(Piece(60003)->GetValues().drawPass, 1);
    std::vector<CClientBaseChara*> casters;
    mng_->CollectShadowCasters(casters);
    EXPECT_EQ(casters, std::vector<CClientBaseChara*>{Piece(60001)});
}

// Follows one preview from its refused start to its end. Starting it reports the height and the
// three angles to the window callbacks.
TEST_F(FurnitureTest, ThePlacingFurnitureIsDressedShownHalfAndPulses) {
    float height = -1;
    std::vector<int32_t> values;
    CCharaMngForCli::FurnitureWindows().placementHeight = [&height](float h) { height = h; };
    CCharaMngForCli::FurnitureWindows().placementValues = [&values](int32_t a, int32_t b, int32_t c) {
        values = {a, b, c};
    };
    EXPECT_FALSE(mng_->StartFurniturePlacement(999, 0, Vector3{}, 0, 0, 0, 0, 0)) << "no furniture row";
    EXPECT_FALSE(mng_->GetPlacementFurniture().IsLive());
    ASSERT_TRUE(mng_->StartFurniturePlacement(kStool, 0, Vector3{250, 40, 250}, 1, 2, 3, 0, 4));
    CFurniture& f = mng_->GetPlacementFurniture();
    EXPECT_TRUE(f.IsLive());
    EXPECT_EQ(f.GetObjectIdSigned(), -1000);
    EXPECT_EQ(f.GetModelName(1), "2018_00_00_04") << "the item's own model (its model field 9001) in colour 4";
    // The preview starts at half alpha, while the pulse keeps its own value; the first update
    // copies the pulse onto the piece.
    EXPECT_FLOAT_EQ(f.GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(height, 40.0f);
    EXPECT_EQ(values, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(f.GetStackType(), 3);

    // Up from 0.85 (clamped to 0.8 at once), down to 0.4 at 2.5 a second, up again.
    const struct {
        float seconds, alpha;
        int8_t direction;
    } frames[] = {{0.02f, 0.8f, -1}, {0.1f, 0.55f, -1}, {0.1f, 0.4f, 1}, {0.1f, 0.65f, 1}, {0.1f, 0.8f, -1}};
    for (const auto& frame : frames) {
        // The first step would reach 0.85 + 0.02 * 2.5 = 0.9, is cut to 0.8 and turns down. Then
        // 0.8 - 0.25 = 0.55, next 0.3 is cut to 0.4 and turns up, then 0.65, and 0.9 is cut to 0.8
        // again.
        mng_->UpdateFurniture(frame.seconds);
        EXPECT_NEAR(mng_->GetFurniturePulse().alpha, frame.alpha, 1e-4f);
        EXPECT_EQ(mng_->GetFurniturePulse().direction, frame.direction);
        EXPECT_NEAR(f.GetAlpha(), frame.alpha, 1e-4f);
    }
    mng_->EndFurniturePlacement();
    EXPECT_TRUE(f.GetModelName(1).empty() || f.GetModel()->parts.empty());
}

// The mannequin record's fields in their order onto the placing furniture:
// race, sex, face and expression, the two hair styles, one hair colour for
// both colours, the privileges, the scale, the equipment and both hands.
TEST_F(FurnitureTest, TheMannequinFigureIsPlacedFromItsSlotsRecord) {
    std::vector<int32_t> values;
    CCharaMngForCli::FurnitureWindows().placementValues = [&values](int32_t a, int32_t b, int32_t c) {
        values = {a, b, c};
    };
    MannequinStore& slots = MannequinStore::Instance();
    // The store is process-wide, so it starts from an empty state here and is emptied again at the
    // end.
    slots = MannequinStore();
    MannequinLook& look = slots.Look(2);
    look.objectId = 60077;
    look.race = 2;
    look.sex = 1;
    // The record holds the scale in thousandths: 1250 becomes 1.25.
    look.scale = 1250;
    look.face = 31;
    look.emotion = 4;
    look.hairStyle = 205;
    look.hairVariant = 7;
    look.hairColour = 12;
    look.privileges = {1, 2, 3};
    // Entries 0 to 13 run from 9001 to 9014 and the rest hold 77, so the last equipment id shows
    // whether the right fourteen were taken.
    for (size_t i = 0; i < look.models.size(); ++i) look.models[i] = static_cast<uint32_t>(i < 14 ? 9001 + i : 77);
    // The first two numbers are the hand's motion tables for slots 0 and 1, the third is the
    // weapon type.
    look.leftWeapon = {41, 42, 5};
    look.rightWeapon = {51, 52, 6};

    EXPECT_FALSE(mng_->StartMannequinPlacement(5, Vector3{}, 0, 0, 0)) << "no slot 5";
    EXPECT_FALSE(mng_->GetPlacementFurniture().IsLive());
    // Leaves a flag as an earlier booth placement would, so the later check for 0 proves that a
    // mannequin placement clears it.
    mng_->GetPlacementFurniture().GetValues().boothFlag = 1;
    ASSERT_TRUE(mng_->StartMannequinPlacement(2, Vector3{150, 20, 250}, 10, 90, 0));
    CFurniture& f = mng_->GetPlacementFurniture();
    EXPECT_TRUE(f.IsLive());
    EXPECT_EQ(f.GetObjectIdSigned(), -1000);
    const CharaBaseInfo& info = f.GetBaseInfo();
    EXPECT_EQ(info.race, 2);
    EXPECT_EQ(info.form, 0);
    EXPECT_EQ(info.sex, 1);
    EXPECT_EQ(info.face, 31);
    EXPECT_EQ(info.expression, 4);
    EXPECT_EQ(info.hairStyle, 205);
    EXPECT_EQ(info.secondHairStyle, 7);
    EXPECT_EQ(info.hairColour, 12);
    EXPECT_EQ(info.secondHairColour, 12);
    EXPECT_EQ(info.privileges[2], 3);
    EXPECT_FLOAT_EQ(f.GetCurrentScale(), 1.25f);
    EXPECT_FLOAT_EQ(f.GetScaleVec().y, 1.25f);
    EXPECT_EQ(f.GetCurrentEquipment()[0], 9001u);
    EXPECT_EQ(f.GetCurrentEquipment()[13], 9014u) << "fourteen equipment ids, not the sixteenth model";
    EXPECT_EQ(f.GetLeftWeaponType(), 5);
    EXPECT_EQ(f.GetLeftWeaponGraphic(1), 42);
    EXPECT_EQ(f.GetRightWeaponType(), 6);
    EXPECT_EQ(f.GetRightWeaponGraphic(0), 51);
    EXPECT_EQ(f.GetValues().boothFlag, 0);
    EXPECT_EQ(f.GetStackType(), 1);
    EXPECT_TRUE(f.IsAlwaysPassable());
    EXPECT_FLOAT_EQ(f.GetPosition().x, 150.0f);
    EXPECT_FLOAT_EQ(f.GetAlpha(), 0.5f);
    EXPECT_NEAR(mng_->GetFurniturePulse().alpha, 0.85f, 1e-6f);
    EXPECT_EQ(values, (std::vector<int32_t>{10, 90, 0}));
    mng_->EndFurniturePlacement();
    slots = MannequinStore();
}

// The display set-up readies both previews: full strength, brightening
// first, the guardian not blocked; a placement then starts its pulse.
TEST_F(FurnitureTest, TheDisplaySetUpReadiesBothPreviewsAtFullStrength) {
    // Set first so that the check below shows the set-up clearing it, not merely a default.
    mng_->SetGuardianPreviewBlocked(true);
    mng_->InitDisplayResources();
    for (const auto* pulse : {&mng_->GetFurniturePulse(), &mng_->GetGuardianPulse()}) {
        EXPECT_FLOAT_EQ(pulse->alpha, 1.0f);
        EXPECT_EQ(pulse->direction, 1);
    }
    EXPECT_FALSE(mng_->IsGuardianPreviewBlocked());
    ASSERT_TRUE(mng_->StartFurniturePlacement(kChair, 0, Vector3{}, 0, 0, 0, 0, 0));
    EXPECT_FLOAT_EQ(mng_->GetFurniturePulse().alpha, 0.85f);
}

// Covers the refused starts first, as they must leave the preview untouched, then one preview from
// its start to its end.
TEST_F(FurnitureTest, TheGuardianPreviewNeedsItsSkillLevelAndPulsesWithTheCombatNpcs) {
    // The first three columns match the arguments of StartGuardianPreview and the last names the
    // combat NPC row. Levels 1 and 3 exist, so level 4 lies above the range.
    const std::string skills = "5,300,1,0,0,9500\n5,300,3,0,0,9500\n";
    ASSERT_TRUE(CPartnerProtectSkillContainer::Instance().Load(skills.data(), skills.size()));
    const std::string npcs = CsvRow({{0, "9500"}, {1, "Guard"}, {2, "9500"}, {4, "1.25"}}, 40);
    CCombatNPCContainer combatNpcs;
    ASSERT_TRUE(combatNpcs.Load(npcs.data(), npcs.size()));
    CCharaMngForCli::Tables().combatNpcTable = &combatNpcs;

    EXPECT_FALSE(mng_->StartGuardianPreview(5, 301, 1)) << "no skill entry";
    EXPECT_FALSE(mng_->StartGuardianPreview(5, 300, 4)) << "above the level range";
    EXPECT_FALSE(mng_->GetEmbeddedCombatNpc().IsLive()) << "left untouched";
    mng_->StartGuardianPreview(5, 300, 3);
    CCombatNPC& npc = mng_->GetEmbeddedCombatNpc();
    EXPECT_TRUE(npc.IsLive());
    EXPECT_EQ(npc.GetObjectIdSigned(), -2000);
    EXPECT_FLOAT_EQ(npc.GetAlpha(), 0.5f);
    EXPECT_FALSE(mng_->IsGuardianPreviewBlocked());
    mng_->UpdateCombatNpcs(0.02f);
    // The guardian's pulse has the same upper limit as the furniture's: a step of 0.02 seconds
    // from 0.85 is cut to 0.8.
    EXPECT_NEAR(mng_->GetGuardianPulse().alpha, 0.8f, 1e-4f);
    EXPECT_NEAR(npc.GetAlpha(), 0.8f, 1e-4f);
    mng_->EndGuardianPreview();
    EXPECT_EQ(mng_->GetGuardianMarkerEffect(), 0);
}

}  // namespace
