// Appearance and equipment changes of characters already in the world, the
// ride pets and soul characters they bring, and what the records leave in
// the character for the other parts of the client (hit points, seats).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "services/settings/client_settings.h"
#include "chara/chara_figure.h"
#include "chara/chara_info_hook.h"
#include "chara/chara_kinds.h"
#include "chara/my_player.h"
#include "chara/partner_tables.h"
#include "chara/tests/chara_fixture.h"
#include "chara/tests/chara_view_setup.h"
#include "core/thread/job_manager.h"
#include "core/thread/lock_manager.h"
#include "data/item_container.h"
#include "data/monster_npc_tables.h"
#include "data/picture_table.h"
#include "effect/effect_manager.h"
#include "effect/tests/test_effect_pack.h"
#include "game/item_manager.h"
#include "game/member_manager.h"
#include "game/tests/game_fixture.h"

namespace {

using chara_test::CsvRow;

constexpr int32_t kRideItem = 7001;      // a ride pet item of partner 500
constexpr int32_t kSetPartsItem = 7002;  // kind 123: never a ride pet
constexpr int32_t kSoulItem = 8001;
constexpr int32_t kPartner = 500;
constexpr int32_t kPicture = 9001;

// Fixture whose small tables point at one another: ride item 7001 and soul item 8001 name partner
// 500, and that partner's row names picture 9001, whose model is monster_rabbit. A test that gives
// a character an item can therefore follow the look through to a model name.
class CharaFigureTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        const std::string pictures = CsvRow({{0, "9001"}, {2, "monster_rabbit"}, {5, "ear"}}, 40);
        ASSERT_TRUE(pictures_.Load(pictures.data(), pictures.size(), 65001, 0));
        // The three items share partner 500 and differ in their type text. When 7002 makes no ride
        // pet, its type is the reason and not a missing partner.
        const std::string items = CsvRow({{0, "7001"}, {1, "500"}, {3, "Wisp saddle"}, {5, "RIDE_PET"}, {171, "41"}}, 180) +
                                  CsvRow({{0, "7002"}, {1, "500"}, {3, "Set parts"}, {5, "SETPARTS_SLASH"}}, 180) +
                                  CsvRow({{0, "8001"}, {1, "500"}, {3, "Soul stone"}, {5, "PARTNER"}}, 180);
        ASSERT_TRUE(items_.Load(items.data(), items.size(), 65001));
        const std::string monsters = CsvRow({{0, "7"}, {1, "Rabbit"}, {2, "9001"}, {3, "ANIMAL"}, {6, "1.5"}}, 124);
        ASSERT_TRUE(monsters_.Load(monsters.data(), monsters.size()));
        // Scale 2.0 and weapon table 44 differ from the values in the monster rows, so a test can
        // tell which row a character was dressed from.
        const std::string partners = CsvRow({{0, "500"}, {1, "Wisp"}, {2, "9001"}, {3, "2.0"}, {4, "44"}, {5, "1"}}, 42);
        ASSERT_TRUE(CPartnerTables::Instance().LoadPartnerTable(partners.data(), partners.size()));
        // Item 8001 alone has a soul row; setting 7001 as a soul item therefore brings no soul
        // character.
        const std::string souls = "8001,9001,1.5,12\n";
        ASSERT_TRUE(CPartnerTables::Instance().LoadPartnerSoulTable(souls.data(), souls.size()));
        // The manager's table references are shared and point at members of this fixture, so they
        // must be cleared in TearDown before those members go away.
        CCharaMngForCli::Tables().pictureTable = &pictures_;
        CCharaMngForCli::Tables().itemTable = &items_;
        CCharaMngForCli::Tables().monsterTable = &monsters_;
        CGroundAttribute::SetGridSize(64, 64);
        // Cells from 40 on are off limits although the grid is 64 wide, which leaves an edge
        // inside the grid for the soul placement test.
        CharaCellWalkableTest() = [](int32_t x, int32_t y) { return x < 40 && y < 40; };
        CEffectManager::Instance();  // its start reads the effect pack's index
        // Effect 8014 serves as the partner's kept effect, and 8015 as the picture effect and the
        // form change effect. They need images here, as the tests expect them to really play.
        effect_test::AddTestEffectImages({8014, 8015});
    }
    void TearDown() override {
        effect_test::ClearTestEffectImages();
        // The walkable test, the partner tables and the table references outlive the fixture
        // object, so they are reset before the base class takes down the rest.
        CharaCellWalkableTest() = nullptr;
        CPartnerTables::Instance().Clear();
        CCharaMngForCli::Tables() = CharaTableRefs{};
        CharaTest::TearDown();
    }

    // Creates another player from its record, or refreshes the one that already has this id and
    // returns the same object. A failed creation is reported here, but the result may still be
    // null, so callers check it before use.
    CPlayer* MakeOther(int32_t id, int32_t cellX = 10, int32_t cellY = 10) {
        OtherPlayerRecord r;
        r.id = id;
        r.name = u"Birch";
        r.code1 = 1;
        r.code3 = 1;
        r.cellX = cellX;
        r.cellY = cellY;
        // Minus one means the player sits on nobody.
        r.seatHostId = -1;
        EXPECT_TRUE(mng_->CreateOtherPlayer(r));
        return mng_->FindPlayer(id);
    }

    // The own player (object id 3).
    bool MakeMe() {
        std::array<uint8_t, 12> c8{};
        std::array<int16_t, 12> c16{};
        return mng_->CreateMyPlayer(3, u"Me", c8, c16, 0, 0, 0, 1, 1);
    }

    // Another player mounted on the ride item's pet by its look record.
    CPlayer* MakeRider(int32_t id) {
        // Goes through the look record, the same path the ride tests check, and hands a null
        // player on to the caller instead of applying a record to nobody.
        CPlayer* rider = MakeOther(id);
        if (rider == nullptr) return nullptr;
        CharaFigureRecord r = Figure(id);
        r.rideItemId = kRideItem;
        mng_->ApplyCharaFigure(&r);
        return rider;
    }

    // A plain look record for one object. Tests change just the fields they are about, so
    // differences in the result can be traced to those fields.
    static CharaFigureRecord Figure(int32_t id) {
        CharaFigureRecord r;
        r.objectId = static_cast<uint32_t>(id);
        r.name = u"Birch";
        r.race = 1;
        r.form = 0;
        r.sex = 1;
        return r;
    }

    CPictContainer pictures_;
    CItemContainer items_;
    CMonsterContainer monsters_;
};

// "MIRROR" and "PMIRROR" NPCs: the first wears the own player's equipment,
// weapons and look-carrying status words, the second the look of the
// partner worn in equipment place 18 and leaves the world without one; an
// ordinary NPC takes its picture's effect.
TEST_F(CharaFigureTest, MirrorNpcsWearTheOwnEquipmentOrTheWornPartner) {
    // Row 9001 is listed again beside the two mirror pictures, because the partner row still
    // refers to it for the partner mirror's model.
    const std::string pictures = CsvRow({{0, "9001"}, {2, "monster_rabbit"}, {5, "ear"}}, 40) +
                                 CsvRow({{0, "9002"}, {2, "MIRROR"}}, 40) + CsvRow({{0, "9003"}, {2, "PMIRROR"}}, 40);
    ASSERT_TRUE(pictures_.Load(pictures.data(), pictures.size(), 65001, 0));
    game_test::LoadItems({{kSoulItem, "PARTNER", {{1, "500"}, {2, "9001"}}}});
    CItemManager& items = CItemManager::Instance();
    items.ClearAll();
    ASSERT_TRUE(mng_->CreateMyPlayer(1, u"Me", {}, {}, 0, 0, 0, 0, 0));
    // The own player gets weapon tables in different places and two status words, so that a
    // swapped hand, place or word would show on the mirror.
    CMyPlayerChara* me = mng_->GetMyPlayerChara();
    me->SetLeftWeaponMotionTable(0, 31);
    me->SetRightWeaponMotionTable(1, 42);
    me->SetStatusWord(0, 0x400000);
    me->SetStatusWord(1, 0x80000);
    // The NPC is taken straight from its map and kept, so the same object can be set up several
    // times while the record and the worn items change.
    CNPC* npc = mng_->GetOrCreateNpc(mng_->Map(CCharacterManager::kNpcs), 10000001);
    NpcSetupRecord record;
    record.objectId = 10000001;
    record.cellX = 3;
    record.cellY = 4;

    // The partner mirror is tried first with nothing worn, then with soul item 8001 in place 18.
    // That item leads to partner 500, whose row gives scale 2.0 and picture 9001, hence
    // monster_rabbit.
    record.pictureId = 9003;
    mng_->SetUpNpc(npc, record, 0, 0, 0);
    EXPECT_FALSE(npc->IsLive()) << "no partner worn: the partner mirror stays away";
    ItemRecord worn{};
    worn.Serial = 77;
    worn.ItemId = kSoulItem;
    worn.Place = 18;
    ASSERT_NE(items.PutItemRecord(worn), 0u);
    mng_->SetUpNpc(npc, record, 0, 0, 0);
    EXPECT_TRUE(npc->IsLive());
    EXPECT_FLOAT_EQ(npc->GetCurrentScale(), 2.0f) << "the partner row's scale";
    EXPECT_EQ(npc->GetModelFileName(), "monster_rabbit") << "the partner row's picture";
    // A target equal to the position means the setup leaves no walk behind from wherever the NPC
    // was before.
    EXPECT_EQ(npc->GetMoveTarget().x, npc->GetPosition().x) << "it stands where it is placed";

    record.pictureId = 9002;
    // The same item under a new serial now sits in place 6. The mirror shows that place as
    // equipment index 0, with the picture 9001 named in the item's row.
    worn.Place = 6;
    worn.Serial = 78;
    ASSERT_NE(items.PutItemRecord(worn), 0u);
    mng_->SetUpNpc(npc, record, 0, 0, 0);
    EXPECT_EQ(npc->GetCurrentEquipment()[0], 9001u) << "equipment place 6 as the own player wears it";
    EXPECT_EQ(npc->GetLeftWeaponGraphic(0), 31);
    EXPECT_EQ(npc->GetRightWeaponGraphic(1), 42);
    EXPECT_EQ(npc->GetStatusWord(0), 0x400000u) << "the own player's status words that carry the look";
    EXPECT_EQ(npc->GetStatusWord(1), 0x80000u);
    // The item manager is a single shared object, so worn items would otherwise reach the next
    // test.
    items.ClearAll();
}

// A monster record dresses the monster from its table row: the row's
// picture with its weapon table and picture effect, or the partner worn in
// equipment place 18 for a partner-mirror row; a repeated record stops the
// effects the monster carried before it is dressed again.
TEST_F(CharaFigureTest, AMonsterRecordTakesItsRowsLookOrTheWornPartner) {
    const std::string pictures =
        CsvRow({{0, "9001"}, {2, "monster_rabbit"}, {5, "ear"}}, 40) +
        CsvRow({{0, "9004"}, {2, "monster_bat"}, {32, "8015"}}, 40);
    ASSERT_TRUE(pictures_.Load(pictures.data(), pictures.size(), 65001, 0));
    // Both rows name picture 9004, whose model is monster_bat. When monster 9 shows monster_rabbit
    // later on, the look must have come from the worn partner and not from its own row.
    const std::string monsters = CsvRow({{0, "7"}, {1, "Bat"}, {2, "9004"}, {3, "ANIMAL"}, {6, "1"}, {9, "23"}}, 124) +
                                 CsvRow({{0, "9"}, {1, "Echo"}, {2, "9004"}, {3, "HUMAN_PMIRROR"}, {6, "1"}}, 124);
    ASSERT_TRUE(monsters_.Load(monsters.data(), monsters.size()));
    game_test::LoadItems({{kSoulItem, "PARTNER", {{1, "500"}, {2, "9001"}}}});
    CItemManager& items = CItemManager::Instance();
    items.ClearAll();

    ASSERT_TRUE(mng_->CreateMonster(MonsterRecord{10001, 7, 2, 2, 0, 0, 0, 0}));
    auto* bat = dynamic_cast<CMonster*>(mng_->FindMonster(10001));
    ASSERT_NE(bat, nullptr);
    EXPECT_EQ(bat->GetModelFileName(), "monster_bat");
    EXPECT_EQ(bat->GetCurrentEquipment()[0], 9004u) << "the row's picture is the current picture";
    EXPECT_EQ(bat->GetRightWeaponGraphic(0), 23) << "the row's weapon table";
    // Kept so that the repeated record can be checked against it: the old effect has to end and
    // the new one has to be another instance.
    const int32_t glow = bat->GetPictEffectId();
    ASSERT_GT(glow, 0) << "the picture's effect";
    ASSERT_TRUE(mng_->CreateMonster(MonsterRecord{10001, 7, 3, 2, 0, 0, 0, 0}));
    // An ended effect may be gone from the manager already or still be listed as dead, so either
    // one counts.
    const CEffect* old = CEffectManager::Instance().FindEffect(glow);
    EXPECT_TRUE(old == nullptr || old->IsDead()) << "the earlier picture effect no longer plays";
    EXPECT_GT(bat->GetPictEffectId(), 0);
    EXPECT_NE(bat->GetPictEffectId(), glow);

    EXPECT_FALSE(mng_->CreateMonster(MonsterRecord{10002, 9, 4, 4, 0, 0, 0, 0}));
    ASSERT_EQ(mng_->FindMonster(10002), nullptr) << "no partner worn: the partner mirror stays away";
    // The creation reports failure and FindMonster does not return it, yet the object is in the
    // map without being live. A direct look into the map is needed to reach it.
    auto* echo = dynamic_cast<CMonster*>(mng_->Map(CCharacterManager::kMonsters).at(10002).get());
    ASSERT_NE(echo, nullptr) << "it stays in its map";
    EXPECT_FALSE(echo->IsLive());
    ItemRecord worn{};
    worn.Serial = 77;
    worn.ItemId = kSoulItem;
    worn.Place = 18;
    ASSERT_NE(items.PutItemRecord(worn), 0u);
    // The same record now succeeds and wakes the object already in the map, which is why the
    // pointer taken before is used for the checks.
    ASSERT_TRUE(mng_->CreateMonster(MonsterRecord{10002, 9, 4, 4, 0, 0, 0, 0}));
    EXPECT_TRUE(echo->IsLive());
    EXPECT_EQ(echo->GetModelFileName(), "monster_rabbit") << "the partner row's picture";
    EXPECT_EQ(echo->GetCurrentEquipment()[0], 9001u);
    EXPECT_FLOAT_EQ(echo->GetCurrentScale(), 2.0f) << "the partner row's scale";
    // The weapon table comes from the partner's row as well: 44, where monster 7 took 23 from its
    // own.
    EXPECT_EQ(echo->GetRightWeaponGraphic(0), 44) << "the partner row's weapon table";
    items.ClearAll();
}

TEST_F(CharaFigureTest, TheRideItemMakesKeepsOrDropsTheRidePet) {
    CPlayer* birch = MakeOther(12);
    ASSERT_NE(birch, nullptr);
    CharaFigureRecord r = Figure(12);
    r.rideItemId = kRideItem;
    mng_->ApplyCharaFigure(&r);
    const int32_t ride = birch->GetRidePetId();
    // Ride pets take their object ids from 300000 upwards, apart from those of players, pets and
    // monsters used here.
    ASSERT_GE(ride, 300000);
    EXPECT_TRUE(birch->IsRiding()) << "the rider rides the pet it was given";
    auto* pet = dynamic_cast<CRidePet*>(mng_->FindRidePet(ride));
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->GetOwnerId(), 12);
    EXPECT_EQ(pet->GetModelFileName(), "monster_rabbit") << "the partner row's picture";
    EXPECT_EQ(pet->GetRideClass(), 1);

    // Applying the same record again must neither replace the pet nor add a second one, so both
    // the id and the size of the map are checked.
    mng_->ApplyCharaFigure(&r);
    EXPECT_EQ(birch->GetRidePetId(), ride) << "the same ride item keeps the ride pet";
    EXPECT_EQ(mng_->Map(CCharacterManager::kRidePets).size(), 1u);

    // Item 7002 names the same partner as 7001. The old pet goes since the ride item changed, and
    // no new one comes since the kind does not allow it.
    r.rideItemId = kSetPartsItem;
    mng_->ApplyCharaFigure(&r);
    EXPECT_EQ(birch->GetRidePetId(), 0) << "a kind-123 ride item drops the pet and makes none";
    EXPECT_FALSE(birch->IsRiding());
    EXPECT_TRUE(mng_->Map(CCharacterManager::kRidePets).empty());

    // An equipment change takes another path than the look record but has to give the same result:
    // an item with a pet mounts the player, and item 0 takes the pet away.
    CharaEquipChange e;
    e.objectId = 12;
    e.rideItemId = kRideItem;
    mng_->ApplyCharaEquip(e);
    EXPECT_GE(birch->GetRidePetId(), 300000) << "the equipment change mounts as well";
    EXPECT_TRUE(birch->IsRiding());
    e.rideItemId = 0;
    mng_->ApplyCharaEquip(e);
    EXPECT_EQ(birch->GetRidePetId(), 0);
    EXPECT_TRUE(mng_->Map(CCharacterManager::kRidePets).empty());
}

TEST_F(CharaFigureTest, APlayerShownAgainTakesItsRidePetAlong) {
    CPlayer* birch = MakeRider(12);
    ASSERT_NE(birch, nullptr);
    ASSERT_GE(birch->GetRidePetId(), 300000);
    // A second record for a present player resets the object in place. The rider's link to its pet
    // is cleared, so the pet has to leave the map too, or nobody would refer to it any more.
    ASSERT_EQ(MakeOther(12), birch) << "the same object, reset";
    EXPECT_EQ(birch->GetRidePetId(), 0);
    EXPECT_TRUE(mng_->Map(CCharacterManager::kRidePets).empty()) << "no riderless pet stays behind";
    CharaFigureRecord r = Figure(12);
    r.rideItemId = kRideItem;
    mng_->ApplyCharaFigure(&r);
    EXPECT_EQ(mng_->Map(CCharacterManager::kRidePets).size(), 1u) << "the look record mounts it once";
    EXPECT_TRUE(birch->IsRiding());
}

TEST_F(CharaFigureTest, OtherPlayersSwitchToTheSubstituteCostumeOnTheirNextReload) {
    ASSERT_TRUE(MakeMe());
    CPlayer* birch = MakeOther(12);
    ASSERT_NE(birch, nullptr);
    // The player's own look is picture 9001. It is what must come back whenever a case below does
    // not ask for the substitute.
    const uint32_t own[2] = {static_cast<uint32_t>(kPicture), 0};
    birch->ApplyEquipment(own, 2, false, true, 0, true);
    // A reference into the shared settings, so writing it changes the option at once. The old
    // value is kept and put back at the end.
    int32_t& simpleModel = GetClientSettings().block.OptionValues[34];
    const int32_t kept = simpleModel;
    struct Case {
        int32_t simpleModel;
        int32_t charaId;
        bool serverHidden;
        bool substitute;
    };
    // The substitute is worn if the server hides the player, or if the option is 0 and the
    // character id is not 0. So option 0 with id 5 switches, option 0 with id 0 does not, and
    // option 1 with id 5 switches only through the server's flag.
    const Case cases[] = {
        {1, 5, false, false}, {0, 5, false, true},  {0, 0, false, false},
        {1, 5, true, true},   {1, 0, false, false}, {0, 7, false, true},
    };
    for (const Case& c : cases) {
        simpleModel = c.simpleModel;
        birch->SetCharaId(c.charaId);
        birch->SetServerHidden(c.serverHidden);
        birch->ReloadModel(0xFFFFFFFFu);
        SCOPED_TRACE(testing::Message() << c.simpleModel << " " << c.charaId << " " << c.serverHidden);
        EXPECT_EQ(birch->ShowsSubstituteLook(), c.substitute);
        // The current equipment changes to 90000110 while the saved equipment stays at 9001. That
        // saved copy is what lets a later case return to the player's own look.
        EXPECT_EQ(birch->GetCurrentEquipment()[0], c.substitute ? 90000110u : static_cast<uint32_t>(kPicture));
        EXPECT_EQ(birch->GetSavedEquipment()[0], static_cast<uint32_t>(kPicture)) << "its own look is kept";
    }
    birch->RefreshLook(true);
    EXPECT_TRUE(birch->ShowsSubstituteLook()) << "forced";
    // The own player never changes.
    simpleModel = 0;
    // Option 0 and a character id that is not 0 would switch another player, so the own player is
    // tested under the very values that matter.
    CMyPlayerChara* me = mng_->GetMyPlayerChara();
    me->SetCharaId(9);
    me->ReloadModel(0xFFFFFFFFu);
    EXPECT_FALSE(me->ShowsSubstituteLook());
    simpleModel = kept;
}

// The record holds the look while its base values change and while the
// rest of it is applied; only the first wants the substitute costume, so
// an appearance record reloads another player in its own look.
TEST_F(CharaFigureTest, AnAppearanceRecordKeepsAnotherPlayersOwnLook) {
    ASSERT_TRUE(MakeMe());
    CPlayer* birch = MakeOther(12);
    ASSERT_NE(birch, nullptr);
    int32_t& simpleModel = GetClientSettings().block.OptionValues[34];
    const int32_t kept = simpleModel;
    // With the option at 1 the settings cannot ask for the substitute, which leaves the server's
    // hidden flag as the one thing that could bring it on.
    simpleModel = 1;
    CharaFigureRecord r = Figure(12);
    r.equipment[0] = static_cast<uint32_t>(kPicture);
    r.equipCount = 1;
    mng_->ApplyCharaFigure(&r);
    EXPECT_FALSE(birch->ShowsSubstituteLook()) << "the record's own look, not the substitute";
    EXPECT_EQ(birch->GetCurrentEquipment()[0], static_cast<uint32_t>(kPicture));
    // Applying the record holds the look by way of this value, so it has to be back at 0 when the
    // record is done.
    EXPECT_EQ(birch->GetServerHidden(), 0u);
    // The values are compared by their effect: with 2 a reload keeps the own look, with 1 the same
    // reload switches to the substitute.
    birch->SetServerHidden(2);
    birch->ReloadModel(0xFFFFFFFFu);
    EXPECT_FALSE(birch->ShowsSubstituteLook()) << "flag 2 is no substitute";
    birch->SetServerHidden(1);
    birch->ReloadModel(0xFFFFFFFFu);
    EXPECT_TRUE(birch->ShowsSubstituteLook()) << "flag 1 is";
    simpleModel = kept;
}

TEST_F(CharaFigureTest, ARidePetUnderAHiddenRiderLoadsNoPlaceholder) {
    CPlayer* birch = MakeRider(12);
    ASSERT_NE(birch, nullptr);
    auto* pet = dynamic_cast<CRidePet*>(mng_->FindRidePet(birch->GetRidePetId()));
    ASSERT_NE(pet, nullptr);
    birch->SetStatusBit(1, CClientBaseChara::kStatusHidden, true);
    const bool shown = pet->IsPlaceholderShown();
    // The model is emptied first, so a placeholder loaded in spite of the hidden rider could not
    // be mistaken for one that was there before. Loading still returns true, because skipping the
    // work is not a failure; the commit then finds nothing staged and returns false.
    pet->GetModel()->Clear();
    EXPECT_TRUE(pet->LoadPlaceholderModel(0xFFFFFFFFu));
    EXPECT_EQ(pet->IsPlaceholderShown(), shown) << "hidden with its rider: nothing loaded";
    EXPECT_FALSE(pet->CommitLoadedModel()) << "nothing staged: nothing to put back";
}

TEST_F(CharaFigureTest, AMonsterRecordRewritesItsLookButNotThePlayerTexts) {
    MonsterRecord m{10003, 7, 5, 5, 0, 0, 40, 80};
    ASSERT_TRUE(mng_->CreateMonster(m));
    auto* monster = mng_->FindMonster(10003);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->GetHitPoints(), 40) << "the record's status values are the hit points";
    EXPECT_EQ(monster->GetMaxHitPoints(), 80);
    CharaFigureRecord r = Figure(10003);
    r.form = 2;
    r.scale = 1500;
    // Two weapon graphics and then the weapon type: index 1 gives 32, and the type is 4.
    r.right = {31, 32, 4};
    // The text is set on purpose, although a monster must not take it; the check below finds the
    // board still empty.
    r.signBoardText = u"For sale";
    r.motion = 150;
    mng_->ApplyCharaFigure(&r);
    EXPECT_EQ(monster->GetBaseInfo().form, 2);
    EXPECT_EQ(monster->GetRightWeaponType(), 4);
    EXPECT_EQ(monster->GetRightWeaponGraphic(1), 32);
    EXPECT_TRUE(monster->GetSignBoardText().empty()) << "monsters take no texts";
    EXPECT_EQ(monster->GetMotionName(), "150") << "the record's motion is resumed";
    EXPECT_FALSE(monster->GetServerHidden()) << "hidden only while the record is applied";

    MonsterRecord second{10004, 7, 6, 6, 0, 0, 40, 80};
    ASSERT_TRUE(mng_->CreateMonster(second));
    auto* dead = mng_->FindMonster(10004);
    ASSERT_NE(dead, nullptr);
    // Dead before the record arrives. The same record with motion 150 gave the first monster
    // motion 150, so 33 shows that being dead outweighs the record.
    dead->SetDead(true);
    r.objectId = 10004;
    mng_->ApplyCharaFigure(&r);
    EXPECT_EQ(dead->GetMotion(), 33) << "a dead character ends in motion 33 whatever the record's motion";
}

TEST_F(CharaFigureTest, APlayerRecordSetsTextsBoardsAndTheStandingMotion) {
    CPlayer* birch = MakeOther(12);
    ASSERT_NE(birch, nullptr);
    CharaFigureRecord r = Figure(12);
    r.charaId = 777;
    r.partyName = u"Wanderers";
    r.ringName = u"Oak ring";
    r.signBoardText = u"Buying ore";
    r.stallText = u"Cheap potions";
    // The stall text is in the record but the flag is 0, so the text must not reach the player.
    // The second record turns the flag on and clears the sign-board text, which reverses both
    // results.
    r.stallFlag = 0;
    r.sitState = 1;
    r.rank = 3;
    r.rankValue = 2;
    r.extraJobId = 41;
    mng_->ApplyCharaFigure(&r);
    EXPECT_EQ(birch->GetCharaId(), 777);
    EXPECT_EQ(birch->GetPartyName(), u"Wanderers");
    EXPECT_EQ(birch->GetRingName(), u"Oak ring");
    EXPECT_EQ(birch->GetBoardToggle(), 1) << "a sign-board text puts the board in front";
    EXPECT_TRUE(birch->GetStallText().empty()) << "the stall text only while the stall is open";
    EXPECT_TRUE(birch->IsRanked());
    EXPECT_EQ(birch->GetPlateRankValue(), 2);
    EXPECT_EQ(birch->GetExtraJobId(), 41);
    EXPECT_EQ(birch->GetMotion(), 34) << "sitting";
    r.stallFlag = 1;
    r.signBoardText.clear();
    r.sitState = 0;
    mng_->ApplyCharaFigure(&r);
    EXPECT_EQ(birch->GetStallText(), u"Cheap potions");
    EXPECT_TRUE(birch->IsStallOpen());
    EXPECT_EQ(birch->GetBoardToggle(), 0);

    // A null record and an id of no handled kind must both be passed over. Nothing is compared
    // afterwards; getting through the two calls is the check.
    mng_->ApplyCharaFigure(nullptr);
    CharaFigureRecord npc = Figure(10000005);  // an id of no handled kind
    mng_->ApplyCharaFigure(&npc);
}

TEST_F(CharaFigureTest, FaceChangesAndMotionsReachTheirCharacters) {
    CPlayer* birch = MakeOther(12);
    ASSERT_NE(birch, nullptr);
    mng_->ChangeFace(12, 7);
    EXPECT_EQ(birch->GetBaseInfo().face, 7);
    // The last argument is the speed in tenths, so 15 plays at 1.5. The motion number 160 becomes
    // the motion's name.
    mng_->PlayCharaMotion(12, 160, 0x0101, 15);
    EXPECT_EQ(birch->GetMotionName(), "160");
    EXPECT_FLOAT_EQ(birch->GetMotionSpeed(), 1.5f);
    mng_->ChangeFace(999, 3);  // nobody: nothing
    mng_->PlayCharaMotion(999, 1, 0, 10);

    int32_t refreshed = 0;
    int32_t lookChange = 0;
    // Two counters stand in for the own windows. They reach 1 with the own face change, 2 with the
    // equipment change and 3 with the own appearance record, while records and faces of player 12
    // leave them alone.
    CCharaMngForCli::OwnLookWindows().refreshEquipWindow = [&refreshed] { ++refreshed; };
    CCharaMngForCli::OwnLookWindows().refreshLookChangePreview = [&lookChange] { ++lookChange; };
    ASSERT_TRUE(MakeMe());
    mng_->ChangeFace(3, 5);
    EXPECT_EQ(refreshed, 1) << "the own face re-dresses the preview characters";
    EXPECT_EQ(lookChange, 1);
    mng_->ChangeFace(12, 5);
    EXPECT_EQ(refreshed, 1);
    CharaEquipChange e;
    e.objectId = 4242;  // absent: the own windows refresh all the same
    mng_->ApplyCharaEquip(e);
    EXPECT_EQ(refreshed, 2);
    // A whole appearance record of the own player, not of another.
    CharaFigureRecord own = Figure(3);
    own.hairStyle = 4;
    mng_->ApplyCharaFigure(&own);
    EXPECT_EQ(refreshed, 3) << "the own record re-dresses the preview characters";
    EXPECT_EQ(lookChange, 3);
    CharaFigureRecord other = Figure(12);
    mng_->ApplyCharaFigure(&other);
    EXPECT_EQ(refreshed, 3);
    // The callbacks refer to counters on this test's stack, so they must be gone before it
    // returns.
    CCharaMngForCli::OwnLookWindows() = {};
}

// A pet's appearance record sets its information windows up again; the own
// player mounting while a partner is out sets the own window up again (by
// its party entry when it has one) and ends the partner's kept effect.
TEST_F(CharaFigureTest, PetRecordsAndTheOwnMountRefreshTheInformationWindows) {
    // Records which window was asked to refresh: an object id, or a pointer to a party entry.
    std::vector<std::pair<int32_t, const MemberEntry*>> refreshed;
    CharaInfoRefreshHook() = [&refreshed](int32_t id, const MemberEntry* m) { refreshed.emplace_back(id, m); };
    ASSERT_TRUE(MakeMe());
    CMyPlayerChara* me = mng_->GetMyPlayerChara();
    PetRecord pet;
    pet.id = 20003;
    pet.ownerId = 12;
    ASSERT_TRUE(mng_->CreatePet(pet));
    // Drops whatever creating the pet reported, so the next count belongs to the look record
    // alone.
    refreshed.clear();
    CharaFigureRecord petLook = Figure(20003);
    mng_->ApplyCharaFigure(&petLook);
    ASSERT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(refreshed[0].first, 20003);
    CharaFigureRecord other = Figure(3);
    mng_->ApplyCharaFigure(&other);
    EXPECT_EQ(refreshed.size(), 1u) << "a player's record leaves the windows alone";

    // No partner out: mounting refreshes nothing.
    CharaEquipChange e;
    e.objectId = 3;
    e.rideItemId = kRideItem;
    mng_->ApplyCharaEquip(e);
    ASSERT_GT(me->GetRidePetId(), 0);
    EXPECT_EQ(refreshed.size(), 1u);

    // An active partner needs its item in place first: the item is stored under serial 900, and
    // the partner information is then set from that serial.
    game_test::LoadItems({{kSoulItem, "PARTNER", {{1, "500"}}}});
    ItemRecord item{};
    item.Serial = 900;
    item.ItemId = kSoulItem;
    item.Place = kStoreBody;
    CItemManager::Instance().ClearAll();
    CItemManager::Instance().PutItemRecord(item);
    ASSERT_NE(CItemManager::Instance().FindItem(900), nullptr);
    CurrentPartnerRecord& partner = GetCurrentPartner();
    partner.info.SetFromItem(900, 3, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(partner.Active());
    const int32_t kept = CEffectManager::Instance().PlayEffectWithTarget(8014, me->GetPosition(), 3, 3, 1, -1.0f, true, nullptr);
    ASSERT_GT(kept, 0);
    partner.care.keptEffect = kept;
    // The player is already riding, and the same ride item would keep the pet. Taking it off with
    // item 0 forces a new mount. Just the mount reports a refresh, so the two changes together
    // raise the count from 1 to 2.
    e.rideItemId = 0;
    mng_->ApplyCharaEquip(e);
    e.rideItemId = kRideItem;
    mng_->ApplyCharaEquip(e);
    ASSERT_EQ(refreshed.size(), 2u);
    EXPECT_EQ(refreshed[1].first, 3) << "no party entry: by the own object id";
    EXPECT_EQ(refreshed[1].second, nullptr);
    EXPECT_EQ(partner.care.keptEffect, -1) << "the kept effect ended";

    // The party entry is matched by character id 77. Once it exists the refresh hands over the
    // entry with id -1, where it gave the object id 3 and no entry before.
    me->SetCharaId(77);
    MemberEntry own;
    own.charaId = 77;
    ASSERT_NE(CPartyMng::GetInstance().Append(own), nullptr);
    e.rideItemId = 0;
    mng_->ApplyCharaEquip(e);
    e.rideItemId = kRideItem;
    mng_->ApplyCharaEquip(e);
    ASSERT_EQ(refreshed.size(), 3u);
    EXPECT_EQ(refreshed[2].first, -1) << "by the own party entry";
    ASSERT_NE(refreshed[2].second, nullptr);
    EXPECT_EQ(refreshed[2].second->charaId, 77);

    // The party, the current partner, the items and the hook are shared by later tests, and the
    // hook also refers to the local list above.
    CPartyMng::GetInstance().Clear();
    partner.InitCurrent();
    CItemManager::Instance().ClearAll();
    CharaInfoRefreshHook() = nullptr;
}

TEST_F(CharaFigureTest, AFormChangePlaysItsEffectOnlyOverAnExistingForm) {
    CPlayer* birch = MakeOther(12);
    ASSERT_NE(birch, nullptr);
    // Form 0xFF stands for a player without an appearance yet. Going from it to form 1 is a first
    // dressing and plays nothing; going from 1 to 0 is a change and adds an effect.
    birch->GetBaseInfo().form = 0xFF;
    const size_t before = CEffectManager::Instance().InstanceCount();
    CharaFigureRecord r = Figure(12);
    r.form = 1;
    mng_->ApplyFigureBase(r);
    EXPECT_EQ(CEffectManager::Instance().InstanceCount(), before) << "no appearance yet: no effect";
    r.form = 0;
    mng_->ApplyFigureBase(r);
    EXPECT_GT(CEffectManager::Instance().InstanceCount(), before) << "effect 8015 at the changed form";
}

TEST_F(CharaFigureTest, ALookChangeReloadsThroughTheStagingSet) {
    // Remembers whether the lock manager was created here, so that the end of the test destroys
    // just what it made itself.
    const bool locks = LockManager::Create();
    ASSERT_TRUE(JobManager::Create());
    JobManager* jobs = JobManager::GetInstance();
    // With a single worker the reload can be followed step by step: queued, run by the worker,
    // then committed on this thread.
    ASSERT_TRUE(jobs->StartThreads(1));
    CPlayer* birch = MakeOther(12);
    ASSERT_NE(birch, nullptr);
    jobs->Update(true);  // the creation's reload, committed at once
    CharaFigureRecord r = Figure(12);
    r.hairStyle = 3;
    mng_->ApplyCharaFigure(&r);
    EXPECT_FALSE(birch->IsStagingReady()) << "the reload waits for its job";
    jobs->Update(false);  // to the worker
    jobs->WaitAllIdle();
    EXPECT_TRUE(birch->IsStagingReady()) << "the job filled the staging set";
    mng_->CommitLoadedModels();
    EXPECT_FALSE(birch->IsStagingReady()) << "the commit swapped it in";
    // Characters go while the job manager still exists, so none is left with a reload belonging to
    // a manager that has been destroyed.
    mng_->DeleteAll();
    JobManager::Destroy();
    if (locks) LockManager::Destroy();
}

TEST_F(CharaFigureTest, APlayerSeatedOnAHostIsSeatedAndItsHostCarriesIt) {
    OtherPlayerRecord r;
    r.id = 21;
    r.cellX = 3;
    r.cellY = 3;
    // The seat is stored as the host's id, 20, so the rider can arrive first. When the host is
    // created later it finds the rider and lists it under seat index 1.
    r.seatHostId = 20;
    r.seatIndex = 1;
    ASSERT_TRUE(mng_->CreateOtherPlayer(r));  // the host is not here yet
    CPlayer* rider = mng_->FindPlayer(21);
    ASSERT_NE(rider, nullptr);
    EXPECT_TRUE(rider->IsSeatedOnCharacter());
    EXPECT_EQ(rider->GetSeatHostId(), 20);
    CPlayer* host = MakeOther(20, 3, 3);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetCarriedId(1), 21) << "the host collects the players seated on it";
}

TEST_F(CharaFigureTest, ASoulCharacterFollowsItsPlayer) {
    std::vector<int32_t> told;  // the object ids the status windows were told of
    SoulItemChangeHook() = [&told](int32_t objectId, int32_t) { told.push_back(objectId); };
    // Clears the hook on every way out, a failed ASSERT included. It is declared after the list,
    // so it is destroyed first and the hook never outlives the list it fills.
    struct HookReset {
        ~HookReset() { SoulItemChangeHook() = nullptr; }
    } hookReset;
    CPlayer* birch = MakeOther(12, 10, 10);
    ASSERT_NE(birch, nullptr);
    // The soul's place is turned with the player, so a neutral rotation is needed for the plain
    // offset of 50 in x and z that is checked below.
    birch->SetCharaRotation(Quaternion{0, 0, 0, 1}, false);
    birch->SetSoulItem(kSoulItem);
    // The soul's id is 400000 plus the player's: 400012 for player 12.
    ASSERT_EQ(birch->GetSoulCharaId(), 400012);
    CClientBaseChara* soul = mng_->FindSoulChara(400012);
    ASSERT_NE(soul, nullptr);
    const Vector3 at = birch->GetPosition();
    EXPECT_FLOAT_EQ(soul->GetPosition().x, std::trunc(at.x + 50));
    EXPECT_FLOAT_EQ(soul->GetPosition().z, std::trunc(at.z + 50));
    EXPECT_FLOAT_EQ(soul->GetPosition().y, at.y);
    EXPECT_EQ(soul->GetTypeId(), 4194304);

    // The offset of 1500 lies beyond the limit of 1000, so the soul is placed at its point at
    // once; 999 lies just within it, so the soul starts to walk.
    soul->SetPosition(at.x + 50 + 1500, at.y, at.z + 50);
    birch->UpdateSoulChara();
    EXPECT_FLOAT_EQ(soul->GetPosition().x, std::trunc(at.x + 50)) << "from far away it jumps to its point";
    soul->SetPosition(at.x + 50 + 999, at.y, at.z + 50);
    birch->UpdateSoulChara();
    EXPECT_NE(soul->GetMoveMode(), CClientBaseChara::kStanding) << "within 1000 units it walks";

    birch->SetSoulItem(0);
    EXPECT_EQ(birch->GetSoulCharaId(), 0);
    EXPECT_EQ(mng_->FindSoulChara(400012), nullptr) << "the soul goes with the item";
    birch->SetSoulItem(kRideItem);  // no soul row: none
    EXPECT_EQ(birch->GetSoulCharaId(), 0);
    EXPECT_EQ(told, (std::vector<int32_t>{12, 12, 12})) << "a removal and an item without a soul are told too";
}

TEST_F(CharaFigureTest, ASoulPointOffWalkableGroundStepsBackTowardsThePlayer) {
    CPlayer* birch = MakeOther(12, 38, 10);  // cells from x 40 on are not walkable
    ASSERT_NE(birch, nullptr);
    // Without a turn the soul's point lies towards higher x, which is where the ground ends. The
    // result has to stay below cell 40 and still lie on that side of the player, so falling back
    // to the player's own position would not pass.
    birch->SetCharaRotation(Quaternion{0, 0, 0, 1}, false);
    const Vector3 p = birch->SoulPlacementPoint(nullptr);
    int32_t x = 0;
    int32_t y = 0;
    CGroundAttribute::WorldToCell(p.x, p.y, p.z, &x, &y);
    EXPECT_LT(x, 40);
    EXPECT_GT(p.x, birch->GetPosition().x) << "as far out as the ground allows";
}

}  // namespace

namespace {

// Players and pets back at their start values: each value set away from it,
// then InitState. The board rectangle, texts and stall flag are kept.
TEST_F(CharaFigureTest, AJobOverrideAnswersThePlayersJobLevelUntilThePlayersRecordComesAgain) {
    CPlayer* birch = MakeOther(12);
    ASSERT_NE(birch, nullptr);
    // Five different levels, so the number returned tells which field was read. It is a function
    // because the levels are set again after the player has been refreshed.
    const auto setLevels = [birch] {
        CharaBaseInfo& base = birch->GetBaseInfo();
        base.jobLevel = 30;
        base.firstTierLevel = 31;
        base.secondTierLevel = 32;
        base.thirdTierLevel = 33;
        base.dualJobLevel = 45;
    };
    setLevels();
    // The override counts when its id is not 0, and its negative level comes back unchanged. In
    // the last case the job level is the override's -3, while the current job level is the dual
    // job's 45.
    const struct {
        const char* what;
        int32_t job, dualJob;
        int16_t overrideId;
        int8_t overrideLevel;
        int32_t jobLevel, currentJobLevel;
    } cases[] = {
        {"a job of tier 0", 11, 0, 0, 0, 30, 30},
        {"tier 1", 13, 0, 0, 0, 31, 31},
        {"tier 2", 25, 0, 0, 0, 32, 32},
        {"tier 3", 37, 0, 0, 0, 33, 33},
        {"job 120 is of tier 3", 120, 0, 0, 0, 33, 33},
        {"override 5 at level -3", 13, 0, 5, -3, -3, -3},
        {"override id 0 leaves the job's level", 13, 0, 0, -3, 31, 31},
        {"a dual job's level comes before the override", 13, 2, 5, -3, -3, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        birch->GetBaseInfo().jobId = c.job;
        birch->GetBaseInfo().dualJobId = c.dualJob;
        birch->SetJobOverride(c.overrideId, c.overrideLevel);
        EXPECT_EQ(birch->GetJobLevel(), c.jobLevel);
        EXPECT_EQ(birch->GetCurrentJobLevel(), c.currentJobLevel);
    }
    birch->SetJobOverride(5, 70);
    ASSERT_EQ(MakeOther(12), birch) << "the record of a present player refreshes it";
    EXPECT_EQ(birch->GetJobOverrideId(), 0);
    EXPECT_EQ(birch->GetJobOverrideLevel(), 0);
    // Set again so that the expected 30 does not depend on what the refresh left in the base
    // values. With the override gone, job 11 reads its own tier's level.
    setLevels();
    birch->GetBaseInfo().jobId = 11;
    EXPECT_EQ(birch->GetJobLevel(), 30);
}

TEST_F(CharaFigureTest, InitStateGivesPlayersAndPetsTheirStartValues) {
    CPlayer* birch = MakeOther(12, 10, 10);
    ASSERT_NE(birch, nullptr);
    birch->SetCharaRotation(Quaternion{0, 0, 0, 1}, false);
    // A real soul character is made first, so that InitState has one to remove and not just an id
    // to blank.
    birch->SetSoulItem(kSoulItem);
    ASSERT_EQ(birch->GetSoulCharaId(), 400012);
    const std::u16string party = u"Wardens";
    birch->SetPartyName(&party);
    birch->SetRingId(5);
    birch->SetCharaId(77);
    birch->SetBoardToggle(1);
    birch->SetBoardTimeStamp(1234);
    birch->SetExtraJobId(9);
    birch->SetPlateRankValue(2);
    birch->SetRank(3);
    birch->SetPvpLevel(40);
    birch->SetServerValue(8);
    // The board rectangle and the stall flag are set like the rest but must survive; the table
    // below expects the rectangle's third number, 3, and the flag's 1.
    birch->SetBoardRect(CPlayer::BoardRect{1, 2, 3, 4});
    birch->SetStallOpen(1);
    birch->SetStallText(u"Ore");
    birch->GetBaseInfo().secondHairStyle = 5;
    birch->GetBaseInfo().secondHairColour = 9;
    birch->InitState();
    struct Value {
        const char* what;
        // Wide enough to hold the flags, ids and time stamp alike, so one table can compare them.
        int64_t got, start;
    };
    const Value values[] = {
        {"party name", birch->HasPartyName(), 0},     {"ring id", birch->GetRingId(), 0},
        {"character id", birch->GetCharaId(), 0},     {"board toggle", birch->GetBoardToggle(), 0},
        {"board stamp", birch->GetBoardTimeStamp(), 0}, {"extra job", birch->GetExtraJobId(), 0},
        {"plate rank", birch->GetPlateRankValue(), 0}, {"rank", birch->GetRank(), -1},
        {"PvP level", birch->GetPvpLevel(), 0},       {"server value", birch->GetServerValue(), -1},
        {"soul item", birch->GetSoulItemId(), 0},     {"soul character", birch->GetSoulCharaId(), 0},
        {"board rect kept", birch->GetBoardRect().right, 3}, {"stall kept", birch->GetStallOpenFlag(), 1},
    };
    for (const Value& v : values) EXPECT_EQ(v.got, v.start) << v.what;
    const CharaBaseInfo& look = birch->GetBaseInfo();
    EXPECT_EQ(look.race, 0xFF);
    EXPECT_EQ(look.form, 0xFF);
    EXPECT_EQ(look.sex, 0xFF);
    EXPECT_EQ(look.face, -1);
    EXPECT_EQ(look.hairStyle, -1);
    // The cast compares the stored byte, so a signed field holding -1 matches 0xFF as well.
    EXPECT_EQ(static_cast<uint8_t>(look.hairColour), 0xFF);
    EXPECT_EQ(look.secondHairStyle, 0) << "the start state blanks only the first hair";
    EXPECT_EQ(look.secondHairColour, 0);
    EXPECT_EQ(mng_->FindSoulChara(400012), nullptr) << "the soul character goes with its link";

    // A pet that never had a record. The pet created below is filled and then reset, and the loop
    // holds both to the same start values, so a field InitState forgot would show.
    CPet fresh;
    PetRecord r;
    r.id = 20001;
    r.petKind = 3;
    r.ownerId = 12;
    // Four different values, so a mix-up in their order would show when they are read back as an
    // array.
    r.value1 = 77, r.value2 = 40, r.value3 = 2, r.value4 = 9;
    r.cellX = r.cellY = 10;
    ASSERT_TRUE(mng_->CreatePet(r));
    auto* pet = dynamic_cast<CPet*>(mng_->FindPet(20001));
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->GetOwnerId(), 12);
    EXPECT_EQ(pet->GetPetValues(), (std::array<int32_t, 4>{77, 40, 2, 9}));
    pet->InitState();
    for (const CPet* p : std::array<const CPet*, 2>{&fresh, pet}) {
        EXPECT_EQ(p->GetPetKind(), 0xFF);
        EXPECT_EQ(p->GetOwnerId(), 0);
        EXPECT_EQ(p->GetPetValues(), (std::array<int32_t, 4>{0, 0, 0, 0}));
        EXPECT_EQ(p->GetRank(), -1) << "the player's start values too";
    }
}

}  // namespace
