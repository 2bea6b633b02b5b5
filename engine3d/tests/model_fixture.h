#pragma once
// A device with the engine wrapper and hand-built models: parts whose levels
// of detail draw one batch of shared cached buffers through the default
// render context.
#include <string>
#include <vector>

#include "engine3d/model.h"
#include "engine3d/tests/engine_fixture.h"

namespace engine_test {

class ModelTest : public EngineTest {
protected:
    // A level of detail in slot index of part, drawing vertexCount vertices
    // (stride 32, the default context's vertex size) as one triangle list.
    dxModelLod* AddLod(dxModelPart* part, uint32_t index, float switchDistance, uint32_t vertexCount,
                       const std::string& key) {
        dxModelLod* lod = part->CreateLod(index);
        lod->switchDistance = switchDistance;
        dxModelBatch* batch = lod->AddBatch();
        batch->SetVertexBuffer(dxMHVBCache::Create(key, "sample.mrb", vertexCount, 0, false));
        batch->SetIndexBuffer(dxMHIBCache::Create(key, vertexCount));
        lod->material.SetDefaultContext();
        return lod;
    }

    std::vector<float> Constants(uint32_t reg, uint32_t count) {
        std::vector<float> out(size_t{count} * 4);
        device_->GetVertexShaderConstant(reg, out.data(), count);
        return out;
    }

    // The vertex counts of the indexed draws recorded since the last clear.
    std::vector<uint64_t> DrawnVertexCounts() const {
        std::vector<uint64_t> out;
        for (const RecordedCall& c : CallsNamed("DrawIndexedPrimitive")) out.push_back(c.args[2]);
        return out;
    }
};

}  // namespace engine_test
