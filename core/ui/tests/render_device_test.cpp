/*
 * Runs the render device services against a headless device that records its calls, so that tests
 * can compare the exact calls and arguments reaching it. The fixture creates the device and hands
 * it to the engine's wrapper, and its destructor undoes the global settings that tests change.
 * Tests clear the recording just before the step they examine, which keeps the calls of the set-up
 * out of the counts.
 */
#include "core/ui/render_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine3d/device_wrapper.h"
#include "engine3d/draw_object.h"
#include "engine3d/draw_list.h"
#include "engine3d/render_state_desc.h"
#include "platform/gfx/headless_direct3d.h"

namespace render_device_tests {

using namespace platform::gfx;

// A headless device handed to the engine.
class RenderDeviceTest : public ::testing::Test {
protected:
    RenderDeviceTest() {
        PresentParameters p;
        p.windowed = true;
        p.backBufferWidth = 640;
        p.backBufferHeight = 480;
        p.swapEffect = D3DSWAPEFFECT_DISCARD;
        std::shared_ptr<Device> device;
        EXPECT_EQ(d3d_.CreateDevice(0, D3DDEVTYPE_HAL, {}, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device), D3D_OK);
        // A plain observer: it does not keep the device alive once the local shared_ptr ends with
        // this constructor.
        device_ = dynamic_cast<HeadlessDevice*>(device.get());
        dxCreateDeviceWrapper(device);
    }
    ~RenderDeviceTest() override {
        // The buffers go while the wrapper still exists. The two settings then return to their
        // initial values, so no test sees those of another; without a wrapper the cursor call only
        // stores the flag.
        ReleaseSharedDeviceBuffers();
        dxDestroyDeviceWrapper();
        SetMipFilterSetting(1);
        SetHardwareCursor(true);
    }

    std::vector<RecordedCall> CallsNamed(const std::string& name) const {
        std::vector<RecordedCall> out;
        for (const RecordedCall& c : device_->Calls()) {
            if (c.name == name) out.push_back(c);
        }
        return out;
    }

    HeadlessDirect3D d3d_;
    HeadlessDevice* device_ = nullptr;
};

// Logs its name when invalidated and fails on request. Restoring always succeeds, so the same
// three objects serve a failing and a succeeding broadcast. The log is held by reference and must
// outlive the object.
class Noting : public CDrawObject {
public:
    Noting(std::vector<std::string>& log, std::string name, bool fail) : log_(log), name_(std::move(name)), fail_(fail) {}
    bool InitDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override { return true; }
    bool DeleteDeviceObjects() override { return true; }
    bool InvalidateDeviceObjects() override {
        log_.push_back(name_);
        return !fail_;
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
    bool fail_;
};

TEST_F(RenderDeviceTest, BroadcastsReachEveryObjectPastAFailure) {
    std::vector<std::string> log;
    // Nothing registers these objects explicitly; constructing them is enough for the broadcasts
    // to reach them.
    Noting a(log, "a", false);
    Noting b(log, "b", true);
    Noting c(log, "c", false);
    // The failing b stands in the middle, so the later "a" in the log proves that the broadcast
    // went on.
    EXPECT_EQ(InvalidateAllDeviceObjects(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));  // newest first
    EXPECT_EQ(RestoreAllDeviceObjects(), 1);
}

TEST_F(RenderDeviceTest, SharedBuffersAreMadeAgainAtEveryRestore) {
    EXPECT_TRUE(CreateSharedDeviceBuffers());
    EXPECT_EQ(GetDrawList2D().CommandBytes(), 0x100000u);
    EXPECT_EQ(GetDrawList2D().QuadCapacity(), 1024u);
    EXPECT_TRUE(CreateSharedDeviceBuffers());  // the old buffers are released first
    EXPECT_EQ(GetDrawList2D().QuadCapacity(), 1024u);
    ReleaseSharedDeviceBuffers();
    EXPECT_FALSE(GetDrawList2D().IsCreated());
    EXPECT_TRUE(CreateSharedDeviceBuffers());
}

TEST_F(RenderDeviceTest, ProbeNeedsOnePassAndUnbindsItsTexture) {
    device_->ClearCalls();
    EXPECT_TRUE(ProbeSinglePassBlend());
    EXPECT_TRUE(IsSinglePassBlendSupported());
    for (uint32_t stage = 0; stage < 4; ++stage) EXPECT_EQ(device_->BoundTexture(stage), nullptr) << stage;
    const auto stages = CallsNamed("SetTextureStageState");
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages[0].args, (std::vector<uint64_t>{0, 1, 2}));  // stage 0 selects the texture colour
    const auto created = CallsNamed("CreateTexture");
    // One texture serves all the stages that bind it.
    ASSERT_EQ(created.size(), 1u);
    // Argument 4 is the format, after width, height, levels and usage.
    EXPECT_EQ(created[0].args[4], static_cast<uint64_t>(D3DFMT_A1R5G5B5));

    device_->SetValidatePasses(2);
    EXPECT_FALSE(ProbeSinglePassBlend());
    EXPECT_FALSE(IsSinglePassBlendSupported());
    // The pass count goes back to 1 below, so only the failed call can explain the false result.
    device_->FailNext("ValidateDevice", D3DERR_INVALIDCALL);
    device_->SetValidatePasses(1);
    EXPECT_FALSE(ProbeSinglePassBlend());
    dxDestroyDeviceWrapper();
    EXPECT_FALSE(ProbeSinglePassBlend());
}

TEST_F(RenderDeviceTest, MipFilterOfTheSettingReplacesOnlyStagesThatFilter) {
    struct Case {
        uint32_t setting;
        uint32_t filter;
    };
    // Setting 7 stands for the numbers without a case of their own, which fall back to point.
    for (const Case& c : {Case{0, D3DTEXF_NONE}, Case{1, D3DTEXF_POINT}, Case{2, D3DTEXF_LINEAR}, Case{7, D3DTEXF_POINT}}) {
        SetMipFilterSetting(c.setting);
        SetStateCacheEnabled(false);  // as during play: every setter reaches the device
        dxRenderStateDesc desc;
        desc.stages[0] = {{D3DTSS_COLOROP, 4}};         // no mip filter listed
        desc.stages[1] = {{D3DTSS_MIPFILTER, 0}};       // mip mapping off
        desc.stages[2] = {{D3DTSS_MIPFILTER, 2}};
        device_->ClearCalls();
        ApplyMipFilterSetting(desc);
        const auto calls = CallsNamed("SetTextureStageState");
        // Only stage 2 lists a non-zero filter: stage 0 lists none, stage 1 lists 0 and stage 3 is
        // empty. One call is therefore expected for each setting, even for 0, where the filter
        // sent is "none".
        ASSERT_EQ(calls.size(), 1u) << c.setting;
        EXPECT_EQ(calls[0].args, (std::vector<uint64_t>{2, D3DTSS_MIPFILTER, c.filter}));
    }
}

TEST_F(RenderDeviceTest, HardwareCursorOffOnlyChangesTheFlag) {
    device_->ClearCalls();
    SetHardwareCursor(false);
    EXPECT_FALSE(IsHardwareCursor());
    // Not even a call to hide the cursor is made.
    EXPECT_TRUE(device_->Calls().empty());
    SetHardwareCursor(true);
    EXPECT_TRUE(device_->CursorShown());
    EXPECT_EQ(CallsNamed("SetCursorPosition").size(), 1u);
}

}  // namespace render_device_tests
