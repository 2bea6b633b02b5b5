// Status words on a test clock: effects start, stack and end with their
// bits, tints cycle every second (across the millisecond clock's wrap), the
// name effect waits for a visible name; riding and dismounting; seats and
// links; the own player's cast timer.
#include <gtest/gtest.h>

#include <memory>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/tests/chara_effects_fixture.h"
#include "chara/tests/manager_fixture.h"
#include "chara/tests/test_world.h"
#include "effect/effect.h"
#include "effect/effect_manager.h"
#include "effect/model_effects.h"
#include "ui/framework/window_actions.h"

namespace {

using Words = std::array<uint32_t, CClientBaseChara::kStatusWords>;

class StatusTest : public chara_test::CharaEffectsTest {
protected:
    void SetUp() override {
        CharaEffectsTest::SetUp();
        chara_.SetObjectId(10002);
        chara_.SetLive(true);
        chara_.GetBaseInfo().race = 1;
        chara_.GetBaseInfo().sex = 0;
    }
    TestWorld world_{10, 10};
    TestClock clock_;
    CClientBaseChara chara_;
};

TEST_F(StatusTest, EffectsStartStackAndEndWithTheirBitsAndTheTintCyclesEverySecond) {
    Words words{};
    words[0] = 0x1;
    words[1] = 0x1;
    chara_.OnStatusChanged(words);
    // The id is positive while the bit's effect runs and -1 when the bit has none. Word and bit
    // together pick the effect, so bit 0x1 of word 0 and bit 0x1 of word 1 are separate effects
    // with one tint each.
    const int32_t first = chara_.GetStatusEffectId(0, 0x1);
    const int32_t second = chara_.GetStatusEffectId(1, 0x1);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_EQ(CEffectManager::Instance().GetOwner(first), 10002);
    ASSERT_EQ(chara_.AmbientColours().Count(), 2u);
    EXPECT_FLOAT_EQ(chara_.AmbientColours().GetCurrentColour()[0], 0.7058f);

    // The same words again change nothing; a third bit stacks on them.
    words[0] |= 0x4;
    // Word 0 is now 0x5. Bit 0x1 was set before and keeps its running effect's id; only 0x4 starts
    // something new, which takes the tints from two to three.
    chara_.OnStatusChanged(words);
    EXPECT_EQ(chara_.GetStatusEffectId(0, 0x1), first);
    EXPECT_GT(chara_.GetStatusEffectId(0, 0x4), 0);
    EXPECT_EQ(chara_.AmbientColours().Count(), 3u);

    clock_->AdvanceMilliseconds(1000);
    // The zero frame time shows that the tint follows the clock and not the frame duration. At
    // exactly 1000 ms it stays, at 1001 ms it steps.
    chara_.FrameUpdate(0.0f);
    EXPECT_EQ(chara_.AmbientColours().GetCurrentIndex(), 0) << "not before more than 1000 ms";
    clock_->AdvanceMilliseconds(1);
    chara_.FrameUpdate(0.0f);
    EXPECT_EQ(chara_.AmbientColours().GetCurrentIndex(), 1);
    EXPECT_FLOAT_EQ(chara_.AmbientColours().GetCurrentColour()[1], 0.1882f);

    // Dropping 0x1 from word 0 leaves 0x4 there and 0x1 in word 1, so two tints remain. The index
    // had reached 1 and is back at 0 once the list has lost a colour.
    words[0] = 0x4;
    chara_.OnStatusChanged(words);
    EXPECT_EQ(chara_.GetStatusEffectId(0, 0x1), -1);
    const CEffect* stopped = CEffectManager::Instance().FindEffect(first);
    EXPECT_TRUE(stopped == nullptr || stopped->IsDead()) << "stopped";
    EXPECT_EQ(chara_.AmbientColours().Count(), 2u);
    EXPECT_EQ(chara_.AmbientColours().GetCurrentIndex(), 0);

    chara_.OnStatusChanged(Words{});
    EXPECT_EQ(chara_.AmbientColours().Count(), 0u);
    EXPECT_EQ(chara_.GetStatusEffectId(1, 0x1), -1);
    const auto none = chara_.AmbientColours().GetCurrentColour();
    EXPECT_EQ(none, (CStatusAmbCtrl::Colour{0, 0, 0, 0}));
}

TEST_F(StatusTest, TheOwnPlayersStatusChangeRefreshesItsSkillsWindowAndShortcuts) {
    int32_t refreshes = 0;
    // The handler holds a reference to the local counter, so it is unregistered before the test
    // ends. The own player set below is a local too, and its global pointer is cleared for the
    // same reason.
    RegisterWindowAction("RefreshSkillWnd", [&refreshes] { ++refreshes; });
    Words words{};
    words[1] = 0x1;
    chara_.OnStatusChanged(words);
    EXPECT_EQ(refreshes, 0) << "another character's states";
    CMyPlayerChara me;
    CCharaMngForCli::SetMyPlayer(&me);
    me.OnStatusChanged(words);
    CCharaMngForCli::SetMyPlayer(nullptr);
    RegisterWindowAction("RefreshSkillWnd", nullptr);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(StatusTest, TheTintStepsAcrossTheMillisecondClocksWrap) {
    clock_->SetSeconds(4294967.0);  // 296 ms before the 32-bit tick wraps
    CClientBaseChara fresh;
    fresh.SetLive(true);
    Words words{};
    words[6] = 0x8;
    words[9] = 0x8;
    fresh.OnStatusChanged(words);
    ASSERT_EQ(fresh.AmbientColours().Count(), 2u);
    // 4294967000 ms plus 1001 wraps to 705. An unsigned 32-bit difference, 705 - 4294967000, still
    // gives 1001 and lets the tint step, while comparing the raw ticks would see time run
    // backwards.
    clock_->AdvanceMilliseconds(1001);
    fresh.FrameUpdate(0.0f);
    EXPECT_EQ(fresh.AmbientColours().GetCurrentIndex(), 1);
    // Clearing word 6's bit leaves word 9's tint.
    words[6] = 0;
    fresh.OnStatusChanged(words);
    EXPECT_EQ(fresh.AmbientColours().Count(), 1u);
}

TEST_F(StatusTest, BitsOutsideAWordsRangeGetNothing) {
    Words words{};
    words[10] = 0x40000;  // above word 10's last bit 0x20000
    chara_.OnStatusChanged(words);
    EXPECT_EQ(chara_.GetStatusEffectId(10, 0x40000), -1);
    EXPECT_EQ(chara_.GetStatusWord(10), 0x40000u) << "the word itself is kept";
}

TEST_F(StatusTest, TheNameEffectWaitsForAVisibleName) {
    chara_.GetBaseInfo().race = 0xFF;
    Words words{};
    words[0] = 0x800000;
    chara_.OnStatusChanged(words);
    EXPECT_EQ(chara_.GetStatusEffectId(0, 0x800000), -1);
    chara_.GetBaseInfo().race = 1;
    // Bit 23 of word 0 is 1 << 23 = 0x800000, the bit that was set while the name was hidden. It
    // stays stored in the word, so applying that one bit again is enough to start the effect.
    chara_.ApplyStateChange(0, 23);
    EXPECT_GT(chara_.GetStatusEffectId(0, 0x800000), 0);
}

TEST_F(StatusTest, DeathShowsEveryResultAndRevivalStandsUp) {
    PendingHit hit;
    hit.kind = 2;
    hit.targetId = 3;
    // Two hits wait, so the empty queue below shows that death deals with all of them and not just
    // the first.
    chara_.QueuePendingHit(hit);
    chara_.QueuePendingHit(hit);
    Words words{};
    words[0] = CClientBaseChara::kStatusDead | CClientBaseChara::kStatusMotionLock;
    chara_.OnStatusChanged(words);
    EXPECT_TRUE(chara_.IsDead());
    EXPECT_TRUE(chara_.HasNoPendingHit());
    // Both bits fall in one call, so standing up and the released lock each have a say in the
    // final motion; the lock's idle motion 1 has to come last.
    chara_.OnStatusChanged(Words{});
    EXPECT_FALSE(chara_.IsDead());
    EXPECT_EQ(chara_.GetMotion(), 1) << "the released lock stands the character idle last";
}

TEST_F(StatusTest, HiddenByStateHidesTheModelsAndShowsThemAgain) {
    Words words{};
    words[1] = CClientBaseChara::kStatusHidden;
    chara_.OnStatusChanged(words);
    EXPECT_NE(chara_.GetModel()->flags & dxModel::kHidden, 0u);
    EXPECT_NE(chara_.GetPartModel(5)->flags & dxModel::kHidden, 0u);
    chara_.OnStatusChanged(Words{});
    EXPECT_EQ(chara_.GetModel()->flags & dxModel::kHidden, 0u);
}

// A window character's show code is the layer its effects draw in: the
// effect attached to its body and its picture effect go with it.
TEST_F(StatusTest, TheShowCodeTakesTheAttachedEffectsToItsLayer) {
    InstallModelEffects(true);
    CEffectManager& effects = CEffectManager::Instance();
    const Vector3 at = chara_.GetPosition();
    const int32_t attached = effects.PlayEffectWithTarget(1001, &at, 10002, 10002, 64, -1.0f, true, nullptr);
    ASSERT_GT(attached, 0);
    // SetShowFlag reaches the body's effect through this id on the model, and the picture effect
    // through the character's own id. The link has to be made before the show code is set, or the
    // body's effect would stay in its old layer.
    chara_.GetModel()->effectInstanceId = attached;
    chara_.SetPictEffect(1001, true);
    ASSERT_GT(chara_.GetPictEffectId(), 0);
    chara_.SetShowFlag(20);
    EXPECT_EQ(chara_.GetShowCode(), 20);
    ASSERT_NE(effects.FindEffect(attached), nullptr);
    EXPECT_EQ(effects.FindEffect(attached)->layer, 20) << "the body's effect";
    EXPECT_EQ(effects.FindEffect(chara_.GetPictEffectId())->layer, 20) << "the picture effect";
    chara_.SetShowFlag(0);
    EXPECT_EQ(effects.FindEffect(attached)->layer, 0) << "back on the field";
    chara_.GetModel()->effectInstanceId = -1;
    effects.StopEffect(attached);
    InstallModelEffects(false);
}

// ---- riding, seats and links ----

class RideTest : public ManagerCharaTest {
protected:
    void SetUp() override {
        ManagerCharaTest::SetUp();
        rider_ = Add(CCharacterManager::kPlayers, 7);
        rider_->GetBaseInfo().race = 1;
        pet_ = Add(CCharacterManager::kRidePets, 300001);
        furniture_ = Add(CCharacterManager::kFurniture, 60001);
        rider_->SetPosition(world_.CellToWorld(3, 3));
        rider_->SetCellPos(3, 3);
        rider_->SetDirection(90.0f);
    }

    CClientBaseChara* rider_ = nullptr;
    // The dismount takes the pet out of the manager, so after EndAction the test looks it up by id
    // and no longer uses this pointer.
    CClientBaseChara* pet_ = nullptr;
    CClientBaseChara* furniture_ = nullptr;
};

TEST_F(RideTest, ARiderCarriesItsRidePetAndDismountsWithTheEndOfItsAction) {
    EXPECT_FALSE(rider_->IsRiding());
    rider_->SetRidePetId(300001);
    ASSERT_TRUE(rider_->IsRiding());
    rider_->FrameUpdate(1.0f / 30.0f);
    const Vector3 at = world_.CellToWorld(3, 3);
    EXPECT_FLOAT_EQ(pet_->GetPosition().x, at.x) << "the pet stands where its rider is";
    EXPECT_FLOAT_EQ(pet_->GetPosition().z, at.z);
    EXPECT_EQ(pet_->GetCellX(), 3);
    EXPECT_FLOAT_EQ(pet_->GetDirection(), 90.0f) << "and faces the rider's way";
    EXPECT_FLOAT_EQ(rider_->GetPosition().x, at.x) << "the rider's own position comes back";

    // The pet runs when its rider runs.
    const Vector3 t = world_.CellToWorld(6, 3);
    rider_->MoveTo(static_cast<int16_t>(t.x), static_cast<int16_t>(t.z), -1, 7);
    EXPECT_EQ(pet_->GetMotion(), rider_->GetMotion());

    // Each of the two switches is enough by itself to suppress riding. ridingOff is global, so it
    // is put back before the dismount and for the tests that follow.
    rider_->GetBaseInfo().ridingState = 3;
    EXPECT_FALSE(rider_->IsRiding()) << "riding state 3 suppresses riding";
    rider_->GetBaseInfo().ridingState = 0;
    CharaModes().ridingOff = true;
    EXPECT_FALSE(rider_->IsRiding());
    CharaModes().ridingOff = false;

    rider_->EndAction();  // the dismount: the ride pet leaves
    EXPECT_EQ(mng_->FindRidePet(300001), nullptr);
    rider_->FrameUpdate(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(rider_->GetPosition().y, 0.0f);
}

TEST_F(RideTest, FurnitureSeatsNeedTheirBoneAndAFailedSeatIsCleared) {
    EXPECT_FALSE(rider_->SitOnFurniture(60001, 10));
    EXPECT_FALSE(rider_->IsSeated());
    EXPECT_FALSE(rider_->SitOnFurniture(60001, 0)) << "the furniture has no seat bones";
    // A failed attempt leaves 0 and not 60001, so the rider is not tied to furniture it never sat
    // on.
    EXPECT_EQ(rider_->GetFurnitureId(), 0);
}

TEST_F(RideTest, CarriedAndLinkedIdsKeepToTheirFourEntries) {
    rider_->SetCarriedId(2, 11);
    // The entries run from 0 to 3. Writing entry 4 is ignored and reading it gives 0. The carried
    // id in entry 2 alone already makes HasLinks true, before a link entry is set.
    rider_->SetCarriedId(4, 12);
    EXPECT_EQ(rider_->GetCarriedId(2), 11);
    EXPECT_EQ(rider_->GetCarriedId(4), 0);
    EXPECT_TRUE(rider_->HasLinks());
    rider_->SetLinkEntry(1, 410007, 55, 1);
    EXPECT_TRUE(rider_->HasLink(55, 1, -1));
    EXPECT_TRUE(rider_->HasLink(55, 1, 1));
    EXPECT_FALSE(rider_->HasLink(55, 1, 0));
    EXPECT_EQ(rider_->GetLinkId(1), 410007);
}

TEST_F(RideTest, ACharacterOnAnotherCharactersSeatFollowsItsHost) {
    CClientBaseChara* passenger = Add(CCharacterManager::kPlayers, 8);
    // The seat names its host by character id, 7, which is rider_. After one frame the passenger
    // has the host's position and its direction of 90 degrees, though the test never sets either
    // on the passenger.
    passenger->SitOnCharacter(7, 0);
    passenger->FrameUpdate(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(passenger->GetPosition().x, rider_->GetPosition().x);
    EXPECT_FLOAT_EQ(passenger->GetDirection(), 90.0f);
    EXPECT_FALSE(passenger->IsNameVisible());
    passenger->UpdateShowState(true);
    EXPECT_FALSE(passenger->GetShownState()) << "a seated passenger does not show its effects by itself";
}

TEST(OwnPlayerCast, ProgressRunsPastOneAndSurvivesTheClocksWrap) {
    TestClock clock(4294967.0);
    CMyPlayerChara me;
    EXPECT_FLOAT_EQ(me.GetCastProgress(), 1.0f);
    me.StartCastTimer(1000);
    // The tick goes from 4294967000 to 204 here, and the unsigned difference is still 500, giving
    // 500 / 1000 = 0.5. A further second gives 1500 / 1000 = 1.5, which is not cut to 1; a caller
    // that needs at most 1 limits it itself.
    clock->AdvanceMilliseconds(500);
    EXPECT_NEAR(me.GetCastProgress(), 0.5f, 1e-3f);
    clock->AdvanceMilliseconds(1000);
    EXPECT_NEAR(me.GetCastProgress(), 1.5f, 1e-3f);
    // The comma sets the word before CanAct reads it, and the extra parentheses keep the macro
    // from seeing two more arguments. SetStatusWord replaces the whole word, so 0x2 is gone when
    // 0x1 is tested.
    EXPECT_FALSE((me.SetStatusWord(0, 0x2), me.CanAct()));
    EXPECT_TRUE((me.SetStatusWord(0, 0x1), me.CanAct()));
}

TEST(OwnPlayerSkills, ListsCutToAHundredAndLevelsResetTheKindValue) {
    CMyPlayerChara me;
    std::vector<uint16_t> ids(250);
    std::vector<uint8_t> levels(250, 1);
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<uint16_t>(100 + i);
    ids[3] = 990;
    me.SetSkillList(ids.data(), levels.data(), nullptr, nullptr, 250, 1, 7);
    // Of the 250 ids only the first 100 are kept, so the last one sits at index 99 and is 100 + 99
    // = 199.
    EXPECT_EQ(me.GetSkillList().ids[1][99], 199);
    EXPECT_EQ(me.GetSkillList().kindValues[1], 7);
    EXPECT_TRUE(me.HasKindSkill990(100));
    EXPECT_FALSE(me.HasKindSkill990(90));
    me.SetSkillKind(4, ids.data(), levels.data(), 2);
    EXPECT_EQ(me.GetSkillList().levels[4][0], 1);
    me.GetSkillList().kindValues[4] = 9;
    // A skill missing from the kind's list still resets the kind value, here from 9 to 0, so the
    // reset must not depend on finding the skill.
    me.SetSkillLevel(4, 4444, 5);  // not listed
    EXPECT_EQ(me.GetSkillList().kindValues[4], 0);
}

// The counters block keeps 64-bit amounts as word pairs (low word first)
// and sums ranges within its 32 words; pairs and sums that reach outside it
// change or count nothing.
TEST(OwnPlayerCounters, PairsAndSumsStayInsideTheBlock) {
    HoldingsBlock h;
    // The amount needs 33 bits: 0x23456789 goes to word 16 and the remaining 1 to word 17.
    h.SetPair(16, 0x123456789ll);
    EXPECT_EQ(h.Word(16), 0x23456789);
    EXPECT_EQ(h.Word(17), 0x1);
    EXPECT_EQ(h.Pair(16), 0x123456789ll);
    h.SetPair(28, -5);
    EXPECT_EQ(h.Pair(28), -5) << "a negative amount survives the halves";
    h.SetWord(31, 4);
    // A pair at 31 would need word 32 for its high half. It is refused whole, so word 31 keeps its
    // 4 instead of taking the low half of the new amount.
    h.SetPair(31, 7);
    h.SetPair(-1, 7);
    EXPECT_EQ(h.Word(31), 4) << "a pair past the end changes nothing";
    EXPECT_EQ(h.Pair(31), 0);
    for (int32_t i = 0; i < 4; ++i) h.SetWord(i, 0x7FFFFFFF);
    // A range includes both ends. Four times 2147483647 is 8589934588, which needs a 64-bit sum.
    // Ranges are cut to words 0 to 31: -3 to 0 counts word 0 alone, and 30 to 40 counts the empty
    // word 30 and the 4 in word 31.
    EXPECT_EQ(h.Sum(0, 3), 4ll * 0x7FFFFFFF) << "no overflow";
    EXPECT_EQ(h.Sum(-3, 0), 0x7FFFFFFF);
    EXPECT_EQ(h.Sum(30, 40), 4);
}

// What the server stores in the own player lasts until its InitState (a
// new own player starts with none of the last one's values).
TEST(OwnPlayerCounters, InitStateEmptiesCountersBonusesAndShopValues) {
    CMyPlayerChara me;
    me.GetHoldings().SetPair(16, 900);
    // The first field is the key: the third call finds 1 again and overwrites that entry, so the
    // list keeps two entries in their order. Removing the absent 77 changes nothing.
    me.SetBonus({1, 500, 2, 3});
    me.SetBonus({2, 501, 0, 4});
    me.SetBonus({1, 500, 5, 6});
    ASSERT_EQ(me.GetBonusList().size(), 2u);
    EXPECT_EQ(me.GetBonusList()[0], (BonusEntry{1, 500, 5, 6})) << "the same id is replaced in place";
    me.RemoveBonus(2);
    me.RemoveBonus(77);
    EXPECT_EQ(me.GetBonusList(), (std::vector<BonusEntry>{{1, 500, 5, 6}}));
    me.SetShopValue(0x900000003ull);
    me.SetShopState(1, 2, 3);
    me.SetPetItemSerial(900);
    me.SetPetItemValues(9, 7);
    me.InitState();
    EXPECT_EQ(me.GetHoldings().Pair(16), 0);
    EXPECT_TRUE(me.GetBonusList().empty());
    EXPECT_EQ(me.GetShopValue(), 0u);
    EXPECT_EQ(me.GetShopStateA() + me.GetShopStateB() + me.GetShopStateFlag(), 0);
    EXPECT_EQ(me.GetPetItemSerial(), 0u);
    EXPECT_EQ(me.GetPetItemValues(), (std::array<uint32_t, 2>{0, 0}));
}

}  // namespace

namespace {

TEST(WeaponParts, HiddenUntilShownThenByTheMotionsDisplayMode) {
    TestWorld world(10, 10);
    CClientBaseChara chara;
    chara.SetLive(true);
    const auto hidden = [&](int32_t slot) { return (chara.GetPartModel(slot)->flags & dxModel::kHidden) != 0; };
    chara.UpdateWeaponParts();
    EXPECT_TRUE(hidden(24) && hidden(12) && hidden(13) && hidden(22)) << "not drawn yet: all hidden";
    chara.SetRangeFlags(true, true, true);
    chara.SetMotionName("305", 0.0f);  // motions of class 3 show every weapon
    chara.UpdateWeaponParts();
    EXPECT_FALSE(hidden(24) || hidden(12) || hidden(13) || hidden(22));
    // The hidden status wins over the motion's display mode, although the range flags and motion
    // 305 are still in place.
    chara.SetStatusBit(1, CClientBaseChara::kStatusHidden, true);
    chara.UpdateWeaponParts();
    EXPECT_TRUE(hidden(24) && hidden(22));
}

}  // namespace
