#include "engine3d/timed_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/device_wrapper.h"
#include "platform/gfx/headless_direct3d.h"

namespace timed_device_tests {

using namespace platform::gfx;

class TimedDeviceTest : public ::testing::Test {
protected:
    TimedDeviceTest() {
        PresentParameters p;
        p.windowed = true;
        p.backBufferWidth = 64;
        p.backBufferHeight = 64;
        std::shared_ptr<Device> made;
        d3d_.CreateDevice(0, D3DDEVTYPE_HAL, {}, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &made);
        inner_ = std::dynamic_pointer_cast<HeadlessDevice>(made);
        timed_ = std::make_shared<dxTimedDevice>(made);
    }

    HeadlessDirect3D d3d_{HeadlessConfig::Default()};
    std::shared_ptr<HeadlessDevice> inner_;
    std::shared_ptr<dxTimedDevice> timed_;
};

TEST_F(TimedDeviceTest, ForwardsEveryCallAndAddsUpTheirTime) {
    ASSERT_TRUE(dxCreateDeviceWrapper(timed_));
    EXPECT_EQ(GetEngineDevice(), timed_.get());
    inner_->ClearCalls();
    timed_->ResetTiming();

    // The engine's cached setters and a draw reach the recording device with
    // their arguments and results; resources made through the wrapper are
    // the inner device's own.
    ASSERT_EQ(timed_->BeginScene(), D3D_OK);
    SetRenderStateCached(D3DRS_ZENABLE, 0);
    std::shared_ptr<Texture> texture;
    ASSERT_EQ(timed_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    SetTextureCached(1, texture);
    const float vertices[3][4] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
    SetVertexShaderCached(D3DFVF_XYZRHW);
    EXPECT_EQ(DrawPrimitiveUPWrapped(D3DPT_TRIANGLELIST, 1, vertices, sizeof vertices[0]), D3D_OK);
    inner_->FailNext("Present", D3DERR_DEVICELOST);
    EXPECT_EQ(timed_->Present(), D3DERR_DEVICELOST);

    uint32_t value = 1;
    timed_->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, 0u);
    std::shared_ptr<Texture> bound;
    timed_->GetTexture(1, &bound);
    EXPECT_EQ(bound, texture);
    EXPECT_EQ(inner_->BoundTexture(1), texture);
    std::vector<std::string> names;
    for (const RecordedCall& call : inner_->Calls()) names.push_back(call.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "DrawPrimitiveUP"), names.end());

    // Every forwarded call is counted, the getters too, and took some time.
    EXPECT_GE(timed_->CallCount(), inner_->Calls().size());
    EXPECT_GT(timed_->CallTime().count(), 0);
    timed_->ResetTiming();
    EXPECT_EQ(timed_->CallCount(), 0u);
    EXPECT_EQ(timed_->CallTime().count(), 0);
    timed_->SetRenderState(D3DRS_LIGHTING, 1);
    EXPECT_EQ(timed_->CallCount(), 1u);
    dxDestroyDeviceWrapper();
}

TEST_F(TimedDeviceTest, TheTimingsOwnCostIsMeasuredAndTakenOutOfTheDeviceTime) {
    ASSERT_TRUE(dxCreateDeviceWrapper(timed_));
    timed_->ResetTiming();
    for (int i = 0; i < 50; ++i) timed_->SetRenderState(D3DRS_LIGHTING, i & 1);
    const std::chrono::nanoseconds raw = timed_->CallTime();

    // Measuring leaves the counters as they were; the span's share is part
    // of the whole cost.
    const dxTimedDevice::TimingOverhead overhead = timed_->MeasureOverhead();
    EXPECT_EQ(timed_->CallCount(), 50u);
    EXPECT_EQ(timed_->CallTime(), raw);
    EXPECT_GT(overhead.wholeNs, 0.0);
    EXPECT_GE(overhead.insideNs, 0.0);
    EXPECT_LE(overhead.insideNs, overhead.wholeNs);

    // The device's time is the timed spans less the timing's share of each,
    // and never below zero.
    EXPECT_EQ(timed_->DeviceTime({}), raw);
    const double perCall = static_cast<double>(raw.count()) / 100.0;
    const std::chrono::nanoseconds half = timed_->DeviceTime({perCall, perCall});
    EXPECT_NEAR(static_cast<double>(half.count()), static_cast<double>(raw.count()) / 2.0, 1.0);
    EXPECT_EQ(timed_->DeviceTime({1e12, 1e12}).count(), 0);
    dxDestroyDeviceWrapper();
}

}  // namespace timed_device_tests
