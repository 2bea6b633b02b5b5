// The creation scene's three figures with the sample character models on the
// recording device: each figure's model stands where the figure was placed,
// also when its model was asked for before the figure was put in its place;
// the room pass first casts the shown figures' shadows from the light into
// the shadow texture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/util/name_tables.h"
#include "chara/player.h"
#include "chara/tests/chara_fixture.h"
#include "core/text/text_table.h"
#include "engine3d/camera.h"
#include "engine3d/game_model.h"
#include "engine3d/math3d.h"
#include "engine3d/texture.h"
#include "platform/gfx/d3d_constants.h"
#include "platform/gfx/headless_direct3d.h"
#include "tools/chara_select_samples.h"
#include "tools/login_samples.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/login/chara_create.h"

namespace {

// Adds to CharaTest what the creation scene reads: the sample texts, the window layouts, a 1024 x
// 768 desktop and the job names. The manager is not made here. Each test makes its own once all of
// that is in place, and TearDown takes it down again.
class CharaCreateFiguresTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        texts_ = tools::CharaSelectSampleTexts() + tools::LoginSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts_.data(), texts_.size()));
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        vanta::CCtrlDesktop::SetInstance(&desktop_);
        ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768},
                                  nullptr, 0),
                  1);
        BuildJobNameTable();
    }
    // The order matters. The shadow texture is a local of the test that set it and is already gone
    // here, so the static pointer is dropped first. The manager goes while the desktop and the
    // texts still exist, and the base fixture goes last.
    void TearDown() override {
        CShadowedModel::SetShadowTexture(nullptr);
        manager_.reset();
        desktop_.Destroy();
        vanta::CCtrlDesktop::SetInstance(nullptr);
        WindowParamDoc::Instance().Clear();
        GetTextTable().Clear();
        CharaTest::TearDown();
    }
    // Reads the x of the model's first collision box, so it tells where the model really stands
    // and not what position the figure has stored.
    static float BodyX(CPlayer& f) {
        dxOrientedBox box{};
        EXPECT_TRUE(f.GetModel()->GetCollisionBox(0, &box));
        return box.centre.x;
    }

    std::string texts_;
    vanta::CCtrlDesktop desktop_;
    std::unique_ptr<CCharaCreateManager> manager_;
};

TEST_F(CharaCreateFiguresTest, EveryFigureOfTheRacePageStandsAtItsOwnPlace) {
    manager_ = std::make_unique<CCharaCreateManager>(1);
    manager_->SetPage(1);
    for (int frame = 0; frame < 3; ++frame) manager_->UpdateFrame(0.1f);
    // Figure k belongs at (k - 1) * 100, so figure 0 is at -100 and figure 2 at 100. Position and
    // model are checked apart, because a figure can hold the right place while its model was left
    // at another.
    const float places[3] = {-100.0f, 0.0f, 100.0f};
    for (int32_t k = 0; k < 3; ++k) {
        CPlayer& f = *manager_->Figure(k);
        EXPECT_TRUE(f.IsLive()) << k;
        EXPECT_EQ(f.GetPosition().x, places[k]) << k;
        EXPECT_EQ(BodyX(f), places[k]) << "figure " << k << "'s model stands elsewhere";
    }
    // A turn made while a look loads is kept too.
    manager_->ShowSampleLook(0, -1);
    // The turn falls between asking for the new look and the next frame, so it has to reach the
    // model that the look brings. The check against 0 below keeps the comparison from passing when
    // neither the figure nor the model turned.
    manager_->RotatePreview(1.0f);
    manager_->UpdateFrame(0.1f);
    CPlayer& shown = *manager_->Figure(0);
    EXPECT_FLOAT_EQ(shown.GetModel()->local.rotation.y, shown.GetRotation().y);
    EXPECT_NE(shown.GetRotation().y, 0.0f);
}

TEST_F(CharaCreateFiguresTest, TheRoomPassCastsTheShownFiguresShadowsFromTheLight) {
    namespace gfx = platform::gfx;
    manager_ = std::make_unique<CCharaCreateManager>(1);
    manager_->SetPage(1);
    for (int frame = 0; frame < 3; ++frame) manager_->UpdateFrame(0.1f);
    dxTexture shadow;
    dxTextureDesc desc;
    desc.width = desc.height = 512;
    desc.format = gfx::D3DFMT_A8R8G8B8;
    // Direct3D 9 accepts a render target texture in the default pool but not in the managed one,
    // so usage and pool belong together.
    desc.usage = gfx::D3DUSAGE_RENDERTARGET;
    desc.pool = gfx::D3DPOOL_DEFAULT;
    ASSERT_TRUE(shadow.Create(desc));
    CShadowedModel::SetShadowTexture(&shadow);
    // Target and viewport are noted before the pass and compared after it, since the pass has to
    // leave the device as it found it.
    std::shared_ptr<gfx::Surface> before;
    device_->GetRenderTarget(&before);
    gfx::Viewport viewportBefore;
    device_->GetViewport(&viewportBefore);
    // Collects the x offset of each world matrix set while the given target was bound. The 16
    // floats run row by row, so [0] is the x scale and [12] the x translation: a blob under the
    // figure at -100 gives 32 and -100.
    const auto worldX = [this](uint32_t shadowTarget) {
        std::vector<float> xs;
        for (const auto& c : device_->Calls()) {
            if (c.name == "SetTransform" && c.args[0] == gfx::D3DTS_WORLD && c.target == shadowTarget) {
                EXPECT_FLOAT_EQ(c.floats[0], 32.0f) << "blobs are 2 x 2 quads scaled by 32";
                xs.push_back(c.floats[12]);
            }
        }
        return xs;
    };

    mng_->SetShadowType(1);
    // Setting up the scene has already recorded calls. Emptying the log here makes the counts
    // below those of this one pass.
    device_->ClearCalls();
    manager_->DrawRoomWithShadows();
    const auto clears = CallsNamed("Clear");
    ASSERT_FALSE(clears.empty());
    // The target of the pass's first Clear is taken as the shadow surface. The next check makes
    // sure it is not the target that was bound before, without which the later comparisons would
    // prove little.
    const uint32_t shadowTarget = clears[0].target;
    EXPECT_NE(shadowTarget, dynamic_cast<gfx::HeadlessSurface&>(*before).Id());
    EXPECT_EQ(clears[0].args[2], 0xFFFFFFFFu) << "cleared to white";
    const auto draws = CallsNamed("DrawPrimitiveUP");
    ASSERT_EQ(draws.size(), 3u) << "one blob under each figure of the race page";
    for (const auto& d : draws) EXPECT_EQ(d.target, shadowTarget);
    EXPECT_EQ(worldX(shadowTarget), (std::vector<float>{-100.0f, 0.0f, 100.0f}));
    // Seen from the light above the room through a 300 x 300 box.
    const gfx::Matrix view =
        ToDeviceMatrix(LookAtMatrixLH(Vector3{1.0f, 1000.0f, 0.0f}, Vector3{}, Vector3{0.0f, 1.0f, 0.0f}));
    // The eye of the expected view is at x = 1, not straight above the origin. Looking exactly
    // along the up vector (0, 1, 0) would make the cross product in the look-at matrix zero. The
    // two flags catch a pass that sets no view or projection, which the loop alone would let
    // through.
    bool sawView = false, sawProjection = false;
    for (const auto& c : device_->Calls()) {
        if (c.name != "SetTransform" || c.target != shadowTarget) continue;
        if (c.args[0] == gfx::D3DTS_VIEW) {
            sawView = true;
            for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(c.floats[static_cast<size_t>(i)], view.m[i / 4][i % 4]);
        }
        if (c.args[0] == gfx::D3DTS_PROJECTION) {
            sawProjection = true;
            // An orthographic matrix scales by 2 / width, so x = 150 lands on the edge at 1. A
            // blob at 100 reaches 32 further, to 132, and still fits the box.
            EXPECT_FLOAT_EQ(c.floats[0], 2.0f / 300.0f);
            EXPECT_FLOAT_EQ(c.floats[5], 2.0f / 300.0f);
        }
    }
    EXPECT_TRUE(sawView && sawProjection);
    std::vector<std::vector<uint64_t>> viewports;
    for (const auto& c : CallsNamed("SetViewport")) {
        if (c.target == shadowTarget) viewports.push_back(c.args);
    }
    // 1 + 510 leaves column and row 511 free, like column and row 0. The list has to hold this one
    // entry, so the old viewport must be set after the old target is back. Direct3D 9 resets the
    // viewport on a target change, which asks for the same order.
    EXPECT_EQ(viewports, (std::vector<std::vector<uint64_t>>{{1, 1, 510, 510}})) << "a one-pixel border stays clear";
    std::shared_ptr<gfx::Surface> after;
    device_->GetRenderTarget(&after);
    EXPECT_EQ(after, before);
    gfx::Viewport viewportAfter;
    device_->GetViewport(&viewportAfter);
    EXPECT_EQ(viewportAfter, viewportBefore);

    // Without shadows the texture is only cleared; without a texture the
    // room is drawn plain.
    mng_->SetShadowType(0);
    // With shadow type 0 the Clear must still come, or the blobs of the pass before would stay in
    // the texture.
    device_->ClearCalls();
    manager_->DrawRoomWithShadows();
    EXPECT_EQ(CallsNamed("Clear").size(), 1u);
    EXPECT_TRUE(CallsNamed("DrawPrimitiveUP").empty());
    CShadowedModel::SetShadowTexture(nullptr);
    // The type goes back to 1 so that the missing texture alone accounts for the plain drawing.
    mng_->SetShadowType(1);
    device_->ClearCalls();
    manager_->DrawRoomWithShadows();
    EXPECT_TRUE(CallsNamed("Clear").empty());
    EXPECT_TRUE(CallsNamed("SetRenderTarget").empty());
}

}  // namespace
