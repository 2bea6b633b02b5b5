// The sample skinned model from file images to draw calls: loaded into the
// prototype cache, cloned, given its two-key motion looping on channel 0,
// and drawn frame by frame through a skinning vertex shader on the
// recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine3d/camera.h"
#include "engine3d/game_model.h"
#include "engine3d/model_draw.h"
#include "engine3d/tests/model_fixture.h"
#include "tools/model_samples.h"

namespace sample_model_tests {

using engine_test::ModelTest;
using namespace platform::gfx;

constexpr float kPi = 3.14159265f;

class SampleModelTest : public ModelTest {
protected:
    SampleModelTest() : image_(tools::SampleSkinnedModelMrb()), motion_(tools::SampleMotionMrb()) {}

    // A one-pass context running a vertex shader over the blend layout.
    void UseSkinningContext(dxModel& model) {
        dxMHVSCache shader = dxMHVSCache::Create(1, "vs.1.1\nmov oPos, v0\n", BlendDeclaration(), 0);
        ASSERT_NE(shader.Get(), nullptr);
        shader_ = shader;
        const std::string text = "[Pass0]\nVSEnable = 1\nVertexShader = 1\n";
        dxHContextCache context = GetDeviceWrapper()->contextCache.LoadFromMemory("skin.ct", text.data(), text.size());
        ASSERT_NE(context.Get(), nullptr);
        for (const auto& part : model.parts) part->Lod(0)->material.SetContext(context, "skin.ct");
    }

    std::vector<uint8_t> image_;
    std::vector<uint8_t> motion_;
    dxMHVSCache shader_;
};

TEST_F(SampleModelTest, LoadedClonedAnimatedAndDrawnFrameByFrame) {
    CToonModel model;
    // Three influences (two stored weights) a vertex, as the character loader
    // asks: the layout of the blend declaration.
    ASSERT_TRUE(GetDeviceWrapper()->modelCache.CloneInto(model, "model/sample/sample.mrb", image_.data(), image_.size(),
                                                         dxGeometryOptions{3}));
    ASSERT_TRUE(model.IsSkinned());
    ASSERT_EQ(model.parts.size(), 1u);
    const dxModelBatch* batch = model.parts[0]->Lod(0)->Batch(0);
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->palette, (std::vector<uint8_t>{0, 1}));  // root, arm
    ASSERT_EQ(model.CollisionBoxCount(), 1u);
    UseSkinningContext(model);

    ASSERT_TRUE(model.SetMotionFromMemory(0, "model/sample/wave.mrb", motion_.data(), motion_.size(), false));
    model.channels[0].flags = dxMotionChannel::kPlaying | dxMotionChannel::kLoop;

    SetStateCacheEnabled(false);  // as during play: every setter reaches the device
    dxCamera camera;
    camera.position = {1, 0, -20};
    camera.UpdateMatrices();
    ApplyCamera(camera);

    struct Frame {
        float seconds;
        float motionTime;                 // after the step
        std::vector<std::string> events;  // reported during the step
    };
    // The motion's last key is at 1000 ms and its event "half" at 500 ms.
    const Frame frames[] = {{0.6f, 600, {"half"}}, {0.6f, 200, {}}, {0.6f, 800, {"half"}}, {0.3f, 100, {}}};
    for (const Frame& f : frames) {
        model.Update(f.seconds, true, true);
        EXPECT_NEAR(model.channels[0].time, f.motionTime, 1e-2f);
        std::vector<std::string> events;
        CToonModel::Event e;
        while (model.PopMotionEvent(&e)) events.push_back(e.text);
        EXPECT_EQ(events, f.events) << "frame to " << f.motionTime;

        device_->ClearCalls();
        SetCommonShaderConstants(camera.nearZ, camera.farZ);
        ASSERT_TRUE(model.Draw(20.0f, nullptr));

        // One indexed draw of the triangle through the shader.
        const auto draws = CallsNamed("DrawIndexedPrimitive");
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].args, (std::vector<uint64_t>{D3DPT_TRIANGLELIST, 0, 3, 0, 1}));
        const auto shaders = CallsNamed("SetVertexShader");
        ASSERT_FALSE(shaders.empty());
        EXPECT_EQ(shaders.back().args[0], shader_->handle);

        // c14: the camera; c15: the material's diffuse (no lighting); c20: the depth pair.
        EXPECT_EQ(Constants(14, 1), (std::vector<float>{1, 0, -20, 0}));
        EXPECT_FLOAT_EQ(Constants(20, 1)[2], -1.0f / (camera.farZ - camera.nearZ));
        EXPECT_FLOAT_EQ(Constants(15, 1)[3], 1.0f);

        // Bone slot 0 (root, unmoved): identity rows. Slot 1 (arm): turned
        // about z by 90 degrees x time / 1000 around its joint at x = 2.
        const std::vector<float> root = Constants(48, 3);
        EXPECT_EQ(root, (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}));
        const float angle = kPi / 2 * f.motionTime / 1000.0f;
        const std::vector<float> arm = Constants(51, 3);
        EXPECT_NEAR(arm[0], std::cos(angle), 1e-3f) << f.motionTime;
        EXPECT_NEAR(std::fabs(arm[1]), std::sin(angle), 1e-3f) << f.motionTime;
        // The joint stays in place: 2 = 2 cos + t_x for the row's translation.
        EXPECT_NEAR(arm[3] + 2.0f * arm[0], 2.0f, 1e-3f) << f.motionTime;
    }
}

TEST_F(SampleModelTest, TheDxgSampleLoadsThroughItsOwnLoader) {
    const std::vector<uint8_t> dxg = tools::SampleSkinnedModelDxg();
    dxModel model;
    ASSERT_TRUE(model.LoadGeometry("model/sample/SAMPLE.DXG", dxg.data(), dxg.size()));
    EXPECT_TRUE(model.IsSkinned());
    EXPECT_EQ(model.skeleton.BoneCount(), 2u);
    dxModel wrong;
    EXPECT_FALSE(wrong.LoadGeometry("model/sample/sample.mrb", dxg.data(), dxg.size()));  // read as mrb: refused
    EXPECT_TRUE(wrong.parts.empty());
}

}  // namespace sample_model_tests
