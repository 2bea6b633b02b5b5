/*
 * Checks parts, their levels of detail and the batches inside them: choosing a level by distance,
 * counting which bones are in use, copying levels between models, and drawing. The fixture owns a
 * model with a four-bone skeleton, and its AddBatch supplies small cached buffers. Draws go to a
 * recording device, so the tests read back shader constants, render states and draw calls. For
 * skinned draws the order is to count the bones in use, evaluate the skeleton and then draw.
 */
#include "engine3d/model_lod.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine3d/math3d.h"
#include "engine3d/model.h"
#include "engine_fixture.h"

namespace {

using engine_test::EngineTest;

// Starts from a default matrix, which is the identity, and replaces only the diagonal.
Matrix4 Scaling(float x, float y, float z) {
    Matrix4 m;
    m.m[0][0] = x;
    m.m[1][1] = y;
    m.m[2][2] = z;
    return m;
}

TEST(ModelPartTest, SelectLodTakesTheHighestSlotWithinTheDistance) {
    dxModelPart part;
    part.CreateLod(0)->switchDistance = 0.0f;
    part.CreateLod(2)->switchDistance = 50.0f;
    const struct {
        float distance;
        int32_t lod;
    } cases[] = {{60.0f, 2}, {50.0f, 2}, {10.0f, 0}, {0.0f, 0}, {-1.0f, -1}};
    // Switch distances are inclusive, so 50 already takes slot 2. The empty slot 1 is passed over,
    // and a distance below each level's switch distance gives -1.
    for (const auto& c : cases) EXPECT_EQ(part.SelectLod(c.distance), c.lod) << c.distance;
    // Slots run from 0 to 2, so a fourth level is refused with null.
    EXPECT_EQ(part.CreateLod(3), nullptr);
}

TEST(ModelPartTest, ScaleCountsFromOneInAThousand) {
    EXPECT_FALSE(MatrixCountsAsScaled(Scaling(1.0005f, 1.0005f, 1.0005f)));
    EXPECT_TRUE(MatrixCountsAsScaled(Scaling(1.0f, 1.002f, 1.0f)));
    EXPECT_TRUE(MatrixCountsAsScaled(Scaling(0.998f, 1.0f, 1.0f)));
    // A turn of 90 degrees about z puts zeros on the diagonal, yet the axes keep length 1. The
    // test has to measure axis lengths and not diagonal elements.
    EXPECT_FALSE(MatrixCountsAsScaled(QuaternionToMatrix({0, 0, std::sqrt(0.5f), std::sqrt(0.5f)})));
}

// A model whose skeleton is the chain root <- arm <- hand plus a free bone.
class ModelLodTest : public EngineTest {
protected:
    // Uses EXPECT because ASSERT macros return from the function and cannot be used in a
    // constructor. The second value of a bone record is the parent's index: 0 puts arm under root,
    // 1 puts hand under arm.
    ModelLodTest() {
        const std::vector<std::string> names{"root", "arm", "hand", "free"};
        EXPECT_TRUE(model_.skeleton.InitFromNames(names));
        EXPECT_TRUE(model_.skeleton.SetBoneRecord(1, {0, 0, 0, 0}));
        EXPECT_TRUE(model_.skeleton.SetBoneRecord(2, {0, 1, 0, 0}));
        part_ = model_.AddPart("body");
    }

    // The same key is used unless a caller passes another, so batches can share cached buffers.
    // The palette must be tested for being empty before it is moved into the batch.
    dxModelBatch* AddBatch(dxModelLod* lod, std::vector<uint8_t> palette, const std::string& key = "vb") {
        dxModelBatch* batch = lod->AddBatch();
        batch->SetVertexBuffer(dxMHVBCache::Create(key, "test", 3, palette.empty() ? 0 : 1, false));
        batch->SetIndexBuffer(dxMHIBCache::Create(key, 3));
        batch->palette = std::move(palette);
        return batch;
    }

    // Counts in bone order: root, arm, hand, free.
    std::vector<uint32_t> Uses() const {
        std::vector<uint32_t> out;
        for (uint32_t b = 0; b < model_.skeleton.BoneCount(); ++b) out.push_back(model_.skeleton.UseCount(b));
        return out;
    }

    std::vector<float> Constants(uint32_t reg, uint32_t count) {
        std::vector<float> out(size_t{count} * 4);
        device_->GetVertexShaderConstant(reg, out.data(), count);
        return out;
    }

    dxModel model_;
    dxModelPart* part_;
};

TEST_F(ModelLodTest, BoneUseCountsEachPaletteBoneAndItsAncestorsOnce) {
    dxModelLod* lod = part_->CreateLod(0);
    AddBatch(lod, {2});
    AddBatch(lod, {3, kNoPaletteBone, 200});  // 255 and bones past the skeleton count nothing
    part_->SetBoneUse(true);
    // The second call must add nothing, because each batch remembers whether its bones are already
    // counted. Bone 2 brings in arm and root, bone 3 stands alone, which gives one use each.
    part_->SetBoneUse(true);
    EXPECT_EQ(Uses(), (std::vector<uint32_t>{1, 1, 1, 1}));
    part_->SetBoneUse(false);
    part_->SetBoneUse(false);
    EXPECT_EQ(Uses(), (std::vector<uint32_t>{0, 0, 0, 0}));

    // Two levels drawing with the hand; freeing one leaves the other's count.
    part_->SetBoneUse(true);
    AddBatch(part_->CreateLod(1), {2})->SetBoneUse(true);
    // The new batch adds one to hand, arm and root but not to the free bone, which only level 0
    // draws with.
    EXPECT_EQ(Uses(), (std::vector<uint32_t>{2, 2, 2, 1}));
    // Freeing level 0 gives back both of its batches' counts: 2, 2, 2, 1 becomes 1, 1, 1, 0.
    part_->FreeLod(0);
    EXPECT_EQ(Uses(), (std::vector<uint32_t>{1, 1, 1, 0}));
    part_->lod[1]->ClearBatches();
    EXPECT_EQ(Uses(), (std::vector<uint32_t>{0, 0, 0, 0}));
}

TEST_F(ModelLodTest, RemovingAndFreeingKeepsTheRestInOrder) {
    dxModelLod* lod = part_->CreateLod(1);
    dxModelBatch* a = AddBatch(lod, {});
    dxModelBatch* b = AddBatch(lod, {});
    EXPECT_EQ(b->Index(), 1);
    lod->RemoveBatch(a);
    lod->RemoveBatch(a);  // no longer there: nothing
    ASSERT_EQ(lod->BatchCount(), 1u);
    EXPECT_EQ(lod->Batch(0), b);
    part_->alpha = 0.5f;
    part_->flags = dxModelPart::kHidden;
    // Besides dropping the levels this resets the part's own settings, alpha to 1 and the flags to
    // 0.
    part_->FreeAllLods();
    EXPECT_EQ(part_->lod[1], nullptr);
    EXPECT_EQ(part_->alpha, 1.0f);
    EXPECT_EQ(part_->flags, 0u);
}

TEST_F(ModelLodTest, RemappedCopiesMatchBonesByName) {
    dxModelBatch* source = AddBatch(part_->CreateLod(0), {1, 3});
    source->SetBoneUse(true);

    dxModel other;
    const std::vector<std::string> names{"free", "arm", "root"};
    ASSERT_TRUE(other.skeleton.InitFromNames(names));
    ASSERT_TRUE(other.skeleton.SetBoneRecord(1, {0, 0, 0, 0}));
    dxModelPart* target = other.AddPart("body");
    ASSERT_TRUE(target->CopyLodRemapped(0, *part_->lod[0]));
    const dxModelBatch* copy = target->lod[0]->Batch(0);
    // The source palette {1, 3} means arm and free. In the other skeleton arm is bone 1 and free
    // is bone 0, so it becomes {1, 0}.
    EXPECT_EQ(copy->palette, (std::vector<uint8_t>{1, 0}));
    EXPECT_TRUE(copy->BoneUse());
    EXPECT_EQ(copy->VertexBuffer().Get(), source->VertexBuffer().Get());
    // The copy takes over the bone use of its source and counts it in its own model's skeleton.
    EXPECT_EQ(other.skeleton.UseCount(1), 1u);

    // A skeleton without "hand": the batch is not added and the level is freed.
    AddBatch(part_->lod[0].get(), {2});
    dxModelLod* direct = target->CreateLod(1);
    EXPECT_FALSE(direct->AddBatchRemapped(*part_->lod[0]->Batch(1)));
    EXPECT_EQ(direct->BatchCount(), 0u);
    // Level 0 now has two batches. The first could be remapped, but the second needs "hand", so
    // the whole level is given up and no half copy stays behind.
    EXPECT_FALSE(target->CopyLodRemapped(2, *part_->lod[0]));
    EXPECT_EQ(target->lod[2], nullptr);
}

TEST_F(ModelLodTest, PlainCopiesShareBuffersAndKeepTheirSettings) {
    dxModelLod* lod = part_->CreateLod(0);
    lod->switchDistance = 12.0f;
    lod->material.textureNames[1] = "skin.png";
    AddBatch(lod, {1})->SetBoneUse(true);
    ASSERT_TRUE(part_->CopyLodFrom(2, *lod));
    const dxModelLod* copy = part_->lod[2].get();
    EXPECT_EQ(copy->switchDistance, 12.0f);
    EXPECT_EQ(copy->material.textureNames[1], "skin.png");
    // Within one skeleton the indices stay as they are.
    EXPECT_EQ(copy->Batch(0)->palette, (std::vector<uint8_t>{1}));
    EXPECT_EQ(copy->Batch(0)->IndexBuffer().Get(), lod->Batch(0)->IndexBuffer().Get());
    EXPECT_TRUE(copy->Batch(0)->BoneUse());
}

TEST_F(ModelLodTest, AnUnskinnedDrawSetsTheWorldAndDrawsTheBuffer) {
    dxModelLod* lod = part_->CreateLod(0);
    EXPECT_FALSE(lod->Draw(false));  // no batches
    AddBatch(lod, {});
    model_.world = Scaling(2, 2, 2);
    ASSERT_TRUE(lod->Draw(false));
    platform::gfx::Matrix world;
    device_->GetTransform(platform::gfx::D3DTS_WORLD, &world);
    EXPECT_EQ(world.m[1][1], 2.0f);
    uint32_t normalize = 0;
    device_->GetRenderState(platform::gfx::D3DRS_NORMALIZENORMALS, &normalize);
    // The world matrix scales by 2, so the device must renormalize normals for correct lighting.
    EXPECT_EQ(normalize, 1u);
    const auto draws = CallsNamed("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    // The 3 is the vertex count and the last 1 the number of triangles.
    EXPECT_EQ(draws[0].args, (std::vector<uint64_t>{platform::gfx::D3DPT_TRIANGLELIST, 0, 3, 0, 1}));

    // A batch whose vertex buffer handle is empty reports failure and does not draw.
    lod->Batch(0)->SetVertexBuffer(dxMHVBCache());
    EXPECT_FALSE(lod->Batch(0)->Draw(false));
}

TEST_F(ModelLodTest, ASkinnedDrawUploadsPaletteMatricesAndNormalMatrices) {
    dxModelLod* lod = part_->CreateLod(0);
    // Palette order decides the upload slot: slot 0 gets bone 3 and slot 1 gets bone 0. Bone use
    // is set before Evaluate because the bones in use are the ones it places.
    AddBatch(lod, {3, 0})->SetBoneUse(true);
    model_.skeleton.Evaluate(Scaling(3, 3, 3));  // every used bone sits at the frame
    ASSERT_TRUE(lod->Draw(true));
    // Bone slot 0 is the free bone: skin matrix scale 3, transposed rows at
    // 48-50, the inverse (1/3) at 72-74; slot 1 at 51 and 75.
    const std::vector<float> bone = Constants(48, 3);
    EXPECT_FLOAT_EQ(bone[0], 3.0f);
    // The values are rows of four, so row r, column c is at 4r + c: index 5 is row 1, column 1 and
    // index 10 below is row 2, column 2.
    EXPECT_FLOAT_EQ(bone[5], 3.0f);
    const std::vector<float> normal = Constants(72, 3);
    EXPECT_FLOAT_EQ(normal[0], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(normal[10], 1.0f / 3.0f);
    // Each slot takes three registers, so slot n starts at 72 + 3n, here 75.
    EXPECT_FLOAT_EQ(Constants(75, 1)[0], 1.0f / 3.0f);

    // An empty palette uploads the model's world matrix as bone 0, unscaled
    // rows at both places.
    dxModelLod* plain = part_->CreateLod(1);
    AddBatch(plain, {}, "plain");
    Matrix4 world;
    world.m[3][0] = 7.0f;
    model_.world = world;
    ASSERT_TRUE(plain->Draw(true));
    EXPECT_FLOAT_EQ(Constants(48, 1)[3], 7.0f);  // translation in column 3 of the transposed rows
    EXPECT_FLOAT_EQ(Constants(72, 1)[3], 7.0f);
}

TEST_F(ModelLodTest, ASharedVertexSourceDrawsWithTheTwinBatchPalette) {
    // These batches never call SetBoneUse, so the bone is counted in use by hand before the
    // skeleton is evaluated.
    model_.skeleton.AddBoneUse(3);
    model_.skeleton.Evaluate(Scaling(5, 5, 5));
    AddBatch(part_->CreateLod(1), {3});
    dxModelLod* shared = part_->CreateLod(2);
    // Names the level whose batch at the same index supplies the palette: batch 0 here draws with
    // batch 0 of level 1.
    shared->sharedVertexSource = 1;
    AddBatch(shared, {});
    ASSERT_TRUE(shared->Batch(0)->Draw(true));
    EXPECT_FLOAT_EQ(Constants(48, 1)[0], 5.0f);  // the free bone's matrix, not the world's

    AddBatch(shared, {});  // no twin at index 1
    EXPECT_FALSE(shared->Batch(1)->Draw(true));
    shared->sharedVertexSource = 0;  // no level 0
    EXPECT_FALSE(shared->Batch(0)->Draw(true));
}

TEST_F(ModelLodTest, APaletteOverTheConstantRegistersIsNotDrawn) {
    dxModelLod* lod = part_->CreateLod(0);
    AddBatch(lod, std::vector<uint8_t>(kMaxPaletteBones + 1, 0));
    EXPECT_FALSE(lod->Batch(0)->Draw(true));
    // The size is checked before the first upload, so a refused draw leaves the constants alone.
    EXPECT_TRUE(CallsNamed("SetVertexShaderConstant").empty());
    // Slots run from 0 to kMaxPaletteBones - 1. A palette of exactly kMaxPaletteBones entries
    // still draws, as the last check shows.
    EXPECT_FALSE(UploadBoneMatrix(kMaxPaletteBones, Matrix4{}, false));
    lod->Batch(0)->palette.resize(kMaxPaletteBones);
    EXPECT_TRUE(lod->Batch(0)->Draw(true));
}

}  // namespace
