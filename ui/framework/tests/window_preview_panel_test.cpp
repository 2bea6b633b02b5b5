// The shared preview panel's camera rules: held buttons move the target
// within its bounds and change the zoom, the wheel zooms by whole notches,
// the rest position, and the texels a preview area shows of its target.
#include <gtest/gtest.h>

#include <bit>

#include "chara/chara_manager.h"
#include "chara/preview_target_scope.h"
#include "field/camera.h"
#include "ui/framework/window_preview_panel.h"

namespace {

// Returns the camera by value, so each test moves its own copy and starts again from the rest
// position.
CCamera RestingCamera() {
    CCamera camera;
    camera.Init();
    camera.SetMode(21);
    ResetPreviewCamera(camera);
    return camera;
}

// The braces clear the whole array first, so exactly one button counts as held.
PreviewCamHeld Held(PreviewCamButton button) {
    PreviewCamHeld held{};
    held[static_cast<size_t>(button)] = true;
    return held;
}

TEST(WindowPreviewPanelTest, TheRestLooksAtTheFloatJustAbove120) {
    const CCamera camera = RestingCamera();
    // The bits are compared because EXPECT_FLOAT_EQ accepts neighbouring floats and would pass for
    // 120 itself, whose bits are 0x42F00000.
    EXPECT_EQ(std::bit_cast<uint32_t>(camera.GetTargetPtr().y), 0x42F00001u);
    EXPECT_FLOAT_EQ(camera.GetTargetPtr().x, 0.0f);
    EXPECT_FLOAT_EQ(camera.GetZoom(), 0.4f);
    EXPECT_FLOAT_EQ(camera.GetYaw(), 0.0f);
}

TEST(WindowPreviewPanelTest, HeldButtonsMoveTheTargetUntilItPassesItsBound) {
    struct Case {
        PreviewCamButton button;
        float Vector3::*axis;
        float sign;
    };
    for (const Case& c : {Case{kCamMoveLeft, &Vector3::x, -1.0f}, Case{kCamMoveRight, &Vector3::x, 1.0f},
                          Case{kCamMoveUp, &Vector3::y, 1.0f}, Case{kCamMoveDown, &Vector3::y, -1.0f}}) {
        CCamera camera = RestingCamera();
        const float start = camera.GetTargetPtr().*c.axis;
        StepPreviewCamera(camera, Held(c.button), 0.1f);
        EXPECT_NEAR(camera.GetTargetPtr().*c.axis - start, c.sign * 30.0f, 1e-3f) << "300 a second";
        // Held on and on: the last step may pass 500 by one frame, then it stops.
        for (int i = 0; i < 100; ++i) StepPreviewCamera(camera, Held(c.button), 0.1f);
        // Multiplying by the sign lets one pair of checks serve both directions. Moving right from
        // 0 in steps of 30, x reaches 480, then 510, and must stay there.
        const float end = camera.GetTargetPtr().*c.axis * c.sign;
        EXPECT_GT(end, 500.0f);
        EXPECT_LE(end, 530.0f);
    }
}

TEST(WindowPreviewPanelTest, ZoomButtonsAndTheWheelChangeTheZoom) {
    CCamera camera = RestingCamera();
    StepPreviewCamera(camera, Held(kCamZoomIn), 0.05f);
    // The zoom changes by 3 a second: 0.05 s takes 0.15 from 0.4, then 0.1 s adds 0.3 to 0.25.
    EXPECT_NEAR(camera.GetZoom(), 0.25f, 1e-4f);
    StepPreviewCamera(camera, Held(kCamZoomOut), 0.1f);
    EXPECT_NEAR(camera.GetZoom(), 0.55f, 1e-4f);
    StepPreviewCamera(camera, PreviewCamHeld{}, 0.1f);
    EXPECT_NEAR(camera.GetZoom(), 0.55f, 1e-4f) << "nothing held, nothing moves";
    // 120 is one wheel notch, worth five times the 0.02 here.
    EXPECT_FLOAT_EQ(PreviewWheelZoom(120, 0.02f), 0.1f);
    EXPECT_FLOAT_EQ(PreviewWheelZoom(-240, 0.02f), -0.2f);
    EXPECT_FLOAT_EQ(PreviewWheelZoom(60, 0.02f), 0.0f) << "a partial notch does nothing";
}

TEST(WindowPreviewPanelTest, AnAreaShowsTheCentreOfItsPowerOfTwoTarget) {
    EXPECT_EQ(CCharaMngForCli::PreviewTargetSide(200), 256u);
    EXPECT_EQ(CCharaMngForCli::PreviewTargetSide(150), 256u);
    EXPECT_EQ(CCharaMngForCli::PreviewTargetSide(1), 1u);
    // Half the spare texels lie on each side: (256 - 200) / 2 = 28 and (256 - 150) / 2 = 53, so
    // the far edges are 228 and 203.
    const platform::Rect source = CentredPreviewSource(256, 256, 200, 150);
    EXPECT_EQ(source, (platform::Rect{28, 53, 228, 203}));
}

}  // namespace
