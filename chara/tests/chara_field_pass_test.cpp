// The field character pass on the recording device: the hover highlight's
// pulse and material, the status colour on the ambient, the kinds the
// hidden-kind mask takes out, the ring emblem bound from the owner's ring.
#include <gtest/gtest.h>

#include <filesystem>

#include "chara/chara_field_pass.h"
#include "chara/chara_kinds.h"
#include "chara/chara_model_world.h"
#include "chara/chara_records.h"
#include "chara/my_player.h"
#include "chara/tests/chara_fixture.h"
#include "core/fs/base_directory.h"
#include "engine3d/game_model.h"
#include "engine3d/model_draw.h"
#include "field/camera.h"
#include "field/map_services.h"
#include "game/partner_protect.h"
#include "game/member_lists.h"
#include "platform/os/process.h"
#include "tools/texture_samples.h"

namespace {

// Draws through the character manager from a camera fixed by hand, then reads back the recorded
// calls and shader registers. Tests draw first and read registers afterwards, because a register
// holds what the last batch left in it.
class CharaFieldPassTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        CCamera& camera = GetMainCamera();
        camera.Init();
        camera.SetMode(kCameraModeManual);
        camera.SetEyePosition(1, 0, -20);
        camera.SetOrientation(Quaternion{0, 0, 0, 1});
        camera.Apply();
    }

    // The colour register of the last drawn batch.
    std::array<float, 4> Register(uint32_t reg) {
        std::array<float, 4> v{};
        device_->GetVertexShaderConstant(reg, v.data(), 1);
        return v;
    }

    // Clears the recorded calls before the pass, so the count covers this pass alone. Tests also
    // call it to refresh the registers before they look at a colour.
    size_t DrawCount() {
        device_->ClearCalls();
        mng_->DrawCharacters(nullptr, nullptr);
        return CallsNamed("DrawIndexedPrimitive").size();
    }
};

// Steps the pulse by hand through taking a target, rising, falling and changing target.
TEST_F(CharaFieldPassTest, TheHoverPulseRisesAndFallsWhileOneTargetStaysHovered) {
    mng_->SetHoverTargetId(-1);
    UpdateCharaHoverPulse(*mng_, 0.5f);
    EXPECT_FLOAT_EQ(GetCharaHoverPulse().pulse, 0.0f) << "no target: the pulse starts over";
    mng_->SetHoverTargetId(7);
    UpdateCharaHoverPulse(*mng_, 0.1f);
    EXPECT_FLOAT_EQ(GetCharaHoverPulse().pulse, 0.0f) << "a new target's first frame only takes it";
    // The pulse moves by 3 per second between 0 and 1. From 0, 0.25 s gives 0.75; another 0.25 s
    // would give 1.5 and stops at 1; 0.1 s down gives 0.7; a third of a second would pass zero and
    // stops there; 0.05 s gives 0.15 on the way up again.
    const struct {
        float seconds;
        float pulse;
    } steps[] = {{0.25f, 0.75f}, {0.25f, 1.0f}, {0.1f, 0.7f}, {1.0f / 3, 0.0f}, {0.05f, 0.15f}};
    for (const auto& s : steps) {
        UpdateCharaHoverPulse(*mng_, s.seconds);
        EXPECT_NEAR(GetCharaHoverPulse().pulse, s.pulse, 1e-4f) << s.seconds;
    }
    // Another target keeps the value and restarts the comparison.
    mng_->SetHoverTargetId(8);
    // At 3 per second these 0.2 s would add 0.6, but the first frame of target 8 only takes the
    // target, so 0.15 stays.
    UpdateCharaHoverPulse(*mng_, 0.2f);
    EXPECT_NEAR(GetCharaHoverPulse().pulse, 0.15f, 1e-4f);
}

TEST_F(CharaFieldPassTest, TheHoveredCharacterTakesThePulseAndAStatusColourItsAmbient) {
    CPlayer* player = AddLoadedPlayer(1);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(DrawCount(), 2u);  // the figure and its badge
    const float loadedDiffuse = Register(model_register::kDiffuse)[0];
    const std::array<float, 4> loadedAmbient = Register(model_register::kAmbient);
    EXPECT_FLOAT_EQ(loadedDiffuse, 0.9f);

    // Dropping the target first sets the pulse back to zero, since its state outlives a single
    // test. The next update takes target 1 without moving, and 0.125 s at 3 per second then gives
    // 0.375.
    mng_->SetHoverTargetId(-1);
    UpdateCharaHoverPulse(*mng_, 0.0f);
    mng_->SetHoverTargetId(1);
    UpdateCharaHoverPulse(*mng_, 0.0f);
    UpdateCharaHoverPulse(*mng_, 0.125f);  // 0.375
    ASSERT_EQ(DrawCount(), 2u);
    EXPECT_NEAR(Register(model_register::kDiffuse)[0], 0.375f, 1e-4f) << "the hover material's diffuse is the pulse";

    mng_->SetHoverTargetId(-1);
    ASSERT_EQ(DrawCount(), 2u);
    EXPECT_FLOAT_EQ(Register(model_register::kDiffuse)[0], loadedDiffuse) << "restored once no longer hovered";

    // The colour is stored under the pair 0 and 0x4, and the removal below has to name the same
    // pair.
    player->AmbientColours().Add(0, 0x4, {0.25f, 0.5f, 0.75f, 1.0f});
    ASSERT_EQ(DrawCount(), 2u);
    const std::array<float, 4> tinted = Register(model_register::kAmbient);
    EXPECT_NE(tinted, loadedAmbient) << "the status colour is the ambient";
    EXPECT_LT(tinted[0], tinted[2]) << "blue over red, as the condition's colour";
    EXPECT_FLOAT_EQ(Register(model_register::kDiffuse)[0], loadedDiffuse) << "the ambient layer alone";

    player->AmbientColours().Remove(0, 0x4);
    ASSERT_EQ(DrawCount(), 2u);
    EXPECT_EQ(Register(model_register::kAmbient), loadedAmbient) << "the loaded ambient comes back";
}

TEST_F(CharaFieldPassTest, TheHiddenKindMaskAndTheShrunkStateChooseWhereAPlayerGoes) {
    CPlayer* player = AddLoadedPlayer(1);
    ASSERT_NE(player, nullptr);
    // Each case sets both the mask and the status word, so nothing carries over from the case
    // before. With 0x200000 the player leaves the opaque pass, with no draws there, and shows up
    // as one entry in the translucent list.
    const struct {
        uint32_t mask;
        uint32_t word0;
        size_t opaque;
        uint32_t translucent;
    } cases[] = {
        {0x0, 0, 2, 0},         // the figure and its badge
        {0x4, 0, 0, 0},         // other players hidden
        {0x1, 0, 2, 0},         // the own player's bit leaves others alone
        {0x0, 0x200000, 0, 1},  // out of the body: small and see-through
    };
    for (const auto& c : cases) {
        mng_->SetHiddenKindMask(c.mask);
        player->GetStatusInfo().words[10] = static_cast<int32_t>(c.word0);  // status word 0
        device_->ClearCalls();
        mng_->DrawCharacters(nullptr, nullptr);
        EXPECT_EQ(CallsNamed("DrawIndexedPrimitive").size(), c.opaque) << c.mask << " " << c.word0;
        EXPECT_EQ(CharaTranslucentDrawList().Count(), c.translucent) << c.mask << " " << c.word0;
    }
    // Relies on the shrunk case being the last in the table: its half scale is still on the player
    // here.
    EXPECT_FLOAT_EQ(player->GetScaleVec().x, 0.5f);
}

TEST_F(CharaFieldPassTest, OnAProtectStageTheGuardedCombatNpcKeepsItsColoursWhileTheOthersDarken) {
    CombatNpcRecordIn record;
    record.id = 110001;
    ASSERT_TRUE(mng_->CreateCombatNpc(record));
    auto* npc = dynamic_cast<CCombatNPC*>(mng_->FindChara(110001));
    ASSERT_NE(npc, nullptr);
    CharaPartsDesc look;
    look.modelName = "2018_00_00_00";  // the sample body
    npc->ApplyPartsDesc(look, false);
    npc->SetLive(true);
    npc->StartFade(0, 0.7f);
    // The look has to be set before the reload, and the commit has to follow it, as the reload
    // only prepares the model that the commit puts in place.
    npc->ReloadModel(0xFFFFFFFFu);
    mng_->CommitLoadedModels();
    npc->Update(0.0f);
    npc->SetRangeFlags(true, true, true);
    npc->SetHitPoints(50, 100);
    npc->SetSide(0);
    mng_->SetHoverTargetId(-1);
    ASSERT_GT(DrawCount(), 0u);
    // Measured before the stage is loaded, so it is the unshaded diffuse that the guarded case has
    // to match.
    const float loadedDiffuse = Register(model_register::kDiffuse)[0];

    const int32_t mapBefore = GetCurrentMapId();
    RequestMapLoad(110000001, 0xff, 0, 0);  // a partner-protect stage
    // Stops the test if the stage is not of kind 17, as the darkening checked below depends on
    // that.
    ASSERT_EQ(GetMapKind(GetCurrentMapId()), 17);
    PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    // The same NPC is drawn under changing guard ids. At 50 of 100 hit points it gets 0.25 while
    // another id is guarded, and its loaded diffuse while its own is. The third case shows that
    // the shading returns and is not lost after being guarded once.
    const struct {
        int32_t guarded;
        float diffuse;
    } cases[] = {
        {0, 0.25f},               // an enemy at half its hit points
        {110001, loadedDiffuse},  // the guarded one is not shaded
        {0, 0.25f},               // shaded again once another is guarded
    };
    for (const auto& c : cases) {
        rooms.protectedTarget = c.guarded;
        ASSERT_GT(DrawCount(), 0u);
        EXPECT_NEAR(Register(model_register::kDiffuse)[0], c.diffuse, 1e-4f) << c.guarded;
    }
    // The guarded id and the current map are shared state, so both go back for the tests that
    // follow.
    rooms.protectedTarget = 0;
    RequestMapLoad(mapBefore, 0xff, 0, 0);
}

}  // namespace
