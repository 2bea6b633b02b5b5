// The loading screen's character pass on the recording device, with a sample
// character model: the posed character goes into the screen's own target,
// tested against a depth surface cleared for it while the background picture
// in the target is kept (nothing else clears that target's depth, whose
// contents are undefined until cleared: left as they were, they hid the
// character).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/test_hand/test_hand.h"
#include "chara/client_chara.h"
#include "chara/tests/chara_fixture.h"
#include "core/text/text_table.h"
#include "data/misc_tables.h"
#include "data/picture_table.h"
#include "platform/gfx/d3d_constants.h"
#include "platform/gfx/headless_direct3d.h"
#include "services/device_formats.h"
#include "windows/login/loading_model.h"
#include "windows/login/loading_screen.h"

namespace {

namespace gfx = platform::gfx;

class LoadingScreenDrawTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        const std::string texts = "GAME_LOADING_BG_NUM,\"1\"\r\n";
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        // Scene 0 poses picture 77, a sample NPC body, at the origin.
        const std::string scenes = "0,77,1,0,0,0,0\r\n";
        ASSERT_TRUE(CLoadModelContainer::Instance().Load(scenes.data(), scenes.size()));
        const std::string pictures = "77,figure,2018_00_00_00\r\n";
        ASSERT_TRUE(CPictContainer::Instance().Load(pictures.data(), pictures.size(), 65001, 0));
        hand_ = std::make_unique<test_hand::Hand>();
        // The formats the shell's device set-up would pick for the target.
        DeviceFormatQueries formats;
        formats.renderTargetTextureFormat = [](gfx::Format) { return gfx::D3DFMT_A8R8G8B8; };
        formats.depthStencilFormat = [](gfx::Format) { return gfx::D3DFMT_D24S8; };
        SetDeviceFormatQueries(formats);
    }
    void TearDown() override {
        CloseLoadingScreen();
        SetDeviceFormatQueries(DeviceFormatQueries{});
        hand_.reset();
        GetTextTable().Clear();
        CharaTest::TearDown();
    }
    std::unique_ptr<test_hand::Hand> hand_;
};

TEST_F(LoadingScreenDrawTest, TheCharacterIsDrawnIntoTheTargetAgainstAClearedDepth) {
    OpenLoadingScreen();
    CLoadingModel& model = GetLoadingModel();
    ASSERT_TRUE(model.Target().IsCreated());
    CClientBaseChara* chara = model.Chara();
    ASSERT_NE(chara, nullptr);
    mng_->CommitLoadedModels();
    ASSERT_FALSE(chara->GetModel()->parts.empty()) << "the scene's model is loaded";

    std::shared_ptr<gfx::Surface> screen;
    device_->GetRenderTarget(&screen);
    device_->ClearCalls();
    model.DrawPass(4);
    const std::vector<gfx::RecordedCall>& calls = device_->Calls();
    size_t draw = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name == "DrawIndexedPrimitive") {
            draw = i;
            break;
        }
    }
    ASSERT_LT(draw, calls.size()) << "the character is drawn";
    const uint32_t target = calls[draw].target;
    EXPECT_NE(target, dynamic_cast<gfx::HeadlessSurface&>(*screen).Id()) << "into the screen's own target";
    bool depthCleared = false;
    for (size_t i = 0; i < draw; ++i) {
        const gfx::RecordedCall& c = calls[i];
        if (c.name == "Clear" && c.target == target && (c.args[1] & gfx::D3DCLEAR_ZBUFFER) != 0 &&
            (c.args[1] & gfx::D3DCLEAR_TARGET) == 0 && c.floats[0] == 1.0f) {
            depthCleared = true;
        }
    }
    EXPECT_TRUE(depthCleared) << "the target's depth is cleared (and its picture kept) before the character";
}

}  // namespace
