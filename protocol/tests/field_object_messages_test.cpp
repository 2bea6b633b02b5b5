// Field object records through the game receive table: pets and golems come
// and go through the character manager, placed skill effects take and free
// ground skill slots, map objects keep their sign text and owner, values are
// kept on present characters only, and the server's box shows its text.
#include <gtest/gtest.h>

#include <vector>

#include "chara/chara_kinds.h"
#include "core/text/banned_word_list.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"
#include "field/map_object.h"
#include "field/map_object_manager.h"
#include "game/ground_skill_objects.h"
#include "protocol/tests/game_message_fixture.h"
#include "session/chara_detail_queue.h"
#include "tools/realm/field_object_records.h"

namespace {

using protocol_test::kOwnId;

// Builds on the shared game message fixture and adds what field objects need: a ground grid, the
// ground skill slots with their hooks, a list of banned words and an empty detail queue. The
// records change the character and map object managers, which the tests then ask by object id. All
// of this is shared by the process, so TearDown clears it before the base class takes down its
// part.
class FieldObjectMessagesTest : public protocol_test::GameMessageTest {
protected:
    void SetUp() override {
        GameMessageTestOn::SetUp();
        ClearCharaDetailQueue();
        // Cells from 0 to 31 are on the ground in both directions; a test uses cell 200 to be
        // outside.
        CGroundAttribute::SetGridSize(32, 32);
        ClearGroundSkillObjects();
        // The hooks are copied before one is replaced, so that TearDown can put the old ones back.
        saved_ = GetGroundSkillHooks();
        // Only skill 3001 has an effect record here, which gives the tests one skill that can be
        // placed and many that cannot.
        GetGroundSkillHooks().hasEffectRecord = [](int16_t skill, int16_t) { return skill == 3001; };
        const std::string words = "badword\r\n";
        GetBannedWordList().Load(u"\r\n", reinterpret_cast<const uint8_t*>(words.data()), words.size());
    }
    void TearDown() override {
        ClearGroundSkillObjects();
        GetGroundSkillHooks() = saved_;
        GetBannedWordList().Clear();
        ClearCharaDetailQueue();
        // The manager can be missing here, since not every test makes a field map.
        if (CMapObjMngForCli* objects = CMapObjMngForCli::Get()) objects->RemoveAll();
        CGroundAttribute::SetGridSize(0, 0);
        GameMessageTestOn::TearDown();
    }
    // Tells whether the character's details are still to be asked for. False means that the id is
    // not in the queue, either because it was asked about already or because it was removed.
    static bool Waits(int32_t id) {
        for (int32_t waiting : GetCharaDetailQueue().Waiting())
            if (waiting == id) return true;
        return false;
    }
    GroundSkillHooks saved_;
};

TEST_F(FieldObjectMessagesTest, PetsComeWithTheirValuesAndAskForDetails) {
    // The own player must be present first, since a pet's arrival also stores its id at the owner.
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    realm::RealmPet pet;
    pet.kind = 17;  // a kind that plays no arrival effect
    pet.ownerId = kOwnId;
    pet.value1 = 70;
    pet.value2 = 71;
    pet.value3 = 72;
    pet.value4 = 73;
    pet.cellX = 4;
    pet.cellY = 6;
    pet.direction = 2;
    // The value is wider than the field: the low 32 bits are 0x10, so the pet has 16 hit points.
    pet.hp = 0x1234500000010ull;  // only the low word is used
    pet.maxHp = 90;
    // Enough appearances that the later ones wait in the queue.
    for (uint32_t id = 27000; id < 27008; ++id) {
        // Each pet gets an id of its own, 27000 to 27007, so that none replaces another.
        pet.objectId = id;
        EXPECT_EQ(Parse(realm::PetAppearRecord(pet)), 0);
    }
    const auto* found = dynamic_cast<CPet*>(manager->FindPet(27000));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetPetKind(), 17);
    EXPECT_EQ(found->GetOwnerId(), static_cast<int32_t>(kOwnId));
    EXPECT_EQ(found->GetPetValues(), (std::array<int32_t, 4>{70, 71, 72, 73}));
    EXPECT_EQ(found->GetCellX(), 4);
    EXPECT_EQ(found->GetHitPoints(), 0x10);
    EXPECT_EQ(found->GetMaxHitPoints(), 90);
    // All eight pets name the same owner, and the owner keeps the id of the last one.
    EXPECT_EQ(manager->GetMyPlayerChara()->GetPetId(), 27007);
    // Needed for the check after the leave record, which would prove nothing if the pet had not
    // been waiting.
    ASSERT_TRUE(Waits(27007));

    EXPECT_EQ(Parse(realm::PetLeaveRecord(27007, 0)), 0);
    EXPECT_FALSE(Waits(27007)) << "a pet that left is not asked about";
    EXPECT_EQ(manager->GetMyPlayerChara()->GetPetId(), 0);

    // A fresh id, so that the pet cannot be found from an earlier record.
    pet.objectId = 27100;
    pet.direction = 8;
    EXPECT_EQ(Parse(realm::PetAppearRecord(pet)), 0);
    EXPECT_EQ(manager->FindPet(27100), nullptr) << "a direction code past 7 is dropped";
}

// The comment is tested against the banned words, and one hit anywhere in the text empties all of
// it. The golem itself still appears, so code that shows the comment must cope with an empty one.
TEST_F(FieldObjectMessagesTest, GolemsKeepTheirNameAndAnUnbannedComment) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    realm::RealmGolem golem{77, 48100, 5, 5, 1, 20001, 2, "Shopkeep", "fine wares"};
    EXPECT_EQ(Parse(realm::GolemAppearRecord(golem)), 0);
    golem.objectId = 48101;
    // The word stands in the middle of the text, so a comparison of the whole comment would miss
    // it.
    golem.comment = "a badword here";
    EXPECT_EQ(Parse(realm::GolemAppearRecord(golem)), 0);
    const auto* first = dynamic_cast<CGolem*>(manager->FindGolem(48100));
    const auto* second = dynamic_cast<CGolem*>(manager->FindGolem(48101));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetName(), u"Shopkeep");
    EXPECT_EQ(first->GetShopComment(), u"fine wares");
    EXPECT_EQ(first->GetGolemValue(), 77);
    EXPECT_EQ(first->GetGolemKind(), 2);
    EXPECT_EQ(second->GetShopComment(), u"") << "a banned word empties the comment";
    // A comment without its end byte is dropped with the record.
    auto cut = realm::GolemAppearRecord(golem);
    cut.resize(cut.size() - 12);
    golem.objectId = 48102;
    EXPECT_EQ(Parse(cut), 0);
    EXPECT_EQ(manager->FindGolem(48102), nullptr);
}

// A placed effect is stored under the key from its record (55), not under its skill, and the leave
// record names the same key. Without an effect record for the skill, the object is not stored at
// all, though the message is still accepted.
TEST_F(FieldObjectMessagesTest, PlacedEffectsNeedAnEffectRecordAndLeaveByKey) {
    EXPECT_EQ(Parse(realm::PlacedEffectRecord(55, 3001, 3, 4, 120, 1, 2)), 0);
    EXPECT_EQ(Parse(realm::PlacedEffectRecord(56, 3002, 3, 4, 120, 1, 2)), 0);
    const GroundSkillObject* placed = FindGroundSkillObject(55);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->skillId, 3001);
    EXPECT_EQ(placed->speed, 120);
    EXPECT_EQ(FindGroundSkillObject(56), nullptr) << "no effect record for the skill";
    EXPECT_EQ(Parse(realm::ObjectIdRecord(5030, 55)), 0);
    EXPECT_EQ(FindGroundSkillObject(55), nullptr);
}

TEST_F(FieldObjectMessagesTest, MapObjectsKeepOwnerSignAndGroundObject) {
    // Called for its effect: the map must be there before the map object manager is asked for.
    CFieldMap::Instance();
    CMapObjMngForCli* objects = CMapObjMngForCli::Get();
    ASSERT_NE(objects, nullptr);
    // Puts ground object 4242 on the cell where the sign will stand, so the sign can pick up its
    // id from there.
    CGroundAttribute::Current().SetCellLayer(6, 7, 4242, kLayerObject);
    realm::RealmMapObject sign{900, "fg_sign_01", 6, 7, 3, 12, "Welcome", 31};
    EXPECT_EQ(Parse(realm::MapObjectAppearRecord(sign)), 0);
    sign.objectId = 901;
    sign.sign = "badword";
    // The grid is 32 cells wide, so the lookup at cell 200 must be turned away; the object is
    // still added, with 0 as its ground object.
    sign.cellX = 200;  // off the grid: no ground object
    EXPECT_EQ(Parse(realm::MapObjectAppearRecord(sign)), 0);
    const CMapObject* first = objects->Find(900);
    const CMapObject* second = objects->Find(901);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->templateName, "fg_sign_01");
    EXPECT_EQ(first->GetSlotValue(0), 12);
    EXPECT_EQ(first->direction, 3);
    EXPECT_EQ(first->ownerId, 31);
    EXPECT_EQ(first->balloon, u"Welcome");
    EXPECT_EQ(first->cellObjectId, 4242);
    EXPECT_EQ(second->balloon, u"");
    EXPECT_EQ(second->cellObjectId, 0);
    // 3001 is the message number here, not the skill of the tests above. The second record names
    // an object that does not exist and must leave the others alone.
    EXPECT_EQ(Parse(realm::ObjectIdRecord(3001, 900)), 0);
    EXPECT_EQ(Parse(realm::ObjectIdRecord(3001, 999)), 0);
    EXPECT_EQ(objects->Find(900), nullptr);
    EXPECT_NE(objects->Find(901), nullptr);
}

// Each value goes to the battle info of the character named in the record. An id that is not
// present is ignored, so the word stays 0xCAFE and does not become 1, and a value meant for combat
// NPCs is not stored on a player.
TEST_F(FieldObjectMessagesTest, ValuesAreKeptOnPresentCharactersOnly) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(Parse(realm::CharaWordRecord(4100, kOwnId, 0xCAFE)), 0);
    EXPECT_EQ(Parse(realm::CharaByteRecord(7505, kOwnId, 9)), 0);
    EXPECT_EQ(Parse(realm::CharaWordRecord(4100, kOwnId + 1, 1)), 0);
    EXPECT_EQ(Parse(realm::CharaWordRecord(9002, kOwnId, 5)), 0) << "the own player is no combat NPC";
    EXPECT_EQ(me->GetBattleInfo().serverWord, 0xCAFEu);
    EXPECT_EQ(me->GetBattleInfo().serverByte, 9);
    EXPECT_EQ(me->GetBattleInfo().combatNpcValue, 0u);
}

// The server's text is shown as it came. Used as a format, %s and %n would read or write arguments
// that were not passed.
TEST_F(FieldObjectMessagesTest, TheServerBoxShowsItsTextAsText) {
    EXPECT_EQ(Parse(realm::ServerMessageBoxRecord("Maintenance at %s %n")), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"Maintenance at %s %n"});
}

}  // namespace

namespace {

// Two messages fill two separate pools of models, 4650 for monsters and 9003 for combat NPCs. A
// list with entries replaces the pool and makes one character for each id, while an empty one
// leaves the ids in place.
TEST_F(FieldObjectMessagesTest, MapKindPoolsAreReplacedAndAnEmptyListOnlyMarksThem) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(Parse(realm::MapKindsRecord(4650, {10, 11, 12})), 0);
    EXPECT_EQ(manager->GetMonsterModelCache().ids, (std::vector<int32_t>{10, 11, 12}));
    EXPECT_EQ(manager->GetMonsterModelCache().charas.size(), 3u);
    EXPECT_TRUE(manager->GetMonsterModelCache().set);
    EXPECT_EQ(Parse(realm::MapKindsRecord(4650, {})), 0);
    EXPECT_EQ(manager->GetMonsterModelCache().ids.size(), 3u) << "an empty list keeps the old pool";
    EXPECT_EQ(Parse(realm::MapKindsRecord(9003, {7})), 0);
    EXPECT_EQ(manager->GetCombatNpcModelCache().ids, std::vector<int32_t>{7});
    // 41 ids are one more than the limit. The list is dropped whole and not cut to 40, so the pool
    // still holds the single 7.
    EXPECT_EQ(Parse(realm::MapKindsRecord(9003, std::vector<uint32_t>(41, 1))), 0) << "past 40: dropped";
    EXPECT_EQ(manager->GetCombatNpcModelCache().ids, std::vector<int32_t>{7});
}

TEST_F(FieldObjectMessagesTest, SpeedsReactionsAndPlacedEffectMoves) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(Parse(realm::MoveSpeedRecord(kOwnId, -40)), 0);
    // The step is signed, so a negative speed must come through unchanged.
    EXPECT_EQ(me->GetBattleInfo().moveStep, -40);
    struct Case {
        uint32_t bits;
        int32_t motion;
    };
    // 0x10000 plays action 457 as motion 31; 0x20000 only moves the weapon
    // part (the body keeps its motion).
    for (const Case c : {Case{0x200, 4}, Case{0x10000, 31}, Case{0x20000, 77}, Case{0x1, 31}, Case{0x4000, 32},
                         Case{0x209, 77}, Case{0x0, 77}}) {
        // Motion 77 is set before each case, so a result of 77 means that the record left the body
        // alone and not that an earlier case shows through.
        me->PlayMotion(77, true);
        EXPECT_EQ(Parse(realm::CharaWordRecord(5501, kOwnId, c.bits)), 0);
        EXPECT_EQ(me->GetMotion(), c.motion) << std::hex << c.bits;
    }
    ASSERT_EQ(Parse(realm::PlacedEffectRecord(60, 3001, 3, 4, 120, 1, 0)), 0);
    EXPECT_EQ(Parse(realm::PlacedEffectMoveRecord(60, -300, 450)), 0);
    const GroundSkillObject* moved = FindGroundSkillObject(60);
    ASSERT_NE(moved, nullptr);
    // The move record sets a target and marks the object as moving. The two signed numbers become
    // the first and third parts of the target, so -300 and 450 are found at index 0 and 2.
    EXPECT_EQ(moved->moving, 1);
    EXPECT_FLOAT_EQ(moved->target[0], -300.0f);
    EXPECT_FLOAT_EQ(moved->target[2], 450.0f);
    EXPECT_EQ(Parse(realm::CellMoveRecord(kOwnId, 1, 2)), 0);
}

}  // namespace
