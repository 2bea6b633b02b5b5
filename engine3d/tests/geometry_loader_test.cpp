/*
 * Builds small mrb and dxg files in memory, loads them into a dxModel and compares the result down
 * to the bytes in the vertex and index buffers. A builder makes the image, Load passes it to one
 * of the two loaders, and the test walks from part to level to batch, decoding vertices with the
 * offsets of dxCachedVertexLayout. The layout has to be asked for with the same weight count and
 * colour choice that the loader used, or the offsets point at the wrong fields. Buffers are shared
 * through the wrapper's caches, while palettes, boxes and the skeleton belong to the single model.
 */
#include "engine3d/geometry_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine3d/cached_vertex.h"
#include "engine3d/model.h"
#include "engine3d/mrb_file.h"
#include "engine_fixture.h"
#include "tools/dxg_builder.h"
#include "tools/mrb_builder.h"

namespace {

using engine_test::EngineTest;
using tools::DxgBuilder;
using tools::MrbBuilder;

class GeometryLoaderTest : public EngineTest {
protected:
    // The name is fixed, so two loads of one image in a test count as the same file. The error
    // text is cleared first, so a message found afterwards belongs to this load.
    bool Load(dxGeometryLoader loader, const std::vector<uint8_t>& image, dxModel& model,
              dxGeometryOptions options = {}) {
        error_.clear();
        return loader("model.file", image, model, options, &error_);
    }

    // The bytes of a batch's vertex buffer.
    static std::vector<uint8_t> Vertices(const dxModelBatch& batch) {
        const dxVertexBufferDesc& desc = batch.VertexBuffer()->main;
        uint8_t* bytes = nullptr;
        EXPECT_EQ(desc.buffer->Lock(0, 0, &bytes, 0), platform::gfx::D3D_OK);
        // The bytes are copied out before Unlock, since the pointer is good only while the buffer
        // is locked. size_t keeps the product of count and stride from being worked out in 32
        // bits.
        std::vector<uint8_t> out(bytes, bytes + size_t{desc.vertexCount} * desc.stride);
        desc.buffer->Unlock();
        return out;
    }
    static std::vector<uint16_t> Indices(const dxModelBatch& batch) {
        const dxIndexBufferDesc& desc = batch.IndexBuffer()->main;
        uint8_t* bytes = nullptr;
        EXPECT_EQ(desc.buffer->Lock(0, 0, &bytes, 0), platform::gfx::D3D_OK);
        std::vector<uint16_t> out(desc.indexCount);
        // Indices are 16 bits wide, so the copy takes two bytes for each.
        std::memcpy(out.data(), bytes, out.size() * 2);
        desc.buffer->Unlock();
        return out;
    }
    // Adds up both caches, so an unchanged sum after a second load means that it left no new
    // vertex or index buffer behind.
    size_t BufferCount() const {
        return GetDeviceWrapper()->vertexBufferCache.Size() + GetDeviceWrapper()->indexBufferCache.Size();
    }

    std::string error_;
};

// ---- mrb ----

TEST_F(GeometryLoaderTest, TheSkinnedMrbTriangleLoadsWithSkeletonMotionBoxAndWeights) {
    dxModel model;
    ASSERT_TRUE(Load(LoadMrbGeometry, MrbBuilder::SkinnedTriangle().Build(), model)) << error_;
    ASSERT_EQ(model.skeleton.BoneCount(), 2u);
    EXPECT_EQ(model.skeleton.ParentOf(1), 0);
    // The arm's bind places it 2 out along x, and its inverse bind takes it
    // back: posed 3 out, its skin matrix moves by 1.
    BoneTransform pose;
    pose.position = {3, 0, 0};
    // The track points at the local pose, which ends before the model does, so the channel is
    // unbound as soon as the matrix has been read.
    const dxMotionTrackBinding track{"arm", &pose};
    ASSERT_TRUE(model.skeleton.BindChannel(0, std::span(&track, 1)));
    model.skeleton.Evaluate(Matrix4{});
    EXPECT_FLOAT_EQ(model.skeleton.SkinMatrix(1).m[3][0], 1.0f);
    model.skeleton.UnbindChannel(0);

    const dxModelPart* part = model.FindPart("tri");
    ASSERT_NE(part, nullptr);
    ASSERT_NE(part->lod[0], nullptr);
    ASSERT_EQ(part->lod[0]->BatchCount(), 1u);
    const dxModelBatch& batch = *part->lod[0]->Batch(0);
    EXPECT_EQ(batch.palette, (std::vector<uint8_t>{0, 1}));
    EXPECT_TRUE(batch.BoneUse());
    // A bone in use also counts for its parent: the root has one use of its own and one through
    // the arm, 2 in all, and the arm only its own.
    EXPECT_EQ(model.skeleton.UseCount(0), 2u);
    EXPECT_EQ(model.skeleton.UseCount(1), 1u);
    EXPECT_EQ(part->boxMin.x, 0.0f);
    EXPECT_EQ(part->boxMax.x, 2.0f);
    EXPECT_EQ(part->boxMax.y, 1.0f);

    // Four blend weights: three stored weights and four palette bytes.
    const dxCachedVertexLayout layout = dxCachedVertexLayout::For(3, false);
    ASSERT_EQ(batch.VertexBuffer()->main.stride, layout.stride);
    // The position fills bytes 0 to 11 of a vertex, so the weights start at byte 12, four bytes
    // apart.
    const std::vector<uint8_t> v = Vertices(batch);
    // Vertex 1 is shared half and half: equal weights keep slot order.
    EXPECT_EQ(Float(v, layout.stride + 12), 0.5f);
    EXPECT_EQ(Float(v, layout.stride + 16), 0.5f);
    // The palette bytes are read as one little-endian word: 0x00000100 is slot 0 in the first
    // byte, slot 1 in the second and 0 in the two unused ones.
    EXPECT_EQ(Word(v, layout.stride + layout.indexOffset), 0x00000100u);
    // Vertex 2 is all arm: palette slot 1 first.
    EXPECT_EQ(Float(v, 2 * layout.stride + 12), 1.0f);
    // The heaviest influence comes first, so the arm's slot leads although the root has the lower
    // number.
    EXPECT_EQ(v[2 * layout.stride + layout.indexOffset], 1);
    EXPECT_EQ(Float(v, 2 * layout.stride + layout.normalOffset + 8), -1.0f);
    EXPECT_EQ(Float(v, 2 * layout.stride + layout.uvOffset + 4), 1.0f);
    EXPECT_EQ(Indices(batch), (std::vector<uint16_t>{0, 1, 2}));

    ASSERT_EQ(model.collisionBoxes.size(), 1u);
    EXPECT_EQ(model.collisionBoxes[0].tag, 7);
    EXPECT_FLOAT_EQ(model.collisionBoxes[0].fromModel.m[3][0], -1.0f);  // the box centre moves to the origin

    // Two blend weights (one asked for is clamped to two): one stored weight.
    dxModel lighter;
    error_.clear();
    ASSERT_TRUE(LoadMrbGeometry("other.mrb", MrbBuilder::SkinnedTriangle().Build(), lighter, {1}, &error_));
    EXPECT_EQ(lighter.parts[0]->lod[0]->Batch(0)->VertexBuffer()->main.stride, dxCachedVertexLayout::For(1, false).stride);
}

TEST_F(GeometryLoaderTest, ASecondModelFromTheSameFileSharesEveryBuffer) {
    const std::vector<uint8_t> image = MrbBuilder::SkinnedTriangle().Build();
    dxModel first;
    ASSERT_TRUE(Load(LoadMrbGeometry, image, first));
    // Two counts are taken between the loads: a buffer that was created and then dropped would
    // leave the cache size alone but show among the create calls.
    const size_t buffers = BufferCount();
    const size_t creates = CallsNamed("CreateVertexBuffer").size();
    dxModel second;
    ASSERT_TRUE(Load(LoadMrbGeometry, image, second));
    EXPECT_EQ(BufferCount(), buffers);
    EXPECT_EQ(CallsNamed("CreateVertexBuffer").size(), creates);
    const dxModelBatch& batch = *second.parts[0]->lod[0]->Batch(0);
    EXPECT_EQ(batch.VertexBuffer().Get(), first.parts[0]->lod[0]->Batch(0)->VertexBuffer().Get());
    // Palette and box are not in the buffers, so a load that finds its buffers in the cache must
    // still fill them in for its own model.
    EXPECT_EQ(batch.palette, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(second.parts[0]->boxMax.x, 2.0f);
}

MrbBuilder::Mesh Fan(uint32_t bones) {
    // One triangle per bone, each all on its bone, around a shared centre
    // that sits on bone 0.
    MrbBuilder::Mesh mesh;
    mesh.name = "fan";
    mesh.positions.push_back({0, 0, 0});
    mesh.skins.push_back({});
    for (uint32_t b = 0; b < bones; ++b) {
        mesh.boneNames.push_back("b" + std::to_string(b));
        const float x = static_cast<float>(b + 1);
        mesh.positions.push_back({x, 0, 0});
        mesh.positions.push_back({x, 1, 0});
        MrbBuilder::Skin skin;
        // 255 marks an influence that is not used, so the vertex hangs on bone b alone.
        skin.bones = {static_cast<uint8_t>(b), 255, 255, 255};
        mesh.skins.push_back(skin);
        mesh.skins.push_back(skin);
        // Vertex 0 is the centre and bone b has vertices 2b + 1 and 2b + 2, so b = 3 gives the
        // triangle 0, 7, 8.
        mesh.triangles.push_back({0, static_cast<uint16_t>(2 * b + 1), static_cast<uint16_t>(2 * b + 2)});
    }
    return mesh;
}

std::vector<uint8_t> FanImage(uint32_t bones) {
    MrbBuilder builder;
    std::vector<MrbBuilder::Bone> skeleton;
    for (uint32_t b = 0; b < bones; ++b) {
        MrbBuilder::Bone bone{"b" + std::to_string(b)};
        // Bone 0 is the root, with 255 for no parent, and the others hang directly from it.
        bone.parent = b == 0 ? 255 : 0;
        skeleton.push_back(bone);
    }
    builder.chunks.push_back(MrbBuilder::SkeletonChunk(skeleton));
    builder.chunks.push_back(MrbBuilder::MeshChunk(Fan(bones)));
    return builder.Build();
}

TEST_F(GeometryLoaderTest, SkinnedMrbTrianglesSplitIntoBatchesOfAtMostEightBones) {
    dxModel model;
    ASSERT_TRUE(Load(LoadMrbGeometry, FanImage(12), model)) << error_;
    const dxModelLod& lod = *model.parts[0]->lod[0];
    ASSERT_EQ(lod.BatchCount(), 2u);
    // b0 is in every triangle: the first batch takes b0..b7, the second b0 and b8..b11.
    EXPECT_EQ(lod.Batch(0)->palette, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(lod.Batch(1)->palette, (std::vector<uint8_t>{0, 8, 9, 10, 11}));
    // Four triangles, those of b8 to b11, with three indices each.
    EXPECT_EQ(Indices(*lod.Batch(1)).size(), 12u);
    const dxCachedVertexLayout layout = dxCachedVertexLayout::For(3, false);
    // The centre is repeated as vertex 0 of this batch, because a batch draws from its own
    // vertices; vertex 1 is then the first of b8.
    const std::vector<uint8_t> v = Vertices(*lod.Batch(1));
    EXPECT_EQ(v[layout.stride + layout.indexOffset], 1);  // b8 is slot 1 of the second palette
    for (uint32_t i = 0; i < lod.BatchCount(); ++i) EXPECT_TRUE(lod.Batch(i)->Draw(true));
}

TEST_F(GeometryLoaderTest, AnUnskinnedMrbMeshIsOneBatchWithFieldsAtTheirOffsets) {
    MrbBuilder::Mesh mesh = Fan(12);
    // Without bone names the mesh is unskinned, though its skins are still there, so the limit of
    // eight bones does not split the twelve triangles.
    mesh.boneNames.clear();
    mesh.colours = {0x11223344u};
    // The same colour at each corner, so no position needs a second vertex: 1 centre + 2 x 12 =
    // 25. Different colours on a shared corner would call for more.
    mesh.colourIndices.assign(mesh.triangles.size(), {0, 0, 0});
    MrbBuilder builder;
    builder.chunks.push_back(MrbBuilder::MeshChunk(mesh));
    dxModel model;
    ASSERT_TRUE(Load(LoadMrbGeometry, builder.Build(), model)) << error_;
    const dxModelLod& lod = *model.parts[0]->lod[0];
    ASSERT_EQ(lod.BatchCount(), 1u);
    EXPECT_TRUE(lod.Batch(0)->palette.empty());
    // The unified vertices: the centre once, two a blade.
    EXPECT_EQ(lod.Batch(0)->VertexBuffer()->main.vertexCount, 25u);
    const dxCachedVertexLayout layout = dxCachedVertexLayout::For(0, true);
    const std::vector<uint8_t> v = Vertices(*lod.Batch(0));
    EXPECT_EQ(Float(v, layout.stride), 1.0f);
    EXPECT_EQ(Word(v, layout.stride + layout.colourOffset), 0x11223344u);
    EXPECT_EQ(Float(v, layout.stride + layout.uvOffset), 0.0f);  // no uvs in the file: zeros at their place
}

TEST_F(GeometryLoaderTest, MeshesOfOneLongNameFillOnePart) {
    MrbBuilder::Mesh mesh = Fan(1);
    mesh.name = std::string(32, 'n');  // the chunk keeps 31 bytes and its NUL
    MrbBuilder builder;
    builder.chunks.push_back(MrbBuilder::MeshChunk(mesh));
    // Both names are cut to the same 31 bytes, so the second mesh finds the part made by the first
    // and adds to it.
    builder.chunks.push_back(MrbBuilder::MeshChunk(mesh));
    dxModel model;
    ASSERT_TRUE(Load(LoadMrbGeometry, builder.Build(), model)) << error_;
    ASSERT_EQ(model.parts.size(), 1u);
    EXPECT_EQ(model.parts[0]->name, std::string(31, 'n'));

    DxgBuilder dxg = DxgBuilder::OneTriangle();
    // The dxg loader has to cut at the same length: 40 bytes become 31.
    dxg.meshes[0].name = std::string(40, 'd');
    dxg.meshes.push_back(dxg.meshes[0]);
    dxModel fromDxg;
    ASSERT_TRUE(Load(LoadDxgGeometry, dxg.Build(), fromDxg)) << error_;
    ASSERT_EQ(fromDxg.parts.size(), 1u);
    EXPECT_EQ(fromDxg.parts[0]->name, std::string(31, 'd'));
}

TEST_F(GeometryLoaderTest, DamagedMrbMeshesFailAndLeaveNoPart) {
    const auto withMesh = [](MrbBuilder::Mesh mesh) {
        MrbBuilder b;
        b.chunks.push_back(MrbBuilder::MeshChunk(mesh));
        return b.Build();
    };
    // The cases below, except for the last, copy this mesh and break one thing, so that a refusal
    // has a single cause.
    MrbBuilder::Mesh good = Fan(2);
    good.uvs = {{0, 0}};
    good.uvIndices.assign(good.triangles.size(), {0, 0, 0});
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
    };
    std::vector<Case> cases;
    MrbBuilder::Mesh m = good;
    // Two bones give 1 + 2 x 2 = 5 positions, so 4 is the last valid index.
    m.triangles[1][2] = 99;
    cases.push_back({"triangle past the positions", withMesh(m)});
    m = good;
    // There is one uv, so index 1 is just past the end.
    m.uvIndices[0][1] = 1;
    cases.push_back({"uv index past the uvs", withMesh(m)});
    m = good;
    m.uvIndices.pop_back();
    cases.push_back({"fewer uv triples than triangles", withMesh(m)});
    m = good;
    m.skins.pop_back();
    cases.push_back({"fewer skins than positions", withMesh(m)});
    m = good;
    // The mesh has two bone names, and 5 is neither one of them nor the 255 of an unused
    // influence.
    m.skins[1].bones[1] = 5;
    cases.push_back({"skin bone past the names", withMesh(m)});
    m = Fan(9);
    // The corners of the first triangle use 4, 4 and 1 different bones, 9 together. Batches are
    // split between triangles, never inside one, so no palette of eight can hold it.
    m.skins[0].bones = {0, 1, 2, 3};
    m.skins[1].bones = {4, 5, 6, 7};
    m.skins[2].bones = {8, 255, 255, 255};
    cases.push_back({"a triangle over eight bones", withMesh(m)});
    for (const Case& c : cases) {
        dxModel model;
        EXPECT_FALSE(Load(LoadMrbGeometry, c.image, model)) << c.what;
        EXPECT_FALSE(error_.empty()) << c.what;
        EXPECT_TRUE(model.parts.empty()) << c.what;
    }
}

TEST_F(GeometryLoaderTest, MrbSkeletonChunksKeepTheirHierarchySafe) {
    MrbBuilder::Bone root{"root"};
    MrbBuilder::Bone arm{"arm"};
    arm.parent = 2;  // "hand", after it: refused
    MrbBuilder::Bone hand{"hand"};
    hand.parent = 1;
    MrbBuilder builder;
    builder.chunks.push_back(MrbBuilder::SkeletonChunk({root, arm, hand}));
    dxModel model;
    ASSERT_TRUE(Load(LoadMrbGeometry, builder.Build(), model));  // a bad skeleton does not fail the load
    // Arm names hand as its parent and hand names arm, which is a loop. Both come out without a
    // parent, so a walk up the hierarchy still ends.
    EXPECT_EQ(model.skeleton.ParentOf(1), -1);
    EXPECT_EQ(model.skeleton.ParentOf(2), -1);

    MrbBuilder::Bone tip{"tip", 1, 1};  // an attachment point on the arm
    tip.position = {1, 0, 0};
    arm.parent = 0;
    builder.chunks = {MrbBuilder::SkeletonChunk({root, tip, arm})};
    // Patched in the raw bytes: offset 48 is where the second record, the tip, begins, and its
    // byte 5 holds the parent. The value counts records, not bones.
    builder.chunks[0].streams[1].data[48 + 5] = 2;  // the point's parent record is the arm
    dxModel attached;
    ASSERT_TRUE(Load(LoadMrbGeometry, builder.Build(), attached));
    // The tip becomes an attachment point and takes no bone number, so three records give two
    // bones.
    ASSERT_EQ(attached.skeleton.BoneCount(), 2u);
    const dxAttachPoint* point = attached.skeleton.FindAttachPoint("tip");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->boneName, "arm");
    EXPECT_EQ(point->local.m[3][0], 1.0f);
}

TEST_F(GeometryLoaderTest, InfluencesWithoutBonesWeighNothing) {
    MrbBuilder::Mesh mesh = Fan(1);
    // With 255 in all four places the vertex has no bone at all, unlike the fan's usual skin,
    // which fills the first.
    for (auto& skin : mesh.skins) skin.bones = {255, 255, 255, 255};
    MrbBuilder builder;
    builder.chunks.push_back(MrbBuilder::MeshChunk(mesh));
    dxModel model;
    ASSERT_TRUE(Load(LoadMrbGeometry, builder.Build(), model)) << error_;
    const dxModelBatch& batch = *model.parts[0]->lod[0]->Batch(0);
    EXPECT_TRUE(batch.palette.empty());  // no skeleton: nothing to map to
    const dxCachedVertexLayout layout = dxCachedVertexLayout::For(3, false);
    const std::vector<uint8_t> v = Vertices(batch);
    // The three stored weights lie at bytes 12, 16 and 20. They must be written as zeros, and the
    // palette bytes too, so that no slot points into the empty palette.
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Float(v, 12 + 4 * i), 0.0f);
    EXPECT_EQ(Word(v, layout.indexOffset), 0u);
}

TEST_F(GeometryLoaderTest, CollisionTrianglesCarryTheirPlane) {
    MrbBuilder builder;
    MrbBuilder::Triangle t;
    // Three corners in the plane z = 2. The edges (1, 0, 0) and (0, 1, 0) have the cross product
    // (0, 0, 1), so c is 1 and d is -(1 x 2) = -2.
    t.corners = {0, 0, 2, 1, 0, 2, 0, 1, 2};
    t.tag = 9;
    builder.chunks.push_back(MrbBuilder::TriangleChunk({t}));
    builder.chunks.push_back(MrbBuilder::BoxChunk({MrbBuilder::Box{}}, false));
    // A box chunk without streams adds nothing and does not fail the load, so the count below
    // stays at one box.
    MrbBuilder::Chunk noBoxes{kMrbBoxChunk, "", {}};
    builder.chunks.push_back(noBoxes);
    dxModel model;
    ASSERT_TRUE(Load(LoadMrbGeometry, builder.Build(), model));
    ASSERT_EQ(model.collisionTriangles.size(), 1u);
    const dxPlane& plane = model.collisionTriangles[0].plane;
    EXPECT_FLOAT_EQ(plane.c, 1.0f);
    EXPECT_FLOAT_EQ(plane.d, -2.0f);
    EXPECT_EQ(model.collisionTriangles[0].tag, 9u);
    ASSERT_EQ(model.collisionBoxes.size(), 1u);
    EXPECT_EQ(model.collisionBoxes[0].tag, 0);
}

TEST(GeometryLoaderChoiceTest, TheFileNameChoosesTheLoader) {
    // The mrb loader is the default: it takes unknown endings and also "dx", which is too short to
    // hold an ending. Letter case makes no difference.
    const struct {
        const char* name;
        dxGeometryLoader loader;
    } cases[] = {{"a.dxg", LoadDxgGeometry}, {"A.DXG", LoadDxgGeometry}, {"a.mrb", LoadMrbGeometry},
                 {"a.MRB", LoadMrbGeometry}, {"a.txt", LoadMrbGeometry}, {"dx", LoadMrbGeometry}};
    for (const auto& c : cases) EXPECT_EQ(GeometryLoaderFor(c.name), c.loader) << c.name;
    // The range is 2 to 4: values outside it move to the nearer end, and 3 passes unchanged.
    EXPECT_EQ(ClampBlendWeightCount(0), 2u);
    EXPECT_EQ(ClampBlendWeightCount(3), 3u);
    EXPECT_EQ(ClampBlendWeightCount(9), 4u);
}

// ---- dxg ----

TEST_F(GeometryLoaderTest, TheDxgTriangleWritesEveryFieldAtItsOffset) {
    DxgBuilder builder = DxgBuilder::OneTriangle();
    builder.meshes[0].lods[0].colours = {0xFF336699u};
    // A vertex is a position index followed by the indices of its other fields, the colour last,
    // and 0xFFFF says that a field is absent. Vertex 1 lacks only the colour, while vertex 2 has a
    // colour and nothing else, so between them both kinds of default are seen.
    builder.meshes[0].lods[0].batches[0].vertices[2] = {2, 0xFFFF, 0xFFFF, 0};
    builder.meshes[0].lods[0].batches[0].vertices[1] = {1, 0, 1, 0xFFFF};
    dxModel model;
    ASSERT_TRUE(Load(LoadDxgGeometry, builder.Build(), model)) << error_;
    const dxModelBatch& batch = *model.FindPart("tri")->lod[0]->Batch(0);
    const dxCachedVertexLayout layout = dxCachedVertexLayout::For(0, true);
    ASSERT_EQ(batch.VertexBuffer()->main.stride, layout.stride);
    const std::vector<uint8_t> v = Vertices(batch);
    EXPECT_EQ(Float(v, layout.stride), 1.0f);
    EXPECT_EQ(Float(v, layout.stride + layout.normalOffset + 8), 1.0f);
    EXPECT_EQ(Word(v, layout.stride + layout.colourOffset), 0xFFFFFFFFu);  // no colour: white
    EXPECT_EQ(Float(v, layout.stride + layout.uvOffset), 1.0f);
    EXPECT_EQ(Float(v, 2 * layout.stride + layout.normalOffset + 8), 0.0f);  // no normal: zeros
    EXPECT_EQ(Word(v, 2 * layout.stride + layout.colourOffset), 0xFF336699u);
    EXPECT_EQ(Float(v, 2 * layout.stride + layout.uvOffset + 4), 0.0f);
    EXPECT_EQ(Indices(batch), (std::vector<uint16_t>{0, 1, 2}));
}

DxgBuilder SkinnedDxg() {
    DxgBuilder builder = DxgBuilder::OneTriangle();
    builder.bones = DxgBuilder::TwoBones().bones;
    DxgBuilder::Lod& lod = builder.meshes[0].lods[0];
    // Six weights for three positions make two influences a vertex.
    lod.weights = {0.25f, 0.75f, 1.0f, 0.0f, 0.5f, 0.5f};
    // Listed in the reverse of the skeleton's order, so the palette 1, 0 can come only from
    // matching the names, not from counting.
    lod.batches[0].bones = {"arm", "root"};
    lod.batches[0].boneIndices = {0, 1, 1, 0, 1, 1};
    DxgBuilder::Lod shared;
    // This level takes its vertices from level 0 and brings only triangles, turned round here so
    // that its index buffer differs from that of level 0.
    shared.vertexSource = 0;
    shared.batches = lod.batches;
    shared.batches[0].triangles = {{2, 1, 0}};
    builder.meshes[0].lods.push_back(shared);
    return builder;
}

TEST_F(GeometryLoaderTest, DxgSkinnedLevelsShareVerticesAndTakePalettesByName) {
    dxModel model;
    ASSERT_TRUE(Load(LoadDxgGeometry, SkinnedDxg().Build(), model)) << error_;
    const dxModelPart& part = *model.FindPart("tri");
    const dxModelBatch& own = *part.lod[0]->Batch(0);
    EXPECT_EQ(own.palette, (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(model.skeleton.UseCount(0), 2u);
    const dxCachedVertexLayout layout = dxCachedVertexLayout::For(2, false);
    const std::vector<uint8_t> v = Vertices(own);
    // The pair keeps the order of the file even though the larger weight is second, and both
    // weights are stored, which is why the layout is asked for two.
    EXPECT_EQ(Float(v, 12), 0.25f);
    EXPECT_EQ(Float(v, 16), 0.75f);
    EXPECT_EQ(Word(v, layout.indexOffset), 0x00000100u);  // two bytes, then padding
    EXPECT_EQ(Float(v, layout.normalOffset + 8), 1.0f);

    const dxModelLod& shared = *part.lod[1];
    EXPECT_EQ(shared.sharedVertexSource, 0);
    EXPECT_EQ(shared.Batch(0)->VertexBuffer().Get(), own.VertexBuffer().Get());
    EXPECT_NE(shared.Batch(0)->IndexBuffer().Get(), own.IndexBuffer().Get());
    // The shared vertices hold slots of level 0's palette, so this level has none of its own.
    EXPECT_TRUE(shared.Batch(0)->palette.empty());
    EXPECT_EQ(Indices(*shared.Batch(0)), (std::vector<uint16_t>{2, 1, 0}));

    const size_t buffers = BufferCount();
    dxModel again;
    ASSERT_TRUE(Load(LoadDxgGeometry, SkinnedDxg().Build(), again));
    EXPECT_EQ(BufferCount(), buffers);
    // Resolved again from the names against this model's skeleton, although the buffers came from
    // the cache.
    EXPECT_EQ(again.FindPart("tri")->lod[0]->Batch(0)->palette, (std::vector<uint8_t>{1, 0}));
}

TEST_F(GeometryLoaderTest, DxgPalettesOverEightBonesAreSplit) {
    DxgBuilder builder;
    DxgBuilder::Lod lod;
    DxgBuilder::Batch batch;
    for (uint16_t b = 0; b < 10; ++b) {
        builder.bones.push_back({"b" + std::to_string(b), static_cast<uint8_t>(b == 0 ? 255 : 0)});
        batch.bones.push_back("b" + std::to_string(b));
        const float x = b;
        lod.positions.push_back({x, 0, 0});
        lod.positions.push_back({x, 1, 0});
        lod.positions.push_back({x, 0, 1});
        for (uint16_t c = 0; c < 3; ++c) {
            batch.vertices.push_back({static_cast<uint16_t>(3 * b + c), 0xFFFF, 0xFFFF, 0xFFFF});
            // One bone index a vertex, 30 in all, while the weights below come in pairs, 60 in
            // all. The second influence has no index of its own.
            batch.boneIndices.push_back(static_cast<uint8_t>(b));
        }
        batch.triangles.push_back({static_cast<uint16_t>(3 * b), static_cast<uint16_t>(3 * b + 1),
                                   static_cast<uint16_t>(3 * b + 2)});
    }
    lod.weights.assign(lod.positions.size() * 2, 0.5f);
    lod.batches.push_back(batch);
    builder.meshes.push_back({"many", {lod}});
    dxModel model;
    ASSERT_TRUE(Load(LoadDxgGeometry, builder.Build(), model)) << error_;
    const dxModelLod& loaded = *model.FindPart("many")->lod[0];
    ASSERT_EQ(loaded.BatchCount(), 2u);
    // The padding influences name palette entry 0, so b0 comes along.
    EXPECT_EQ(loaded.Batch(0)->palette, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    // b0 is in use by each triangle, so it takes a slot in both palettes: the first is full after
    // b7, and b8 and b9 open the second.
    EXPECT_EQ(loaded.Batch(1)->palette, (std::vector<uint8_t>{0, 8, 9}));
    const dxCachedVertexLayout layout = dxCachedVertexLayout::For(2, false);
    const std::vector<uint8_t> v = Vertices(*loaded.Batch(1));
    // The second batch starts with the first vertex of b8, number 3 x 8 = 24 in the file and 0
    // here, whose x is 8.
    EXPECT_EQ(Float(v, 0), 8.0f);
    EXPECT_EQ(Word(v, layout.indexOffset), 0x00000001u);  // b8 is slot 1; the padding is slot 0, b0
    for (uint32_t i = 0; i < 2; ++i) EXPECT_TRUE(loaded.Batch(i)->Draw(true));

    // A level sharing the split vertices cannot follow them.
    DxgBuilder::Lod shared;
    shared.vertexSource = 0;
    shared.batches = {batch};
    builder.meshes[0].lods.push_back(shared);
    dxModel refused;
    // Splitting has numbered the vertices anew in each batch, so this level's triangles, which use
    // the numbers of the file, would pick the wrong ones. The load is refused as a whole, and the
    // first level is not kept either.
    EXPECT_FALSE(Load(LoadDxgGeometry, builder.Build(), refused));
    EXPECT_TRUE(refused.parts.empty());
}

TEST_F(GeometryLoaderTest, DamagedDxgMeshesFailAndLeaveNoPart) {
    struct Case {
        const char* what;
        DxgBuilder builder;
    };
    std::vector<Case> cases;
    DxgBuilder b = SkinnedDxg();
    // The name is in the batch's list but not in the skeleton, so there is no bone to put in the
    // palette.
    b.meshes[0].lods[0].batches[0].bones[0] = "leg";
    cases.push_back({"a bone the skeleton lacks", b});
    b = DxgBuilder::OneTriangle();
    b.meshes[0].lods.resize(4, b.meshes[0].lods[0]);
    cases.push_back({"four levels of detail", b});
    b = SkinnedDxg();
    // The level's own list now has four vertices, so index 3 would fit there, but the source has
    // three. The check has to go by the source, whose buffer is the one drawn.
    b.meshes[0].lods[1].batches[0].vertices.push_back({0, 0, 0, 0});
    b.meshes[0].lods[1].batches[0].triangles = {{3, 1, 0}};
    cases.push_back({"a shared triangle past the source's vertices", b});
    b = SkinnedDxg();
    // 15 weights over 3 positions are five each, one more than a vertex can have.
    b.meshes[0].lods[0].weights.resize(15, 0.0f);
    cases.push_back({"five weights a position", b});
    for (const Case& c : cases) {
        dxModel model;
        EXPECT_FALSE(Load(LoadDxgGeometry, c.builder.Build(), model)) << c.what;
        EXPECT_FALSE(error_.empty()) << c.what;
        EXPECT_TRUE(model.parts.empty()) << c.what;
    }
    // A file with no meshes is not damaged: the load succeeds and the model stays empty.
    dxModel none;
    DxgBuilder empty;
    EXPECT_TRUE(Load(LoadDxgGeometry, empty.Build(), none));
    EXPECT_TRUE(none.parts.empty());
}

}  // namespace
