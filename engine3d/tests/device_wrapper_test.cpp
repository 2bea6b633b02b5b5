/*
 * Tests the cached device calls against a device that records what reaches it. The cached setters
 * compare with the values array of the one global wrapper and pass on only what differs, so most
 * tests count recorded calls by name or look into that array directly. The counts start from the
 * state the fixture's reset left behind and from an empty record. Further tests cover the recorded
 * default state block, the base path and file reader, and the SSE routines, which need no device
 * at all.
 */
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/memory/cl_buffer.h"
#include "engine3d/tests/engine_fixture.h"
#include "platform/os/process.h"

namespace device_wrapper_tests {

using namespace engine_test;

class DeviceWrapperTest : public EngineTest {};

TEST_F(DeviceWrapperTest, RedundantSetsAreFilteredOnlyWhileTheCacheIsOn) {
    SetRenderStateCached(D3DRS_ALPHABLENDENABLE, 0);  // the value the reset left
    EXPECT_TRUE(CallsNamed("SetRenderState").empty());
    SetRenderStateCached(D3DRS_ALPHABLENDENABLE, 1);
    SetRenderStateCached(D3DRS_ALPHABLENDENABLE, 1);
    EXPECT_EQ(CallsNamed("SetRenderState").size(), 1u);

    // The reset already disabled the colour op of the stages after the first, so this set is
    // redundant too.
    SetTextureStageStateCached(3, D3DTSS_COLOROP, D3DTOP_DISABLE);
    EXPECT_TRUE(CallsNamed("SetTextureStageState").empty());
    SetPixelShaderCached(0);
    SetVertexShaderCached(D3DFVF_XYZ);
    EXPECT_TRUE(CallsNamed("SetPixelShader").empty());
    EXPECT_TRUE(CallsNamed("SetVertexShader").empty());

    SetStateCacheEnabled(false);
    SetRenderStateCached(D3DRS_ALPHABLENDENABLE, 1);
    SetTextureStageStateCached(3, D3DTSS_COLOROP, D3DTOP_DISABLE);
    // One call from before and one now, although the value didn't change; the stage state was
    // filtered earlier, so its count is only 1.
    EXPECT_EQ(CallsNamed("SetRenderState").size(), 2u);
    EXPECT_EQ(CallsNamed("SetTextureStageState").size(), 1u);
}

TEST_F(DeviceWrapperTest, SoftwareProcessingChangeForgetsTheStreamBindings) {
    std::shared_ptr<VertexBuffer> vb;
    ASSERT_EQ(device_->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vb), D3D_OK);
    SetStreamSourceCached(0, vb, 16);
    SetVertexShaderCached(0x142);
    dxDeviceWrapper& w = *GetDeviceWrapper();

    SetRenderStateCached(D3DRS_SOFTWAREVERTEXPROCESSING, 0);  // unchanged: nothing forgotten
    EXPECT_NE(w.values[value_slot::kStream], 0);
    SetRenderStateCached(D3DRS_SOFTWAREVERTEXPROCESSING, 1);
    // The zeroed slots and the all-ones shader value match neither the buffer nor 0x142, so
    // setting the same bindings again must get through to the device.
    for (uint32_t slot = 0; slot <= value_slot::kBaseVertex; ++slot) EXPECT_EQ(w.values[slot], 0) << slot;
    EXPECT_EQ(w.values[value_slot::kVertexShader], 0xFFFFFFFF);
    // Without clearing, the first bindings would be counted along with the repeated ones.
    device_->ClearCalls();
    SetVertexShaderCached(0x142);
    SetStreamSourceCached(0, vb, 16);
    EXPECT_EQ(CallsNamed("SetVertexShader").size(), 1u);
    EXPECT_EQ(CallsNamed("SetStreamSource").size(), 1u);

    // With the cache off the rule does not apply.
    SetStateCacheEnabled(false);
    SetRenderStateCached(D3DRS_SOFTWAREVERTEXPROCESSING, 0);
    EXPECT_NE(w.values[value_slot::kStream], 0);
}

TEST_F(DeviceWrapperTest, StreamsAreSkippedOnlyWhenBufferAndStrideMatchAndUserDrawsUnbindThem) {
    std::shared_ptr<VertexBuffer> vb;
    ASSERT_EQ(device_->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vb), D3D_OK);
    SetStreamSourceCached(0, vb, 16);
    SetStreamSourceCached(0, vb, 16);
    SetStreamSourceCached(0, vb, 32);
    // The second set is dropped; the third has the same buffer but another stride, so it goes
    // through.
    EXPECT_EQ(CallsNamed("SetStreamSource").size(), 2u);

    const float vertices[9] = {};
    // Drawing from user memory leaves stream 0 unbound on the device. If the cache still held the
    // buffer, the identical set below would be skipped and later draws would have no vertices.
    DrawPrimitiveUPWrapped(D3DPT_TRIANGLELIST, 1, vertices, 12);
    SetStreamSourceCached(0, vb, 32);
    EXPECT_EQ(CallsNamed("SetStreamSource").size(), 3u);

    const uint16_t indices[3] = {0, 1, 2};
    SetIndicesCached(nullptr);
    DrawIndexedPrimitiveUPWrapped(D3DPT_TRIANGLELIST, 0, 3, 1, indices, D3DFMT_INDEX16, vertices, 12);
    // The indexed variant must forget both the vertex stream and the index buffer.
    EXPECT_EQ(GetDeviceWrapper()->values[value_slot::kStream], 0);
    EXPECT_EQ(GetDeviceWrapper()->values[value_slot::kIndices], 0);
}

TEST_F(DeviceWrapperTest, ShaderConstantsReachTheDeviceOnlyWhenTheirBytesChange) {
    const float a[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    SetVertexShaderConstantCached(10, a, 2);
    SetVertexShaderConstantCached(10, a, 2);
    // Only the last of the eight floats differs, yet both four-float registers are sent again.
    float b[8] = {1, 2, 3, 4, 5, 6, 7, 9};
    SetVertexShaderConstantCached(10, b, 2);
    const auto calls = CallsNamed("SetVertexShaderConstant");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].floats[7], 9.0f);
}

TEST_F(DeviceWrapperTest, ResetSetsTheDefaultStatesInOrderAndCachesThem) {
    GetDeviceWrapper()->ResetDeviceState();
    const auto states = CallsNamed("SetRenderState");
    // The cache already holds these defaults from the setup, yet the full set arrives, so the
    // reset isn't filtered.
    ASSERT_EQ(states.size(), 74u);
    EXPECT_EQ(states.front().args, (std::vector<uint64_t>{7, 1}));
    EXPECT_EQ(states[1].args, (std::vector<uint64_t>{8, 3}));
    EXPECT_EQ(states.back().args, (std::vector<uint64_t>{171, 1}));
    // 27 defaults on each of 8 stages, then colour op and coordinate index of stages 1-7.
    const auto stages = CallsNamed("SetTextureStageState");
    ASSERT_EQ(stages.size(), 27u * 8 + 14);
    EXPECT_EQ(stages[0].args, (std::vector<uint64_t>{0, 1, 4}));
    EXPECT_EQ(stages.back().args, (std::vector<uint64_t>{7, D3DTSS_TEXCOORDINDEX, 7}));
    EXPECT_EQ(CallsNamed("SetVertexShaderConstant").size(), 96u);
    EXPECT_EQ(CallsNamed("SetPixelShaderConstant").size(), 8u);
    EXPECT_EQ(CallsNamed("SetLight").size(), 4u);
    EXPECT_EQ(CallsNamed("SetTransform").size(), 14u);
    Viewport viewport;
    device_->GetViewport(&viewport);
    EXPECT_EQ(viewport, (Viewport{0, 0, 640, 480, 0.0f, 1.0f}));

    const dxDeviceWrapper& w = *GetDeviceWrapper();
    EXPECT_EQ(w.values[value_slot::kRenderState + 60], 0xFFFFFFFF);  // texture factor
    // Each stage takes 29 slots, so 29 * 2 + state addresses stage 2. Later stages start disabled,
    // with their own number as coordinate index, while stage 0 modulates.
    EXPECT_EQ(w.values[value_slot::kStageState + 29 * 2 + D3DTSS_COLOROP], D3DTOP_DISABLE);
    EXPECT_EQ(w.values[value_slot::kStageState + 29 * 2 + D3DTSS_TEXCOORDINDEX], 2);
    EXPECT_EQ(w.values[value_slot::kStageState + D3DTSS_COLOROP], D3DTOP_MODULATE);
    EXPECT_EQ(w.values[value_slot::kVertexShader], D3DFVF_XYZ);
}

TEST_F(DeviceWrapperTest, AttachRecordsOneStateBlockThatTheDeviceAppliesAndRestoreKeepsIt) {
    dxDeviceWrapper& w = *GetDeviceWrapper();
    // -1 means that no state block is held.
    EXPECT_NE(w.stateBlock, -1);
    EXPECT_NE(w.defaultContext.Get(), nullptr);
    // The recorded defaults reached the device, as the value cache says.
    uint32_t value = 0;
    device_->GetRenderState(D3DRS_TEXTUREFACTOR, &value);
    EXPECT_EQ(value, 0xFFFFFFFFu);
    device_->GetTextureStageState(1, D3DTSS_TEXCOORDINDEX, &value);
    EXPECT_EQ(value, 1u);
    EXPECT_TRUE(w.Restore());
    EXPECT_TRUE(CallsNamed("BeginStateBlock").empty());  // one is held: no second recording
    w.Invalidate();
    ASSERT_EQ(CallsNamed("DeleteStateBlock").size(), 1u);
    EXPECT_EQ(w.stateBlock, -1);
    EXPECT_EQ(w.defaultContext.Get(), nullptr);
    EXPECT_TRUE(w.Restore());
    // The first Restore had a block and recorded nothing; after Invalidate there is none, so this
    // is the only recording.
    EXPECT_EQ(CallsNamed("EndStateBlock").size(), 1u);
    EXPECT_NE(w.stateBlock, -1);
    EXPECT_NE(w.defaultContext.Get(), nullptr);
}

TEST_F(DeviceWrapperTest, ASecondWrapperIsRefusedAndTheFirstStays) {
    dxDeviceWrapper* first = GetDeviceWrapper();
    EXPECT_FALSE(dxCreateDeviceWrapper(device_));
    EXPECT_EQ(GetDeviceWrapper(), first);
    EXPECT_EQ(GetEngineDevice(), device_.get());
}

TEST_F(DeviceWrapperTest, BasePathLosesOneTrailingSeparatorButNotATrailByte) {
    struct Case {
        std::string path;
        std::string stored;
    };
    // The cases run in order on one wrapper: the ignored "x" leaves the path of the case before
    // it. In the last case 0x95 0x41 is a complete two-byte character, so the backslash after it
    // is a real separator and goes.
    const Case cases[] = {
        {"C:\\game\\data\\", "C:\\game\\data"},
        {"C:/game/data/", "C:/game/data"},
        {"C:\\game\\data", "C:\\game\\data"},
        {"x", "C:\\game\\data"},               // one byte: ignored
        {"dir\x95\\", "dir\x95\\"},             // lead byte 0x95 with trail byte '\'
        {"dir\x95\x41\\", "dir\x95\x41"},
    };
    dxDeviceWrapper& w = *GetDeviceWrapper();
    for (const Case& c : cases) {
        w.SetBasePath(c.path);
        EXPECT_EQ(w.basePath, c.stored) << c.path;
    }
}

TEST_F(DeviceWrapperTest, TheDefaultReaderFindsDataNamesWithBackslashesBelowTheBasePath) {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("vyr_wrapper_read_" + std::to_string(platform::GetProcessId()));
    fs::create_directories(base / "model" / "sample");
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // read.
    std::ofstream(base / "model" / "sample" / "a.txt") << "abc";
    dxDeviceWrapper& w = *GetDeviceWrapper();
    w.SetBasePath(base.string());
    cl::clBuffer buffer;
    EXPECT_TRUE(dxDefaultReadFile("model\\sample\\a.txt", buffer));
    EXPECT_EQ(buffer.Size(), 3u);
    EXPECT_FALSE(dxDefaultReadFile("model\\sample\\missing.txt", buffer));
    // The caches upper-case their names; the file on disk is lower-case.
    cl::clBuffer upper;
    EXPECT_TRUE(dxDefaultReadFile("MODEL\\SAMPLE\\A.TXT", upper));
    EXPECT_EQ(upper.Size(), 3u);
    // Nothing outside the base folder is read.
    std::ofstream(base / "outside.txt") << "x";
    // outside.txt does exist one level above the new base, so the refusal is due to its location
    // and not to a missing file.
    w.SetBasePath((base / "model").string());
    EXPECT_FALSE(dxDefaultReadFile("..\\OUTSIDE.TXT", buffer));
    fs::remove_all(base);
}

TEST_F(DeviceWrapperTest, SoftwareVertexProcessingIsReadFromTheCreationFlags) {
    EXPECT_FALSE(UsesSoftwareVertexProcessing());
    EXPECT_EQ(GetDeviceWrapper()->creationParameters.behaviorFlags, D3DCREATE_HARDWARE_VERTEXPROCESSING);
    // Render state 153 was set for the caps query and put back.
    uint32_t value = 7;
    // Starting at 7 makes sure that a query that writes nothing can't pass for the expected 0.
    device_->GetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, &value);
    EXPECT_EQ(value, 0u);
}

TEST(Routines, SseAndPlainGiveTheSameResults) {
    Matrix a, b;
    // The entries are small multiples of 1/4, so products and sums are exact in a float and both
    // versions can be compared with ==, whatever order they add in.
    for (int i = 0; i < 16; ++i) {
        a.m[i / 4][i % 4] = static_cast<float>(i) * 0.5f - 3.0f;
        b.m[i / 4][i % 4] = static_cast<float>(15 - i) * 0.25f + 1.0f;
    }
    Matrix plain, sse, inPlace = a;
    PlainRoutines().matrixMultiply(&plain, &a, &b);
    SseRoutines().matrixMultiply(&sse, &a, &b);
    SseRoutines().matrixMultiply(&inPlace, &inPlace, &b);  // out may be an input
    EXPECT_EQ(plain, sse);
    EXPECT_EQ(plain, inPlace);
    // Row 1 of a times column 2 of b, worked out by hand; this fixes the order as a * b, which
    // comparing the two versions can't show.
    EXPECT_FLOAT_EQ(plain.m[1][2], a.m[1][0] * b.m[0][2] + a.m[1][1] * b.m[1][2] + a.m[1][2] * b.m[2][2] +
                                       a.m[1][3] * b.m[3][2]);
    PlainRoutines().matrixTranspose(&plain, &a);
    SseRoutines().matrixTranspose(&sse, &a);
    EXPECT_EQ(plain, sse);
    EXPECT_EQ(plain.m[0][3], a.m[3][0]);

    // 37 = 2 * 16 + 5 leaves a remainder after whole 16-byte blocks. The source values run from 0
    // to 252 without repeating, so a misplaced byte shows.
    uint8_t source[37], target[37] = {};
    for (int i = 0; i < 37; ++i) source[i] = static_cast<uint8_t>(i * 7);
    SseRoutines().copyBytes(target, source, 37);
    EXPECT_EQ(std::memcmp(target, source, 37), 0);
}

}  // namespace device_wrapper_tests
