/*
 * Checks the quads, box and mesh triangles that the drawing helpers emit. The 2D tests draw into
 * one global draw list, which records between Begin and End, and Recorded and QuadRects turn its
 * byte stream back into tags and floats to compare. The box and leaf tests look instead at the
 * calls the fixture's device recorded. The fixture creates the draw list for each test and
 * releases it afterwards, so a test only has to pair Begin with End.
 */
#include <bit>

#include "engine3d/draw_list.h"
#include "engine3d/primitives.h"
#include "engine3d/tests/engine_fixture.h"
#include "tools/dxg_builder.h"

namespace primitives_tests {

using namespace engine_test;

class PrimitivesTest : public EngineTest {
protected:
    PrimitivesTest() {
        prim_.SetOwned(false);
        EXPECT_TRUE(GetDrawList2D().Create(1 << 16, 1024));
    }
    ~PrimitivesTest() override { GetDrawList2D().Release(); }

    // Tags and, for quads, (x, y, w, h) of the recorded 2D stream.
    static std::vector<std::pair<uint8_t, std::vector<float>>> Recorded() {
        // Indexed by tag. Each size counts the 4-byte command header, so a command of 40 bytes has
        // nine fields. The sizes must match what the draw list writes, since one wrong entry puts
        // every later command out of step, and tags must stay below 13, the table's length.
        static constexpr uint32_t kSizes[] = {4, 8, 12, 16, 4, 40, 44, 32, 36, 16, 20, 16, 8};
        GetDrawList2D().CloseQuadRun();
        const auto s = GetDrawList2D().Commands();
        std::vector<std::pair<uint8_t, std::vector<float>>> out;
        for (size_t at = 0; at + 4 <= s.size();) {
            const uint8_t tag = s[at];
            std::vector<float> fields;
            for (size_t i = 4; i < kSizes[tag]; i += 4) {
                float f = 0;
                // The bits are copied unconverted, so an integer field arrives as a float with the
                // same bit pattern. The fill test gets such fields back with std::bit_cast.
                std::memcpy(&f, s.data() + at + i, 4);
                fields.push_back(f);
            }
            out.emplace_back(tag, fields);
            at += kSizes[tag];
        }
        return out;
    }
    static std::vector<std::vector<float>> QuadRects() {
        std::vector<std::vector<float>> out;
        for (const auto& [tag, f] : Recorded()) {
            if (tag == tag2d::kRectDepth) out.push_back({f[0], f[1], f[2], f[3]});
        }
        return out;
    }

    CDrawPrim prim_;
};

TEST_F(PrimitivesTest, OutsideARecordingNothingIsWrittenAndTheResultIsStill1) {
    EXPECT_EQ(prim_.FillRect({0, 0, 10, 10}, 0, 0xFFFFFFFF, 0), 1);
    EXPECT_TRUE(GetDrawList2D().Commands().empty());
}

TEST_F(PrimitivesTest, LinesDropDiagonalSegmentsAndKeepTheirDirection) {
    ASSERT_TRUE(GetDrawList2D().Begin());
    // Vertices pair up: x 10 to 4 at y 5 gives width -6 and height 1, the diagonal gives nothing,
    // and y 2 to 9 at x 2 gives width 1 and height 7. The seventh vertex has no partner.
    const Prim2DVertex list[] = {{10, 5, 0}, {4, 5, 0}, {0, 0, 0}, {3, 3, 0}, {2, 2, 0}, {2, 9, 0}, {7, 7, 0}};
    prim_.DrawPrimitive2D(CDrawPrim::kLineList, list, 0, 7, 0);
    EXPECT_EQ(QuadRects(), (std::vector<std::vector<float>>{{10, 5, -6, 1}, {2, 2, 1, 7}}));
    GetDrawList2D().End();

    ASSERT_TRUE(GetDrawList2D().Begin());
    // Each vertex after the first ends a segment begun by the one before it. The first two
    // segments give quads; neither the diagonal (5,4) to (6,6) nor the vertical (6,6) to (6,9)
    // after it is in the expected list.
    const Prim2DVertex strip[] = {{0, 0, 0}, {5, 0, 0}, {5, 4, 0}, {6, 6, 0}, {6, 9, 0}};
    prim_.DrawPrimitive2D(CDrawPrim::kLineStrip, strip, 0, 5, 0);
    EXPECT_EQ(QuadRects(), (std::vector<std::vector<float>>{{0, 0, 5, 1}, {5, 0, 1, 4}}));
    GetDrawList2D().End();
}

TEST_F(PrimitivesTest, RectangleListsUseWholeGroupsOfFour) {
    Prim2DVertex v[8];
    MakeRectCorners({1, 2, 11, 22}, v, 0);
    MakeRectCorners({3, 4, 5, 6}, v + 4, 0);
    // 8 vertices make two quads, 7 make one with three left over, and 3 make none.
    for (int count : {8, 7, 3}) {
        ASSERT_TRUE(GetDrawList2D().Begin());
        prim_.DrawPrimitive2D(CDrawPrim::kRectList, v, 0, count, 0);
        EXPECT_EQ(QuadRects().size(), static_cast<size_t>(count / 4)) << count;
        GetDrawList2D().End();
    }
}

TEST_F(PrimitivesTest, AFillClearsTextureAndRotationAndTurnsBlendingOffAroundItsQuad) {
    std::shared_ptr<Texture> texture;
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    ASSERT_TRUE(GetDrawList2D().Begin());
    // Set beforehand so that the fill has a texture and a rotation to clear. The commands recorded
    // up to here are cut off again by their count.
    GetDrawList2D().SetTexture(texture);
    GetDrawList2D().SetRotation(1.0f, 0, 0);
    const size_t before = Recorded().size();
    prim_.FillRect({0, 0, 4, 4}, 0.5f, 0xFF00FF00, CDrawPrim::kNoBlend);
    auto recorded = Recorded();
    recorded.erase(recorded.begin(), recorded.begin() + static_cast<ptrdiff_t>(before));
    std::vector<uint8_t> tags;
    for (const auto& r : recorded) tags.push_back(r.first);
    // The quad is at index 6, with its state before it and the blending restored behind it. The
    // checks below rely on these positions: 2 and 9 are the render states, whose second field is
    // the value.
    EXPECT_EQ(tags, (std::vector<uint8_t>{tag2d::kStageState, tag2d::kStageState, tag2d::kRenderState,
                                          tag2d::kTexture, tag2d::kRotation, tag2d::kRun, tag2d::kRectDepth,
                                          tag2d::kStageState, tag2d::kStageState, tag2d::kRenderState}));
    EXPECT_EQ(std::bit_cast<uint32_t>(recorded[2].second[1]), 0u);  // alpha blending off before
    EXPECT_EQ(std::bit_cast<uint32_t>(recorded[9].second[1]), 1u);  // and on after
    EXPECT_EQ(std::bit_cast<uint32_t>(recorded[3].second[0]), 0u);  // no texture
    EXPECT_EQ(recorded[4].second[0], 0.0f);
    GetDrawList2D().End();
}

TEST_F(PrimitivesTest, ABoxIsTwelveLitTrianglesWithFaceNormals) {
    OrientedBox box;
    box.centre = {1, 2, 3};
    box.size = {2, 4, 6};
    box.axis[0] = {1, 0, 0}, box.axis[1] = {0, 1, 0}, box.axis[2] = {0, 0, 1};
    ::Vector3 corners[8];
    OrientedBoxCorners(box, corners);
    // The size is the full extent, so half of it goes to either side of the centre: x 1 - 1 = 0, y
    // 2 + 2 = 4, z 3 - 3 = 0, and for corner 6 x 1 + 1 = 2.
    EXPECT_EQ(corners[0].x, 0.0f);
    EXPECT_EQ(corners[0].y, 4.0f);
    EXPECT_EQ(corners[0].z, 0.0f);
    EXPECT_EQ(corners[6].x, 2.0f);
    EXPECT_EQ(DrawCollisionBox(box, 0x80FF0000), 12);
    const auto draws = CallsNamed("DrawPrimitiveUP");
    ASSERT_EQ(draws.size(), 1u);
    // Twelve triangles with three vertices each, none shared. A vertex is a position and a normal
    // of three floats apiece, so byte 20 is the z of the first normal.
    ASSERT_EQ(draws[0].vertices.size(), 36u * 24);
    // The first face (corners 0, 1, 2) faces -z.
    EXPECT_EQ(Float(draws[0].vertices, 20), -1.0f);
    uint32_t factor = 0;
    device_->GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
    EXPECT_EQ(factor, 0x80FF0000u);

}

// The octree's own leaf geometry draws: each triangle's corners go through the
// batch's vertex references to the level's positions.
TEST_F(PrimitivesTest, LeafGeometryDrawsItsTrianglesThroughTheVertexReferences) {
    tools::DxgBuilder builder = tools::DxgBuilder::Quad({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}});
    auto& batch = builder.meshes[0].lods[0].batches[0];
    // The references run backwards, so indices that bypassed them would read 0, 2, 1, 1, 2, 3 and
    // fail the check below.
    batch.vertices = {{3, 0xFFFF, 0xFFFF, 0xFFFF}, {2, 0xFFFF, 0xFFFF, 0xFFFF}, {1, 0xFFFF, 0xFFFF, 0xFFFF},
                      {0, 0xFFFF, 0xFFFF, 0xFFFF}};
    const std::vector<uint8_t> image = builder.Build();
    dxOctGeomSet set;
    ASSERT_TRUE(set.LoadMeshes(image));
    EXPECT_EQ(DrawMeshTriangles(set), 2);
    const auto draws = CallsNamed("DrawIndexedPrimitiveUP");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].result, D3D_OK);
    ASSERT_EQ(draws[0].indices.size(), 12u);
    // Triangles (0, 2, 1) and (1, 2, 3) of the references name positions (3, 1, 2) and (2, 1, 0).
    const uint16_t expected[] = {3, 1, 2, 2, 1, 0};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Half(draws[0].indices, i * 2), expected[i]) << i;
    EXPECT_EQ(draws[0].vertices.size(), 4u * 12);
    EXPECT_EQ(DrawMeshTriangles(dxOctGeomSet{}), 0);
}

}  // namespace primitives_tests
