// The manager's frame beside the kinds: the render contexts kept after a
// commit, the marked target check and the hidden-kind mask.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "chara/chara_context_cache.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/pending_results.h"
#include "chara/tests/chara_fixture.h"
#include "game/player_actions.h"
#include "services/device_resource_hooks.h"

namespace {

class CharaFrame : public CharaTest {};

TEST_F(CharaFrame, ACommitKeepsTheToonContextsUntilTheDeviceGoes) {
    CharaContextCache().clear();
    ASSERT_NE(AddLoadedPlayer(2), nullptr);
    const std::set<std::string> names = CCharaLoadParser::Client().ToonContextNames();
    ASSERT_FALSE(names.empty()) << "the sample body is toon";
    for (const std::string& name : names) EXPECT_TRUE(CharaContextCache().contains(name)) << name;
    mng_->InvalidateDeviceObjects();
    EXPECT_TRUE(CharaContextCache().empty());
}

// The frame's target check: a marked target that died or left ends the
// fight with it (no result awaited, no attack follows, no target marked).
TEST_F(CharaFrame, AMarkedTargetThatDiedOrLeftIsDroppedWithItsAttackState) {
    ASSERT_TRUE(mng_->CreateMyPlayer(1, u"Me", {}, {}, 0, 0, 0, 0, 0));
    for (const bool leaves : {false, true}) {
        CMonster* monster = mng_->GetOrCreateMonster(mng_->Map(CCharacterManager::kMonsters), 10001);
        monster->SetLive(true);
        monster->SetDead(false);
        SetMarkedTarget(10001);
        SetAwaitingAttackResult(1);
        SetContinuousAttack(1);
        mng_->ControlMyPlayer(0.0f);
        EXPECT_EQ(GetMarkedTargetId(), 10001) << "live and standing: kept";
        EXPECT_EQ(GetContinuousAttack(), 1);
        if (leaves) {
            monster->SetLive(false);
        } else {
            monster->SetDead(true);
        }
        mng_->ControlMyPlayer(0.0f);
        EXPECT_EQ(GetMarkedTargetId(), -1) << (leaves ? "left" : "died");
        EXPECT_EQ(GetAwaitingAttackResult(), 0);
        EXPECT_EQ(GetContinuousAttack(), 0) << "no attack follows";
    }
}

TEST_F(CharaFrame, TheVisibleListIsNearestFirstAndKeepsTheListedOrderOfEqualDistances) {
    ASSERT_TRUE(mng_->CreateMyPlayer(1, u"Me", {}, {}, 0, 0, 0, 0, 0));
    mng_->GetMyPlayerChara()->SetPosition(0, 0, 0);
    mng_->SetRenderRange(0, 40);
    // Listed by id; 10003 is as far as 10001, 10005 as far as 10002.
    const struct {
        int32_t id;
        float x, z;
    } placed[] = {{10001, 300, 0}, {10002, 0, 100}, {10003, 0, -300}, {10004, 200, 0}, {10005, -100, 0}};
    std::map<const CCharacter*, int32_t> ids;
    for (const auto& p : placed) {
        CMonster* monster = mng_->GetOrCreateMonster(mng_->Map(CCharacterManager::kMonsters), p.id);
        monster->SetLive(true);
        monster->SetPosition(p.x, 0, p.z);
        ids[monster] = p.id;
    }
    mng_->ControlMyPlayer(0.0f);
    ASSERT_EQ(mng_->VisibleCount(), 5);
    std::vector<int32_t> order;
    for (int32_t i = 0; i < mng_->VisibleCount(); ++i) order.push_back(ids[mng_->VisibleList()[static_cast<size_t>(i)]]);
    EXPECT_EQ(order, (std::vector<int32_t>{10002, 10005, 10004, 10001, 10003}));
}

TEST_F(CharaFrame, ChangingTheHiddenKindMaskReplaysThePlayers) {
    CPlayer* player = AddLoadedPlayer(2);
    ASSERT_NE(player, nullptr);
    player->PlayAction(135, 1, true, false, false);  // standing with an idle override
    ASSERT_EQ(player->GetIdleOverride(), "135");
    player->CCharacter::SetMotionName("111", 0.0f);  // the pose drifts from the override
    mng_->SetPlayerMotionFlags(0);
    EXPECT_EQ(player->GetMotionName(), "111") << "the same mask replays nothing";
    mng_->SetPlayerMotionFlags(0x4);
    EXPECT_EQ(mng_->GetHiddenKindMask(), 0x4u);
    EXPECT_EQ(player->GetMotionName(), "135") << "replayed from its idle override";
}

TEST_F(CharaFrame, ADeviceResetGivesTheWindowCharactersTheirShowCodes) {
    auto& windows = mng_->Map(CCharacterManager::kWindowCharas);
    CPlayer* hair = GetOrCreateInMap<CPlayer>(windows, 320002);
    CPlayer* item = GetOrCreateInMap<CPlayer>(windows, 320014);
    CPlayer* loading = GetOrCreateInMap<CPlayer>(windows, 320013);
    item->SetShowFlag(9);
    EXPECT_EQ(mng_->RestoreDeviceObjects(), 1);
    EXPECT_EQ(hair->GetShowCode(), 2);
    EXPECT_EQ(loading->GetShowCode(), 16);
    EXPECT_EQ(item->GetShowCode(), 9) << "320014 keeps its code";
    EXPECT_EQ(mng_->DeleteDeviceObjects(), 1);
    EXPECT_TRUE(hair->GetModel()->parts.empty());
}

// After a reset both try-on characters carry the preview's code; the pair
// then shows only the one the active try-on window chose (the outfit when no
// window tells).
TEST_F(CharaFrame, ADeviceResetShowsTheTryOnPairsChosenCharacterOnly) {
    auto& windows = mng_->Map(CCharacterManager::kWindowCharas);
    CPlayer* outfit = GetOrCreateInMap<CPlayer>(windows, 310000);
    CFurniture* seat = GetOrCreateInMap<CFurniture>(windows, 310001);
    ASSERT_NE(outfit, nullptr);
    ASSERT_NE(seat, nullptr);
    const auto hidden = [](CCharacter* chara) { return (chara->GetModel()->flags & dxModel::kHidden) != 0; };
    bool showsSeat = true;
    CCharaMngForCli::TryOnPair().activeShowsSeat = [&showsSeat] { return showsSeat; };
    for (const bool flag : {true, false, true}) {
        showsSeat = flag;
        EXPECT_EQ(mng_->RestoreDeviceObjects(), 1);
        EXPECT_EQ(outfit->GetShowCode(), 1);
        EXPECT_EQ(seat->GetShowCode(), 1);
        EXPECT_EQ(hidden(outfit), flag) << "the outfit character, seat flag " << flag;
        EXPECT_EQ(hidden(seat), !flag) << "the seat, seat flag " << flag;
    }
    CCharaMngForCli::TryOnPair() = {};
    EXPECT_EQ(mng_->RestoreDeviceObjects(), 1);
    EXPECT_FALSE(hidden(outfit)) << "without a try-on window the outfit character shows";
    EXPECT_TRUE(hidden(seat));
}

// The figures of the preview slots (partner catalogue, mannequins, free
// shop) move with the frame like the other window characters.
TEST_F(CharaFrame, TheFrameUpdatesThePreviewSlotFigures) {
    ASSERT_TRUE(mng_->CreateMappedPreviewChara(0));
    ASSERT_TRUE(mng_->CreateMappedPreviewChara(9));
    for (const int32_t slot : {0, 9}) {
        auto* figure = dynamic_cast<CClientBaseChara*>(mng_->FindWindowChara(slot));
        ASSERT_NE(figure, nullptr) << slot;
        figure->StartScaleChange(2.0f, 1000.0f);
        mng_->ControlMyPlayer(0.5f);
        EXPECT_NEAR(figure->GetCurrentScale(), 1.5f, 1e-4f) << "slot " << slot << " grows with the frame";
    }
}

// The shell's device reset reaches the characters through the manager's
// hooks, and only while the manager lives.
TEST_F(CharaFrame, TheDeviceLossAndResetReachTheCharacters) {
    CharaContextCache().clear();
    ASSERT_NE(AddLoadedPlayer(2), nullptr);
    CPlayer* hair = GetOrCreateInMap<CPlayer>(mng_->Map(CCharacterManager::kWindowCharas), 320002);
    ASSERT_FALSE(CharaContextCache().empty());
    const DeviceResourceHooks& hooks = GetDeviceResourceHooks(DeviceResourceOwner::kCharaManager);
    ASSERT_TRUE(hooks.invalidate && hooks.restore);
    hooks.invalidate();
    EXPECT_TRUE(CharaContextCache().empty()) << "the contexts go with the device";
    hooks.restore();
    EXPECT_EQ(hair->GetShowCode(), 2) << "the reset gives the window characters their show codes";
    CCharaMngForCli::Destroy();
    const DeviceResourceHooks& after = GetDeviceResourceHooks(DeviceResourceOwner::kCharaManager);
    EXPECT_FALSE(after.invalidate || after.restore) << "no manager, no hooks";
    ASSERT_TRUE(CCharaMngForCli::Create());
    mng_ = CCharaMngForCli::Get();
}

// The hits an attacker shows make their targets react by the result's
// flags: a result without a reaction still lays its target down (without
// killing it), and a stagger plays on the weapon part only.
TEST_F(CharaFrame, ShownHitsPlayTheTargetsReactions) {
    CPlayer* attacker = AddLoadedPlayer(2);
    CPlayer* target = AddLoadedPlayer(3);
    ASSERT_NE(attacker, nullptr);
    ASSERT_NE(target, nullptr);
    PendingHit hit;
    hit.attackerId = 2;
    hit.targetId = 3;
    hit.flags = 0x8 | 0x4000;
    attacker->QueuePendingHit(hit);
    attacker->OnHitEvent(0.0f, true);
    EXPECT_EQ(target->GetMotion(), 32) << "the lying pose";
    EXPECT_FALSE(target->IsDead()) << "not dead for it";
    target->PlayMotion(1, true, 0, true, false, false);
    hit.flags = 0x200 | 0x20000;
    attacker->QueuePendingHit(hit);
    attacker->OnHitEvent(0.0f, true);
    EXPECT_EQ(target->GetMotion(), 4) << "the hit motion stays on the body";
}

TEST_F(CharaFrame, TheTableArchiveSamplesFeedTheParserTables) {
    tools::ArchiveWriter writer;
    tools::AddSampleCharaRecords(1, writer);
    WritePair(1, writer);
    ASSERT_TRUE(LoadArchiveIndex(1));
    const float saved[2] = {CCharaLoadParser::LodDistance(1), CCharaLoadParser::LodDistance(2)};
    EXPECT_TRUE(CCharaLoadParser::LoadLodTable());
    EXPECT_EQ(CCharaLoadParser::LodDistance(1), 3000.0f);
    EXPECT_EQ(CCharaLoadParser::LodDistance(2), 8000.0f);
    CCharaLoadParser::LodDistance(1) = saved[0];
    CCharaLoadParser::LodDistance(2) = saved[1];
    EXPECT_TRUE(LoadDemActTable());
    ASSERT_NE(DemActLookup("131", false), nullptr);
    EXPECT_EQ(*DemActLookup("131", true), "111");
    ClearDemActTable();
}

}  // namespace
