/*
 * Drives the game's model classes on a headless device with a fake effect manager and a fake
 * world, then reads recorded calls, device states and shader constants to see what a draw did. The
 * fixture sets both fakes in global slots and clears them in its destructor; the models are locals
 * of the test bodies and are gone by then. A typical test fills a model with two parts, sets the
 * fields that one drawing step reads, runs Draw or a single pass, and looks for the binding or
 * state that the step should leave.
 */
#include "engine3d/game_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine3d/tests/model_fixture.h"

namespace game_model_tests {

using engine_test::ModelTest;
using namespace platform::gfx;

struct FakeEffects final : dxModelEffects {
    bool IsGameEffectManager() const override { return game; }
    int32_t PlayModelEffect(int32_t number, int32_t owner, int32_t target, uint32_t kindFlags, float scale,
                            const ::Vector3&) override {
        // Flags and scale are turned into integers so that one vector comparison checks the whole
        // call. A scale of -1.0f is kept as -1, but a fraction would be cut off.
        played.push_back({number, owner, target, static_cast<int32_t>(kindFlags), static_cast<int32_t>(scale)});
        // The id follows from the number, so effect 2 gives instance 42, which cannot be mistaken
        // for -1, the id of a model without an instance.
        return 40 + number;
    }
    void StopInstance(int32_t instance) override { stopped.push_back(instance); }
    void SetInstanceVisible(int32_t instance, bool visible) override { shown[instance] = visible; }
    bool FindNode(int32_t instance, const std::string& node, dxEffectNodeState* out) override {
        // Only node "glow" of instance 7 exists. On failure the caller's state is left as it was.
        if (instance != 7 || node != "glow") return false;
        *out = glow;
        return true;
    }
    bool game = true;
    std::vector<std::vector<int32_t>> played;
    std::vector<int32_t> stopped;
    std::map<int32_t, bool> shown;
    dxEffectNodeState glow;
};

struct FakeWorld final : dxModelWorld {
    std::shared_ptr<Texture> RingEmblemTexture(int32_t owner) override { return owner == 1 ? emblem : nullptr; }
    std::shared_ptr<Texture> MapObjectTexture(int32_t) override { return mapObject; }
    bool ShadowOptionOn() override { return shadows; }
    std::shared_ptr<Texture> emblem, mapObject;
    bool shadows = true;
};

class GameModelTest : public ModelTest {
protected:
    GameModelTest() {
        // The engine gets a pointer to the slot and the slot a pointer to the fake, so both are
        // members, and the destructor resets the global pointer before they go.
        slot_.manager = &effects_;
        SetEffectManagerSlot(&slot_);
        SetModelWorld(&world_);
        device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textureA_);
        device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textureB_);
    }
    ~GameModelTest() override {
        SetEffectManagerSlot(nullptr);
        SetModelWorld(nullptr);
        // The switch is global, so one test that turned it on would otherwise change the next.
        SetModelDepthBiasEnabled(false);
    }
    // Part 0 is the body and part 1 the cape, an order the tests rely on when they index parts or
    // hide the cape.
    void Fill(dxModel& model) {
        AddLod(model.AddPart("body"), 0, 0.0f, 3, "game-body");
        AddLod(model.AddPart("cape"), 0, 0.0f, 6, "game-cape");
    }
    uint32_t Stage(uint32_t stage, uint32_t type) {
        uint32_t v = 0;
        device_->GetTextureStageState(stage, type, &v);
        return v;
    }
    uint32_t State(uint32_t state) {
        uint32_t v = 0;
        device_->GetRenderState(state, &v);
        return v;
    }
    // The last SetTexture on the stage since the record was cleared decides. A result of 0 means
    // either that this call bound nothing or that there was no such call.
    uint64_t BoundTextureId(uint32_t stage) {
        uint64_t id = 0;
        for (const RecordedCall& c : device_->Calls())
            if (c.name == "SetTexture" && c.args[0] == stage) id = c.args[1];
        return id;
    }

    FakeEffects effects_;
    FakeWorld world_;
    dxEffectManagerSlot slot_;
    std::shared_ptr<Texture> textureA_, textureB_;
};

TEST_F(GameModelTest, TextureSwapsByKindAndPart) {
    CVyrBaseModel model;
    Fill(model);
    model.SetTextureSwap("body", 1, "RingEmblem");
    model.SetTextureSwap("body", 2, "ringemblem");  // another kind in letter case only: ignored when drawing
    model.SetTextureSwap("cape", 1, "MapObjChgTex");
    model.SetTextureSwap("cape", 2, "MapObjChgTex");
    EXPECT_EQ(model.textureSwaps.size(), 4u);
    model.SetTextureSwap("cape", 2, "");  // an empty kind removes
    // A null part name is ignored, so four entries less the one removed leave three.
    model.SetTextureSwap(nullptr, 2, "x");
    ASSERT_EQ(model.textureSwaps.size(), 3u);

    world_.emblem = textureA_;
    world_.mapObject = textureB_;
    model.ownerId = 2;  // no ring: the emblem stage stays as it was
    ASSERT_TRUE(model.Draw(0.0f, nullptr));
    // Looks for a bind anywhere in the record, not just the last one, so a later reset of the
    // stage to 0 does not hide it.
    const auto bound = [&](uint32_t stage) {
        for (const RecordedCall& c : device_->Calls())
            if (c.name == "SetTexture" && c.args[0] == stage && c.args[1] != 0) return true;
        return false;
    };
    EXPECT_TRUE(bound(1));   // the cape's map-object texture
    EXPECT_FALSE(bound(2));  // the letter-case kind bound nothing
    // Without this the cape's bind on stage 1 from the first draw would still be found below.
    device_->ClearCalls();
    // With the cape hidden, the body's emblem is the only swap left that can bind stage 1.
    model.parts[1]->flags = dxModelPart::kHidden;
    ASSERT_TRUE(model.Draw(0.0f, nullptr));
    EXPECT_FALSE(bound(1));  // the body's emblem: owner 2 has no ring
    model.ownerId = 1;
    // The record is not cleared first: the check above found no bind on stage 1, so one found now
    // comes from this draw.
    ASSERT_TRUE(model.Draw(0.0f, nullptr));
    EXPECT_TRUE(bound(1));
}

TEST_F(GameModelTest, TintSetsAndResetsTheStages) {
    CVyrBaseModel model;
    Fill(model);
    model.parts[1]->flags = dxModelPart::kHidden;
    model.tint = 0x80FF0000;
    // Record the states set while the batch draws.
    ASSERT_TRUE(model.Draw(0.0f, nullptr));
    // Before the draw: the factor and stage 2 modulating by it.
    bool sawTint = false, sawModulate = false, drawnTinted = false;
    // The walk follows the order of the calls. The two flags stay true once set, and drawnTinted
    // takes their values at a draw, so it holds only if both states were set before the last draw,
    // not after it.
    for (const RecordedCall& c : device_->Calls()) {
        if (c.name == "SetRenderState" && c.args[0] == D3DRS_TEXTUREFACTOR && c.args[1] == 0x80FF0000) sawTint = true;
        if (c.name == "SetTextureStageState" && c.args[0] == 2 && c.args[1] == D3DTSS_COLOROP &&
            c.args[2] == D3DTOP_MODULATE)
            sawModulate = true;
        if (c.name == "DrawIndexedPrimitive") drawnTinted = sawTint && sawModulate;
    }
    EXPECT_TRUE(drawnTinted);
    // After it: reset.
    EXPECT_EQ(State(D3DRS_TEXTUREFACTOR), 0u);
    EXPECT_EQ(Stage(2, D3DTSS_COLOROP), D3DTOP_DISABLE);
    EXPECT_EQ(Stage(3, D3DTSS_ALPHAOP), D3DTOP_DISABLE);
}

TEST_F(GameModelTest, EffectTextureAndScrollFromTheAttachedInstance) {
    CBaseModel model;
    Fill(model);
    // 7 is the one instance the fake knows.
    model.effectInstanceId = 7;
    model.SetEffectTexture(model.parts[0].get(), "glow");
    // A null part adds no entry, so the size stays 1.
    model.SetEffectTexture(nullptr, "x");
    ASSERT_EQ(model.effectTextures.size(), 1u);
    effects_.glow.texture = textureA_;
    effects_.glow.scrollU = 0.25f;
    effects_.glow.scrollV = 0.5f;
    // Register 24 takes the node's scroll offsets followed by zeros. It is written for a part
    // without an effect texture too, or the cape would scroll with the body's 0.25 and 0.5.
    model.SetVertexShaderConstants(0, *model.parts[0]->Lod(0), model.parts[0]->Lod(0)->material);
    EXPECT_EQ(Constants(24, 1), (std::vector<float>{0.25f, 0.5f, 0.0f, 0.0f}));
    model.SetVertexShaderConstants(0, *model.parts[1]->Lod(0), model.parts[1]->Lod(0)->material);
    EXPECT_EQ(Constants(24, 1), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));  // no entry for the cape

    dxContextPasses passes;
    dxContextCacheObj::SetDefault(passes);
    // Called directly, without Draw, so that the texture found on stage 0 can come only from this
    // pass.
    model.BeginPass(*model.parts[0]->Lod(0), model.parts[0]->Lod(0)->material, passes, 0);
    EXPECT_NE(BoundTextureId(0), 0u);

    model.SetEffectVisible(false);
    EXPECT_FALSE(effects_.shown.at(7));
    // Clear must tell the manager to stop the instance as well as forget its id, or the effect
    // would play on with no model to end it.
    model.Clear();
    EXPECT_EQ(effects_.stopped, (std::vector<int32_t>{7}));
    EXPECT_EQ(model.effectInstanceId, -1);
    EXPECT_TRUE(model.effectTextures.empty());
}

TEST_F(GameModelTest, DepthBiasOnlyInPassesThatTestButDoNotWriteDepth) {
    CBaseModel model;
    Fill(model);
    dxContextPasses passes;
    dxContextCacheObj::SetDefault(passes);
    const dxModelLod& lod = *model.parts[0]->Lod(0);
    dxLodMaterial& material = model.parts[0]->Lod(0)->material;
    // Depth test on and depth write off are set once here, so between the two BeginPass calls only
    // the global switch differs.
    passes[0].SetRenderState(D3DRS_ZENABLE, 1);
    passes[0].SetRenderState(D3DRS_ZWRITEENABLE, 0);
    model.BeginPass(lod, material, passes, 0);
    EXPECT_FALSE(model.depthBiasApplied);  // the switch is off
    SetModelDepthBiasEnabled(true);
    model.BeginPass(lod, material, passes, 0);
    EXPECT_TRUE(model.depthBiasApplied);
    EXPECT_EQ(State(D3DRS_ZBIAS), 1u);
    // EndPass takes the bias back to 0, so that what is drawn next does not inherit it.
    model.EndPass(lod, material, passes, 0);
    EXPECT_EQ(State(D3DRS_ZBIAS), 0u);
}

TEST_F(GameModelTest, TakeFromMovesTheEffectInstance) {
    CVyrBaseModel source, target;
    Fill(source);
    source.ownerId = 12;
    source.effectInstanceId = 7;
    source.effectNumber = 3;
    source.SetEffectTexture(source.parts[1].get(), "glow");
    source.SetTextureSwap("body", 1, "RingEmblem");
    source.SaveMaterials();
    target.flags = dxModel::kHidden;
    // Taking from itself is refused, since the source is emptied by the move.
    EXPECT_FALSE(target.TakeFrom(target));
    ASSERT_TRUE(target.TakeFrom(source));
    EXPECT_EQ(target.effectInstanceId, 7);
    EXPECT_EQ(target.ownerId, 12);
    EXPECT_EQ(target.flags, dxModel::kHidden);  // keeps its own hidden state
    // The entry is looked up by the target's own cape, which shows that the link between entry and
    // part survived the move.
    ASSERT_NE(target.FindEffectTexture(target.FindPart("cape")), nullptr);
    EXPECT_EQ(target.textureSwaps.size(), 1u);
    // One saved material for the single level of each of the two parts.
    EXPECT_EQ(target.savedMaterials.size(), 2u);
    // Once the source holds -1 it no longer names the instance, so clearing it cannot stop what
    // the target now owns.
    EXPECT_EQ(source.effectInstanceId, -1);
    EXPECT_TRUE(source.parts.empty());
    EXPECT_TRUE(effects_.stopped.empty());  // the instance lives on with the target
}

TEST_F(GameModelTest, AttachModelEffectPlaysOnlyThroughTheGameManager) {
    CVyrBaseModel model;
    model.ownerId = 5;
    model.AttachModelEffect();
    EXPECT_TRUE(effects_.played.empty());  // number 0
    model.effectNumber = 2;
    effects_.game = false;
    model.AttachModelEffect();
    EXPECT_TRUE(effects_.played.empty());
    effects_.game = true;
    model.AttachModelEffect();
    ASSERT_EQ(effects_.played.size(), 1u);
    // The model's owner 5 is passed as both owner and target; 64 is the kind flags and -1 the
    // scale, as the fake stores them.
    EXPECT_EQ(effects_.played[0], (std::vector<int32_t>{2, 5, 5, 64, -1}));
    EXPECT_EQ(model.effectInstanceId, 42);
    // The fake gives 42 for number 2 every time, so the id cannot show a restart; the list of
    // stopped instances can.
    model.AttachModelEffect();  // the previous one is stopped first
    EXPECT_EQ(effects_.stopped, (std::vector<int32_t>{42}));
}

TEST_F(GameModelTest, MaterialsSavedRestoredAndScaled) {
    CBaseModel model;
    Fill(model);
    // A reference into the model, so the checks below see what the restore and scale calls write.
    Material& m = model.parts[0]->Lod(0)->material.material;
    m.diffuse = {1, 1, 1, 1};
    m.ambient = {0.5f, 0.5f, 0.5f, 1};
    m.power = 2.0f;
    model.SaveMaterials();
    m.diffuse = {0, 0, 0, 0};
    m.ambient = {0, 0, 0, 0};
    m.power = 9.0f;
    // The argument is a bit mask: 3 selects Diffuse and Ambient and leaves power at 9, while -1
    // has every bit set and brings back the saved 2 as well.
    model.RestoreMaterials(3);
    EXPECT_FLOAT_EQ(m.diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(m.ambient.g, 0.5f);
    EXPECT_FLOAT_EQ(m.power, 9.0f);  // only Diffuse and Ambient
    model.RestoreMaterials(-1);
    EXPECT_FLOAT_EQ(m.power, 2.0f);
    // The ambient is 0.5, 0.5, 0.5 with alpha 1 here, so alpha becomes 1 x 0.5 = 0.5, red 0.5 x 2
    // = 1 and blue 0.5 x 0 = 0.
    model.ScaleAmbient(0.5f, 2.0f, 1.0f, 0.0f);  // alpha, red, green, blue
    EXPECT_FLOAT_EQ(m.ambient.a, 0.5f);
    EXPECT_FLOAT_EQ(m.ambient.r, 1.0f);
    EXPECT_FLOAT_EQ(m.ambient.b, 0.0f);

    CVyrBaseModel bare;
    ::Vector3 lo, hi;
    // A model without boxes reports a wide default box, not an empty one.
    bare.GetBoxesBounds(&lo, &hi);
    EXPECT_FLOAT_EQ(lo.x, -12800.0f);
    EXPECT_FLOAT_EQ(hi.z, 12800.0f);
}

TEST_F(GameModelTest, ToonModesEventsAndOutline) {
    CToonModel toon;
    Fill(toon);
    const float width = CToonModel::Toon().outlineWidth;
    // The toon settings are static, so the old width is put back below. The checks in between are
    // EXPECTs, because a failed ASSERT would leave the test with the width still 0.
    CToonModel::Toon().outlineWidth = 0.0f;
    EXPECT_TRUE(toon.DrawMode(2));
    // Mode 2 with no outline width succeeds without drawing; mode 1 below draws the body and the
    // cape.
    EXPECT_TRUE(DrawnVertexCounts().empty());
    CToonModel::Toon().outlineWidth = width;
    EXPECT_TRUE(toon.DrawMode(1));
    EXPECT_EQ(DrawnVertexCounts().size(), 2u);

    CToonModel::SetToonConstants(1);
    EXPECT_EQ(Constants(32, 1), (std::vector<float>{0.7f * 0.003f, 0.7f, 0.7f, 1.0f}));
    EXPECT_EQ(State(D3DRS_TEXTUREFACTOR), 0x10303030u);
    // Overwrites register 32 and the texture factor that SetToonConstants has just set, so the
    // toon constants must be set again before a toon draw that follows an outline.
    CToonModel::ApplyOutlineStates();
    EXPECT_EQ(Constants(32, 1), (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ(State(D3DRS_CULLMODE), D3DCULL_CCW);
    EXPECT_EQ(State(D3DRS_TEXTUREFACTOR), 0xFFA0A0A0u);
    EXPECT_EQ(Stage(0, D3DTSS_COLORARG1), D3DTA_TFACTOR);

    toon.OnMotionEvent(10.0f, "HIT");
    toon.OnMotionEvent(20.0f, "SE");
    CToonModel::Event e;
    // Events leave in the order they came, and a pop from the empty queue returns false.
    ASSERT_TRUE(toon.PopMotionEvent(&e));
    EXPECT_EQ(e.text, "HIT");
    ASSERT_TRUE(toon.PopMotionEvent(&e));
    EXPECT_FALSE(toon.PopMotionEvent(&e));
}

TEST_F(GameModelTest, ShadowReceiverBindsStageThreeOnlyWhenThePassUsesIt) {
    dxTexture shadow;
    dxTextureDesc desc;
    desc.width = desc.height = 4;
    desc.format = D3DFMT_A8R8G8B8;
    ASSERT_TRUE(shadow.Create(desc));
    CShadowedModel::SetShadowTexture(&shadow);
    CShadowedModel::SetShadowEnabled(1);
    Matrix4 view;
    // The projection below keeps its default, so this translation alone shows in the shader
    // constants.
    view.m[3][0] = 4.0f;
    CShadowedModel::SetShadowViewMatrix(view);
    CShadowedModel::SetShadowProjMatrix(Matrix4{});
    dxContextPasses passes;
    dxContextCacheObj::SetDefault(passes);
    // An active operation on stage 3 is what makes the pass a user of the shadow texture.
    passes[0].SetStageState(3, D3DTSS_COLOROP, D3DTOP_MODULATE);
    CShadowedModel::ApplyShadowReceiverStates(passes[0]);
    EXPECT_FLOAT_EQ(Constants(32, 1)[3], 4.0f);  // transposed: translation in column 3
    EXPECT_EQ(Stage(3, D3DTSS_TEXCOORDINDEX), 3u);
    EXPECT_NE(BoundTextureId(3), 0u);

    // The static switch is still 1, so the world's option alone turns the shadow off.
    world_.shadows = false;  // the field's option off
    CShadowedModel::ApplyShadowReceiverStates(passes[0]);
    EXPECT_EQ(BoundTextureId(3), 0u);
    EXPECT_EQ(Stage(3, D3DTSS_COLOROP), D3DTOP_DISABLE);

    // The option is still off here: the projector states are set regardless of it.
    CShadowedModel::ApplyShadowProjectorStates(passes[0]);
    EXPECT_EQ(State(D3DRS_DESTBLEND), D3DBLEND_SRCCOLOR);
    EXPECT_EQ(State(D3DRS_ALPHAREF), 32u);
    // The settings are static and the texture is a local, so the pointer is withdrawn before the
    // texture ends.
    CShadowedModel::SetShadowTexture(nullptr);
    CShadowedModel::SetShadowEnabled(0);
}

TEST_F(GameModelTest, TexAnimBindsItsFrameAndSkipsTheOtherSteps) {
    CTexAnimModel screen;
    Fill(screen);
    // Set on purpose: without a tint its absence from the record would not show that the step was
    // skipped.
    screen.tint = 0xFF00FF00;
    screen.texture = textureB_;
    ASSERT_TRUE(screen.Draw(0.0f, nullptr));
    EXPECT_NE(BoundTextureId(0), 0u);
    EXPECT_EQ(Stage(1, D3DTSS_COLOROP), D3DTOP_DISABLE);
    bool tinted = false;
    for (const RecordedCall& c : device_->Calls())
        if (c.name == "SetRenderState" && c.args[0] == D3DRS_TEXTUREFACTOR && c.args[1] == 0xFF00FF00) tinted = true;
    EXPECT_FALSE(tinted);  // no tint step
}

}  // namespace game_model_tests
