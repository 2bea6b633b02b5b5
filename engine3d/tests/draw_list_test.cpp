/*
 * Covers the 2D, 3D and point draw lists from recording to drawing. Between Begin and the
 * outermost End the writers only append commands; End then replays them, fills a shared dynamic
 * vertex buffer and draws neighbouring quads together as one run. The recording device keeps the
 * vertices of each draw, so tests read positions, colours and texture coordinates back by byte
 * offset. Some tests close a run early to inspect the raw command stream before it is replayed.
 */
#include <cmath>
#include <numbers>

#include "engine3d/draw_list.h"
#include "engine3d/tests/engine_fixture.h"
#include "engine3d/texture.h"

namespace draw_list_tests {

using namespace engine_test;

// Bytes per 2D vertex: x, y, z and rhw take 16, the colour 4 and the texture coordinates 8.
constexpr size_t kVertex2D = 28;

class DrawListTest : public EngineTest {
protected:
    // EXPECT is used because an ASSERT returns from its function and can't be used in a
    // constructor.
    DrawListTest() { EXPECT_TRUE(list_.Create(1 << 20, 1024)); }

    std::vector<RecordedCall> Draws() const { return CallsNamed("DrawIndexedPrimitive"); }
    // x, y of vertex i of a 2D draw.
    static std::pair<float, float> At(const RecordedCall& draw, size_t i) {
        return {Float(draw.vertices, i * kVertex2D), Float(draw.vertices, i * kVertex2D + 4)};
    }
    // Texture coordinates start at byte 20, after the 16 bytes of position and the 4 of colour.
    static std::pair<float, float> Uv(const RecordedCall& draw, size_t i) {
        return {Float(draw.vertices, i * kVertex2D + 20), Float(draw.vertices, i * kVertex2D + 24)};
    }

    dxDrawList2D list_;
};

TEST_F(DrawListTest, OnlyTheOutermostEndDrawsEverythingInRecordingOrder) {
    ASSERT_TRUE(list_.Begin());
    EXPECT_TRUE(list_.DrawRect(1, 1, 4, 4, 0, 0, 0, 0, 0xFF0000FF));
    ASSERT_TRUE(list_.Begin());
    EXPECT_TRUE(list_.DrawRect(2, 2, 4, 4, 0, 0, 0, 0, 0xFF00FF00));
    list_.End();
    // The inner End only lowers the nesting; drawing here would split the outer recording.
    EXPECT_TRUE(Draws().empty());
    list_.End();
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[4], 4u);  // two quads, two triangles each
    // Positions are moved by half a pixel, which lines texels up with pixels in Direct3D 8: 1 -
    // 0.5 = 0.5, and the bottom edge is 1 + 4 - 0.5 = 4.5. Vertex 5 below is the top-left of the
    // second quad, as each quad has four vertices.
    EXPECT_EQ(At(draws[0], 1), std::make_pair(0.5f, 0.5f));  // top-left of the first quad
    EXPECT_EQ(At(draws[0], 0), std::make_pair(0.5f, 4.5f));  // its bottom-left comes first
    EXPECT_EQ(At(draws[0], 5), std::make_pair(1.5f, 1.5f));
    EXPECT_EQ(Word(draws[0].vertices, 16), 0xFF0000FFu);
    EXPECT_EQ(Float(draws[0].vertices, 12), 1.0f);  // rhw
    EXPECT_TRUE(list_.Commands().empty());
}

TEST_F(DrawListTest, The1025thQuadStartsASecondRun) {
    ASSERT_TRUE(list_.Begin());
    for (int i = 0; i < 1025; ++i) ASSERT_TRUE(list_.DrawRect(0, 0, 1, 1, 0, 0, 0, 0, 0));
    // Closing the run puts its quad count in the header word, so the stream can be checked before
    // End empties it.
    list_.CloseQuadRun();
    const std::vector<uint8_t> stream(list_.Commands().begin(), list_.Commands().end());
    // A run is a 4-byte header plus 40 bytes per quad: 4 + 40960 + 4 + 40 = 41008.
    ASSERT_EQ(stream.size(), 4 + 1024 * 40 + 4 + 40u);
    // The header holds the quad count in its upper 16 bits and the tag 4 in its low byte.
    EXPECT_EQ(Word(stream, 0), 1024u << 16 | 4);
    EXPECT_EQ(Word(stream, 4 + 1024 * 40), 1u << 16 | 4);
    list_.End();
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args[4], 2048u);
    EXPECT_EQ(draws[1].args[4], 2u);
    // The second run did not fit after the first: the buffer started over.
    auto* vb = dynamic_cast<HeadlessVertexBuffer*>(device_->State().streams[0].buffer.get());
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(vb->DiscardLocks(), 2u);
    EXPECT_EQ(vb->NoOverwriteLocks(), 0u);
    EXPECT_EQ(draws[1].args[1], 0u);  // minimum index of the second run
}

TEST_F(DrawListTest, RunsShareTheBufferWithoutDiscardWhileTheyFit) {
    std::shared_ptr<Texture> a, b;
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &a), D3D_OK);
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &b), D3D_OK);
    ASSERT_TRUE(list_.Begin());
    list_.SetTexture(a);
    list_.DrawRect(0, 0, 1, 1, 0, 0, 8, 8, 0);
    // A different texture ends the current run, since one draw can use only one texture here.
    list_.SetTexture(b);
    list_.DrawRect(0, 0, 1, 1, 0, 0, 8, 8, 0);
    list_.End();
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].args[1], 4u);  // after the first run's four vertices
    // The first quad used six indices, so the second draw starts at index 6.
    EXPECT_EQ(draws[1].args[3], 6u);
    auto* vb = dynamic_cast<HeadlessVertexBuffer*>(device_->State().streams[0].buffer.get());
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(vb->DiscardLocks(), 1u);
    // Only the first run discards the buffer; the second is appended without overwriting, so the
    // vertices of the first draw stay valid.
    EXPECT_EQ(vb->NoOverwriteLocks(), 1u);
}

TEST_F(DrawListTest, AnEmptyRunReplaysAsASkip) {
    ASSERT_TRUE(list_.Begin());
    ASSERT_TRUE(list_.OpenQuadRun());
    list_.CloseQuadRun();
    // A run closed without quads has a header of 0, which the replay must step over to reach the
    // next command.
    EXPECT_EQ(Word({list_.Commands().begin(), list_.Commands().end()}, 0), 0u);
    list_.DrawRect(3, 3, 1, 1, 0, 0, 0, 0, 0);
    list_.End();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(At(Draws()[0], 1), std::make_pair(2.5f, 2.5f));
}

TEST_F(DrawListTest, TexturesAreRecordedOnceAndANullTextureGivesZeroUv) {
    std::shared_ptr<Texture> texture;
    ASSERT_EQ(device_->CreateTexture(64, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    ASSERT_TRUE(list_.Begin());
    list_.SetTexture(texture);
    // The same texture again adds no command, which the count of 2 below confirms.
    list_.SetTexture(texture);
    list_.DrawRect(0, 0, 16, 16, 16, 8, 32, 16, 0);
    list_.SetTexture(std::shared_ptr<Texture>());
    list_.DrawRect(0, 0, 16, 16, 16, 8, 32, 16, 0);
    size_t textureCommands = 0;
    const std::vector<uint8_t> stream(list_.Commands().begin(), list_.Commands().end());
    // Steps by command size: 8 bytes for a texture, 4 for a run header, 40 for a quad. Only these
    // three are recorded here; another kind would throw the walk off.
    for (size_t at = 0; at < stream.size();) {
        const uint32_t word = Word(stream, at);
        if ((word & 0xFF) == tag2d::kTexture) ++textureCommands;
        at += (word & 0xFF) == tag2d::kTexture ? 8 : (word & 0xFF) == tag2d::kRun ? 4 : 40;
    }
    EXPECT_EQ(textureCommands, 2u);
    list_.End();
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(Uv(draws[0], 1), std::make_pair(0.25f, 0.25f));  // top-left: 16 / 64, 8 / 32
    // The right edge is (16 + 32) / 64 and the bottom edge (8 + 16) / 32, both 0.75. Without a
    // texture there is no size to divide by, so the second quad gets 0.
    EXPECT_EQ(Uv(draws[0], 2), std::make_pair(0.75f, 0.75f));  // bottom-right
    EXPECT_EQ(Uv(draws[1], 2), std::make_pair(0.0f, 0.0f));
    const auto bound = CallsNamed("SetTexture");
    ASSERT_EQ(bound.size(), 2u);
    EXPECT_EQ(bound[0].args[1], Headless(texture).Id());
    EXPECT_EQ(bound[1].args[1], 0u);
}

TEST_F(DrawListTest, RotationTurnsQuadsAboutTheirCentre) {
    ASSERT_TRUE(list_.Begin());
    list_.SetMode(1);
    list_.DrawRect(10, 10, 20, 20, 0, 0, 0, 0, 0);  // angle 0: unrotated
    list_.SetRotation(std::numbers::pi_v<float> / 2, 0, 0);
    list_.DrawRect(10, 10, 20, 20, 0, 0, 0, 0, 0);
    list_.End();
    const auto draws = Draws();
    // The rotation changes between the two quads without splitting the run.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(At(draws[0], 2), std::make_pair(29.5f, 29.5f));
    // The middle of the right edge (vertices 2 and 3) moves to the middle of the top edge.
    const auto [x2, y2] = At(draws[0], 6);
    const auto [x3, y3] = At(draws[0], 7);
    // The centre is (19.5, 19.5) and the right edge's middle (29.5, 19.5), so a quarter turn takes
    // it to (19.5, 9.5).
    EXPECT_NEAR((x2 + x3) / 2, 19.5f, 1e-4);
    EXPECT_NEAR((y2 + y3) / 2, 9.5f, 1e-4);
}

TEST_F(DrawListTest, WritersRefuseOutsideARecordingAndBeginNeedsCreatedBuffers) {
    EXPECT_FALSE(list_.DrawRect(0, 0, 1, 1, 0, 0, 0, 0, 0));
    EXPECT_FALSE(list_.SetRenderState(D3DRS_ZENABLE, 1));
    EXPECT_FALSE(list_.SetMode(1));
    EXPECT_TRUE(list_.Commands().empty());
    dxDrawList2D uncreated;
    EXPECT_FALSE(uncreated.Begin());
    // An End after a refused Begin must not push the nesting below 0.
    uncreated.End();
    EXPECT_EQ(uncreated.Nesting(), 0);
}

TEST_F(DrawListTest, TheOutermostBeginSetsTheListStates) {
    // Set to 1 first, so that the 0 read below proves that Begin changed it. The states are read
    // before End, so they are set at once and not at replay.
    SetRenderStateCached(D3DRS_ZENABLE, 1);
    ASSERT_TRUE(list_.Begin());
    uint32_t value = 0;
    device_->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, 0u);
    device_->GetRenderState(D3DRS_DESTBLEND, &value);
    EXPECT_EQ(value, D3DBLEND_INVSRCALPHA);
    device_->GetTextureStageState(0, D3DTSS_MAGFILTER, &value);
    EXPECT_EQ(value, D3DTEXF_POINT);
    EXPECT_EQ(device_->State().vertexShader, kFvf2D);
    EXPECT_NE(device_->State().indices, nullptr);
    list_.End();
}

TEST_F(DrawListTest, A3DQuadWithoutAFrameDrawsNothingAndTheOthersDraw) {
    dxDrawList3D list;
    ASSERT_TRUE(list.Create(10240, 1024));
    ASSERT_TRUE(list.Begin());
    // No frame flags have been set yet, so this quad is recorded but gives no triangles.
    list.DrawQuad(5, 5, 5, 1, 1, 0xFFFFFFFF);
    list.SetFrameFlags(1);
    list.DrawQuad(1, 2, 3, 0.5f, 2, 0xFF00FF00);
    list.SetFrameFlags(2);
    list.DrawQuadUv(0, 0, 0, 1, 1, 0.25f, 0.5f, 0.75f, 1.0f, 0);
    list.End();
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[4], 4u);  // two quads drawn
    // Eight vertices of 24 bytes: position 12, colour 4, texture coordinates 8.
    ASSERT_EQ(draws[0].vertices.size(), 8 * 24u);
    // Camera-facing with an identity view: corners around the centre.
    EXPECT_EQ(Float(draws[0].vertices, 0), 0.5f);
    // The sizes given are half sizes: the corner lies at 1 - 0.5 = 0.5 and 2 - 2 = 0, with the
    // centre's z of 3.
    EXPECT_EQ(Float(draws[0].vertices, 4), 0.0f);
    EXPECT_EQ(Float(draws[0].vertices, 8), 3.0f);
    EXPECT_EQ(Word(draws[0].vertices, 12), 0xFF00FF00u);
    // Lying flat: (-hw, +hh, 0) lands on the ground plane.
    EXPECT_NEAR(Float(draws[0].vertices, 5 * 24 + 4), 0.0f, 1e-6);
    // Only the distance from the centre is checked; the sign depends on which way the quad is laid
    // down.
    EXPECT_NEAR(std::fabs(Float(draws[0].vertices, 5 * 24 + 8)), 1.0f, 1e-6);
    EXPECT_EQ(Float(draws[0].vertices, 5 * 24 + 16), 0.25f);
    EXPECT_EQ(Float(draws[0].vertices, 5 * 24 + 20), 0.5f);
}

TEST_F(DrawListTest, PointsAreCopiedAsTheyStandAndDrawnInOneCall) {
    dxPointList points;
    ASSERT_TRUE(points.Create(10000, 1024));
    ASSERT_TRUE(points.Begin());
    for (int i = 0; i < 3; ++i) points.DrawPoint(static_cast<float>(i), 1, 2, 0xFF000000u + i);
    points.End();
    const auto draws = CallsNamed("DrawPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args, (std::vector<uint64_t>{D3DPT_POINTLIST, 0, 3}));
    // Point vertices take 16 bytes, so byte 32 is the third point's x and byte 44 its colour.
    EXPECT_EQ(Float(draws[0].vertices, 32), 2.0f);
    EXPECT_EQ(Word(draws[0].vertices, 44), 0xFF000002u);
    uint32_t value = 0;
    // Read after End, so the list leaves point sprites switched on.
    device_->GetRenderState(D3DRS_POINTSPRITEENABLE, &value);
    EXPECT_EQ(value, 1u);
}

}  // namespace draw_list_tests
