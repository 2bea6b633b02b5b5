#include "field/mouse_cursor.h"

#include <gtest/gtest.h>

#include "core/ui/render_device.h"
#include "effect/base_efi.h"
#include "engine3d/tests/engine_fixture.h"
#include "ui/toolkit/ui_state.h"

namespace mouse_cursor_tests {

using namespace platform::gfx;

class MouseCursorTest : public engine_test::EngineTest {
protected:
    MouseCursorTest() { SetHardwareCursor(true); }
    ~MouseCursorTest() override { SetHardwareCursor(true); }
    std::shared_ptr<Texture> Picture(Format format) {
        std::shared_ptr<Texture> texture;
        EXPECT_EQ(device_->CreateTexture(32, 32, 1, 0, format, D3DPOOL_MANAGED, &texture), D3D_OK);
        return texture;
    }
    CMouseCursor cursor_;
};

TEST_F(MouseCursorTest, TheMostUrgentRequestOfTheFrameWins) {
    cursor_.LoadSprites();  // no sprite files: the cursor still works
    cursor_.Update(0.0f);
    EXPECT_EQ(cursor_.GetKind(), CMouseCursor::kDefaultKind);
    for (int32_t kind : {10, 5, 8}) cursor_.RequestKind(kind);
    cursor_.Update(0.0f);
    EXPECT_EQ(cursor_.GetKind(), 5);
    cursor_.Update(0.0f);  // requests live one frame
    EXPECT_EQ(cursor_.GetKind(), CMouseCursor::kDefaultKind);
    // The set changes the sprite; a reset goes back to set 0 and the default.
    cursor_.SetCursorSet(3);
    EXPECT_TRUE(cursor_.IsChanged());
    cursor_.RequestKind(4);
    cursor_.ResetToDefault();
    cursor_.Update(0.0f);
    EXPECT_EQ(cursor_.GetSet(), 0);
    EXPECT_EQ(cursor_.GetKind(), CMouseCursor::kDefaultKind);
    EXPECT_FALSE(cursor_.IsChanged());
    // While a window is dragged the requests are used up but the kind stays.
    vanta::GetUIState().captureMode = vanta::kCaptureControl;
    cursor_.RequestKind(2);
    cursor_.Update(0.0f);
    vanta::GetUIState().captureMode = vanta::kCaptureNone;
    EXPECT_EQ(cursor_.GetKind(), CMouseCursor::kDefaultKind);
    cursor_.Update(0.0f);
    EXPECT_EQ(cursor_.GetKind(), CMouseCursor::kDefaultKind);
}

TEST_F(MouseCursorTest, AnimatesOneTickPerUpdateAndShowsTheHardwareCursor) {
    CBaseEFI& sprite = cursor_.Sprite(0, 7);
    std::shared_ptr<Texture> first = Picture(D3DFMT_A8R8G8B8);
    std::shared_ptr<Texture> second = Picture(D3DFMT_A8R8G8B8);
    sprite.AddFrame(first, 2);
    sprite.AddFrame(second, 1);
    cursor_.RequestKind(7);
    cursor_.Update(0.05f);  // more than one tick's time: still one tick
    EXPECT_EQ(cursor_.GetTick(), 1);
    cursor_.RequestKind(7);
    cursor_.Update(0.05f);
    EXPECT_EQ(cursor_.GetTick(), 2);
    const auto calls = CallsNamed("SetCursorProperties");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls.back().result, D3D_OK);
    cursor_.RequestKind(7);
    cursor_.Update(0.05f);  // the sprite's three ticks are over: round again
    EXPECT_EQ(cursor_.GetTick(), 0);

    // A picture of another format is not handed to the device.
    CBaseEFI& other = cursor_.Sprite(0, 6);
    other.AddFrame(Picture(D3DFMT_R5G6B5), 1);
    cursor_.RequestKind(6);
    cursor_.Update(0.0f);
    EXPECT_EQ(CallsNamed("SetCursorProperties").size(), 3u);
    // Without the hardware cursor nothing is handed over.
    SetHardwareCursor(false);
    cursor_.RequestKind(7);
    cursor_.Update(0.0f);
    EXPECT_EQ(CallsNamed("SetCursorProperties").size(), 3u);
}

TEST_F(MouseCursorTest, TaskOwnsTheCursor) {
    TaskNode* root = Task_CreateStarted(nullptr, kTagVyr, 1);
    EXPECT_EQ(GetMouseCursor(), nullptr);
    ASSERT_NE(CreateMouseCursorTask(root), nullptr);
    ASSERT_NE(GetMouseCursor(), nullptr);
    GetMouseCursor()->RequestKind(2);
    Task_ExecTree(root);
    EXPECT_EQ(GetMouseCursor()->GetKind(), 2);
    Task_Destroy(root);
    EXPECT_EQ(GetMouseCursor(), nullptr);
}

}  // namespace mouse_cursor_tests
