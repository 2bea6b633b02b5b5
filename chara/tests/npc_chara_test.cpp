// NPCs: face naming from the head part name, emotions as face part files,
// the idle and arrival actions and the opacity ceiling of their fades.
#include <gtest/gtest.h>

#include <string>

#include "chara/chara_kinds.h"
#include "chara/tests/chara_fixture.h"

namespace {

using NpcCharaTest = CharaTest;

// InitState runs before the id and the live flag are set, so its reset cannot undo them. Null
// comes back when the manager gives no NPC.
CNPC* MakeNpc(CCharaMngForCli* m, int32_t id) {
    CNPC* npc = m->GetOrCreateNpc(m->Map(CCharacterManager::kNpcs), id);
    if (npc == nullptr) return nullptr;
    npc->InitState();
    npc->SetObjectId(static_cast<uint32_t>(id));
    npc->SetLive(true);
    return npc;
}

// A refused name is expected to leave -1 in body, kind and head. An empty face then means
// PlayEmotion must not touch part name 0.
struct HeadCase {
    const char* name;
    int32_t body, kind, head;
    int32_t emotion;
    const char* face;  // the part file name PlayEmotion sets; "" none
};

TEST_F(NpcCharaTest, HeadPartNamesGiveTheFaceCodesAndEmotionFaces) {
    // The emotion digit goes in front of the two-digit face field: emotion 2 on 03 gives 203, and
    // emotion 0 leaves the two digits alone. Fields 00 and 03 share kind 0, so the head number
    // tells them apart: 05 under 00 stays 5, while 04 under 03 becomes 104.
    const HeadCase cases[] = {
        {"01_02_00_05", 1, 0, 5, 3, "01_02_300_05"},
        {"01_02_03_04", 1, 0, 104, 2, "01_02_203_04"},
        {"01_02_07_04", 1, 0, 104, 2, "01_02_203_04"},  // the "03" family, not "07"
        {"01_02_106_05", 1, 3, 5, 0, "01_02_06_05"},    // three characters lose the first
        {"02_02_06_04", 2, 3, 4, 1, "02_02_106_04"},
        {"01_02_01_09", 1, 1, 9, 0, "01_02_01_09"},
        {"08_02_00_05", -1, -1, -1, 3, ""},             // body code 8
        {"01_02_05_05", 1, -1, -1, 3, ""},              // an unknown face field
        {"01_02", -1, -1, -1, 3, ""},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CNPC* npc = MakeNpc(mng_, 10000100);
        ASSERT_NE(npc, nullptr);
        npc->SetHeadPartName(c.name);
        EXPECT_EQ(npc->GetBodyCode(), c.body);
        EXPECT_EQ(npc->GetFaceKind(), c.kind);
        EXPECT_EQ(npc->GetHeadId(), c.head);
        // Read after the head name is set and before the emotion plays, so a refused name is
        // compared with its own starting value.
        const std::string before = npc->GetPartName(0);
        npc->PlayEmotion(static_cast<uint8_t>(c.emotion));
        EXPECT_EQ(npc->GetPartName(0), *c.face ? std::string(c.face) : before);
    }
    CNPC* high = MakeNpc(mng_, 10000101);
    high->SetHeadPartName("01_02_06_04");
    ASSERT_EQ(high->GetHeadId(), 4);
    // No reset comes between the two names, so the second must replace the first's codes. Its 106
    // counts as 06, and the face name drops the leading 01 field.
    high->SetHeadPartName("01_02_106_04");
    EXPECT_EQ(high->GetFaceKind(), 3);
    EXPECT_EQ(high->FaceNameOf(0), "02_06_04");
}

TEST_F(NpcCharaTest, OneShotMotionsReturnToTheIdleActionOr622) {
    CNPC* npc = MakeNpc(mng_, 10000102);
    ASSERT_NE(npc, nullptr);
    npc->SetIdleAction(115);
    npc->PlayAction(621, 1, false, false, false);
    // Called by hand in place of playing the motion out. The end of 621 leads to 622, and only the
    // end of 622 brings back idle action 115.
    npc->OnMotionFinished();
    EXPECT_EQ(npc->GetMotionName(), "622");
    npc->OnMotionFinished();
    EXPECT_EQ(npc->GetMotionName(), "115");
}

TEST_F(NpcCharaTest, FadesStopAtTheNpcsOpacityCeiling) {
    CNPC* npc = MakeNpc(mng_, 10000103);
    ASSERT_NE(npc, nullptr);
    npc->SetMaxAlpha(0.5f);
    npc->StartFade(1, 1.0f);
    EXPECT_FLOAT_EQ(npc->GetFadeValue(), 0.0f);
    // The ceiling cuts the ramp off and does not scale it: 0.3 s of a 1 s fade gives 0.3, not
    // 0.15. The next 0.7 s would reach 1.0 but stops at 0.5, and the mode returns to 0.
    npc->UpdateFade(0.3f);
    EXPECT_NEAR(npc->GetFadeValue(), 0.3f, 1e-5f);
    npc->UpdateFade(0.7f);
    EXPECT_FLOAT_EQ(npc->GetFadeValue(), 0.5f) << "never fully opaque";
    EXPECT_EQ(npc->GetFadeMode(), 0);
    npc->StartFade(2, 1.0f);
    EXPECT_FLOAT_EQ(npc->GetFadeValue(), 0.5f) << "a fade-out starts at the ceiling";
}

TEST_F(NpcCharaTest, TheArrivalActionPlaysOnceOnArrival) {
    CNPC* npc = MakeNpc(mng_, 10000104);
    ASSERT_NE(npc, nullptr);
    npc->SetArrivalAction(140);
    npc->SetArrived(true);
    // A step of zero seconds is enough, because the flag triggers the action and not elapsed time.
    // Both are used up here, so a later frame cannot replay 140.
    npc->FrameUpdate(0.0f);
    EXPECT_EQ(npc->GetMotionName(), "140");
    EXPECT_EQ(npc->GetArrivalAction(), -1);
    EXPECT_FALSE(npc->HasArrived());
    npc->PlayAction(150, 1, true, false, false);
    npc->SetArrived(true);
    npc->FrameUpdate(0.0f);
    EXPECT_EQ(npc->GetMotionName(), "150") << "no arrival action: nothing plays";
    EXPECT_FALSE(npc->HasArrived());
}

// A scripted move walks at the NPC's own speed: a far target does not speed
// it up, nor does a dash kind.
TEST_F(NpcCharaTest, ScriptedMovesKeepTheirPaceWhateverTheDistance) {
    CNPC* npc = MakeNpc(mng_, 10000102);
    ASSERT_NE(npc, nullptr);
    npc->SetPosition(Vector3{0, 0, 0});
    for (int16_t kind : {int16_t{7}, int16_t{16}}) {
        SCOPED_TRACE(kind);
        npc->StartEventMove(3000, 0, 100, -1, kind, 1, false, 1.0f);
        EXPECT_FLOAT_EQ(npc->GetSpeedFactor(), 1.0f);
        EXPECT_FLOAT_EQ(npc->GetSpeedMultiplier(), 1.0f);
        EXPECT_EQ(npc->GetRunSpeed(), 100);
    }
}

TEST_F(NpcCharaTest, OnlyAnNpcOnScreenNearAndAllowedByItsTableIsSelectable) {
    struct Case {
        bool onScreen, nearFlag;
        uint8_t displayFlag;
        bool selectable;
    };
    // Each row after the first switches off a single condition, so a failing row points at the
    // condition that was ignored.
    const Case cases[] = {
        {true, true, 1, true}, {true, true, 0, false}, {false, true, 1, false}, {true, false, 1, false},
    };
    CNPC* npc = MakeNpc(mng_, 10000105);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->GetDisplayFlag(), 1) << "selectable from the reset on";
    for (const Case& c : cases) {
        npc->SetRangeFlags(true, c.nearFlag, c.onScreen);
        npc->SetDisplayFlag(c.displayFlag);
        EXPECT_EQ(npc->IsSelectable(), c.selectable) << c.onScreen << c.nearFlag << int(c.displayFlag);
        const CClientBaseChara& base = *npc;
        EXPECT_EQ(base.IsSelectable(), c.selectable) << "through the base class too";
    }
}

TEST_F(NpcCharaTest, AnNpcShowsItsWeaponPartsUnlessTheMaskHandsThemToTheMotionRules) {
    CNPC* npc = MakeNpc(mng_, 10000106);
    ASSERT_NE(npc, nullptr);
    constexpr int32_t kSlots[] = {24, 12, 13, 22};
    npc->SetRangeFlags(false, false, false);  // not drawn: the base rules hide every weapon part
    // Hidden beforehand, so a visible part can only be the work of UpdateWeaponParts. The second
    // pass starts from visible parts, and there the base rules must set the flag again.
    for (int32_t slot : kSlots) npc->GetPartModel(slot)->flags |= dxModel::kHidden;
    mng_->SetHiddenKindMask(0);
    npc->UpdateWeaponParts();
    for (int32_t slot : kSlots) EXPECT_EQ(npc->GetPartModel(slot)->flags & dxModel::kHidden, 0u) << slot;
    // With bit 0x1000 the base rules decide.
    mng_->SetHiddenKindMask(0x1000);
    npc->UpdateWeaponParts();
    for (int32_t slot : kSlots) EXPECT_NE(npc->GetPartModel(slot)->flags & dxModel::kHidden, 0u) << slot;
    mng_->SetHiddenKindMask(0);
}

}  // namespace
