// Motion ids become motion files through the manager's action table: the
// motion hand's table, the riding table, the seat table of the host a
// passenger sits on; a playing motion gives way only by the priority table.
#include <gtest/gtest.h>

#include <string>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/tests/chara_effects_fixture.h"
#include "chara/tests/chara_fixture.h"
#include "chara/tests/manager_fixture.h"
#include "effect/effect.h"
#include "effect/effect_manager.h"
#include "effect/model_effects.h"
#include "effect/skill_records.h"
#include "game/ground_items.h"

namespace {

// Columns are motion ids 1..9; table 5 is a right-hand weapon's, 6 a left
// hand's, 7 a riding table, 8 a host's seat table, 0 the bare hands'.
constexpr char kActionTable[] =
    "-1,1,2,3,4,5,6,7,8,9\r\n"
    "0,111,112,113,111,115,121,121,118,121\r\n"
    "5,501,502|512|522,503,504,505,506,507,508,509\r\n"
    "6,601,602,603,604,605,606,607,608,609\r\n"
    "7,701,702,703,704,705,706,707,708,709\r\n"
    "8,801,802,803,804,805,806,807,808,809\r\n";

// Each test gets one player, id 7, and the small action table above. The file names repeat their
// row and column, so a result such as 705 tells at once which table and which motion id it came
// from.
class MotionTableTest : public ManagerCharaTest {
protected:
    void SetUp() override {
        ManagerCharaTest::SetUp();
        // sizeof counts the literal's closing zero byte, so 1 is taken off to pass the text alone.
        mng_->MngTables().LoadActionTables(kActionTable, sizeof kActionTable - 1, nullptr, 0);
        chara_ = Add(CCharacterManager::kPlayers, 7);
    }

    CClientBaseChara* chara_ = nullptr;
};

TEST_F(MotionTableTest, TheMotionHandsTableNamesTheFile) {
    chara_->SetRightWeaponType(1);
    chara_->SetRightWeaponMotionTable(0, 5);
    // Both hands have a table from here on, so 503 rather than 603 shows that the right hand wins
    // while it holds a weapon.
    chara_->SetLeftWeaponMotionTable(0, 6);
    EXPECT_EQ(chara_->PlayMotion(3, true, 0, false, false, false), 1);
    EXPECT_EQ(chara_->GetMotionName(), "503") << "the right hand's table";
    // Row 5 lists 502|512|522 for motion 2. Variant 5 lies past the three choices and must still
    // name one of them.
    chara_->PlayMotion(2, true, 5, false, false, false);
    EXPECT_EQ(chara_->GetMotionName(), "522") << "variant 5 of three alternatives is the third";

    // Only the weapon types change; table 5 stays stored for the right hand. The type decides
    // which hand counts, not the presence of a table number.
    chara_->SetRightWeaponType(0);
    chara_->SetLeftWeaponType(3);
    chara_->PlayMotion(3, true, 0, false, false, false);
    EXPECT_EQ(chara_->GetMotionName(), "603") << "a left-hand weapon alone: the left hand's table";

    chara_->SetSubstituteLook(true);
    chara_->PlayMotion(3, true, 0, false, false, false);
    EXPECT_EQ(chara_->GetMotionName(), "113") << "the substitute look plays table 0";
    chara_->SetSubstituteLook(false);

    // Motion 3 does exist in table 0 as 113, so the empty name also shows that a missing row does
    // not fall back to the bare hands' table.
    chara_->SetLeftWeaponMotionTable(0, 42);
    chara_->PlayMotion(3, true, 0, false, false, false);
    EXPECT_EQ(chara_->GetMotionName(), "") << "a table without a row names nothing";
}

TEST_F(MotionTableTest, ARiderTakesItsRidingTableAndItsRidePetPlaysTheSameMotion) {
    CClientBaseChara* pet = Add(CCharacterManager::kRidePets, 300001);
    // Rider and pet are tied by id alone: the pet is added under 300001 and the rider is given
    // that number. One PlayMotion on the rider then sets the motion of both.
    chara_->SetRidePetId(300001);
    chara_->SetRidingMotionTable(0, 7);
    chara_->PlayMotion(5, true, 0, false, false, false);
    EXPECT_EQ(chara_->GetMotionName(), "705");
    EXPECT_EQ(pet->GetMotion(), 5);
    EXPECT_EQ(pet->GetMotionName(), "115") << "the ride pet's own table (0)";

    // The first argument is the action's file number, the second its motion id. The rider looks up
    // id 5 in row 7 and gets 705, while the pet plays file 330 itself.
    chara_->PlayAction(330, 5, true, false, false);
    EXPECT_EQ(chara_->GetMotionName(), "705") << "an action while riding: the riding table's file for its motion id";
    EXPECT_EQ(pet->GetMotionName(), "330");
}

TEST_F(MotionTableTest, APassengerOnACarrierPlaysTheHostsSeatTable) {
    CClientBaseChara* host = Add(CCharacterManager::kPlayers, 8);
    host->GetBaseInfo().race = 3;
    host->GetBaseInfo().form = 1;
    host->SetModelName(1, "carrier");  // a body file without the sex prefix
    // Seat 2 is given action table 8. The 8 passed to SitOnCharacter below is the host's object
    // id, which only happens to be the same number; motion 6 in row 8 gives 806.
    host->Figure().seatMotion[2] = 8;
    ASSERT_TRUE(host->IsCarrierForm());
    chara_->SitOnCharacter(8, 2);
    chara_->PlayMotion(6, true, 0, false, false, false);
    EXPECT_EQ(chara_->GetMotionName(), "806");
    chara_->PlayAction(135, 1, true, false, false);
    EXPECT_EQ(chara_->GetMotionName(), "135") << "an action takes the seat table only on a seat bone";

    chara_->SitOnCharacter(8, 1);  // a seat without a table row of its own (table 0)
    chara_->PlayMotion(8, true, 0, false, false, false);
    EXPECT_EQ(chara_->GetMotionName(), "118");
}

TEST_F(MotionTableTest, WithoutAnActionTableTheDefaultFilesPlay) {
    // With the tables gone, 121 and 111 cannot come from row 0, although it holds the same names
    // for motions 7 and 1.
    mng_->MngTables().FreeActionTables();
    chara_->PlayMotion(7, true, 0, false, false, false);
    EXPECT_EQ(chara_->GetMotionName(), "121");
    chara_->PlayMotion(1, true, 0, false, false, false);
    EXPECT_EQ(chara_->GetMotionName(), "111");
}

// A new look replays the motion the character's state asks for: a sitting
// idle keeps its file, a dead character falls.
TEST_F(MotionTableTest, ANewLookReplaysTheMotionTheStateAsksFor) {
    // File 370 is played under motion id 1, whose plain file would be 111. A replay by id alone
    // would lose the sitting pose, so the name is checked as well as the idle override.
    chara_->PlayAction(370, 1, true, false, false);
    ASSERT_EQ(chara_->GetMotionName(), "370");
    EXPECT_TRUE(chara_->ApplyEquipment(nullptr, 0, true, true, 0, false));
    EXPECT_EQ(chara_->GetMotionName(), "370") << "the sitting idle plays on";
    EXPECT_EQ(chara_->GetIdleOverride(), "370");

    chara_->PlayMotion(1, true, 0, false, false, false);
    chara_->SetDead(true);
    chara_->ApplyEquipment(nullptr, 0, true, true, 0, false);
    EXPECT_EQ(chara_->GetMotion(), 32) << "dead, not yet lying: the dying motion";
}

// A player whose body plays the idle clip: the priority table decides
// whether another motion may cut in before it ends.
class MotionPriorityTest : public CharaTest {};

// A smaller number is the stronger claim: a new motion is accepted when its number is not above
// that of the playing one. From the idle's 5, motion 2 with 1 gets in; motion 3 with 9 is then
// refused.
TEST_F(MotionPriorityTest, APlayingMotionGivesWayOnlyToAMotionOfAtLeastItsPriority) {
    CPlayer* player = AddLoadedPlayer(1);
    ASSERT_NE(player, nullptr);
    // The rule protects a clip that is playing. Without one on channel 0 the refusals below would
    // have nothing to defend.
    ASSERT_TRUE(player->GetModel()->channels[0].HasMotion());
    // Priorities of motions 1..5 (rows count from motion 1): 5, 1, 9, 9, 0.
    const std::string info = "x,5\r\nx,1\r\nx,9\r\nx,9\r\nx,0\r\n";
    mng_->MngTables().LoadMotionInfo(info.data(), info.size());
    ASSERT_EQ(player->GetMotion(), 1);
    EXPECT_EQ(player->PlayMotion(2, true, 0, false, false, false), 1) << "the idle's 5 gives way to 1";
    // No time passes in this update, so the accepted clip cannot have run out before the next
    // request is judged.
    player->Update(0.0f);
    EXPECT_EQ(player->PlayMotion(3, true, 0, false, false, false), 0) << "1 does not give way to 9";
    EXPECT_EQ(player->GetMotion(), 2) << "a refused motion leaves the current one";
    EXPECT_EQ(player->PlayMotion(5, true, 0, false, false, false), 1) << "1 gives way to 0";
    player->Update(0.0f);
    // Motion 5 now plays with 0, so motion 2 with its 1 is refused. The same call succeeds below
    // once the force flag is set.
    EXPECT_EQ(player->PlayMotion(2, true, 0, false, false, false), 0);
    player->SetForceMotion(true);
    EXPECT_EQ(player->PlayMotion(2, true, 0, false, false, false), 1) << "a forced motion skips the rule";
    mng_->MngTables().LoadMotionInfo(nullptr, 0);
}

}  // namespace

namespace {

class ActionEndTest : public chara_test::CharaEffectsTest {
protected:
    void SetUp() override {
        CharaEffectsTest::SetUp();
        chara_.SetObjectId(10002);
        chara_.SetLive(true);
    }
    // Starts effect 1001 from the character onto itself and returns the instance id. Only the kind
    // differs between calls, so a different fate afterwards is due to the kind.
    int32_t PlayKind(int32_t kind) {
        return CEffectManager::Instance().PlayEffectWithTarget(1001, Vector3{}, 10002, 10002, kind, -1.0f, true,
                                                               nullptr);
    }
    // World and clock are declared before the character, so they are built first and destroyed
    // after it.
    TestWorld world_{10, 10};
    TestClock clock_;
    CClientBaseChara chara_;
};

TEST_F(ActionEndTest, CancellingAndEndingAnActionTakeAwayTheSkillsEffects) {
    // A stopped effect is still found by its id here and is marked dead. The lambda uses the
    // result directly, so it is asked right after the stopping call.
    const auto stopped = [](int32_t id) { return CEffectManager::Instance().FindEffect(id)->IsDead(); };
    int32_t cast = PlayKind(4);
    int32_t result = PlayKind(8);
    const int32_t other = PlayKind(2);
    ASSERT_GT(cast, 0);
    ASSERT_GT(result, 0);
    ASSERT_GT(other, 0);
    chara_.SetCurrentSkill(3001, 2);
    chara_.SetActionState(3);
    chara_.CancelAction();
    EXPECT_TRUE(stopped(cast));
    EXPECT_TRUE(stopped(result));
    EXPECT_FALSE(stopped(other)) << "an effect of another kind stays";
    EXPECT_EQ(chara_.GetCurrentSkillId(), -1);
    EXPECT_EQ(chara_.GetActionState(), 0);

    // The first pair was stopped by the cancel, so a fresh pair is needed. Cancelling took kinds 4
    // and 8; ending takes only 8.
    cast = PlayKind(4);
    result = PlayKind(8);
    chara_.EndAction();
    EXPECT_TRUE(stopped(result));
    EXPECT_FALSE(stopped(cast)) << "ending keeps the cast effects";
}

TEST_F(ActionEndTest, ACastThatEndsPlaysTheSkillsFollowUpAction) {
    SkillEffectRecord record;
    record.skillId = 3001;
    record.key = 2;
    record.motionId = 345;
    // The record is found by skill id and key together, 3001 and 2. Its motionId becomes the file
    // name, while the motion id is 38 with or without a record. The records are shared, so the
    // test empties them at the end.
    SetSkillEffectRecords({record});
    chara_.SetCurrentSkill(3001, 2);
    chara_.SetActionState(3);
    chara_.OnMotionFinished();
    EXPECT_EQ(chara_.GetMotionName(), "345");
    EXPECT_EQ(chara_.GetMotion(), 38);

    chara_.SetCurrentSkill(3002, 1);  // no record: the plain result motion
    chara_.SetActionState(4);
    chara_.OnMotionFinished();
    EXPECT_EQ(chara_.GetMotion(), 38);
    EXPECT_NE(chara_.GetMotionName(), "345");
    SetSkillEffectRecords({});
}

TEST_F(ActionEndTest, TheEndOfAnAttackOrDyingMotionShowsTheCharactersDrops) {
    // The hooks are shared by the whole program. They are reset before and after, so the lambdas
    // below serve this test alone.
    GetGroundItemHooks() = GroundItemHooks{};
    GroundItemHooks& hooks = GetGroundItemHooks();
    hooks.tick = [] { return 10000u; };
    hooks.random = [] { return 0; };
    // Only the dropper's id reports a flag; any other id reports none.
    hooks.liveKindFlags = [](int32_t id) { return id == 10002 ? 0x2u : 0u; };
    hooks.gridSize = [] { return std::pair<int32_t, int32_t>{10, 10}; };
    hooks.groundHeight = [](float, float) { return 0.0f; };
    for (const int32_t motion : {27, 32}) {
        // Item id 1 is used in both rounds, so the visible item of the first must go before the
        // second checks for a hidden one.
        ClearGroundItems();
        AddGroundItem(1, 4001, 2, 3, 1, 10002, 1, 1, u"", 0);
        ASSERT_EQ(FindGroundItem(1)->visible, 0) << "the dropper's own drop waits for its motion";
        chara_.PlayMotion(motion, false, 0, false, false, false);
        // The end of the motion is reported by hand, so no clip has to run.
        chara_.OnMotionFinished();
        EXPECT_EQ(FindGroundItem(1)->visible, 1) << "motion " << motion;
    }
    ClearGroundItems();
    GetGroundItemHooks() = GroundItemHooks{};
}

TEST_F(ActionEndTest, AWeaponsOwnEffectIsShownAndHiddenWithItsPart) {
    InstallModelEffects(true);
    CEffectManager& effects = CEffectManager::Instance();
    const int32_t glow = PlayKind(64);
    ASSERT_GT(glow, 0);
    // The effect is tied to weapon part 24 by its instance id. UpdateWeaponParts carries the
    // part's state over to the effect, so it is called after each change below.
    chara_.GetPartModel(24)->effectInstanceId = glow;
    chara_.SetRangeFlags(true, true, true);
    chara_.SetMotionName("305", 0.0f);  // motions of class 3 show every weapon
    chara_.UpdateWeaponParts();
    EXPECT_TRUE(effects.FindEffect(glow)->visible);
    chara_.SetAlpha(0.0f);
    chara_.UpdateWeaponParts();
    EXPECT_FALSE(effects.FindEffect(glow)->visible) << "a wholly transparent character shows no weapon effect";
    // Full alpha brings the effect back first, so that the status bit alone accounts for the next
    // disappearance.
    chara_.SetAlpha(1.0f);
    chara_.UpdateWeaponParts();
    EXPECT_TRUE(effects.FindEffect(glow)->visible);
    chara_.SetStatusBit(1, CClientBaseChara::kStatusHidden, true);
    chara_.UpdateWeaponParts();
    EXPECT_FALSE(effects.FindEffect(glow)->visible) << "hidden with its part";
    // The part gives up the id before the effect is stopped, so it does not keep the number of an
    // effect that has ended.
    chara_.GetPartModel(24)->effectInstanceId = -1;
    effects.StopEffect(glow);
    InstallModelEffects(false);
}

}  // namespace
