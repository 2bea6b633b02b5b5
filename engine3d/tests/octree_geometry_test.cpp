/*
 * Builds small geometry images, octree blocks and skeletons in memory, reads them back and
 * compares the results. The good images are also the base for the refusals: a field is
 * overwritten, the tail is cut off or the builder is changed before Build, and the reader has to
 * return false, with the exact reason wherever an error string is passed. The patch offsets hold
 * for the one-triangle image alone, so a change to its mesh name or record sizes moves them.
 * Loaded meshes go through ComputePlanes and ComputeBounds before their planes and bounds are
 * compared.
 */
#include "engine3d/octree_geometry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "engine3d/dxg_file.h"
#include "engine3d/skeleton.h"
#include "tools/dxg_builder.h"

namespace {

using tools::DxgBuilder;

// Overwrites the low bytes of v at the given offset, lowest byte first: 5000 (0x1388) in 4 bytes
// becomes 88 13 00 00. The range is not checked, so at + bytes must stay within b.
void Patch(std::vector<uint8_t>& b, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Offsets in the one-triangle image: header 12, mesh block 12 + names "tri" and the end = 29,
// mesh record at 29, its level of detail at 37, the batch at 61.
constexpr size_t kMeshRecord = 29, kLod = 37, kBatch = 61;

TEST(DxgFileTest, BuiltImagesReadBack) {
    DxgBuilder builder = DxgBuilder::OneTriangle();
    builder.meshes[0].lods[0].batches[0].bones = {"root", "arm"};
    // One bone index per vertex, which is why bonesPerVertex reads back as 1 for three vertices.
    builder.meshes[0].lods[0].batches[0].boneIndices = {0, 1, 1};
    DxgBuilder::Lod shared;
    // This level carries no vertices of its own and names level 0 as their source, so only its
    // batches are filled in.
    shared.vertexSource = 0;
    shared.batches = builder.meshes[0].lods[0].batches;
    builder.meshes[0].lods.push_back(shared);
    const std::vector<uint8_t> bytes = builder.Build();
    DxgImage image;
    std::string error;
    ASSERT_TRUE(ReadDxgMeshes(bytes, &image, &error)) << error;
    ASSERT_EQ(image.meshes.size(), 1u);
    EXPECT_EQ(image.meshes[0].name, "tri");
    ASSERT_EQ(image.meshes[0].lods.size(), 2u);
    const DxgLod& lod = image.meshes[0].lods[0];
    EXPECT_EQ(lod.positionCount, 3);
    // Positions are kept as raw bytes at this stage: 3 positions of three 4-byte floats make 36.
    EXPECT_EQ(lod.positions.size(), 36u);
    ASSERT_EQ(lod.batches.size(), 1u);
    EXPECT_EQ(lod.batches[0].triangles, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(lod.batches[0].vertices[1].uv, 1);
    EXPECT_EQ(lod.batches[0].bones, (std::vector<std::string>{"root", "arm"}));
    EXPECT_EQ(lod.batches[0].bonesPerVertex, 1u);
    EXPECT_EQ(image.meshes[0].lods[1].vertexSource, 0);
    uint64_t size = 0;
    ASSERT_TRUE(DxgImageSize(bytes, &size));
    EXPECT_EQ(size, bytes.size());
}

TEST(DxgFileTest, DamagedImagesAreRefused) {
    const std::vector<uint8_t> good = DxgBuilder::OneTriangle().Build();
    struct Case {
        const char* what;
        // The field's offset in the image, then the value and how many of its low bytes replace
        // what is there.
        size_t at;
        uint32_t value;
        int bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"version 2", 4, 2, 2, "version is not 1"},
        {"two meshes, one name", 12, 2, 2, "mesh name count unlike the mesh count"},
        {"block size past the image", 16, 5000, 4, "mesh block size past the image"},
        {"first record past the block", 20, 5000, 4, "mesh record past the block"},
        {"mesh record size past the block", kMeshRecord + 4, 5000, 4, "mesh body past the block"},
        {"lod body past the mesh", kLod + 8, 5000, 4, "level-of-detail body past its mesh"},
        {"more positions than the pool holds", kLod + 12, 40, 2, "vertex pool past its level of detail"},
        {"weights not a multiple of positions", kLod + 20, 4, 4, "weights not a multiple of positions"},
        {"batch body past the lod", kBatch + 12, 5000, 4, "batch body past its level of detail"},
        {"no triangles", kBatch + 2, 0, 2, "batch without triangles"},
        {"triangle vertex past the batch", kBatch + 16 + 24 + 4, 3, 2, "triangle names a vertex past its batch"},
        {"position index past the pool", kBatch + 16, 3, 2, "vertex reference past the pools"},
        {"uv index past the pool", kBatch + 16 + 4, 7, 2, "vertex reference past the pools"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so the reported reason comes from that one patch and
        // not from an earlier one.
        std::vector<uint8_t> bad = good;
        Patch(bad, c.at, c.value, c.bytes);
        DxgImage image;
        std::string error;
        EXPECT_FALSE(ReadDxgMeshes(bad, &image, &error)) << c.what;
        EXPECT_EQ(error, c.reason) << c.what;
    }
    // No proper prefix may pass, from no bytes at all to all but the last one. The null error
    // pointer also checks that a caller may leave the reason out.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        DxgImage image;
        EXPECT_FALSE(ReadDxgMeshes(std::span(good).first(cut), &image, nullptr)) << cut;
    }
    std::vector<std::string> names;
    // The last name has no ending zero, so the list runs out in the middle of a name.
    const uint8_t unended[] = {'a', 0, 'b'};
    EXPECT_FALSE(ReadNameList(unended, &names));
}

TEST(OctreeGeometryTest, CellMaskAndImagesOfTheBlock) {
    const std::vector<uint8_t> tri = DxgBuilder::OneTriangle().Build();
    const std::vector<uint8_t> empty = DxgBuilder().Build();
    // Cells 0 and 7 are set, and the images follow in the order of the set cells.
    const std::vector<uint8_t> block = tools::BuildOctreeBlock(1, {0, 7}, {tri, empty});
    EXPECT_EQ(block.size(), 40u + 1u + tri.size() + empty.size());  // depth 1: one mask byte
    EXPECT_TRUE(OctreeCellIsSet(block, 0));
    EXPECT_TRUE(OctreeCellIsSet(block, 7));
    EXPECT_FALSE(OctreeCellIsSet(block, 3));
    // One mask byte covers cells 0 to 7, so cell 8 lies past it and has to read as not set.
    EXPECT_FALSE(OctreeCellIsSet(block, 8));
    EXPECT_EQ(OctreeRecordAt(block, 0).size(), tri.size());
    // Records are numbered by set cell, not by cell number: cell 7 is the second one set, so its
    // image is record 1.
    EXPECT_EQ(OctreeRecordAt(block, 1).size(), empty.size());
    EXPECT_TRUE(OctreeRecordAt(block, 2).empty());
    EXPECT_TRUE(OctreeRecordAt(std::span(block).first(block.size() - 1), 1).empty());  // runs past the block
    std::vector<uint8_t> deep = block;
    // Byte 32 holds the depth. With an absurd depth even cell 0, which is set in the mask, must
    // read as not set.
    deep[32] = 200;
    EXPECT_FALSE(OctreeCellIsSet(deep, 0));
}

TEST(OctreeGeometryTest, LeavesLoadTheirMeshesWithPlanesAndBounds) {
    DxgBuilder builder = DxgBuilder::OneTriangle();
    // A fourth position, which the new vertex below names by index 3. It also stretches the bounds
    // to x = 2.
    builder.meshes[0].lods[0].positions.push_back({2, 0, 0});
    builder.meshes[0].lods[0].batches[0].vertices.push_back({3, 0, 0, 0xFFFF});
    builder.meshes[0].lods[0].batches[0].triangles.push_back({0, 1, 3});  // on a line
    builder.meshes.push_back({"nothing", {}});                               // no levels: skipped
    dxOctGeomSet set;
    std::string error;
    ASSERT_TRUE(set.LoadMeshes(builder.Build(), &error)) << error;
    // Two meshes were built, but the one without levels leaves no entry in the set.
    ASSERT_EQ(set.Meshes().size(), 1u);
    for (const auto& mesh : set.Meshes()) mesh->ComputePlanes();
    set.ComputeBounds();
    const auto& planes = set.Meshes()[0]->lods[0].batches[0].planes;
    ASSERT_EQ(planes.size(), 2u);
    EXPECT_FLOAT_EQ(planes[0].c, 1.0f);
    EXPECT_FLOAT_EQ(planes[0].d, 0.0f);
    // The three corners on a line span no area, so there is no true normal. The plane must still
    // have finite parts, and a NaN in x or z would fail these comparisons.
    EXPECT_EQ(planes[1].Normal().x, 0.0f);
    EXPECT_EQ(planes[1].Normal().z, 0.0f);
    EXPECT_FLOAT_EQ(set.Bounds().max.x, 2.0f);
    EXPECT_FLOAT_EQ(set.Bounds().max.y, 1.0f);

    // A level with its own vertices and no positions is skipped, not refused.
    DxgBuilder::Lod hollow = builder.meshes[0].lods[0];
    hollow.positions.clear();
    hollow.normals.clear();
    builder.meshes[0].lods.insert(builder.meshes[0].lods.begin(), hollow);
    // The set still holds "tri" from the first load. Loading that name again succeeds because a
    // load starts from an empty set.
    ASSERT_TRUE(set.LoadMeshes(builder.Build(), &error)) << error;
    ASSERT_EQ(set.Meshes()[0]->lods.size(), 1u);
    // Four positions show that the level left is the full one, moved up to index 0 in place of the
    // skipped one.
    EXPECT_EQ(set.Meshes()[0]->lods[0].positions.size(), 4u);
    builder.meshes[0].lods.erase(builder.meshes[0].lods.begin());

    builder.meshes.push_back(builder.meshes[0]);  // a repeated name
    // The builder now holds "tri", "nothing" and "tri" again, so the refusal comes at the third
    // mesh, after the first has been added.
    EXPECT_FALSE(set.LoadMeshes(builder.Build(), &error));
    EXPECT_EQ(set.Meshes().size(), 1u);  // the first stays

    ASSERT_TRUE(set.LoadMeshes(DxgBuilder().Build()));  // no mesh block
    set.ComputeBounds();
    EXPECT_TRUE(set.Meshes().empty());
    // With no meshes the bounds stay inside out, min above max, so callers must not take them for
    // a real box.
    EXPECT_EQ(set.Bounds().min.x, FLT_MAX);
    EXPECT_EQ(set.Bounds().max.x, -FLT_MAX);
}

}  // namespace

namespace {

TEST(DxgSkeletonTest, BonesAndAttachmentPointsLoadAndLoopingParentsAreRefused) {
    DxgBuilder builder = DxgBuilder::TwoBones();
    // Puts a mesh beside the bones in one image, so the skeleton reader has to find its part among
    // other data.
    builder.meshes = DxgBuilder::OneTriangle().meshes;
    dxSkeleton skeleton;
    std::string error;
    ASSERT_TRUE(ReadDxgSkeleton(builder.Build(), &skeleton, &error)) << error;
    ASSERT_EQ(skeleton.BoneCount(), 2u);
    EXPECT_EQ(skeleton.ParentOf(1), 0);
    EXPECT_EQ(skeleton.UseCount(0), 1u);  // the hand uses the arm and its root
    skeleton.Evaluate(Matrix4{});
    Matrix4 hand;
    ASSERT_TRUE(skeleton.GetAttachPointMatrix("hand", &hand));
    // Row 3 of the matrix holds the translation, so this is the hand's x position.
    EXPECT_FLOAT_EQ(hand.m[3][0], 1.0f);
    // A second geometry keeps the bones of the first.
    DxgBuilder other = DxgBuilder::TwoBones();
    // Renaming the root tells the two skeletons apart: had the second read replaced the bones,
    // BoneName(0) would be "pelvis".
    other.bones[0].name = "pelvis";
    ASSERT_TRUE(ReadDxgSkeleton(other.Build(), &skeleton, &error));
    EXPECT_STREQ(skeleton.BoneName(0), "root");

    struct Case {
        const char* what;
        // Takes a plain function pointer, so the lambdas in the table cannot capture anything.
        void (*damage)(DxgBuilder&);
        const char* reason;
    };
    // Requiring each parent to come before its bone rules out loops with one comparison: parent 1
    // fails for bone 1 itself as well as for bone 0.
    const Case cases[] = {
        {"own parent", [](DxgBuilder& b) { b.bones[1].parent = 1; }, "bone parent does not precede the bone"},
        {"loop", [](DxgBuilder& b) { b.bones[0].parent = 1; }, "bone parent does not precede the bone"},
        {"attachment on no bone", [](DxgBuilder& b) { b.attachments[0].bone = 9; }, "attachment on no bone"},
        {"attachment without a skeleton", [](DxgBuilder& b) { b.bones.clear(); }, "attachment on no bone"},
    };
    for (const Case& c : cases) {
        DxgBuilder bad = DxgBuilder::TwoBones();
        c.damage(bad);
        dxSkeleton fresh;
        EXPECT_FALSE(ReadDxgSkeleton(bad.Build(), &fresh, &error)) << c.what;
        EXPECT_EQ(error, c.reason) << c.what;
        // A refused read must leave no bones behind, even when the fault is in an attachment and
        // the bones themselves were good.
        EXPECT_EQ(fresh.BoneCount(), 0u) << c.what;
    }
    const std::vector<uint8_t> good = DxgBuilder::TwoBones().Build();
    // Starts at 12, the size of the file header, so each cut falls in what follows it.
    for (size_t cut = 12; cut < good.size(); ++cut) {
        dxSkeleton fresh;
        EXPECT_FALSE(ReadDxgSkeleton(std::span(good).first(cut), &fresh, nullptr)) << cut;
        EXPECT_EQ(fresh.BoneCount(), 0u) << cut;
    }
}

}  // namespace
