/*
 * Checks the life of a render target on the recording device: creation, binding and unbinding, and
 * rebuilding after its resources were dropped. Begin makes the target current and End puts back
 * whatever was current before, so the two must be paired. Invalidate gives up the resources, and
 * Restore creates them again from the remembered size and formats.
 */
#include "engine3d/render_target.h"
#include "engine3d/tests/engine_fixture.h"

namespace render_target_tests {

using namespace engine_test;

class RenderTargetTest : public EngineTest {};

TEST_F(RenderTargetTest, RefusedSizesAndFormatsCreateNothing) {
    dxRenderTarget target;
    EXPECT_FALSE(target.Create(device_.get(), 0, 64, D3DFMT_A8R8G8B8, D3DFMT_D16));
    EXPECT_FALSE(target.Create(nullptr, 64, 64, D3DFMT_A8R8G8B8, D3DFMT_D16));
    EXPECT_FALSE(target.Create(device_.get(), 64, 64, D3DFMT_A8R8G8B8, D3DFMT_D32));  // no such depth format here
    // The refusals come before any resource is made, so no half-built target has to be undone.
    EXPECT_TRUE(CallsNamed("CreateTexture").empty());
    EXPECT_TRUE(CallsNamed("CreateDepthStencilSurface").empty());
    EXPECT_FALSE(target.IsCreated());
    EXPECT_EQ(target.Width(), 0u);
}

TEST_F(RenderTargetTest, BeginBindsTheTargetAndEndPutsThePreviousOneBack) {
    dxRenderTarget never;
    const auto before = device_->CurrentTarget();
    EXPECT_FALSE(never.Begin(device_.get()));
    EXPECT_EQ(device_->CurrentTarget(), before);

    dxRenderTarget target;
    ASSERT_TRUE(target.Create(device_.get(), 100, 60, D3DFMT_A8R8G8B8, D3DFMT_D16));
    ASSERT_TRUE(target.Begin(device_.get()));
    EXPECT_NE(device_->CurrentTarget(), before);
    EXPECT_EQ(device_->CurrentTarget()->GetDesc().width, 100u);
    target.End(device_.get());
    EXPECT_EQ(device_->CurrentTarget(), before);
    EXPECT_FALSE(target.IsBound());
}

TEST_F(RenderTargetTest, RestoreAfterInvalidateMakesTheSameTargetAgain) {
    // Replaces the device, so it has to come before the target is created on it.
    Recreate(ConfigWith(D3DPTEXTURECAPS_POW2));
    dxRenderTarget target;
    ASSERT_TRUE(target.Create(device_.get(), 100, 60, D3DFMT_A8R8G8B8, D3DFMT_D16));
    SurfaceDesc desc;
    target.GetTexture()->GetLevelDesc(0, &desc);
    // The width of 100 is rounded up to 128 for the texture only; Width still reports the 100
    // asked for.
    EXPECT_EQ(desc.width, 128u);  // the texture takes powers of two
    target.Invalidate();
    EXPECT_EQ(target.GetTexture(), nullptr);
    EXPECT_FALSE(target.Begin(device_.get()));
    ASSERT_TRUE(target.Restore(device_.get()));
    EXPECT_EQ(target.Width(), 100u);
    EXPECT_EQ(target.DepthFormat(), D3DFMT_D16);
    EXPECT_TRUE(target.Begin(device_.get()));
    target.End(device_.get());
    // Armed for the next depth surface, which is the one Restore creates.
    device_->FailNext("CreateDepthStencilSurface", D3DERR_OUTOFVIDEOMEMORY);
    target.Invalidate();
    EXPECT_FALSE(target.Restore(device_.get()));
    EXPECT_EQ(target.Width(), 0u);  // a failed restore leaves the target empty
}

}  // namespace render_target_tests
