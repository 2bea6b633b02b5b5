/*
 * Checks the model as a whole: attachment to a parent, collision boxes, drawing, shader constants,
 * copying, and descriptions in text form. Most tests build their models by hand with the fixture's
 * AddLod and read results back from the recording device. ModelFilesTest works on real files in a
 * temporary directory, while DescriptionTest serves files from memory through the wrapper's file
 * reader. After a change to a local transform, Update or UpdateWorldMatrix must run before
 * world-space results are read.
 */
#include "engine3d/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine3d/attribute_file.h"
#include "engine3d/model_draw.h"
#include "engine3d/tests/model_fixture.h"
#include "tools/model_samples.h"

namespace {

using engine_test::ModelTest;

constexpr float kSin45 = 0.70710678f;

// The size is the full edge length, so a box of size 2 reaches 1 to each side of its centre.
dxOrientedBox UnitBox(Vector3 centre, float size) {
    dxOrientedBox box;
    box.centre = centre;
    box.size = {size, size, size};
    box.axis[0] = {1, 0, 0};
    box.axis[1] = {0, 1, 0};
    box.axis[2] = {0, 0, 1};
    return box;
}

TEST_F(ModelTest, ChildFollowsTheParentsAttachPoint) {
    dxModel parent, child;
    const std::vector<std::string> names{"root"};
    ASSERT_TRUE(parent.skeleton.InitFromNames(names));
    // The bone is counted in use so that Update evaluates it; the attach point hangs from its
    // world matrix.
    parent.skeleton.AddBoneUse(0);
    Matrix4 offset;
    offset.m[3][1] = 2.0f;
    ASSERT_TRUE(parent.skeleton.AddAttachPoint("hand", "root", offset));
    parent.local.position = {5, 0, 0};
    // The parent is updated before the child, because the child's world matrix is built on the
    // parent's attach point.
    parent.Update(0.0f, true, false);

    // An unknown attach point is refused, and the child stays without a parent.
    EXPECT_FALSE(parent.AttachChild("foot", &child));
    EXPECT_EQ(child.parent, nullptr);
    ASSERT_TRUE(parent.AttachChild("hand", &child));
    child.local.position = {1, 0, 0};
    child.local.scale = {2, 2, 2};
    child.UpdateWorldMatrix();
    // x is the parent's 5 plus the child's own 1. The 2 in y comes from the attach point's offset.
    EXPECT_FLOAT_EQ(child.world.m[3][0], 6.0f);
    EXPECT_FLOAT_EQ(child.world.m[3][1], 2.0f);
    // The decomposed transform is refreshed together with the world matrix.
    EXPECT_NEAR(child.decomposed.scale.y, 2.0f, 1e-5f);
    child.Detach();
    child.UpdateWorldMatrix();
    // Once detached, the local transform alone counts, so x drops from 6 to 1.
    EXPECT_FLOAT_EQ(child.world.m[3][0], 1.0f);
}

TEST_F(ModelTest, CollisionBoxesInWorldSpace) {
    dxModel model;
    EXPECT_FALSE(model.IntersectRay({{0, 0, 0}, {1, 0, 0}}));  // no boxes
    // Boxes are stored in model space and carried into the world by the model's transform.
    model.AddCollisionBox(UnitBox({0, 0, 0}, 2), 7);
    model.local.position = {10, 0, 0};
    model.local.rotation = {0, kSin45, 0, kSin45};  // +90 about y
    model.Update(0.0f, false, false);

    dxOrientedBox world;
    ASSERT_TRUE(model.GetCollisionBox(0, &world));
    EXPECT_NEAR(world.centre.x, 10.0f, 1e-5f);
    EXPECT_NEAR(world.axis[0].z, -1.0f, 1e-5f);  // +x turned to -z
    EXPECT_FALSE(model.GetCollisionBox(1, &world));  // past the count
    dxAABox bounds;
    ASSERT_TRUE(model.GetCollisionBoxBounds(0, &bounds));
    // Centre 10 minus half the size, 1. A quarter turn leaves the cube's bounds as large as
    // before.
    EXPECT_NEAR(bounds.min.x, 9.0f, 1e-5f);
    EXPECT_NEAR(bounds.max.z, 1.0f, 1e-5f);

    struct Case {
        const char* what;
        Vector3 point;
        bool inside;
    };
    const Case points[] = {{"0.4 beyond a face", {11.4f, 0, 0}, true},
                           {"0.6 beyond a face", {11.6f, 0, 0}, false},
                           {"centre", {10, 0, 0}, true}};
    // The margin of 0.5 widens the box on each side. Its face is at x = 11, so 11.4 lies within
    // the margin and 11.6 does not.
    for (const Case& c : points) EXPECT_EQ(model.ContainsPoint(c.point, 0.5f), c.inside) << c.what;

    EXPECT_TRUE(model.IntersectRay({{0, 0, 0}, {1, 0, 0}}));
    EXPECT_FALSE(model.IntersectRay({{0, 0, 0}, {-1, 0, 0}}));
    EXPECT_FALSE(model.IntersectRay({{10, 0, 0}, {1, 0, 0}}));  // starts inside: does not enter

    model.local.rotation = {};
    // With all three scales this small the model is left out of ray tests, although the ray still
    // runs through its centre.
    model.local.scale = {0.005f, 0.005f, 0.005f};
    model.Update(0.0f, false, false);
    EXPECT_FALSE(model.IntersectRay({{0, 0, 0}, {1, 0, 0}}));
    // One axis at normal scale is enough to bring the ray test back: the box is now a thin upright
    // rod at x = 10, and the ray along x meets it.
    model.local.scale = {0.005f, 1.0f, 0.005f};
    model.Update(0.0f, false, false);
    EXPECT_TRUE(model.IntersectRay({{0, 0, 0}, {1, 0, 0}}));
}

TEST_F(ModelTest, DrawPicksTheLevelByDistance) {
    dxModel model;
    dxModelPart* part = model.AddPart("body");
    AddLod(part, 0, 0.0f, 3, "l0");
    AddLod(part, 1, 500.0f, 6, "l1");
    AddLod(part, 2, 1500.0f, 9, "l2");
    dxModelPart* far = model.AddPart("far");
    AddLod(far, 0, 100.0f, 12, "far");
    struct Case {
        float distance;
        std::vector<uint64_t> drawn;
    };
    // The vertex counts tell the levels apart: 3, 6 and 9 for body, 12 for far. Switch distances
    // are inclusive, so 500 already draws 6. The last level has no upper end, and at 50 the far
    // part, which starts at 100, is not drawn.
    const Case cases[] = {{499.9f, {3, 12}}, {500.0f, {6, 12}}, {1499.0f, {6, 12}}, {1500.0f, {9, 12}},
                          {9000.0f, {9, 12}}, {50.0f, {3}}};
    for (const Case& c : cases) {
        device_->ClearCalls();
        EXPECT_TRUE(model.Draw(c.distance, nullptr));
        EXPECT_EQ(DrawnVertexCounts(), c.drawn) << c.distance;
    }

    part->flags = far->flags = dxModelPart::kHidden;
    device_->ClearCalls();
    // Hidden parts are skipped and the draw still succeeds, whereas a hidden model, checked below,
    // makes Draw return false.
    EXPECT_TRUE(model.Draw(0.0f, nullptr));  // every part hidden
    EXPECT_TRUE(DrawnVertexCounts().empty());
    model.flags = dxModel::kHidden;
    EXPECT_FALSE(model.Draw(0.0f, nullptr));
}

TEST_F(ModelTest, DrawSetsTheMaterialWithThePartAlphaAndSkipsAMismatchedPass) {
    dxModel model;
    dxModelPart* part = model.AddPart("body");
    dxModelLod* lod = AddLod(part, 0, 0.0f, 3, "alpha");
    part->alpha = 0.25f;
    ASSERT_TRUE(model.Draw(0.0f, nullptr));
    platform::gfx::Material material;
    device_->GetMaterial(&material);
    // The part's alpha of 0.25 reaches the device as the alpha of the diffuse colour, so one part
    // can be faded without changing its material.
    EXPECT_FLOAT_EQ(material.diffuse.a, 0.25f);
    EXPECT_EQ(DrawnVertexCounts().size(), 1u);

    // Passes whose vertex size differs from the batch's stride draw nothing.
    dxContextPasses passes;
    dxContextCacheObj::SetDefault(passes);
    // The batch's vertices have a stride of 32, so passes made for 24 do not fit. The draw is
    // skipped, yet Draw still returns true.
    passes[0].vertexSize = 24;
    device_->ClearCalls();
    ASSERT_TRUE(model.Draw(0.0f, &passes));
    EXPECT_TRUE(DrawnVertexCounts().empty());
    (void)lod;
}

TEST_F(ModelTest, CommonConstantsCarryCameraFogAndDepth) {
    platform::gfx::Matrix view = platform::gfx::Matrix::Identity();
    // The view matrix moves the world opposite to the camera, so -3 here puts the camera at x = 3,
    // which is the position expected in register 14.
    view.m[3][0] = -3.0f;  // camera at x = 3
    device_->SetTransform(platform::gfx::D3DTS_VIEW, view);
    SetCommonShaderConstants(10.0f, 1010.0f);
    EXPECT_EQ(Constants(0, 1), (std::vector<float>{0.0f, 0.5f, 1.0f, 765.01f}));
    EXPECT_FLOAT_EQ(Constants(4, 1)[3], -3.0f);  // transposed: translation in column 3
    EXPECT_EQ(Constants(14, 1), (std::vector<float>{3.0f, 0.0f, 0.0f, 0.0f}));
    // Fog off: (0, 0, z scale, z offset).
    const std::vector<float> c20 = Constants(20, 1);
    EXPECT_EQ(c20[0], 0.0f);
    EXPECT_EQ(c20[1], 0.0f);
    // Scale -1 / (far - near) and offset far / (far - near) map depth to 1 at the near plane and 0
    // at the far plane: at 10 it is -0.01 + 1.01 = 1, at 1010 it is -1.01 + 1.01 = 0.
    EXPECT_FLOAT_EQ(c20[2], -1.0f / 1000.0f);
    EXPECT_FLOAT_EQ(c20[3], 1010.0f / 1000.0f);

    const float start = 100.0f, end = 300.0f;
    uint32_t bits;
    device_->SetRenderState(platform::gfx::D3DRS_FOGENABLE, 1);
    // Render states are 32-bit integers, and the fog distances travel as the raw bits of a float.
    // A plain conversion would store 100 as an integer and give a wrong distance.
    std::memcpy(&bits, &start, 4);
    device_->SetRenderState(platform::gfx::D3DRS_FOGSTART, bits);
    std::memcpy(&bits, &end, 4);
    device_->SetRenderState(platform::gfx::D3DRS_FOGEND, bits);
    // Equal planes would divide by zero in the depth pair, so that half of the register stays 0.
    SetCommonShaderConstants(5.0f, 5.0f);  // near = far: no depth pair
    // The fog pair works the same way with start 100 and end 300: the factor is -0.5 + 1.5 = 1 at
    // the start and -1.5 + 1.5 = 0 at the end.
    EXPECT_EQ(Constants(20, 1), (std::vector<float>{-1.0f / 200.0f, 300.0f / 200.0f, 0.0f, 0.0f}));
}

TEST_F(ModelTest, MaterialConstantsFollowTheLighting) {
    dxLodMaterial m;
    m.material.diffuse = {0.5f, 0.4f, 0.3f, 0.9f};
    m.material.ambient = {1.0f, 0.5f, 0.2f, 0.0f};
    m.material.emissive = {0.1f, 0.9f, 0.0f, 0.0f};
    m.material.specular = {0.2f, 0.2f, 0.2f, 0.0f};
    m.material.power = 8.0f;
    device_->SetRenderState(platform::gfx::D3DRS_LIGHTING, 0);
    SetMaterialShaderConstants(m);
    // With lighting off there is no light direction to pass on, so the register is zeroed.
    EXPECT_EQ(Constants(12, 1), (std::vector<float>{0, 0, 0, 0}));
    // Without lighting this is ambient plus emissive, each limited to 1: 1.0 + 0.1 and 0.5 + 0.9
    // both end at 1, while 0.2 + 0 stays.
    EXPECT_EQ(Constants(13, 1), (std::vector<float>{1.0f, 1.0f, 0.2f, 0.0f}));  // clamped
    EXPECT_EQ(Constants(15, 1), (std::vector<float>{0.5f, 0.4f, 0.3f, 0.9f}));
    // The specular power travels in the fourth component, in place of the specular alpha.
    EXPECT_EQ(Constants(16, 1), (std::vector<float>{0.2f, 0.2f, 0.2f, 8.0f}));

    platform::gfx::Light light;
    light.diffuse = {0.5f, 1.0f, 2.0f, 1.0f};
    // The length of 2 is deliberate in effect: the uploaded direction is expected as the unit
    // vector (0, 0, 1).
    light.direction = {0, 0, 2};
    device_->SetLight(0, light);
    device_->LightEnable(0, true);
    device_->SetRenderState(platform::gfx::D3DRS_LIGHTING, 1);
    device_->SetRenderState(platform::gfx::D3DRS_AMBIENT, 0xFF804000);  // r 128, g 64, b 0
    SetMaterialShaderConstants(m);
    EXPECT_EQ(Constants(12, 1), (std::vector<float>{0, 0, 1, 0}));
    const std::vector<float> ambient = Constants(13, 1);
    // The device's ambient colour now multiplies the material's before the emissive part is added:
    // 1.0 x 128 / 255 + 0.1 is about 0.602.
    EXPECT_NEAR(ambient[0], 128.0f / 255.0f + 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(ambient[1], 1.0f);  // 0.5 x 64 / 255 + 0.9, clamped
    EXPECT_NEAR(ambient[2], 0.0f, 1e-6f);
    // Light times material per channel: 0.5 x 0.5 = 0.25, 1 x 0.4 = 0.4 and 2 x 0.3 = 0.6.
    EXPECT_EQ(Constants(15, 1), (std::vector<float>{0.25f, 0.4f, 0.6f, 0.9f}));
}

TEST_F(ModelTest, CopiesShareBuffersAndMotionsAndOwnTheirClips) {
    // Held by pointer so that the source can be destroyed halfway through the test, while the copy
    // lives on.
    auto source = std::make_unique<dxModel>();
    const std::vector<std::string> names{"root"};
    ASSERT_TRUE(source->skeleton.InitFromNames(names));
    dxModelPart* part = source->AddPart("body");
    AddLod(part, 0, 0.0f, 3, "copy");
    part->alpha = 0.5f;
    source->AddCollisionBox(UnitBox({0, 0, 0}, 1), 3);
    source->local.position = {1, 2, 3};
    source->name = "a.mrb";

    auto* entry = new dxMotionCacheObj;
    const std::vector<std::string> tracks{"root"};
    ASSERT_TRUE(entry->motion.Allocate(tracks, 2));
    entry->motion.KeyTimes() = {0.0f, 100.0f};
    entry->motion.Positions() = {{0, 0, 0}};
    entry->motion.Rotations() = {{0, 0, 0, 1}};
    entry->motion.Scales() = {{1, 1, 1}};
    dxMHMotionCache walk;
    walk.Reset(entry);
    // The first call passes 0 and the second, made once the channel is playing, passes 50 and
    // leaves a transition clip on the channel.
    ASSERT_TRUE(source->SetChannelMotion(0, walk, 0));
    source->channels[0].flags = dxMotionChannel::kPlaying;
    ASSERT_TRUE(source->SetChannelMotion(0, walk, 50));  // a transition clip of the source's own

    dxModel copy;
    copy.CopyFrom(*source);
    ASSERT_EQ(copy.parts.size(), 1u);
    EXPECT_NE(copy.parts[0].get(), source->parts[0].get());
    // The copied part must point back to its new owner. A pointer left on the source would dangle
    // after the reset below.
    EXPECT_EQ(copy.parts[0]->model, &copy);
    EXPECT_FLOAT_EQ(copy.parts[0]->alpha, 0.5f);
    // Geometry is shared through the cached buffers and motions through their cache handle,
    // whereas parts and transition clips are the copy's own.
    EXPECT_EQ(copy.parts[0]->Lod(0)->Batch(0)->VertexBuffer().Get(), part->Lod(0)->Batch(0)->VertexBuffer().Get());
    EXPECT_EQ(copy.CollisionBoxCount(), 1u);
    EXPECT_EQ(copy.channels[0].motion.Get(), walk.Get());
    EXPECT_EQ(copy.channels[0].transition.KeyCount(), 2u);
    EXPECT_EQ(copy.name, "a.mrb");
    EXPECT_FLOAT_EQ(copy.local.position.y, 2.0f);

    // The source goes; the copy animates on its own clip (ASan watches).
    source.reset();
    // The bone is counted in use so that Update evaluates it; the finite position shows that the
    // copied clip can still be read.
    copy.skeleton.AddBoneUse(0);
    copy.Update(0.01f, true, false);
    EXPECT_TRUE(std::isfinite(copy.skeleton.WorldMatrix(0).m[3][0]));

    dxModel empty;
    EXPECT_FALSE(empty.AddPartCopy(*copy.parts[0]));
    EXPECT_FALSE(empty.IsSkinned());
    EXPECT_FALSE(empty.SetTexture(0, 0, 0, "a.bmp"));
    EXPECT_FALSE(copy.SetTexture(0, 1, 0, "a.bmp"));  // no level 1
    // Level slots end at 2, so 3 is out of range, unlike slot 1 above, which is valid but empty.
    EXPECT_FALSE(copy.SetTexture(0, 3, 0, "a.bmp"));
}

class ModelFilesTest : public ModelTest {
protected:
    // The process id in the directory name keeps test runs at the same time apart. With the base
    // path set, the relative names in these tests resolve inside that directory.
    ModelFilesTest() {
        root_ = std::filesystem::temp_directory_path() / ("model_files_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        GetDeviceWrapper()->SetBasePath(root_.string());
    }
    // Removes the directory with whatever the test wrote into it.
    ~ModelFilesTest() override { std::filesystem::remove_all(root_); }
    std::filesystem::path root_;
};

TEST_F(ModelFilesTest, DescriptionsRefusedWithoutAGeometryName) {
    dxModel model;
    dxModelPart* part = model.AddPart("body");
    AddLod(part, 0, 0.0f, 3, "desc");
    // In turn: no [Model] group, a model name given as a number and not as a string, and a group
    // that names only an animation.
    const std::string cases[] = {"[Other]\nModel = \"a.mrb\"\n", "[Model]\nModel = 3\n", "[Model]\nAnimation = \"w\"\n"};
    for (const std::string& text : cases) {
        EXPECT_FALSE(model.LoadDescription(reinterpret_cast<const uint8_t*>(text.data()), text.size())) << text;
        // These are refused before the model is cleared, so the part is still there. A geometry
        // file that is named but cannot be read does clear the model, as DescriptionTest shows.
        EXPECT_EQ(model.parts.size(), 1u) << text;  // unchanged
    }
    EXPECT_FALSE(model.LoadDescriptionFile("missing.txt"));
}

TEST_F(ModelFilesTest, SavedDescriptionsReadBackAsMaterialFiles) {
    dxModel empty;
    // A model without parts cannot be saved, and no empty file is left on disk.
    EXPECT_FALSE(empty.SaveDescription("empty.txt"));
    EXPECT_FALSE(std::filesystem::exists(root_ / "empty.txt"));

    dxModel model;
    dxModelPart* body = model.AddPart("body");
    dxModelLod* lod = AddLod(body, 0, 0.0f, 3, "save");
    lod->material.material.diffuse = {0.1f, 0.2f, 0.3f, 1.0f};
    lod->material.material.power = 4.0f;
    dxModelPart* cape = model.AddPart("cape");
    AddLod(cape, 0, 0.0f, 3, "save2");
    cape->flags = dxModelPart::kHidden;
    ASSERT_TRUE(model.SaveDescription("model.txt"));

    dxAttributeFile written;
    ASSERT_TRUE(written.LoadFile((root_ / "model.txt").string()));
    // The model's own name was never set here. This is the source name that AddLod gave to the
    // vertex buffer.
    EXPECT_EQ(written.FindGroup("Model")->FindAttribute("Model")->GetString(), "sample.mrb");
    const dxAttributeGroup* group = written.FindGroup("body");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->FindAttribute("Context"), nullptr);  // on the default context
    EXPECT_EQ(group->FindAttribute("Visible")->GetInt(), 1);
    EXPECT_EQ(written.FindGroup("cape")->FindAttribute("Visible")->GetInt(), 0);
    EXPECT_FLOAT_EQ(group->FindAttribute("Power")->GetFloat(), 4.0f);

    // The values are wiped first, so finding them again below proves that they came from the file.
    lod->material.material.diffuse = {};
    lod->material.material.power = 0.0f;
    ASSERT_TRUE(model.LoadMaterialFile("MODEL.TXT"));  // data names ignore case
    EXPECT_FLOAT_EQ(lod->material.material.diffuse.b, 0.3f);
    EXPECT_FLOAT_EQ(lod->material.material.power, 4.0f);
    EXPECT_NE(cape->flags & dxModelPart::kHidden, 0u);  // "Visible" is not read from material files
    EXPECT_FALSE(model.LoadMaterialFile("missing.txt"));
}

}  // namespace

namespace {

// Files served from memory through the device wrapper's file reader.
class DescriptionTest : public engine_test::ModelTest {
protected:
    // The map compares names exactly, so the spelling of each key counts. The motion is stored in
    // capitals because it is requested that way even when the description uses small letters,
    // while the geometry names are requested as written.
    DescriptionTest() {
        files_["model\\sample.mrb"] = tools::SampleSkinnedModelMrb();
        files_["model\\SAMPLE.DXG"] = tools::SampleSkinnedModelDxg();
        files_["MODEL\\WAVE.MRB"] = tools::SampleMotionMrb();
        GetDeviceWrapper()->fileReader = [this](const std::string& name, cl::clBuffer& buffer) {
            auto it = files_.find(name);
            // An unknown name or a failed allocation is reported as false, the same answer that a
            // missing file gives the loaders.
            if (it == files_.end() || !buffer.Alloc(static_cast<uint32_t>(it->second.size()))) return false;
            std::memcpy(buffer.Storage(), it->second.data(), it->second.size());
            return true;
        };
    }
    // Passes the text with its length, so the loader does not depend on a terminating zero.
    bool Load(dxModel& model, const std::string& text) {
        return model.LoadDescription(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    std::map<std::string, std::vector<uint8_t>> files_;
};

TEST_F(DescriptionTest, GeometryMotionAndPartMaterials) {
    const std::string text =
        "[Model]\nModel = \"model\\sample.mrb\"\nAnimation = \"model\\wave.mrb\"\n"
        "[tri]\nDiffuse = <0.25, 0.5, 0.75, 1>\nPower = 3.0\nVisible = 0\nPower = 9.0\n";
    dxModel model;
    ASSERT_TRUE(Load(model, text));
    ASSERT_EQ(model.parts.size(), 1u);
    EXPECT_EQ(model.name, "model\\sample.mrb");
    const dxLodMaterial& m = model.parts[0]->Lod(0)->material;
    EXPECT_FLOAT_EQ(m.material.diffuse.g, 0.5f);
    EXPECT_FLOAT_EQ(m.material.power, 3.0f);  // the first key wins
    EXPECT_NE(model.parts[0]->flags & dxModelPart::kHidden, 0u);
    EXPECT_NE(m.context.Get(), nullptr);  // no "Context": the default one
    ASSERT_NE(model.channels[0].motion.Get(), nullptr);
    // The motion is known under the name in capitals, not under the spelling in the description.
    EXPECT_EQ(model.channels[0].motion->name, "MODEL\\WAVE.MRB");

    // Loading again clears first; "Visible" 2 shows; a DXG name (any case) takes the dxg loader.
    ASSERT_TRUE(Load(model, "[Model]\nModel = \"model\\SAMPLE.DXG\"\n[tri]\nVisible = 2\n"));
    EXPECT_EQ(model.parts[0]->flags & dxModelPart::kHidden, 0u);
    // The second description names no animation, so an empty channel shows that the earlier motion
    // was cleared too.
    EXPECT_EQ(model.channels[0].motion.Get(), nullptr);
    // A geometry file that cannot be read: false, the model left cleared.
    EXPECT_FALSE(Load(model, "[Model]\nModel = \"model\\none.mrb\"\n"));
    // The description itself is valid, so the old parts are dropped before the geometry turns out
    // to be unreadable.
    EXPECT_TRUE(model.parts.empty());
    // A motion that cannot be read leaves the load successful.
    EXPECT_TRUE(Load(model, "[Model]\nModel = \"model\\sample.mrb\"\nAnimation = \"nothing.mrb\"\n"));
    // Set directly, the same missing motion is reported as a failure, and the channel stays empty.
    EXPECT_FALSE(model.SetMotion(0, "nothing.mrb", false));
    EXPECT_EQ(model.channels[0].motion.Get(), nullptr);
}

}  // namespace
