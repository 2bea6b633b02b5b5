// The toolkit's command recordings replayed into the engine's 2D list on the
// recording device: each recording states its own texture, so a plain fill
// that opens a recording is drawn untextured even when the recording before
// it left a texture page bound in the engine's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numbers>

#include "engine3d/draw_list.h"
#include "engine3d/tests/engine_fixture.h"
#include "engine3d/texture.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/ui_command_list.h"

namespace ui_command_list_tests {

namespace gfx = platform::gfx;

class UiCommandListDeviceTest : public engine_test::EngineTest {
protected:
    UiCommandListDeviceTest() {
        EXPECT_TRUE(page_.Create(dxTextureDesc{512, 512, gfx::D3DFMT_A8R8G8B8, 0, gfx::D3DPOOL_MANAGED}));
        EXPECT_TRUE(GetDrawList2D().Create(1 << 16, 256));
    }
    ~UiCommandListDeviceTest() override {
        GetDrawList2D().Release();
        page_.Release();
    }

    // One recording drawing a cell of the texture page, as a window's sprite.
    void RecordPageSprite() {
        vanta::UiCommandList& list = vanta::GetUiCommandList();
        list.Begin();
        list.AddTexture(vanta::UiTexture{nullptr, nullptr, &page_});
        list.AddQuad(vanta::DrawQuad2D{10, 10, 32, 32, 1.0f, 64, 64, 32, 32, 0xFFFFFFFF, 0});
        list.End();
    }
    // One recording filling the screen in a translucent black, as the fade.
    void RecordScreenFill() {
        vanta::UiCommandList& list = vanta::GetUiCommandList();
        list.Begin();
        vanta::FillRect(vanta::Rect{0, 0, 1024, 768}, 1.0f, 0x80000000);
        list.End();
    }
    // The texture id stage 0 held at each draw of the device, in order.
    std::vector<uint64_t> Stage0AtEachDraw() const {
        std::vector<uint64_t> out;
        uint64_t bound = 0;
        for (const gfx::RecordedCall& c : device_->Calls()) {
            if (c.name == "SetTexture" && c.args[0] == 0) bound = c.args[1];
            if (c.name.rfind("Draw", 0) == 0) out.push_back(bound);
        }
        return out;
    }
    uint64_t PageId() const { return Headless(page_.GetTexture()).Id(); }

    dxTexture page_;
};

TEST_F(UiCommandListDeviceTest, AFillOpeningARecordingIsDrawnWithoutThePageTheRecordingBeforeLeftBound) {
    dxDrawList2D& engine = GetDrawList2D();
    ASSERT_TRUE(engine.Begin());
    RecordPageSprite();
    EXPECT_EQ(engine.CurrentTexture(), page_.GetTexture());
    RecordScreenFill();
    EXPECT_EQ(engine.CurrentTexture(), nullptr);
    device_->ClearCalls();
    engine.End();
    EXPECT_EQ(Stage0AtEachDraw(), (std::vector<uint64_t>{PageId(), 0}));
}

TEST_F(UiCommandListDeviceTest, ARecordingKeepsItsOwnTextureChoiceToOneCommandPerChange) {
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    const auto textureCommands = [&list] {
        size_t n = 0;
        for (const vanta::DrawCommand2D& c : list.Recorded()) n += c.kind == vanta::DrawCommand2D::Kind::Texture;
        return n;
    };
    list.Begin();
    vanta::FillRect(vanta::Rect{0, 0, 4, 4}, 1.0f, 0xFF000000);
    vanta::FillRect(vanta::Rect{4, 0, 8, 4}, 1.0f, 0xFF000000);
    list.End();
    EXPECT_EQ(textureCommands(), 1u);  // "none" stated once, at the start

    list.Begin();
    list.AddTexture(vanta::UiTexture{nullptr, nullptr, &page_});
    list.AddTexture(vanta::UiTexture{nullptr, nullptr, &page_});
    vanta::FillRect(vanta::Rect{0, 0, 4, 4}, 1.0f, 0xFF000000);
    list.End();
    EXPECT_EQ(textureCommands(), 2u);  // the page, then none
}

TEST_F(UiCommandListDeviceTest, AnEngineDrawingRunsInTheRecordingsOrderAndTheNextQuadStatesItsTextureAgain) {
    dxDrawList2D& engine = GetDrawList2D();
    ASSERT_TRUE(engine.Begin());
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    int32_t ran = 0;
    list.Begin();
    list.AddTexture(vanta::UiTexture{nullptr, nullptr, &page_});
    list.AddQuad(vanta::DrawQuad2D{10, 10, 32, 32, 1.0f, 64, 64, 32, 32, 0xFFFFFFFF, 0});
    // An effect of the engine's own, untextured, between the window's pictures.
    ASSERT_EQ(list.AddEngineDrawing([&ran](dxDrawList2D& into) {
                  ++ran;
                  into.SetTexture(std::shared_ptr<gfx::Texture>{});
                  into.DrawRect(20, 20, 8, 8, 0, 0, 0, 0, 0xFFFF0000);
              }),
              1);
    EXPECT_EQ(ran, 0) << "nothing is drawn before the replay";
    list.AddTexture(vanta::UiTexture{nullptr, nullptr, &page_});
    list.AddQuad(vanta::DrawQuad2D{50, 10, 32, 32, 1.0f, 64, 64, 32, 32, 0xFFFFFFFF, 0});
    list.End();
    EXPECT_EQ(ran, 1);
    device_->ClearCalls();
    engine.End();
    EXPECT_EQ(Stage0AtEachDraw(), (std::vector<uint64_t>{PageId(), 0, PageId()}));
    EXPECT_EQ(list.AddEngineDrawing([](dxDrawList2D&) {}), 0) << "refused outside a recording";
}

TEST_F(UiCommandListDeviceTest, ATurnedQuadTurnsAboutItsCentreAndTheQuadsAfterItDoNot) {
    constexpr size_t kVertex = 28;
    dxDrawList2D& engine = GetDrawList2D();
    ASSERT_TRUE(engine.Begin());
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.Begin();
    list.AddTexture(vanta::UiTexture{nullptr, nullptr, &page_});
    // A 40 x 20 card turned a quarter, then the same card unturned.
    list.AddQuad(vanta::DrawQuad2D{100, 100, 40, 20, 1.0f, 0, 0, 40, 20, 0xFFFFFFFF, std::numbers::pi_v<float> / 2});
    list.AddQuad(vanta::DrawQuad2D{100, 100, 40, 20, 1.0f, 0, 0, 40, 20, 0xFFFFFFFF, 0});
    list.End();
    device_->ClearCalls();
    engine.End();
    // Each vertex's x and y, over every draw of the replay.
    std::vector<std::pair<float, float>> corners;
    for (const gfx::RecordedCall& c : device_->Calls()) {
        if (c.name != "DrawIndexedPrimitive") continue;
        for (size_t at = 0; at + kVertex <= c.vertices.size(); at += kVertex) {
            float x = 0, y = 0;
            std::memcpy(&x, c.vertices.data() + at, 4);
            std::memcpy(&y, c.vertices.data() + at + 4, 4);
            corners.emplace_back(x, y);
        }
    }
    ASSERT_EQ(corners.size(), 8u);
    const auto extent = [&corners](size_t first) {
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (size_t i = first; i < first + 4; ++i) {
            minX = std::min(minX, corners[i].first), maxX = std::max(maxX, corners[i].first);
            minY = std::min(minY, corners[i].second), maxY = std::max(maxY, corners[i].second);
        }
        return std::make_pair(maxX - minX, maxY - minY);
    };
    const auto [turnedW, turnedH] = extent(0);
    EXPECT_NEAR(turnedW, 20.0f, 1e-3);  // lies across: 20 wide, 40 high, about the same centre
    EXPECT_NEAR(turnedH, 40.0f, 1e-3);
    const auto [plainW, plainH] = extent(4);
    EXPECT_NEAR(plainW, 40.0f, 1e-3);
    EXPECT_NEAR(plainH, 20.0f, 1e-3);
}

}  // namespace ui_command_list_tests
