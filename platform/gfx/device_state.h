#pragma once
// The settable state of a drawing device and its state blocks, kept the same
// way by every backend: the setters check their arguments and write either
// the device's state or, between BeginStateBlock and EndStateBlock, the block
// being recorded.
#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "platform/gfx/direct3d.h"

namespace platform::gfx {

struct StreamBinding {
    std::shared_ptr<VertexBuffer> buffer;
    uint32_t stride = 0;
};

struct LightSlot {
    Light light;
    bool enabled = false;
};

using Vector4 = std::array<float, 4>;

// Transform slots: view, projection, texture 0-7, world 0-3.
constexpr uint32_t kTransformSlotCount = 2 + kTextureStageCount + kMaxWorldMatrices;
// The slot of a transform type, or nothing for a type the device does not keep.
std::optional<uint32_t> TransformSlot(uint32_t type);

struct DeviceState {
    std::array<uint32_t, kRenderStateCount> renderStates{};
    std::array<std::array<uint32_t, kTextureStageStateCount>, kTextureStageCount> stageStates{};
    std::array<std::shared_ptr<Texture>, kTextureStageCount> textures;
    std::array<Matrix, kTransformSlotCount> transforms{};
    Material material;
    std::map<uint32_t, LightSlot> lights;
    std::array<Vector4, kMaxClipPlanes> clipPlanes{};
    Viewport viewport;
    std::array<StreamBinding, kMaxStreams> streams;
    std::shared_ptr<IndexBuffer> indices;
    uint32_t baseVertexIndex = 0;
    uint32_t vertexShader = 0;
    uint32_t pixelShader = 0;
    std::array<Vector4, kVertexShaderConstantCount> vertexConstants{};
    std::array<Vector4, kPixelShaderConstantCount> pixelConstants{};

    const Matrix& Transform(TransformType type) const { return transforms[*TransformSlot(type)]; }
    const Matrix& World(uint32_t n) const { return transforms[2 + kTextureStageCount + n]; }
    const Matrix& TextureMatrix(uint32_t stage) const { return transforms[2 + stage]; }

    // The states of a new or reset device.
    static DeviceState Defaults(bool depthEnabled, const Viewport& viewport);
};

// Which parts of a device state a state block holds.
struct StateMask {
    std::bitset<kRenderStateCount> renderStates;
    std::array<std::bitset<kTextureStageStateCount>, kTextureStageCount> stageStates;
    std::bitset<kTextureStageCount> textures;
    std::bitset<kTransformSlotCount> transforms;
    bool material = false;
    std::set<uint32_t> lights;        // light parameters
    std::set<uint32_t> lightEnables;  // enable flags
    std::bitset<kMaxClipPlanes> clipPlanes;
    bool viewport = false;
    std::bitset<kMaxStreams> streams;
    bool indices = false;
    bool vertexShader = false;
    bool pixelShader = false;
    std::bitset<kVertexShaderConstantCount> vertexConstants;
    std::bitset<kPixelShaderConstantCount> pixelConstants;

    static StateMask For(StateBlockType type, const DeviceState& state);
};

struct StateBlock {
    StateMask mask;
    DeviceState values;

    // Copies the masked parts of the state into the block.
    void Capture(const DeviceState& state);
    void ApplyTo(DeviceState& state) const;
};

class DeviceStateTracker {
public:
    explicit DeviceStateTracker(DeviceState initial = {}) : current_(std::move(initial)) {}

    const DeviceState& Current() const { return current_; }
    // Puts the state of a new or reset device in place and drops every block.
    void Reset(DeviceState state);
    bool Recording() const { return recording_.has_value(); }

    HResult SetRenderState(uint32_t state, uint32_t value);
    HResult SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value);
    HResult SetTexture(uint32_t stage, std::shared_ptr<Texture> texture);
    HResult SetTransform(uint32_t type, const Matrix& matrix);
    HResult MultiplyTransform(uint32_t type, const Matrix& matrix);
    HResult SetMaterial(const Material& material);
    HResult SetLight(uint32_t index, const Light& light);
    HResult LightEnable(uint32_t index, bool enable);
    HResult SetClipPlane(uint32_t index, const float plane[4]);
    HResult SetViewport(const Viewport& viewport);
    HResult SetStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t stride);
    HResult SetIndices(std::shared_ptr<IndexBuffer> buffer, uint32_t baseVertexIndex);
    HResult SetVertexShader(uint32_t handle);
    HResult SetPixelShader(uint32_t handle);
    HResult SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count);
    HResult SetPixelShaderConstant(uint32_t reg, const void* data, uint32_t count);

    HResult GetTransform(uint32_t type, Matrix* matrix) const;
    HResult GetLight(uint32_t index, Light* light) const;
    HResult GetLightEnable(uint32_t index, bool* enable) const;
    HResult GetClipPlane(uint32_t index, float plane[4]) const;
    HResult GetVertexShaderConstant(uint32_t reg, void* data, uint32_t count) const;
    HResult GetPixelShaderConstant(uint32_t reg, void* data, uint32_t count) const;

    HResult BeginStateBlock();
    HResult EndStateBlock(uint32_t* token);
    HResult CreateStateBlock(StateBlockType type, uint32_t* token);
    HResult ApplyStateBlock(uint32_t token);
    HResult CaptureStateBlock(uint32_t token);
    HResult DeleteStateBlock(uint32_t token);

    // Device side effects that bypass recording: the user-pointer draws
    // unbind stream 0 and the indices.
    void UnbindAfterUserPointerDraw(bool indexed);
    // Drops every binding of a resource the device lets go of at reset.
    DeviceState& Mutable() { return current_; }

private:
    DeviceState& Target() { return recording_ ? recording_->values : current_; }
    StateMask* Mask() { return recording_ ? &recording_->mask : nullptr; }

    DeviceState current_;
    std::optional<StateBlock> recording_;
    std::map<uint32_t, StateBlock> blocks_;
    uint32_t nextToken_ = 1;
};

}  // namespace platform::gfx
