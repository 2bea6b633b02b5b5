// Characters made from the game server's appearance records and deleted
// through the deletion jobs and the mass deletions.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "services/log/deferred_event_queue.h"
#include "services/settings/client_settings.h"
#include "chara/chara_info_hook.h"
#include "chara/pet_place_hook.h"
#include "chara/chara_kinds.h"
#include "chara/chara_relations.h"
#include "chara/tests/chara_fixture.h"
#include "chara/tests/chara_view_setup.h"
#include "core/thread/job_manager.h"
#include "data/combat_npc_table.h"
#include "data/monster_npc_tables.h"
#include "data/picture_table.h"
#include "effect/effect_manager.h"
#include "effect/tests/test_effect_pack.h"
#include "field/camera.h"
#include "game/player_actions.h"
#include "game/server_events.h"
#include "ui/framework/window_actions.h"
#include "ui/toolkit/tex_font.h"
#include "windows/status/status_feature_windows.h"

namespace {

using chara_test::CsvRow;

// Gives the character manager small monster, picture and NPC tables and a grid of 16 by 16 cells.
// Both monsters and both NPCs name picture row 9001, so one picture dresses them all.
class CharaRecordTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        const std::string monsters = CsvRow({{0, "7"}, {1, "Rabbit"}, {2, "9001"}, {3, "ANIMAL"}, {6, "1.5"}}, 124) +
                                     CsvRow({{0, "8"}, {1, "Champion"}, {2, "9001"}, {3, "HUMAN_CHAMP"}, {6, "1"}}, 124);
        ASSERT_TRUE(monsters_.Load(monsters.data(), monsters.size()));
        const std::string pictures = CsvRow({{0, "9001"}, {2, "monster_rabbit"}, {5, "ear"}}, 40);
        ASSERT_TRUE(pictures_.Load(pictures.data(), pictures.size(), 65001, 0));
        // Columns 3 and 4 are the cell and column 5 the direction, which the tests read back as 4,
        // 6 and 90 degrees. Keeper alone fills columns 5, 6, 10 and 13; CreateMapNpcs places it
        // and leaves the second row out.
        const std::string npcs = CsvRow({{0, "10000005"}, {1, "Keeper"}, {2, "10010000"}, {3, "4"}, {4, "6"}, {5, "2"},
                                      {6, "1"}, {9, "9001"}, {10, "1"}, {13, "1"}},
                                     20) +
                                 CsvRow({{0, "10000006"}, {1, "Later"}, {2, "10010000"}, {3, "1"}, {4, "1"}, {9, "9001"}},
                                     20);
        ASSERT_TRUE(npcs_.Load(npcs.data(), npcs.size()));
        // The manager gets plain pointers to the fixture's members, so a test can load a container
        // again without setting the reference anew.
        CCharaMngForCli::Tables().monsterTable = &monsters_;
        CCharaMngForCli::Tables().pictureTable = &pictures_;
        CCharaMngForCli::Tables().npcTable = &npcs_;
        CGroundAttribute::SetGridSize(16, 16);
        CEffectManager::Instance();  // its start reads the effect pack's index
        effect_test::AddTestEffectImages({6034});  // the mark of flag 14
    }
    void TearDown() override {
        effect_test::ClearTestEffectImages();
        // The table references are static and would outlive the containers they point at, so they
        // are emptied before the fixture goes.
        CCharaMngForCli::Tables() = CharaTableRefs{};
        CharaTest::TearDown();
    }

    // The world point of a cell's centre on the 16 x 16 grid.
    static Vector3 Centre(int32_t x, int32_t y) {
        // A cell is 100 units wide and the grid is centred on the origin, with z falling as y
        // grows. Cell (3, 4) gives x = 350 - 800 = -450 and z = 800 - 450 = 350.
        return Vector3{static_cast<float>(x) * 100 + 50 - 800, 0, 800 - (static_cast<float>(y) * 100 + 50)};
    }

    CMonsterContainer monsters_;
    CPictContainer pictures_;
    CNPCContainer npcs_;
};

// Creates one character of each of four kinds and checks them against one table. Direction codes
// are steps of 45 degrees: 2 gives 90, 4 gives 180 and 7 gives 315, while the golem's -1 stays -45
// and is not turned into 315.
TEST_F(CharaRecordTest, EveryKindIsPlacedOnItsCellFacingItsDirectionAndFadesIn) {
    OtherPlayerRecord player;
    player.id = 12;
    player.name = u"Birch";
    player.code1 = 1;
    player.code3 = 1;
    player.cellX = 3;
    player.cellY = 4;
    player.direction = 2;
    player.runSpeed = 400;
    player.statusValue1 = 90;
    player.statusValue2 = 100;
    ASSERT_TRUE(mng_->CreateOtherPlayer(player));
    // In order these include the id, the monster kind 7, the cell (5, 6), then 4 as the direction
    // and 50 as the hit points, as the checks below read them back.
    MonsterRecord monster{10007, 7, 5, 6, 200, 4, 50, 60};
    ASSERT_TRUE(mng_->CreateMonster(monster));
    PetRecord pet;
    pet.id = 20001;
    pet.petKind = 3;
    // Player 12 already exists at this point, so the pet's creation can write its id into the
    // owner, which is checked further down.
    pet.ownerId = 12;
    pet.cellX = 3;
    pet.cellY = 5;
    pet.direction = 7;
    ASSERT_TRUE(mng_->CreatePet(pet));
    GolemRecord golem;
    golem.id = 40001;
    golem.cellX = 9;
    golem.cellY = 9;
    golem.direction = -1;  // a signed byte: -45 degrees
    golem.golemKind = 2;
    golem.name = u"Shop";
    golem.comment = u"Cheap";
    ASSERT_TRUE(mng_->CreateGolem(golem));

    const struct {
        int32_t id;
        int32_t cellX, cellY;
        float degrees;
        const char16_t* name;
    } expected[] = {{12, 3, 4, 90, u"Birch"}, {10007, 5, 6, 180, u"Rabbit"}, {20001, 3, 5, 315, u""},
                    {40001, 9, 9, -45, u"Shop"}};
    for (const auto& e : expected) {
        auto* chara = dynamic_cast<CClientBaseChara*>(mng_->FindChara(e.id));
        ASSERT_NE(chara, nullptr) << e.id;
        EXPECT_EQ(chara->GetCellX(), e.cellX) << e.id;
        EXPECT_EQ(chara->GetCellY(), e.cellY) << e.id;
        const Vector3 c = Centre(e.cellX, e.cellY);
        EXPECT_FLOAT_EQ(chara->GetPosition().x, c.x) << e.id;
        EXPECT_FLOAT_EQ(chara->GetPosition().z, c.z) << e.id;
        EXPECT_FLOAT_EQ(chara->GetDirection(), e.degrees) << e.id;
        EXPECT_EQ(chara->GetName(), e.name) << e.id;
        EXPECT_EQ(chara->GetFadeMode(), 1) << e.id;
        EXPECT_TRUE(chara->IsLive()) << e.id;
    }
    // Look: the monster wears its row's picture, the player its codes.
    CClientBaseChara* rabbit = mng_->FindMonster(10007);
    EXPECT_EQ(rabbit->GetTypeId(), 7);
    EXPECT_EQ(rabbit->GetModelName(1), "monster_rabbit");
    EXPECT_EQ(rabbit->GetHitPoints(), 50);
    CPlayer* birch = mng_->FindOtherPlayer(12);
    EXPECT_EQ(birch->GetBaseInfo().race, 1);
    EXPECT_EQ(birch->GetBaseInfo().form, 255);
    EXPECT_EQ(birch->GetRunSpeed(), 400);
    EXPECT_EQ(birch->GetPetId(), 20001) << "the owner records its pet";
    // Name colours differ by kind (players, monsters).
    EXPECT_NE(GetNameColor(12), GetNameColor(10007));
    auto* shop = dynamic_cast<CGolem*>(mng_->FindGolem(40001));
    EXPECT_EQ(shop->GetShopComment(), u"Cheap");
}

// Each record breaks one rule: an id that belongs to another kind, or a cell off the grid. The
// loop at the end shows that no refused call left an entry behind in a map of the manager.
TEST_F(CharaRecordTest, RecordsOfTheWrongKindOrOffTheFieldAreDropped) {
    OtherPlayerRecord player;
    player.id = 10001;  // a monster's id
    EXPECT_FALSE(mng_->CreateOtherPlayer(player));
    player.id = 5;
    // Cells run from 0 to 15, so 16 and the -1 below are the nearest values outside on either
    // side.
    player.cellX = 16;  // the grid is 16 cells wide
    EXPECT_FALSE(mng_->CreateOtherPlayer(player));
    player.cellX = -1;
    EXPECT_FALSE(mng_->CreateOtherPlayer(player));
    MonsterRecord monster{20001, 7, 1, 1, 0, 0, 0, 0};  // a pet's id
    EXPECT_FALSE(mng_->CreateMonster(monster));
    PetRecord pet;
    pet.id = 1;
    EXPECT_FALSE(mng_->CreatePet(pet));
    GolemRecord golem;
    golem.id = 40001;
    golem.cellY = 300;
    EXPECT_FALSE(mng_->CreateGolem(golem));
    // No character 5 exists, because both creations with that id were refused above.
    EXPECT_FALSE(mng_->CreateTranceChara(5, 0, 0, 0));
    for (int32_t i = 0; i < CCharacterManager::kMapCount; ++i)
        EXPECT_TRUE(mng_->Map(static_cast<CCharacterManager::MapIndex>(i)).empty()) << i;
}

TEST_F(CharaRecordTest, AMonsterWithoutARowKeepsItsDefaultModelAndARepeatedRecordRefreshes) {
    // Kind 555 matches neither row of the monster table. The record is still accepted, and the
    // row, the name and the mark effect stay at their empty values.
    MonsterRecord unknown{10001, 555, 2, 2, 0, 0, 0, 0};
    ASSERT_TRUE(mng_->CreateMonster(unknown));
    auto* monster = dynamic_cast<CMonster*>(mng_->FindMonster(10001));
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->GetRow(), nullptr);
    EXPECT_EQ(monster->GetName(), u"");
    EXPECT_EQ(monster->GetMarkEffect(), -1);
    // The same id with another kind and cell: the record must update name and place on the
    // existing object, so the pointer taken above stays good.
    MonsterRecord champion{10001, 8, 7, 8, 0, 0, 0, 0};
    ASSERT_TRUE(mng_->CreateMonster(champion));
    EXPECT_EQ(mng_->FindMonster(10001), monster) << "the object is reused";
    EXPECT_EQ(monster->GetName(), u"Champion");
    EXPECT_EQ(monster->GetCellX(), 7);
}

// Follows NPCs through their life: placed from the table with the map, shown by a server call at
// another cell, refused for bad input, and removed again together with their entry in the ground
// cell.
TEST_F(CharaRecordTest, MapNpcsAppearAndTheServerShowsAndRemovesThem) {
    ASSERT_TRUE(mng_->CreateMapNpcs(10010000));
    auto* keeper = dynamic_cast<CNPC*>(mng_->FindNpc(10000005));
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(mng_->FindNpc(10000006), nullptr) << "not marked to appear at the start";
    EXPECT_EQ(keeper->GetCellX(), 4);
    EXPECT_EQ(keeper->GetCellY(), 6);
    EXPECT_FLOAT_EQ(keeper->GetDirection(), 90.0f);
    EXPECT_EQ(keeper->GetName(), u"Keeper");
    const GroundCell* cell = CGroundAttribute::Current().GetCell(4, 6);
    ASSERT_NE(cell, nullptr);
    // The ground cell keeps the ids of the NPCs standing on it, so placing an NPC has to enter it
    // there as well as in the manager.
    EXPECT_TRUE(cell->npcIds.contains(10000005u));

    // The cell is (8, 9) and the second 9 is the direction code.
    EXPECT_TRUE(mng_->AppearNpcAt(10000006, 8, 9, 9, 0xFFFF));
    CClientBaseChara* later = mng_->FindNpc(10000006);
    ASSERT_NE(later, nullptr);
    // The code is not a plain count of sixteenths: nine steps of 22.5 degrees would be 202.5.
    EXPECT_FLOAT_EQ(later->GetDirection(), 67.5f) << "code 9 of sixteen directions";
    EXPECT_FALSE(mng_->AppearNpc(0));
    EXPECT_FALSE(mng_->AppearNpc(10000077)) << "no table row";
    // This NPC exists and has a row; the call is refused for cell 300, which lies off the grid.
    EXPECT_FALSE(mng_->ShowNpcAt(10000006, 300, 0, 0, 0));

    mng_->DisappearNpc(10000006);  // no job manager: the job runs at once
    EXPECT_EQ(mng_->FindChara(10000006), nullptr);
    // The cell has to forget the id too, or it would go on naming an NPC that no longer exists.
    EXPECT_FALSE(CGroundAttribute::Current().GetCell(8, 9)->npcIds.contains(10000006u));
}

// An NPC the server shows tells the event navigation (its target mark) and
// the open minimap (the NPC's mark); one that cannot be shown tells nobody.
TEST_F(CharaRecordTest, AnNpcTheServerShowsRefreshesTheNavigationAndMinimapMarks) {
    int32_t marks = 0, reloads = 0;
    RegisterWindowAction("UpdateEventNaviMarks", [&marks] { ++marks; });
    RegisterWindowAction("ReloadMiniMapIfOpen", [&reloads] { ++reloads; });
    EXPECT_FALSE(mng_->AppearNpc(10000077)) << "no table row";
    // The sum covers both counters: neither window may hear of an NPC that was refused.
    EXPECT_EQ(marks + reloads, 0);
    EXPECT_TRUE(mng_->AppearNpcAt(10000006, 8, 9, 9, 0xFFFF));
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(reloads, 1);
    // The registered actions hold references to this test's local counters, so empty ones replace
    // them before the counters go.
    RegisterWindowAction("UpdateEventNaviMarks", {});
    RegisterWindowAction("ReloadMiniMapIfOpen", {});
}

// A picture change dresses the NPC in the new picture with its effect.
TEST_F(CharaRecordTest, AnNpcsNewPictureBringsItsEffect) {
    // Row 9005 names effect 6034 in column 32, and SetUp has already added a test image for that
    // effect. Row 9001 is given again because Keeper is created in that picture first.
    const std::string pictures = CsvRow({{0, "9001"}, {2, "monster_rabbit"}, {5, "ear"}}, 40) +
                                 CsvRow({{0, "9005"}, {2, "npc_lantern"}, {32, "6034"}}, 40);
    ASSERT_TRUE(pictures_.Load(pictures.data(), pictures.size(), 65001, 0));
    ASSERT_TRUE(mng_->CreateMapNpcs(10010000));
    CClientBaseChara* keeper = mng_->FindNpc(10000005);
    ASSERT_NE(keeper, nullptr);
    EXPECT_FALSE(mng_->ChangeNpcFigure(10000005, 4444)) << "an unknown picture";
    EXPECT_TRUE(mng_->ChangeNpcFigure(10000005, 9005));
    EXPECT_EQ(keeper->GetModelFileName(), "npc_lantern");
    EXPECT_GT(keeper->GetPictEffectId(), 0) << "the picture's effect plays on the NPC";
}

// The own character's entry starts with no attack waiting on an answer, no
// continuous attack and no reserved action left from the character before.
TEST_F(CharaRecordTest, TheOwnEntryForgetsTheAttackStateOfTheCharacterBefore) {
    // All three values are set to something other than 0 first, so that the zeros below can only
    // come from the creation.
    SetAwaitingAttackResult(1);
    SetContinuousAttack(1);
    SetReservedAction(3);
    const std::array<uint8_t, 12> c8{};
    const std::array<int16_t, 12> c16{};
    ASSERT_TRUE(mng_->CreateMyPlayer(3, u"Me", c8, c16, 0, 0, 0, 1, 1));
    EXPECT_EQ(GetAwaitingAttackResult(), 0);
    EXPECT_EQ(GetContinuousAttack(), 0);
    EXPECT_EQ(GetReservedAction(), 0);
    // The second entry finds the character already there and still has to clear the waiting
    // answer, so the reset can't depend on a new character being made.
    SetAwaitingAttackResult(1);
    EXPECT_TRUE(mng_->CreateMyPlayer(3, u"Me", c8, c16, 0, 0, 0, 1, 1)) << "a second entry changes no character";
    EXPECT_EQ(GetAwaitingAttackResult(), 0);
}

// The own character leaving takes its pending monster guide search along.
TEST_F(CharaRecordTest, TheOwnCharacterLeavingForgetsItsMonsterGuideSearch) {
    const std::array<uint8_t, 12> c8{};
    const std::array<int16_t, 12> c16{};
    ASSERT_TRUE(mng_->CreateMyPlayer(3, u"Me", c8, c16, 0, 0, 0, 1, 1));
    // Mode and value start different from 0, so the zeros at the end prove that the deletion reset
    // both fields.
    GetMonsterGuideSearch() = MonsterGuideSearch{2, 30100};
    mng_->DeleteMyPlayer();
    EXPECT_EQ(mng_->GetMyPlayerId(), -1);
    EXPECT_EQ(GetMonsterGuideSearch().mode, 0);
    EXPECT_EQ(GetMonsterGuideSearch().value, 0);
}

// With two map changes noted, the first CreateMapNpcs answers false and places nothing. The same
// call made again goes through, so a caller has to ask a second time to get its NPCs.
TEST_F(CharaRecordTest, AHeldMapChangeDelaysTheMapsNpcs) {
    const uint8_t record[20] = {1};
    mng_->NoteMapChangeEvent(record, sizeof record);
    mng_->NoteMapChangeEvent(record, sizeof record);
    EXPECT_EQ(mng_->GetMapChangeCounter(), 2);
    EXPECT_FALSE(mng_->CreateMapNpcs(10010000));
    EXPECT_EQ(mng_->FindNpc(10000005), nullptr);
    EXPECT_TRUE(mng_->CreateMapNpcs(10010000));
    EXPECT_NE(mng_->FindNpc(10000005), nullptr);
}

TEST_F(CharaRecordTest, AHeldCastleEntryIsPostedWhenTheMapHasLoaded) {
    // The event queue is reached through a global function and outlives the test, so it is emptied
    // both before and after.
    GetDeferredEventQueue().Reset();
    uint8_t record[20] = {1, 0, 0, 0, 4, 255, 255, 0};
    // The map number lies low byte first in bytes 8 and 9: 0xE2 is 226 and 0x2E is 46, and 226 +
    // 46 * 256 = 12002.
    record[8] = 0xE2;  // map 12002
    record[9] = 0x2E;
    mng_->NoteMapChangeEvent(record, sizeof record);
    mng_->NoteMapChangeEvent(record, sizeof record);
    EXPECT_FALSE(mng_->CreateMapNpcs(10010000));
    const DeferredEvent* posted = GetDeferredEventQueue().Front();
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->type, COMM_WARP);
    // Puts the two bytes together again in the same order, which shows that the held record
    // reached the queue with its map number intact.
    EXPECT_EQ(posted->data[8] | posted->data[9] << 8, 12002);
    EXPECT_EQ(mng_->GetMapChangeCounter(), 0);
    GetDeferredEventQueue().Reset();
}

// A ride pet's id is 300000 plus its slot, so the first two take slots 0 and 1. Once slot 0 is
// free it is the lowest again, and the next pet gets 300000 although slot 1 is still in use.
TEST_F(CharaRecordTest, RidePetSlotsAreTakenLowestFirstAndFreedByTheirJob) {
    const int32_t a = mng_->CreateRidePet(9001, 0, -1, Vector3{}, 0);
    const int32_t b = mng_->CreateRidePet(9001, 0, -1, Vector3{}, 0);
    EXPECT_EQ(a, 300000);
    EXPECT_EQ(b, 300001);
    // There is no job manager in this fixture, so the deletion runs at once and the slot can be
    // checked on the next line.
    mng_->DeleteRidePetData(a);
    EXPECT_FALSE(mng_->IsRidePetSlotUsed(0));
    EXPECT_EQ(mng_->CreateRidePet(9001, 0, -1, Vector3{}, 0), 300000);
    // 299999 is one below the first ride pet id, and the pet in slot 1 must be left alone.
    mng_->DeleteRidePetData(299999);  // outside the ride pets: nothing
    EXPECT_TRUE(mng_->IsRidePetSlotUsed(1));
}

// A passenger on a seat of the rider's ride pet leaves sight with the ride
// pet; when every ride pet goes at once, the passengers stand again.
TEST_F(CharaRecordTest, PassengersOnARidePetsSeatsGoWithItOrStandAgain) {
    CPlayer* rider = AddLoadedPlayer(2);
    CPlayer* passenger = AddLoadedPlayer(3);
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(passenger, nullptr);
    const auto hidden = [passenger] { return (passenger->GetModel()->flags & dxModel::kHidden) != 0; };
    // The first round deletes the single ride pet, the second all of them. The passenger leaves
    // the seat at the end of each round so that the same two players can be used again.
    for (const bool every : {false, true}) {
        const int32_t ride = mng_->CreateRidePet(9001, 0, 2, Vector3{}, 0);
        ASSERT_NE(ride, 0);
        rider->SetRidePetId(ride);
        CClientBaseChara* pet = FindClientChara(ride);
        ASSERT_NE(pet, nullptr);
        const std::vector<std::string> seats{"s_chara1"};
        // The pet's skeleton is set up with the one name s_chara1 to give it a seat; the assert
        // further down confirms that the passenger counts as sitting on the pet before anything is
        // deleted.
        ASSERT_TRUE(pet->GetModel()->skeleton.InitFromNames(seats));
        // Both sides of the seating are set: the rider carries character 3 in place 0, and the
        // passenger sits on character 2 in that same place.
        rider->SetCarriedId(0, 3);
        passenger->SitOnCharacter(2, 0);
        ASSERT_TRUE(passenger->OnHostRidePetSeat()) << every;
        if (every) {
            // Hidden by hand first, so that a visible passenger afterwards shows that the mass
            // deletion brought it back.
            HideChara(passenger);
            mng_->DeleteAllRidePets(true);
            EXPECT_FALSE(hidden()) << "shown again";
        } else {
            mng_->DeleteRidePetData(ride);
            EXPECT_TRUE(hidden()) << "gone with the ride pet";
        }
        EXPECT_EQ(rider->GetRidePetId(), 0) << every;
        EXPECT_EQ(mng_->FindByIdAndMask(ride, kKindRidePets), nullptr) << every;
        passenger->LeaveCharacterSeat();
    }
}

// Deletions with a job manager: the job waits for the frame's dispatch, and
// a record that shows the character again first cancels it.
class CharaDeleteJobTest : public CharaRecordTest {
protected:
    void SetUp() override {
        CharaRecordTest::SetUp();
        ASSERT_TRUE(JobManager::Create());
    }
    // The reverse of SetUp: the base fixture is torn down while the job manager still exists, and
    // the job manager goes last.
    void TearDown() override {
        CharaRecordTest::TearDown();
        JobManager::Destroy();
    }
};

// Takes one monster through two deletions. The first is followed by a new record before the jobs
// run and must come to nothing; the second has no such record and must go through.
TEST_F(CharaDeleteJobTest, ACharacterShownAgainBeforeItsJobRanIsReused) {
    MonsterRecord monster{10003, 7, 1, 1, 0, 0, 0, 0};
    ASSERT_TRUE(mng_->CreateMonster(monster));
    CCharacter* first = mng_->FindMonster(10003);
    // Runs the reload queued by the creation, so that it is out of the way before the deletion is
    // queued.
    JobManager::GetInstance()->Update(true);  // the reload job
    mng_->AddToHoverPick(first);
    mng_->DeleteMonsterData(10003);
    EXPECT_EQ(mng_->FindMonster(10003), first) << "still there until the job runs";
    // The same id arrives while its deletion is still waiting; the Update after it would otherwise
    // remove a character the server has just shown.
    ASSERT_TRUE(mng_->CreateMonster(monster));
    JobManager::GetInstance()->Update(true);
    EXPECT_EQ(mng_->FindMonster(10003), first) << "the queued deletion was cancelled";

    mng_->DeleteMonsterData(10003);
    JobManager::GetInstance()->Update(true);
    EXPECT_EQ(mng_->FindByIdAndMask(10003, kKindMonsters), nullptr);
    EXPECT_EQ(mng_->GetHoverPickCount(), 1) << "the hover list keeps its count";
    // The list keeps its length when a character goes, so code that walks it has to expect null
    // entries.
    EXPECT_EQ(mng_->GetHoverPick(0), nullptr) << "and its entry is nulled";
}

// A new monster has a reload job waiting. The test removes the monster before that job has run,
// first through a queued deletion and then through the mass deletion that does not wait.
TEST_F(CharaDeleteJobTest, ACharacterDeletedWhileItsModelLoadsIsDestroyedSafely) {
    MonsterRecord monster{10004, 7, 1, 1, 0, 0, 0, 0};
    ASSERT_TRUE(mng_->CreateMonster(monster));  // its reload job is queued
    mng_->DeleteMonsterData(10004);
    JobManager::GetInstance()->Update(true);  // the reload, then the deletion
    EXPECT_EQ(mng_->FindByIdAndMask(10004, kKindMonsters), nullptr);
    ASSERT_TRUE(mng_->CreateMonster(monster));
    mng_->DeleteAllMonsters();  // queued reload of a character destroyed at once
    // The waiting reload belongs to a monster that is already destroyed. The job has to run
    // through without it and leave the queue empty.
    JobManager::GetInstance()->Update(true);
    EXPECT_TRUE(mng_->Map(CCharacterManager::kMonsters).empty());
    EXPECT_EQ(JobManager::GetInstance()->GetQueueSize(), 0u);
}

TEST_F(CharaDeleteJobTest, TheOwnPlayerIsNeverDeletedAsAnOtherPlayerAndAPetKeepsItsOwnerOnRequest) {
    std::array<uint8_t, 12> c8{};
    std::array<int16_t, 12> c16{};
    ASSERT_TRUE(mng_->CreateMyPlayer(3, u"Me", c8, c16, 0, 0, 0, 1, 1));
    // Id 3 is the own player, which is also found as a player. The deletion meant for other
    // players must leave it in place under both lookups.
    mng_->DeleteOtherPlayerData(3);
    JobManager::GetInstance()->Update(true);
    EXPECT_NE(mng_->GetMyPlayerChara(), nullptr);
    EXPECT_NE(mng_->FindPlayer(3), nullptr);

    std::vector<int32_t> refreshed;
    // The hook collects ids in a local vector by reference, so it has to be removed before the
    // test ends.
    CharaInfoUpdateHook() = [&refreshed](int32_t id) { refreshed.push_back(id); };
    PetRecord pet;
    pet.id = 20002;
    pet.ownerId = 3;
    pet.cellX = 2;
    pet.cellY = 2;
    pet.statusValue1 = 70;
    pet.statusValue2 = 90;
    ASSERT_TRUE(mng_->CreatePet(pet));
    EXPECT_EQ(mng_->GetMyPlayerChara()->GetPetId(), 20002);
    EXPECT_EQ(mng_->GetMyPlayerChara()->GetPetItemValues(), (std::array<uint32_t, 2>{70, 90}))
        << "the own pet's status values go to the own player";
    ASSERT_FALSE(refreshed.empty());
    EXPECT_EQ(refreshed.back(), 20002) << "and its information window is refreshed";
    CharaInfoUpdateHook() = nullptr;
    // The second argument concerns the owner's record, not the pet: with 1 the owner still names
    // pet 20002 after the job, with 0 the owner's pet id becomes 0.
    mng_->DeletePetData(20002, 1);
    JobManager::GetInstance()->Update(true);
    EXPECT_EQ(mng_->GetMyPlayerChara()->GetPetId(), 20002) << "kept";
    // The pet is created anew here so that the second deletion, this time without keeping, has
    // something to remove.
    ASSERT_TRUE(mng_->CreatePet(pet));
    mng_->DeletePetData(20002, 0);
    JobManager::GetInstance()->Update(true);
    EXPECT_EQ(mng_->GetMyPlayerChara()->GetPetId(), 0);
    EXPECT_EQ(mng_->FindPet(20002), nullptr);
}

// A character that leaves closes the information plates showing it: not a
// monster under the own pet's id, nor a pet kept for its owner.
TEST_F(CharaDeleteJobTest, ALeavingCharacterClosesItsInformationPlates) {
    std::array<uint8_t, 12> c8{};
    std::array<int16_t, 12> c16{};
    ASSERT_TRUE(mng_->CreateMyPlayer(3, u"Me", c8, c16, 0, 0, 0, 1, 1));
    std::vector<std::pair<int32_t, int32_t>> closed;
    CharaInfoCloseHook() = [&closed](int32_t objectId, int32_t charaId) { closed.emplace_back(objectId, charaId); };
    // Two monsters that differ only in their id; the next line makes 10005 the own player's pet id
    // as well.
    for (int32_t id : {10003, 10005}) ASSERT_TRUE(mng_->CreateMonster(MonsterRecord{id, 7, 1, 1, 0, 0, 0, 0}));
    mng_->GetMyPlayerChara()->SetPetId(10005);
    mng_->DeleteMonsterData(10003);
    mng_->DeleteMonsterData(10005);
    JobManager::GetInstance()->Update(true);
    // Both monsters were deleted, yet one call is expected: the one for 10005 is held back because
    // that id is the own pet's.
    EXPECT_EQ(closed, (std::vector<std::pair<int32_t, int32_t>>{{10003, -1}})) << "the own pet's plate stays";
    closed.clear();
    PetRecord pet;
    pet.id = 20002;
    pet.ownerId = 3;
    // The kept pet goes first and the other second. Were the kept one to close its plate too, the
    // list would hold two pairs instead of one.
    for (const int32_t keep : {1, 0}) {
        ASSERT_TRUE(mng_->CreatePet(pet));
        mng_->DeletePetData(20002, keep);
        JobManager::GetInstance()->Update(true);
    }
    EXPECT_EQ(closed, (std::vector<std::pair<int32_t, int32_t>>{{20002, -1}})) << "only the pet that is not kept";
    CharaInfoCloseHook() = nullptr;
}

// An NPC the server takes away reloads the open minimap (its mark goes); the
// furniture of a whole map going refreshes the furniture list.
TEST_F(CharaDeleteJobTest, DeletionsTellTheMinimapAndTheFurnitureList) {
    int32_t reloads = 0;
    int32_t refreshes = 0;
    RegisterWindowAction("ReloadMiniMapIfOpen", [&reloads] { ++reloads; });
    CCharaMngForCli::FurnitureWindows().refreshList = [&refreshes] { ++refreshes; };
    // The NPC does not exist yet, so this call must not reach the minimap.
    mng_->DisappearNpc(10000001);
    EXPECT_EQ(reloads, 0) << "no such NPC";
    // Puts an NPC straight into the map of the manager. Its id has no row in the fixture's NPC
    // table, so a call that needs a row could not have made it.
    ASSERT_NE(mng_->GetOrCreateNpc(mng_->Map(CCharacterManager::kNpcs), 10000001), nullptr);
    mng_->DisappearNpc(10000001);
    // Counted right after the call, with no Update between them: the minimap is told without
    // waiting for the frame's jobs.
    EXPECT_EQ(reloads, 1);
    mng_->DeleteAllFurniture();
    // This test places no furniture, and the list is refreshed all the same.
    EXPECT_EQ(refreshes, 1);
    RegisterWindowAction("ReloadMiniMapIfOpen", {});
    CCharaMngForCli::FurnitureWindows() = {};
}

// Creates, loads and deletes pet 20002 once for each case. The hook writes into petPlace, so the
// string shows what the pet place holds after the creation and again after the deletion.
TEST_F(CharaDeleteJobTest, TheOwnPetOfKind14ShowsInTheEquipmentWindowsPetPlaceUntilItGoes) {
    std::array<uint8_t, 12> c8{};
    std::array<int16_t, 12> c16{};
    ASSERT_TRUE(mng_->CreateMyPlayer(3, u"Me", c8, c16, 0, 0, 0, 1, 1));
    effect_test::AddTestEffectImages({8014, 4191, 5239});
    std::string petPlace;  // what the equipment window's pet place shows
    PetPlacePictureHook() = [&petPlace](bool show) { petPlace = show ? "10000002p.tga" : ""; };
    // The picture needs both kind 14 and owner 3, and a kept pet leaves it standing. The leaving
    // effect follows another rule: own pets of kinds 14 and 3 bring one, kept or not, while kind
    // 17 and another player's pet bring none.
    const struct {
        const char* what;
        uint8_t kind;
        int32_t owner;
        int32_t keep;
        std::string shown, afterLeaving;
        int32_t leavingEffects;  // effect 8014 where the pet stood
    } cases[] = {
        {"own pet of kind 14", 14, 3, 0, "10000002p.tga", "", 1},
        {"own pet of kind 14, kept", 14, 3, 1, "10000002p.tga", "10000002p.tga", 1},
        {"another's pet of kind 14", 14, 4, 0, "", "", 0},
        {"own pet of another kind", 3, 3, 0, "", "", 1},
        {"own pet of kind 17", 17, 3, 0, "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The kept pet's case ends with the picture still shown, so the string is emptied before
        // the next case.
        petPlace.clear();
        PetRecord pet;
        pet.id = 20002;
        pet.petKind = c.kind;
        pet.ownerId = c.owner;
        pet.cellX = 2;
        pet.cellY = 2;
        ASSERT_TRUE(mng_->CreatePet(pet));
        EXPECT_EQ(petPlace, c.shown);
        JobManager::GetInstance()->Update(true);  // the model's load
        // Read after the load and before the deletion, so that the difference below covers only
        // the effects the leaving starts: one new effect moves the last id by 1.
        const int32_t lastEffect = CEffectManager::Instance().LastId();
        mng_->DeletePetData(20002, c.keep);
        JobManager::GetInstance()->Update(true);
        // The pet itself is gone in every case, even when its owner keeps the record of it.
        EXPECT_EQ(mng_->FindPet(20002), nullptr);
        EXPECT_EQ(petPlace, c.afterLeaving);
        EXPECT_EQ(CEffectManager::Instance().LastId() - lastEffect, c.leavingEffects);
    }
    PetPlacePictureHook() = nullptr;
}

// Calls MapChangeReset twice on the same characters. With 0 the own ride pet and the own player
// stay while another's ride pet and the monster go; with 1 the own ride pet goes too and the
// player no longer names it.
TEST_F(CharaDeleteJobTest, AMapChangeKeepsTheOwnRidePetAndAServerChangeDoesNot) {
    std::array<uint8_t, 12> c8{};
    std::array<int16_t, 12> c16{};
    ASSERT_TRUE(mng_->CreateMyPlayer(3, u"Me", c8, c16, 0, 0, 0, 1, 1));
    const int32_t own = mng_->CreateRidePet(9001, 0, 3, Vector3{}, 0);
    const int32_t other = mng_->CreateRidePet(9001, 0, 4, Vector3{}, 0);
    MonsterRecord monster{10005, 7, 1, 1, 0, 0, 0, 0};
    ASSERT_TRUE(mng_->CreateMonster(monster));
    mng_->MapChangeReset(0);
    EXPECT_NE(mng_->FindRidePet(own), nullptr);
    EXPECT_EQ(mng_->FindRidePet(other), nullptr);
    // Taking 300000 off the id gives the slot, so the second ride pet, 300001, must have freed
    // slot 1.
    EXPECT_FALSE(mng_->IsRidePetSlotUsed(other - 300000));
    EXPECT_EQ(mng_->FindMonster(10005), nullptr);
    EXPECT_NE(mng_->GetMyPlayerChara(), nullptr);
    mng_->MapChangeReset(1);
    EXPECT_EQ(mng_->FindRidePet(own), nullptr);
    EXPECT_EQ(mng_->GetMyPlayerChara()->GetRidePetId(), 0);
}

}  // namespace

namespace {

// Name plates over loaded players seen by a camera from the front.
class NamePlateTest : public CharaTest {
protected:
    // The two name settings are shared by the whole program and one test below changes NameType,
    // so each test starts by setting them to 0.
    void SetUp() override {
        CharaTest::SetUp();
        chara_test::SetUpFrontView();
        GetClientSettings().block.NameType = 0;
        GetClientSettings().block.GrpName = 0;
    }
    void TearDown() override {
        // The font slots are destroyed first, while what the base fixture set up still exists.
        vanta::DestroyFontSlots();
        CharaTest::TearDown();
    }
};

// Draws the plates of two players and then changes one condition at a time: the hidden kinds, the
// naming setting, and the own player being there at all.
TEST_F(NamePlateTest, PlatesHangOverTheirCharactersInTheirRelationColoursAndFollowTheHiddenKinds) {
    CPlayer* left = AddLoadedPlayer(1);
    CPlayer* right = AddLoadedPlayer(2);
    ASSERT_TRUE(left && right);
    left->SetPosition(-200, 0, 0);
    right->SetPosition(200, 0, 0);
    const std::u16string party = u"Wanderers";
    right->SetPartyName(&party);
    std::array<uint8_t, 12> c8{};
    std::array<int16_t, 12> c16{};
    // An own player has to exist or no plate is drawn, as the end of the test shows. It is put out
    // of view so that the two other players give exactly two plates.
    ASSERT_TRUE(mng_->CreateMyPlayer(9, u"Me", c8, c16, 0, 0, 0, 0, 0));
    mng_->GetMyPlayerChara()->SetPosition(0, 0, -5000);  // behind the camera: no plate

    mng_->DrawOverheadDisplays();
    const auto& plates = mng_->GetDrawnPlates();
    ASSERT_EQ(plates.size(), 2u);
    EXPECT_EQ(plates[0].id, 1);
    EXPECT_EQ(plates[1].id, 2);
    for (const auto& plate : plates) {
        EXPECT_EQ(plate.colour, GetNameColor(plate.id));
        EXPECT_TRUE(plate.named);
        EXPECT_LT(plate.y, 240.0f) << "above the middle of the screen: over the head";
    }
    // The players stand at x = -200 and x = 200, so their plates must fall on either side of the
    // screen's middle column, 320.
    EXPECT_LT(plates[0].x, 320.0f);
    EXPECT_GT(plates[1].x, 320.0f);

    mng_->SetHiddenKindMask(0x4);  // other players hidden
    mng_->DrawOverheadDisplays();
    EXPECT_TRUE(mng_->GetDrawnPlates().empty());
    mng_->SetHiddenKindMask(0);

    // Both plates are still drawn with this setting, but the name goes only to the hovered
    // character, which is the second one.
    GetClientSettings().block.NameType = 1;  // only the first hovered one is named
    mng_->AddToHoverPick(right);
    mng_->DrawOverheadDisplays();
    ASSERT_EQ(mng_->GetDrawnPlates().size(), 2u);
    EXPECT_FALSE(mng_->GetDrawnPlates()[0].named);
    EXPECT_TRUE(mng_->GetDrawnPlates()[1].named);

    // Both other players are still there, so the empty list comes from the missing own player
    // alone.
    mng_->DeleteMyPlayer();
    mng_->DrawOverheadDisplays();
    EXPECT_TRUE(mng_->GetDrawnPlates().empty()) << "nothing without an own player";
}

}  // namespace

namespace {

using ShadowPassTest = NamePlateTest;

// Checks a shadow pass in three steps: which characters are collected, what is drawn into the
// texture and with which viewport, and that the device gets its target and viewport back.
TEST_F(ShadowPassTest, CastersAreDrawnAsBlobsIntoTheBorderedShadowTextureAndTheTargetComesBack) {
    namespace gfx = platform::gfx;
    CPlayer* a = AddLoadedPlayer(1);
    CPlayer* b = AddLoadedPlayer(2);
    CPlayer* faint = AddLoadedPlayer(3);
    ASSERT_TRUE(a && b && faint);
    a->SetPosition(-100, 0, 0);
    b->SetPosition(100, 0, 0);
    // Half opaque, to show that the alpha of the character reaches the colour of its blob.
    b->SetAlpha(0.5f);
    faint->SetAlpha(0.0005f);  // too faint to cast
    std::array<uint8_t, 12> c8{};
    std::array<int16_t, 12> c16{};
    ASSERT_TRUE(mng_->CreateMyPlayer(9, u"Me", c8, c16, 0, 0, 0, 0, 0));
    mng_->GetMyPlayerChara()->SetPosition(0, 0, 0);

    std::vector<CClientBaseChara*> casters;
    // Four characters are in the scene and two remain, those with enough alpha and a box to cast
    // from.
    mng_->CollectShadowCasters(casters);
    ASSERT_EQ(casters.size(), 2u) << "the faint one casts nothing, nor the own player without a body's box";
    EXPECT_EQ(std::count(casters.begin(), casters.end(), faint), 0);
    EXPECT_EQ(std::count(casters.begin(), casters.end(), mng_->GetMyPlayerChara()), 0);

    std::shared_ptr<gfx::Device> device = device_;
    std::shared_ptr<gfx::Texture> shadow;
    ASSERT_EQ(device->CreateTexture(512, 512, 1, gfx::D3DUSAGE_RENDERTARGET, gfx::D3DFMT_A8R8G8B8,
                                    gfx::D3DPOOL_DEFAULT, &shadow),
              gfx::D3D_OK);
    std::shared_ptr<gfx::Surface> before;
    // Target and viewport are noted before the pass so that they can be compared with those found
    // afterwards.
    device->GetRenderTarget(&before);
    gfx::Viewport viewportBefore;
    device->GetViewport(&viewportBefore);
    mng_->SetShadowType(1);
    // Drops the calls recorded so far, so that the counts below belong to the pass alone.
    device_->ClearCalls();
    ASSERT_TRUE(mng_->RenderShadowMap(shadow, nullptr));

    const auto clears = CallsNamed("Clear");
    ASSERT_EQ(clears.size(), 1u);
    // The target recorded with the clear must be a real one; the draws below are compared with it.
    EXPECT_NE(clears[0].target, 0u);
    const auto viewports = CallsNamed("SetViewport");
    // The first viewport is the one for the texture; at least one more is needed to put the old
    // one back.
    ASSERT_GE(viewports.size(), 2u);
    // A border of one texel is left free on each side of the 512 texel texture: the viewport
    // starts at (1, 1) and is 512 - 2 = 510 wide and high.
    EXPECT_EQ(viewports[0].args[0], 1u);
    EXPECT_EQ(viewports[0].args[1], 1u);
    EXPECT_EQ(viewports[0].args[2], 510u);
    EXPECT_EQ(viewports[0].args[3], 510u);
    const auto draws = CallsNamed("DrawPrimitiveUP");
    ASSERT_EQ(draws.size(), 2u);
    for (const auto& draw : draws) {
        EXPECT_EQ(draw.target, clears[0].target) << "into the shadow texture";
        EXPECT_EQ(draw.args[0], static_cast<uint64_t>(gfx::D3DPT_TRIANGLEFAN));
    }
    // The second blob's vertex colour carries alpha 127.
    ASSERT_GE(draws[1].vertices.size(), 16u);
    // The first vertex has 12 bytes of position and then its colour in bytes 12 to 15. A Direct3D
    // colour lies low byte first with alpha highest, so byte 15 is alpha: 0.5 * 255 = 127.5, cut
    // to 127.
    EXPECT_EQ(draws[1].vertices[15], 127);
    std::shared_ptr<gfx::Surface> after;
    device->GetRenderTarget(&after);
    EXPECT_EQ(after, before);
    gfx::Viewport viewportAfter;
    device->GetViewport(&viewportAfter);
    EXPECT_EQ(viewportAfter, viewportBefore);

    mng_->SetShadowType(0);  // nothing drawn, the texture still cleared
    device_->ClearCalls();
    ASSERT_TRUE(mng_->RenderShadowMap(shadow, nullptr));
    // The clear still has to happen with shadows off, or the blobs of the last pass would remain
    // in the texture.
    EXPECT_EQ(CallsNamed("Clear").size(), 1u);
    EXPECT_TRUE(CallsNamed("DrawPrimitiveUP").empty());
    // Without a texture there is nothing to draw into, and the call answers false.
    EXPECT_FALSE(mng_->RenderShadowMap(nullptr, nullptr));
}

}  // namespace

namespace {

using PreviewSlotTest = NamePlateTest;

// Draws a window character through a preview slot: the target is cleared in the slot's colour, the
// figure goes into it and the frame's target returns. The second half repeats this with a
// character that is no longer live.
TEST_F(PreviewSlotTest, ASlotsWindowCharacterIsDrawnIntoTheSlotsTargetAndTheFrameTargetComesBack) {
    namespace gfx = platform::gfx;
    // A window character of the mannequin slot, loaded like a player.
    CPlayer* loaded = AddLoadedPlayer(7);
    ASSERT_NE(loaded, nullptr);
    auto& players = mng_->Map(CCharacterManager::kPlayers);
    auto& windows = mng_->Map(CCharacterManager::kWindowCharas);
    // Moves the ownership of the player into the window characters' map. That leaves an empty
    // pointer under key 7, which the next line erases so that the manager does not come across it.
    windows.emplace(320024, std::move(players[7]));
    players.erase(7);
    CCharacter* mannequin = windows[320024].get();
    // The character still carries id 7 from its loading, so its own id is changed to match the key
    // it is now stored under.
    mannequin->SetObjectId(320024);
    mannequin->SetPosition(0, 0, 0);
    mannequin->Update(0.0f);

    std::shared_ptr<gfx::Device> device = device_;
    auto target = std::make_shared<dxRenderTarget>();
    ASSERT_TRUE(target->Create(device.get(), 128, 256, gfx::D3DFMT_A8R8G8B8, gfx::D3DFMT_D24S8));
    CCamera camera;
    chara_test::SetUpPreviewCamera(camera);
    CCharaMngForCli::PreviewSlot slot;
    slot.camera = &camera;
    slot.target = target;
    slot.objectId = 320024;
    slot.clearColour = 0xFF101010;
    mng_->SetPreviewSlot(1, slot);
    // Slots are numbered 0 to 9, so 10 is the first number outside and setting it must store
    // nothing.
    mng_->SetPreviewSlot(10, slot);  // there are ten slots
    EXPECT_EQ(mng_->GetPreviewSlot(10), nullptr);
    EXPECT_EQ(mng_->FindWindowChara(1), mannequin);

    std::shared_ptr<gfx::Surface> before;
    device->GetRenderTarget(&before);
    device_->ClearCalls();
    // Clearing and drawing are separate calls, and the clear comes first because it would wipe a
    // figure already drawn.
    mng_->ClearPreviewSlots();
    // The answer is the number of slots drawn: one here, and 0 below once the character is no
    // longer live.
    EXPECT_EQ(mng_->DrawPreviewSlots(), 1);
    const auto clears = CallsNamed("Clear");
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(clears[0].args[2]), 0xFF101010u) << "the slot's colour";
    const auto draws = CallsNamed("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 2u) << "the figure and its badge";
    // Both draws are compared with the target of the clear, so a figure drawn into the frame by
    // mistake would be noticed.
    EXPECT_EQ(draws[0].target, clears[0].target) << "drawn into the slot's target";
    EXPECT_EQ(draws[1].target, clears[0].target);
    std::shared_ptr<gfx::Surface> after;
    device->GetRenderTarget(&after);
    EXPECT_EQ(after, before);

    // The character stays in the map with its model, and only its live flag changes; that alone
    // has to keep it from being drawn.
    dynamic_cast<CClientBaseChara*>(mannequin)->SetLive(false);  // gone: the target is only cleared
    device_->ClearCalls();
    mng_->ClearPreviewSlots();
    EXPECT_EQ(mng_->DrawPreviewSlots(), 0);
    EXPECT_EQ(CallsNamed("Clear").size(), 1u);
    EXPECT_TRUE(CallsNamed("DrawIndexedPrimitive").empty());
}

}  // namespace
