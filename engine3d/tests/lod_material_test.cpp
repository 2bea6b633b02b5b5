/*
 * Tests how a level's material binds textures and contexts by name through the device wrapper's
 * caches, and how a context pass decides whether it can draw a level. Files come from an in-memory
 * map whose reader counts requests, so a cache hit shows as an unchanged count. The device records
 * its calls and state, which the tests read back. A second fixture adds a model with one level and
 * one batch for the pass checks. Clearing the context cache also drops the default context, so
 * tests load it again before relying on it.
 */
#include "engine3d/lod_material.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/memory/cl_buffer.h"
#include "engine3d/model.h"
#include "engine_fixture.h"
#include "tools/texture_samples.h"

namespace {

using engine_test::EngineTest;

// Files served from memory, with a count of reads per name.
class LodMaterialTest : public EngineTest {
protected:
    LodMaterialTest() {
        // The reader captures this fixture, so it may run only while the fixture is alive. Names
        // are normalised before both lookups, which is why a request for "a.png" is counted and
        // found under "A.PNG".
        GetDeviceWrapper()->fileReader = [this](const std::string& name, cl::clBuffer& buffer) {
            // Counted before the lookup, so requests for missing files count as well.
            ++reads_[NormalizeResourceName(name)];
            auto it = files_.find(NormalizeResourceName(name));
            if (it == files_.end() || !buffer.Alloc(static_cast<uint32_t>(it->second.size()))) return false;
            std::memcpy(buffer.Storage(), it->second.data(), it->second.size());
            return true;
        };
        const std::vector<uint8_t> png = tools::EncodePng(2, 2, std::vector<uint32_t>(4, 0xFF00FF00u));
        files_["A.PNG"].assign(png.begin(), png.end());
        files_["B.PNG"] = files_["A.PNG"];
        files_["PLAIN.CT"] = "[Pass0]\nRS_SrcBlend = ONE\n";
        EXPECT_TRUE(GetDeviceWrapper()->LoadDefaultContext());
    }

    // Keys must already be in normalised, upper-case form, because the reader looks names up that
    // way.
    std::map<std::string, std::string> files_;
    std::map<std::string, int> reads_;
};

// Follows one material through a repeated bind, a failed bind, a copy and a reset. After a failure
// the stage's name and its texture disagree: the name is still the last one that loaded, but the
// handle is empty. Code must therefore test the handle, not the name, to know whether a stage has
// a texture.
TEST_F(LodMaterialTest, TexturesBindOncePerNameAndFailuresKeepTheOldName) {
    dxLodMaterial m;
    EXPECT_EQ(m.material.diffuse.r, 0.5f);
    EXPECT_EQ(m.material.diffuse.a, 1.0f);
    EXPECT_EQ(m.material.ambient.g, 0.25f);
    EXPECT_EQ(m.material.ambient.a, 0.0f);

    ASSERT_TRUE(m.SetTextureFromFile(0, "a.png"));
    // The same name again succeeds without a second read, so the count below stays at 1.
    ASSERT_TRUE(m.SetTextureFromFile(0, "a.png"));
    EXPECT_EQ(reads_["A.PNG"], 1);
    const dxTexCacheObj* held = m.textures[0].Get();
    EXPECT_FALSE(m.SetTextureFromFile(0, "missing.png"));
    EXPECT_EQ(m.textureNames[0], "a.png");
    EXPECT_EQ(m.textures[0].Get(), nullptr);  // the failed load left the stage empty
    EXPECT_NE(held, nullptr);
    // The stage count is one past the last valid index, and is refused even though the file
    // exists.
    EXPECT_FALSE(m.SetTextureFromFile(kLodMaterialStages, "a.png"));

    ASSERT_TRUE(m.SetTextureFromFile(1, "b.png"));
    dxLodMaterial copy;
    copy.CopyFrom(m);
    // The copy shares the cached texture object instead of loading its own, so resetting the
    // source leaves the copy's handle valid.
    EXPECT_EQ(copy.textures[1].Get(), m.textures[1].Get());
    EXPECT_EQ(copy.textureNames[1], "b.png");
    m.Reset();
    EXPECT_TRUE(m.textureNames[1].empty());
    EXPECT_NE(copy.textures[1].Get(), nullptr);  // the copy still holds it
}

// A material keeps its context's name apart from its handle, and the handle can go empty while the
// name stays. Binding with force, or after the name was emptied, goes back to the cache. A failed
// bind keeps the old name.
TEST_F(LodMaterialTest, ContextsBindByNameForceAndDefault) {
    dxLodMaterial m;
    ASSERT_TRUE(m.SetContextFromFile("plain.ct", false));
    EXPECT_NE(m.context.Get(), nullptr);
    GetDeviceWrapper()->contextCache.Clear();
    EXPECT_EQ(m.context.Get(), nullptr);  // the handle is counted: the context went with the cache
    // New content under the same name; the forced bind has to read it, raising the count from 1 to
    // 2.
    files_["PLAIN.CT"] = "[Pass0]\nRS_SrcBlend = SRCALPHA\n";
    ASSERT_TRUE(m.SetContextFromFile("plain.ct", true));  // force: asks the cache again
    EXPECT_EQ(reads_["PLAIN.CT"], 2);
    EXPECT_NE(m.context.Get(), nullptr);

    ASSERT_TRUE(GetDeviceWrapper()->LoadDefaultContext());  // the clear took the default along
    ASSERT_TRUE(m.SetDefaultContext());
    EXPECT_TRUE(m.contextName.empty());
    EXPECT_EQ(m.context.Get(), GetDeviceWrapper()->defaultContext.Get());
    ASSERT_TRUE(m.SetContextFromFile("plain.ct", false));  // the name was emptied: asks the cache
    EXPECT_EQ(m.contextName, "plain.ct");
    EXPECT_FALSE(m.SetContextFromFile("missing.ct", false));
    EXPECT_EQ(m.contextName, "plain.ct");
}

// Binding touches only stages that hold a texture, so one material's textures can remain on the
// device when the next is bound. A caller that needs a stage empty must clear it itself.
TEST_F(LodMaterialTest, BindTexturesLeavesEmptyStagesAlone) {
    dxLodMaterial m;
    ASSERT_TRUE(m.SetTextureFromFile(0, "a.png"));
    ASSERT_TRUE(m.SetTextureFromFile(1, "b.png"));
    dxLodMaterial earlier;
    ASSERT_TRUE(earlier.SetTextureFromFile(2, "b.png"));
    earlier.BindTextures();
    // Drops the calls made by the earlier material, so the count covers the second bind alone.
    device_->ClearCalls();
    m.BindTextures();
    const auto calls = CallsNamed("SetTexture");
    ASSERT_EQ(calls.size(), 2u);  // stages 0 and 1 only
    EXPECT_EQ(calls[0].args[0], 0u);
    EXPECT_EQ(calls[1].args[0], 1u);
    std::shared_ptr<platform::gfx::Texture> stage2;
    device_->GetTexture(2, &stage2);
    EXPECT_EQ(stage2, earlier.textures[2]->texture.GetTexture());
}

// A level with one batch of the plain 32-byte layout.
class CanDrawLodTest : public LodMaterialTest {
protected:
    // Records each request for shader constants instead of setting any, which shows whether and
    // for which level the pass asked.
    struct Model : dxModel {
        void SetVertexShaderConstants(uint32_t shader, const dxModelLod& lod, const dxLodMaterial&) override {
            calls.push_back({shader, &lod});
        }
        std::vector<std::pair<uint32_t, const dxModelLod*>> calls;
    };

    CanDrawLodTest() {
        // The level is reached through the model's part; lod_ is a plain pointer that this fixture
        // does not delete.
        lod_ = model_.AddPart("p")->CreateLod(0);
        dxModelBatch* batch = lod_->AddBatch();
        batch->SetVertexBuffer(dxMHVBCache::Create("vb", "test", 3, 0, false));
    }

    Model model_;
    dxModelLod* lod_;
};

// Without a shader, the fixed vertex format must describe exactly the batch's stride. The default
// format has position 12, normal 12 and one texture coordinate pair 8, which makes 32 bytes.
TEST_F(CanDrawLodTest, WithoutAShaderTheVertexSizeMustMatchAndTheMaterialIsSet) {
    dxContextPass pass;
    pass.enabled = true;
    // Starts as the opposite of the expected answer, so the check proves that the call wrote it.
    bool usesShader = true;
    // A recognisable value: finding it on the device shows that CanDrawLod also sets the material
    // and is not a mere query.
    lod_->material.material.power = 3.0f;
    ASSERT_TRUE(pass.CanDrawLod(lod_->material, model_, *lod_, &usesShader));  // fvf 0x112 is 32 bytes
    EXPECT_FALSE(usesShader);
    platform::gfx::Material set;
    device_->GetMaterial(&set);
    EXPECT_EQ(set.power, 3.0f);

    pass.SetFvf(0x142);  // with a diffuse colour: 28 bytes
    EXPECT_FALSE(pass.CanDrawLod(lod_->material, model_, *lod_, &usesShader));

    // A level without batches has no vertices to match and is refused.
    dxModelLod* empty = model_.parts[0]->CreateLod(1);
    EXPECT_FALSE(pass.CanDrawLod(empty->material, model_, *empty, &usesShader));
}

// With a shader, the declaration's element sizes must add up to the batch's stride. The plain one
// reads 12 + 12 + 8 = 32 bytes and passes; the short one reads 12 and is refused.
TEST_F(CanDrawLodTest, WithAShaderItsDeclarationMustReadTheStride) {
    using namespace platform::gfx;
    const std::vector<uint32_t> plain{D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(3, D3DVSDT_FLOAT3),
                                      D3DVSD_REG(6, D3DVSDT_FLOAT2), D3DVSD_END()};
    const std::vector<uint32_t> shortOne{D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
    dxContextPass pass;
    pass.vertexShaderEnabled = true;
    pass.vertexShader = dxMHVSCache::Create(500, "vs.1.1\nmov oPos, v0\n", plain, 0);
    ASSERT_NE(pass.vertexShader.Get(), nullptr);
    bool usesShader = false;
    ASSERT_TRUE(pass.CanDrawLod(lod_->material, model_, *lod_, &usesShader));
    EXPECT_TRUE(usesShader);
    ASSERT_EQ(model_.calls.size(), 1u);
    EXPECT_EQ(model_.calls[0].first, pass.vertexShader->handle);
    EXPECT_EQ(model_.calls[0].second, lod_);

    pass.vertexShader = dxMHVSCache::Create(501, "vs.1.1\nmov oPos, v0\n", shortOne, 0);
    // The refusal comes before the constants are requested, so the call count stays at 1, yet the
    // shader flag is still true. Callers must look at the return value first.
    EXPECT_FALSE(pass.CanDrawLod(lod_->material, model_, *lod_, &usesShader));
    EXPECT_TRUE(usesShader);
    EXPECT_EQ(model_.calls.size(), 1u);
}

}  // namespace

namespace {

// Refreshing repairs a level whose context went away with a cleared cache. A name selects the
// cached context of that name and is kept; an empty name selects the default.
TEST_F(CanDrawLodTest, RefreshContextTakesTheCachedContextOfItsNameOrTheDefault) {
    ASSERT_TRUE(lod_->material.SetContextFromFile("plain.ct", false));
    GetDeviceWrapper()->contextCache.Clear();
    ASSERT_TRUE(GetDeviceWrapper()->LoadDefaultContext());
    EXPECT_EQ(lod_->material.context.Get(), nullptr);
    // Loading the file puts a context of that name back in the cache, but the material's handle
    // remains empty until the refresh.
    const dxHContextCache reloaded = GetDeviceWrapper()->contextCache.LoadFromFile("plain.ct");
    EXPECT_TRUE(lod_->RefreshContext());
    EXPECT_EQ(lod_->material.context.Get(), reloaded.Get());
    EXPECT_EQ(lod_->material.contextName, "plain.ct");

    lod_->material.contextName.clear();
    EXPECT_TRUE(lod_->RefreshContext());
    EXPECT_EQ(lod_->material.context.Get(), GetDeviceWrapper()->defaultContext.Get());
}

}  // namespace
