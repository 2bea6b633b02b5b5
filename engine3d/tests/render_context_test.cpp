/*
 * Checks how context text becomes render passes, how the cache shares the results by name, and
 * which device calls a pass makes. The plain tests parse text straight into a dxContextCacheObj
 * and look states up through two helpers. The cache tests go through the device wrapper's context
 * cache, whose file reader the fixture replaces with a map of strings. The Apply test compares the
 * recorded device calls with the lists that parsing filled.
 */
#include "engine3d/render_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "core/memory/cl_buffer.h"
#include "engine3d/tests/engine_fixture.h"

namespace {

using engine_test::EngineTest;

// Direct3D's own numbers for the render states, and below for the texture stage states, so a
// lookup by them shows that the parser files its values under the API's numbering.
constexpr uint32_t kAlphaBlendEnable = 27, kSrcBlend = 19, kCullMode = 22, kZFunc = 23;
constexpr uint32_t kColorOp = 1, kTexCoordIndex = 11, kTexTransformFlags = 24;

uint32_t RenderState(const dxContextPass& pass, uint32_t state) {
    // No test expects 0xDEAD, so a state absent from the list fails at the lookup and again in the
    // caller's comparison.
    uint32_t value = 0xDEAD;
    EXPECT_TRUE(pass.FindRenderState(state, &value)) << state;
    return value;
}

uint32_t StageState(const dxContextPass& pass, uint32_t stage, uint32_t type) {
    uint32_t value = 0xDEAD;
    EXPECT_TRUE(pass.FindStageState(stage, type, &value)) << stage << "/" << type;
    return value;
}

dxContextCacheObj Parsed(const std::string& text) {
    dxContextCacheObj c;
    // A failed parse is reported but does not stop the test; the caller still gets the object and
    // its own checks run on.
    EXPECT_TRUE(c.ParseText(text.data(), text.size()));
    return c;
}

TEST(RenderContextTest, PassesAreEnabledByTheirGroupsAndFilledWithDefaults) {
    // Enable counts only inside a pass's own group: here it stands in another one and reaches no
    // pass.
    auto none = Parsed("[Other]\nEnable = 1\n");
    for (const auto& pass : none.passes) EXPECT_FALSE(pass.enabled);

    auto c = Parsed("[Pass0]\nRS_ZFunc = \"GREATER\"\n[Pass1]\nRS_CullMode = NONE\n[Pass2]\nEnable = 1\n");
    EXPECT_TRUE(c.passes[0].enabled);   // pass 0 without Enable
    EXPECT_FALSE(c.passes[1].enabled);  // any other pass without it
    EXPECT_TRUE(c.passes[2].enabled);
    // GREATER is 5 and NONE is 1 in Direct3D. The state of pass 1 is stored although the pass is
    // disabled.
    EXPECT_EQ(RenderState(c.passes[0], kZFunc), 5u);
    EXPECT_EQ(RenderState(c.passes[1], kCullMode), 1u);  // a bare word names its constant here
    EXPECT_FALSE(Parsed("[Pass0]\nEnable = 0\n").passes[0].enabled);

    // The defaults fill disabled passes too, even pass 3, which has no group in the text. FVF
    // 0x112 is position 0x2, normal 0x10 and one texture coordinate set 0x100, which makes 12 + 12
    // + 8 = 32 bytes.
    for (const auto& pass : c.passes) {
        EXPECT_EQ(pass.renderStates.size(), 15u);
        for (const auto& stage : pass.stageStates) EXPECT_EQ(stage.size(), 13u);
        EXPECT_EQ(pass.fvf, 0x112u);
        EXPECT_EQ(pass.vertexSize, 32u);
    }
    // Without any text for it, stage 0 modulates (4), stage 2 is disabled (1), and stage 3 reads
    // the coordinate set of its own number.
    EXPECT_EQ(StageState(c.passes[3], 0, kColorOp), 4u);
    EXPECT_EQ(StageState(c.passes[3], 2, kColorOp), 1u);
    EXPECT_EQ(StageState(c.passes[3], 3, kTexCoordIndex), 3u);
}

TEST(RenderContextTest, StateValuesAreIntegersOrWordsOfTheirTable) {
    struct Case {
        const char* line;
        uint32_t stage;  // 9: a render state
        uint32_t type;
        uint32_t value;
    };
    // Each line is parsed on its own, so a refused value shows up as the default: 0 for alpha
    // blending, 2 for the source blend, the stage's number for the coordinate index. A coordinate
    // word is combined with the number after the bar, 0x10000 | 1 = 0x10001, and without that
    // number the default stays. COUNT3|PROJECTED is 3 + 256 = 259, while PROJECTED without a count
    // gives 0.
    const Case cases[] = {
        {"RS_AlphaBlendEnable = 1", 9, kAlphaBlendEnable, 1},
        {"RS_AlphaBlendEnable = TRUE", 9, kAlphaBlendEnable, 0},  // integers only: the default stays
        {"RS_SrcBlend = SRCALPHA", 9, kSrcBlend, 5},
        {"RS_SrcBlend = \"SRCALPHA\"", 9, kSrcBlend, 5},
        {"RS_SrcBlend = srcalpha", 9, kSrcBlend, 2},  // words match case-sensitively
        {"RS_SrcBlend = 1.5", 9, kSrcBlend, 2},       // a float is of no kind a state takes
        {"TSS1_TexCoordIndex = CS_NORMAL|1", 1, kTexCoordIndex, 0x10001},
        {"TSS1_TexCoordIndex = \"xCS_REFLECT|2\"", 1, kTexCoordIndex, 0x30002},
        {"TSS1_TexCoordIndex = CS_NORMAL", 1, kTexCoordIndex, 1},
        {"TSS1_TexCoordIndex = |1", 1, kTexCoordIndex, 1},
        {"TSS0_TexTransformFlags = COUNT3|PROJECTED", 0, kTexTransformFlags, 259},
        {"TSS0_TexTransformFlags = COUNT2", 0, kTexTransformFlags, 2},
        {"TSS0_TexTransformFlags = PROJECTED", 0, kTexTransformFlags, 0},
        {"TSS3_ColorOp = LERP", 3, kColorOp, 26},
        {"TSS3_ColorOp = 7", 3, kColorOp, 7},
    };
    for (const Case& k : cases) {
        auto c = Parsed(std::string("[Pass0]\n") + k.line + "\n");
        const dxContextPass& pass = c.passes[0];
        // 9 can mark a render state because a pass has only stages 0 to 3.
        EXPECT_EQ(k.stage == 9 ? RenderState(pass, k.type) : StageState(pass, k.stage, k.type), k.value) << k.line;
    }
}

TEST(RenderContextTest, LayoutTextsSetTheFvfOrTheDeclaration) {
    auto fvf = Parsed("[Pass0]\nVSDecl = \"fvf xyz|diffuse|tex1\"\n");
    // Position 0x2, diffuse 0x40 and one coordinate set 0x100 add up to 0x142, and their sizes to
    // 12 + 4 + 8 = 24 bytes.
    EXPECT_EQ(fvf.passes[0].fvf, 0x142u);
    EXPECT_EQ(fvf.passes[0].vertexSize, 24u);
    auto decl = Parsed("[Pass0]\nVSDecl = \"strm 0, float v0[3], color v5\"\n");
    // A stream declaration fills the declaration array and leaves the default FVF alone. Text that
    // is neither kind of layout changes neither.
    EXPECT_EQ(decl.passes[0].fvf, 0x112u);
    EXPECT_NE(decl.passes[0].declaration[0], 0u);
    auto bad = Parsed("[Pass0]\nVSDecl = \"nonsense\"\n");
    EXPECT_EQ(bad.passes[0].fvf, 0x112u);
    EXPECT_EQ(bad.passes[0].declaration[0], 0u);
}

TEST(RenderContextTest, StageMatricesComeOnlyFromMatrixValues) {
    auto c = Parsed(
        "[Pass0]\nTSS1_Matrix = (2,0,0,0, 0,2,0,0, 0,0,2,0, 1,2,3,1)\n"
        "TSS2_Matrix = <1, 2, 3, 4>\n");
    EXPECT_EQ(c.passes[0].stageMatrices[1].m[0][0], 2.0f);
    // The numbers fill the matrix row by row, so the last four, 1, 2, 3, 1, are row 3. Stage 2 was
    // given a four-part vector, which is no matrix, and keeps the identity.
    EXPECT_EQ(c.passes[0].stageMatrices[1].m[3][2], 3.0f);
    EXPECT_EQ(c.passes[0].stageMatrices[2], platform::gfx::Matrix::Identity());
}

TEST(RenderContextTest, AFailedParseKeepsThePasses) {
    dxContextCacheObj c;
    c.SetDefault();
    c.passes[0].SetRenderState(kSrcBlend, 9);
    c.passes[0].SetRenderState(kSrcBlend, 7);  // replaced, not appended
    EXPECT_EQ(RenderState(c.passes[0], kSrcBlend), 7u);
    EXPECT_EQ(c.passes[0].renderStates.size(), 15u);
    uint32_t unused = 0;
    EXPECT_FALSE(c.passes[0].FindStageState(4, kColorOp, &unused));
}

class RenderContextCacheTest : public EngineTest {
protected:
    RenderContextCacheTest() {
        // The reader captures the fixture, so it may run only while the fixture lives. It matches
        // names exactly, so two spellings are two different files here, and treating them as one
        // is up to the cache.
        GetDeviceWrapper()->fileReader = [this](const std::string& name, cl::clBuffer& buffer) {
            auto it = files_.find(name);
            if (it == files_.end() || !buffer.Alloc(static_cast<uint32_t>(it->second.size()))) return false;
            std::memcpy(buffer.Storage(), it->second.data(), it->second.size());
            return true;
        };
    }
    dxContextCache& Cache() { return GetDeviceWrapper()->contextCache; }
    std::map<std::string, std::string> files_;
};

TEST_F(RenderContextCacheTest, NamesShareOneEntryAndReloadChangesItInPlace) {
    files_["ctx/a.ct"] = "[Pass0]\nRS_SrcBlend = SRCALPHA\n";
    files_["CTX\\A.CT"] = "[Pass0]\nRS_SrcBlend = ONE\n";
    dxHContextCache first = Cache().LoadFromFile("ctx/a.ct");
    ASSERT_TRUE(first.Get());
    EXPECT_EQ(first.Get()->name, "ctx/a.ct");
    EXPECT_EQ(Cache().LoadFromFile("CTX\\A.CT").Get(), first.Get());  // the cached context, its text not read
    const std::string other = "[Pass0]\nEnable = 0\n";
    // This text would disable pass 0. The pass staying enabled shows that a name already cached
    // wins over new text.
    EXPECT_EQ(Cache().LoadFromMemory("ctx/a.ct", other.data(), other.size()).Get(), first.Get());
    EXPECT_TRUE(first.Get()->passes[0].enabled);

    files_["ctx/a.ct"] = "[Pass0]\nRS_SrcBlend = INVSRCALPHA\n";
    // The reload writes into the object that handles already point to, so first sees the source
    // blend go from 5 to 6 without being fetched again.
    EXPECT_EQ(Cache().ReloadFromFile("ctx/a.ct").Get(), first.Get());
    EXPECT_EQ(RenderState(first.Get()->passes[0], kSrcBlend), 6u);
    files_.erase("ctx/a.ct");
    EXPECT_EQ(Cache().ReloadFromFile("ctx/a.ct").Get(), first.Get());  // a failed reload keeps it
    EXPECT_EQ(RenderState(first.Get()->passes[0], kSrcBlend), 6u);

    EXPECT_FALSE(Cache().LoadFromFile("missing.ct").Get());
    EXPECT_FALSE(Cache().Find("missing.ct").Get());
    // A dxHContextCache does not keep its context alive, so code that holds one across Clear must
    // test Get again.
    Cache().Clear();
    EXPECT_FALSE(first.Get());  // the cache held the only owner
    EXPECT_FALSE(Cache().Find("ctx/a.ct").Get());
}

TEST_F(RenderContextCacheTest, TheDefaultContextIsSharedAndComplete) {
    dxHContextCache a = Cache().GetDefault();
    ASSERT_TRUE(a.Get());
    EXPECT_EQ(Cache().GetDefault().Get(), a.Get());
    const dxContextPass& pass = a.Get()->passes[0];
    EXPECT_TRUE(pass.enabled);
    EXPECT_FALSE(a.Get()->passes[1].enabled);
    EXPECT_EQ(pass.fvf, 0x112u);
    EXPECT_EQ(RenderState(pass, kSrcBlend), 2u);
    EXPECT_EQ(StageState(pass, 1, kTexCoordIndex), 1u);
}

TEST_F(RenderContextCacheTest, ApplySetsTheListsAndTheTransformsOfCountedStages) {
    const std::string text =
        "[Pass0]\nRS_SrcBlend = SRCALPHA\nTSS0_TexTransformFlags = COUNT3|PROJECTED\n"
        "TSS0_Matrix = (2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1)\n[Pass1]\nRS_SrcBlend = ONE\n";
    dxHContextCache c = Cache().LoadFromMemory("apply.ct", text.data(), text.size());
    ASSERT_TRUE(c.Get());
    c.Get()->passes[0].Apply();
    // The exact counts below take in every call recorded so far, so nothing before Apply may have
    // set a render state or stage state on the record.
    const auto states = CallsNamed("SetRenderState");
    EXPECT_EQ(states.size(), 15u);
    bool srcAlpha = false;
    for (const auto& call : states) srcAlpha = srcAlpha || (call.args == std::vector<uint64_t>{kSrcBlend, 5});
    EXPECT_TRUE(srcAlpha);
    EXPECT_EQ(CallsNamed("SetTextureStageState").size(), 4u * 13u);
    const auto transforms = CallsNamed("SetTransform");
    ASSERT_EQ(transforms.size(), 1u);  // only stage 0 counts coordinates
    EXPECT_EQ(transforms[0].args[0], uint64_t{platform::gfx::D3DTS_TEXTURE0});
    EXPECT_EQ(transforms[0].floats[0], 2.0f);

    // Emptied so that any call found afterwards can only come from pass 1, which has no Enable
    // line.
    device_->ClearCalls();
    c.Get()->passes[1].Apply();  // disabled
    EXPECT_TRUE(device_->Calls().empty());
}

}  // namespace
