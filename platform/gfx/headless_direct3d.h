#pragma once
// The headless drawing backend: adapters, modes and capabilities come from a
// configuration, devices keep their states and record every call so tests can
// read what a frame drew, and tests can make calls fail or the device lost.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/device_base.h"
#include "platform/gfx/device_state.h"
#include "platform/gfx/direct3d.h"
#include "platform/gfx/vertex_layout.h"

namespace platform::gfx {


struct HeadlessConfig {
    std::vector<HeadlessAdapter> adapters;

    // One adapter with a 1920 x 1080 32-bit desktop, modes from 800 x 600 to
    // 1920 x 1080 in 32 and 16 bits, a HAL device with hardware vertex
    // processing and 1.1 shaders that renders in a window, and a REF device.
    static HeadlessConfig Default();
};

// Fills in the present parameters a caller left to the device (the window's
// client size, the desktop format) and checks them against the adapter.
HResult ResolvePresentParameters(const HeadlessAdapter& adapter, PresentParameters& parameters);

// One recorded device call.
struct RecordedCall {
    std::string name;             // the method, e.g. "Clear"
    std::vector<uint64_t> args;   // integer arguments in order (ids for surfaces and textures, 0 for none)
    std::vector<float> floats;    // floating-point arguments in order
    uint32_t target = 0;          // id of the colour target bound when the call was made
    HResult result = D3D_OK;
    // Draws: the bytes of stream 0's vertices the draw read (from the
    // lowest to the highest vertex used) and of its indices.
    std::vector<uint8_t> vertices;
    std::vector<uint8_t> indices;
};

class HeadlessSurface final : public Surface {
public:
    // The bytes start zeroed; a surface that cannot be locked still keeps
    // them so that clears and copies can be read back.
    HeadlessSurface(uint32_t id, SurfaceDesc desc, bool lockable);
    SurfaceDesc GetDesc() const override { return desc_; }
    HResult LockRect(LockedRect* locked, const Rect* rect, uint32_t flags) override;
    HResult UnlockRect() override;

    uint32_t Id() const { return id_; }
    bool Locked() const { return locked_; }
    uint32_t Pitch() const { return pitch_; }
    std::vector<uint8_t>& Bytes() { return bytes_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    // The 32-bit value of a pixel of a 32-bit surface (ARGB as stored).
    uint32_t Pixel32(uint32_t x, uint32_t y) const;
    // The colour of the last clear of this surface as a target.
    std::optional<Color> LastClearColor() const { return lastClear_; }
    // Fills the rectangle with the colour in the surface's format.
    void Fill(const Rect& rect, Color color);
    void NoteClear(Color color) { lastClear_ = color; }

private:
    uint32_t id_;
    SurfaceDesc desc_;
    bool lockable_;
    bool locked_ = false;
    uint32_t pitch_;
    std::vector<uint8_t> bytes_;
    std::optional<Color> lastClear_;
};

class HeadlessTexture final : public Texture {
public:
    HeadlessTexture(uint32_t id, std::vector<std::shared_ptr<HeadlessSurface>> levels)
        : id_(id), levels_(std::move(levels)) {}
    uint32_t GetLevelCount() const override { return static_cast<uint32_t>(levels_.size()); }
    HResult GetLevelDesc(uint32_t level, SurfaceDesc* desc) const override;
    HResult GetSurfaceLevel(uint32_t level, std::shared_ptr<Surface>* surface) override;
    HResult LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) override;
    HResult UnlockRect(uint32_t level) override;

    uint32_t Id() const { return id_; }
    const std::shared_ptr<HeadlessSurface>& Level(uint32_t level) const { return levels_.at(level); }

private:
    uint32_t id_;
    std::vector<std::shared_ptr<HeadlessSurface>> levels_;
};

// A vertex or index buffer kept in memory; it counts its locks by flags so
// tests can check the discard and no-overwrite pattern of dynamic buffers.
template <class Base>
class HeadlessBuffer final : public Base {
public:
    HeadlessBuffer(uint32_t id, BufferDesc desc) : id_(id), desc_(desc), bytes_(desc.size) {}
    BufferDesc GetDesc() const override { return desc_; }
    HResult Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) override;
    HResult Unlock() override;

    uint32_t Id() const { return id_; }
    bool Locked() const { return locked_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    uint32_t DiscardLocks() const { return discards_; }
    uint32_t NoOverwriteLocks() const { return noOverwrites_; }

private:
    uint32_t id_;
    BufferDesc desc_;
    std::vector<uint8_t> bytes_;
    bool locked_ = false;
    uint32_t discards_ = 0;
    uint32_t noOverwrites_ = 0;
};
using HeadlessVertexBuffer = HeadlessBuffer<VertexBuffer>;
using HeadlessIndexBuffer = HeadlessBuffer<IndexBuffer>;

using HeadlessVertexShader = VertexShaderEntry;

class HeadlessDevice final : public DeviceBase {
public:
    HeadlessDevice(const HeadlessAdapter& adapter, const DeviceCaps& caps, const CreationParameters& creation,
                   const PresentParameters& parameters);

    HResult TestCooperativeLevel() override;
    HResult Reset(PresentParameters* parameters) override;
    HResult Present() override;
    HResult GetBackBuffer(uint32_t index, std::shared_ptr<Surface>* surface) override;
    HResult Clear(std::span<const Rect> rects, uint32_t flags, Color color, float z, uint32_t stencil) override;
    HResult BeginScene() override;
    HResult EndScene() override;
    HResult SetViewport(const Viewport& viewport) override;
    HResult SetRenderState(uint32_t state, uint32_t value) override;
    HResult SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    HResult SetTexture(uint32_t stage, std::shared_ptr<Texture> texture) override;
    HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                          std::shared_ptr<Texture>* texture) override;
    HResult CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, MultiSampleType multiSample,
                                      std::shared_ptr<Surface>* surface) override;
    HResult SetRenderTarget(std::shared_ptr<Surface> color, std::shared_ptr<Surface> depthStencil) override;
    HResult GetRenderTarget(std::shared_ptr<Surface>* surface) override;
    HResult GetDepthStencilSurface(std::shared_ptr<Surface>* surface) override;
    HResult ValidateDevice(uint32_t* passes) override;
    bool ShowCursor(bool show) override;
    void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) override;
    HResult SetCursorProperties(uint32_t hotX, uint32_t hotY, std::shared_ptr<Surface> picture) override;
    HResult GetDirect3D(std::unique_ptr<Direct3D>* direct3d) override;
    HResult SetTransform(uint32_t type, const Matrix& matrix) override;
    HResult MultiplyTransform(uint32_t type, const Matrix& matrix) override;
    HResult SetMaterial(const Material& material) override;
    HResult SetLight(uint32_t index, const Light& light) override;
    HResult LightEnable(uint32_t index, bool enable) override;
    HResult SetClipPlane(uint32_t index, const float plane[4]) override;
    HResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                               std::shared_ptr<VertexBuffer>* buffer) override;
    HResult CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                              std::shared_ptr<IndexBuffer>* buffer) override;
    HResult CreateRenderTarget(uint32_t width, uint32_t height, Format format, MultiSampleType multiSample,
                               bool lockable, std::shared_ptr<Surface>* surface) override;
    HResult CreateImageSurface(uint32_t width, uint32_t height, Format format,
                               std::shared_ptr<Surface>* surface) override;
    HResult CopyRects(std::shared_ptr<Surface> source, std::span<const Rect> sourceRects,
                      std::shared_ptr<Surface> destination, std::span<const Point> destinationPoints) override;
    HResult SetStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t stride) override;
    HResult SetIndices(std::shared_ptr<IndexBuffer> buffer, uint32_t baseVertexIndex) override;
    HResult DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
    HResult DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                 uint32_t primitiveCount) override;
    HResult DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride) override;
    HResult DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                   uint32_t primitiveCount, const void* indices, Format indexFormat,
                                   const void* vertices, uint32_t stride) override;
    HResult CreateVertexShader(std::span<const uint32_t> declaration, const ShaderProgram* program, uint32_t* handle,
                               uint32_t usage) override;
    HResult SetVertexShader(uint32_t handle) override;
    HResult DeleteVertexShader(uint32_t handle) override;
    HResult SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) override;
    HResult CreatePixelShader(const ShaderProgram& program, uint32_t* handle) override;
    HResult SetPixelShader(uint32_t handle) override;
    HResult DeletePixelShader(uint32_t handle) override;
    HResult SetPixelShaderConstant(uint32_t reg, const void* data, uint32_t count) override;
    HResult BeginStateBlock() override;
    HResult EndStateBlock(uint32_t* token) override;
    HResult CreateStateBlock(StateBlockType type, uint32_t* token) override;
    HResult ApplyStateBlock(uint32_t token) override;
    HResult CaptureStateBlock(uint32_t token) override;
    HResult DeleteStateBlock(uint32_t token) override;

    // The passes ValidateDevice reports (1 unless set).
    void SetValidatePasses(uint32_t passes) { validatePasses_ = passes; }
    bool CursorShown() const { return cursorShown_; }
    Point CursorPosition() const { return cursorPosition_; }
    const std::shared_ptr<Texture>& BoundTexture(uint32_t stage) const { return state_.Current().textures[stage]; }
    // The surface the device draws into now.
    std::shared_ptr<HeadlessSurface> CurrentTarget() const;

    // The call log, oldest first.
    const std::vector<RecordedCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // The calls of each scene, from BeginScene to EndScene, both included.
    std::vector<std::vector<RecordedCall>> Scenes() const;
    uint32_t PresentCount() const { return presents_; }
    uint32_t BehaviorFlags() const { return creation_.behaviorFlags; }
    // Id of the back buffer surface.
    uint32_t BackBufferId() const;

    // Failure injection: the next count calls of the named method fail with result.
    void FailNext(const std::string& method, HResult result, uint32_t count = 1);
    // Loses the device (TestCooperativeLevel reports D3DERR_DEVICELOST and
    // Present fails); giving it back leaves it waiting for Reset
    // (D3DERR_DEVICENOTRESET).
    void SetLost(bool lost);

private:
    enum class Status { kOperational, kLost, kNotReset };
    struct DrawCheck;

    HResult Record(std::string name, std::vector<uint64_t> args, std::vector<float> floats, HResult result);
    HResult RecordState(std::string name, std::vector<uint64_t> args, std::vector<float> floats, HResult result);
    std::optional<HResult> InjectedFailure(const std::string& method);
    std::shared_ptr<HeadlessSurface> NewSurface(SurfaceDesc desc, bool lockable);
    HResult CreateSwapChain();
    SurfaceDesc TargetDesc() const override { return target_ ? target_->GetDesc() : SurfaceDesc{}; }
    Format DepthFormat() const override { return depth_ ? depth_->GetDesc().format : D3DFMT_UNKNOWN; }
    bool TextureFormatSupported(Format format) const override;
    static uint32_t IdOf(const Surface* surface);
    HResult CheckDraw(PrimitiveType type, uint32_t primitiveCount);
    HResult RecordDraw(std::string name, std::vector<uint64_t> args, HResult result, std::vector<uint8_t> vertices = {},
                       std::vector<uint8_t> indices = {});

    Status status_ = Status::kOperational;
    uint32_t presents_ = 0;
    std::atomic<uint32_t> nextId_{1};
    // The call log and failure queues, written by every thread that uses the device.
    std::mutex logMutex_;

    std::shared_ptr<HeadlessSurface> backBuffer_;
    std::shared_ptr<HeadlessSurface> autoDepth_;
    std::shared_ptr<Surface> target_;
    std::shared_ptr<Surface> depth_;
    std::shared_ptr<Surface> cursorPicture_;

    uint32_t validatePasses_ = 1;
    bool cursorShown_ = false;
    Point cursorPosition_;

    std::vector<RecordedCall> calls_;
    std::map<std::string, std::deque<HResult>> failures_;
};

class HeadlessDirect3D final : public Direct3D {
public:
    explicit HeadlessDirect3D(HeadlessConfig config = HeadlessConfig::Default()) : config_(std::move(config)) {}

    uint32_t GetAdapterCount() override { return static_cast<uint32_t>(config_.adapters.size()); }
    HResult GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier* identifier) override;
    uint32_t GetAdapterModeCount(uint32_t adapter) override;
    HResult EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode* displayMode) override;
    HResult GetAdapterDisplayMode(uint32_t adapter, DisplayMode* displayMode) override;
    HResult CheckDeviceType(uint32_t adapter, DeviceType type, Format displayFormat, Format backBufferFormat,
                            bool windowed) override;
    HResult CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                              ResourceType resourceType, Format checkFormat) override;
    HResult CheckDeviceMultiSampleType(uint32_t adapter, DeviceType type, Format surfaceFormat, bool windowed,
                                       MultiSampleType multiSample) override;
    HResult CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat, Format renderTargetFormat,
                                   Format depthStencilFormat) override;
    HResult GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCaps* caps) override;
    HResult CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow, uint32_t behaviorFlags,
                         PresentParameters* parameters, std::shared_ptr<Device>* device) override;

    // The checks of CreateDevice: the parameters are filled in, and the
    // adapter and device type that passed are handed out.
    HResult CheckCreateDevice(uint32_t adapter, DeviceType type, uint32_t behaviorFlags,
                              PresentParameters* parameters, const HeadlessAdapter** adapterOut,
                              const DeviceCaps** capsOut);
    // The next count CreateDevice calls fail with result.
    void FailCreateDevice(HResult result, uint32_t count = 1);
    // The device created last, while someone still holds it.
    std::shared_ptr<HeadlessDevice> LastDevice() const { return lastDevice_.lock(); }
    HeadlessConfig& Config() { return config_; }

private:
    const HeadlessAdapter* Adapter(uint32_t adapter) const;
    const DeviceCaps* Caps(uint32_t adapter, DeviceType type) const;

    HeadlessConfig config_;
    std::deque<HResult> createFailures_;
    std::weak_ptr<HeadlessDevice> lastDevice_;
};

}  // namespace platform::gfx
