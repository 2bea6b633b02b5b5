#pragma once
// What every device backend does the same way: the adapter and creation
// record, the state tracker with its getters, the checks of resource
// requests, draws and targets, the vertex and pixel shader tables, the
// default-pool bookkeeping that Reset needs, and the states of a new or
// reset device. Backends add how they store resources and draw.
#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/device_state.h"
#include "platform/gfx/direct3d.h"
#include "platform/gfx/vertex_layout.h"

namespace platform::gfx {

// One adapter as a backend describes it.
struct HeadlessAdapter {
    AdapterIdentifier identifier;
    DisplayMode desktopMode;
    std::vector<DisplayMode> modes;
    std::vector<DeviceCaps> devices;                // one per device type the adapter offers
    std::vector<Format> displayFormats;             // display and back-buffer formats
    std::vector<Format> renderTargetFormats;        // for render-target textures
    std::vector<Format> depthFormats;               // depth-stencil formats
    std::vector<MultiSampleType> multiSampleTypes;  // beside D3DMULTISAMPLE_NONE
    std::vector<Format> unsupportedTextureFormats;  // CreateTexture refuses these
};

// A vertex shader made by CreateVertexShader.
struct VertexShaderEntry {
    std::vector<uint32_t> declaration;
    VertexLayout layout;
    std::optional<ShaderProgram> program;  // none: fixed function
    uint32_t usage = 0;
};

class DeviceBase : public Device {
public:
    HResult GetViewport(Viewport* viewport) override;
    HResult GetRenderState(uint32_t state, uint32_t* value) override;
    HResult GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) override;
    HResult GetTexture(uint32_t stage, std::shared_ptr<Texture>* texture) override;
    HResult GetDeviceCaps(DeviceCaps* caps) override;
    HResult GetCreationParameters(CreationParameters* parameters) override;
    HResult GetTransform(uint32_t type, Matrix* matrix) override;
    HResult GetMaterial(Material* material) override;
    HResult GetLight(uint32_t index, Light* light) override;
    HResult GetLightEnable(uint32_t index, bool* enable) override;
    HResult GetClipPlane(uint32_t index, float plane[4]) override;
    HResult GetStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer>* buffer, uint32_t* stride) override;
    HResult GetIndices(std::shared_ptr<IndexBuffer>* buffer, uint32_t* baseVertexIndex) override;
    HResult GetVertexShader(uint32_t* handle) override;
    HResult GetPixelShader(uint32_t* handle) override;
    HResult GetVertexShaderConstant(uint32_t reg, void* data, uint32_t count) override;
    HResult GetPixelShaderConstant(uint32_t reg, void* data, uint32_t count) override;

    // Every state the device holds now.
    const DeviceState& State() const { return state_.Current(); }
    // The vertex shader behind a handle, or null.
    const VertexShaderEntry* VertexShader(uint32_t handle) const;
    const ShaderProgram* PixelShader(uint32_t handle) const;
    const PresentParameters& Parameters() const { return parameters_; }

protected:
    DeviceBase(const HeadlessAdapter& adapter, const DeviceCaps& caps, const CreationParameters& creation,
               const PresentParameters& parameters);

    // The colour target's description (width 0 when there is none) and the
    // depth surface's format (D3DFMT_UNKNOWN when there is none).
    virtual SurfaceDesc TargetDesc() const = 0;
    virtual Format DepthFormat() const = 0;
    // Whether textures of the format can be made.
    virtual bool TextureFormatSupported(Format format) const = 0;

    // The states of a new or reset device for the present parameters.
    void ResetStates();
    // Checks of each request; levels 0 becomes the full chain.
    HResult CheckTexture(uint32_t width, uint32_t height, uint32_t& levels, uint32_t usage, Format format,
                         Pool pool) const;
    HResult CheckVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool) const;
    HResult CheckIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool) const;
    HResult CheckDepthSurface(uint32_t width, uint32_t height, Format format, MultiSampleType multiSample) const;
    HResult CheckRenderTargetSurface(uint32_t width, uint32_t height, Format format, MultiSampleType multiSample,
                                     bool lockable) const;
    HResult CheckImageSurface(uint32_t width, uint32_t height, Format format) const;
    HResult CheckViewport(const Viewport& viewport) const;
    HResult CheckClear(uint32_t flags, float z) const;
    // color and depth (either may be null for depth) as SetRenderTarget gets them.
    static HResult CheckTargets(const Surface* color, const Surface* depth);
    // Scene, primitive, vertex shader and pixel shader of a draw.
    HResult CheckDraw(PrimitiveType type, uint32_t primitiveCount);
    // The layout of the bound vertex shader, or null when it cannot draw.
    const VertexLayout* CurrentLayout();

    HResult AddVertexShader(std::span<const uint32_t> declaration, const ShaderProgram* program, uint32_t usage,
                            uint32_t* handle);
    HResult SelectVertexShader(uint32_t handle);
    HResult RemoveVertexShader(uint32_t handle);
    HResult AddPixelShader(const ShaderProgram& program, uint32_t* handle);
    HResult SelectPixelShader(uint32_t handle);
    HResult RemovePixelShader(uint32_t handle);

    HResult BeginSceneState();
    HResult EndSceneState();

    void TrackDefaultPool(const std::shared_ptr<void>& resource, Pool pool);
    // Whether someone still holds a default-pool resource (Reset refuses then).
    bool DefaultPoolHeld();

    HeadlessAdapter adapter_;
    DeviceCaps caps_;
    CreationParameters creation_;
    PresentParameters parameters_;
    DeviceStateTracker state_;
    bool inScene_ = false;

private:
    // Resources are also made on loader threads.
    std::mutex poolMutex_;
    std::vector<std::weak_ptr<void>> defaultPool_;
    std::map<uint32_t, VertexShaderEntry> vertexShaders_;
    std::map<uint32_t, ShaderProgram> pixelShaders_;
    uint32_t nextShader_ = 1;
    std::optional<VertexLayout> fvfLayout_;
    uint32_t fvfLayoutCode_ = 0xFFFFFFFF;
};

}  // namespace platform::gfx
