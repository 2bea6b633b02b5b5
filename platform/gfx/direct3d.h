#pragma once
// The drawing device, shaped after the Direct3D 8 model the client was written
// for: a Direct3D object that lists adapters, display modes and device
// capabilities and creates devices; devices that clear, draw scenes, present,
// keep render and texture-stage states by number, and own textures and
// surfaces; devices that can be lost and must then be reset.
//
// Devices also hold the fixed-function transform, lighting and texture-stage
// pipeline, vertex and index buffers with their locks, vertex and pixel
// shaders made from assembled shader text (shader_assembly.h), render targets
// and depth surfaces with rectangle copies, and state blocks.
//
// Every interface here is abstract; the backend is chosen when the Direct3D
// object is created (Direct3DCreate). The headless backend
// (headless_direct3d.h) records every call for tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/gfx/d3d_constants.h"
#include "platform/gfx/shader_assembly.h"
#include "platform/window/geometry.h"
#include "platform/window/messages.h"

namespace platform::gfx {

using Color = uint32_t;  // ARGB

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;  // 0: the adapter's default
    Format format = D3DFMT_UNKNOWN;
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

struct AdapterIdentifier {
    std::string driver;
    std::string description;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint32_t subSystemId = 0;
    uint32_t revision = 0;
};

struct DeviceCaps {
    DeviceType deviceType = D3DDEVTYPE_HAL;
    uint32_t adapterOrdinal = 0;
    uint32_t caps2 = 0;    // D3DCAPS2_ bits
    uint32_t devCaps = 0;  // D3DDEVCAPS_ bits
    uint32_t vertexShaderVersion = 0;
    uint32_t pixelShaderVersion = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxSimultaneousTextures = 0;
    uint32_t textureCaps = 0;  // D3DPTEXTURECAPS_ bits
};

struct PresentParameters {
    uint32_t backBufferWidth = 0;   // 0 in a window: the window's client width
    uint32_t backBufferHeight = 0;  // 0 in a window: the window's client height
    Format backBufferFormat = D3DFMT_UNKNOWN;  // unknown in a window: the desktop format
    uint32_t backBufferCount = 0;
    MultiSampleType multiSampleType = D3DMULTISAMPLE_NONE;
    SwapEffect swapEffect = D3DSWAPEFFECT_DISCARD;
    WindowHandle deviceWindow;
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    Format autoDepthStencilFormat = D3DFMT_UNKNOWN;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRate = 0;
    uint32_t presentationInterval = 0;
};

struct Viewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
    friend bool operator==(const Viewport&, const Viewport&) = default;
};

// A 4 x 4 matrix by rows; vectors are rows (p x M), translation in row 3.
struct Matrix {
    float m[4][4] = {};
    static Matrix Identity() {
        Matrix r;
        for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
        return r;
    }
    friend bool operator==(const Matrix&, const Matrix&) = default;
};
Matrix operator*(const Matrix& a, const Matrix& b);

struct ColorValue {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    friend bool operator==(const ColorValue&, const ColorValue&) = default;
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    friend bool operator==(const Vector3&, const Vector3&) = default;
};

struct Light {
    LightType type = D3DLIGHT_DIRECTIONAL;
    ColorValue diffuse;
    ColorValue specular;
    ColorValue ambient;
    Vector3 position;
    Vector3 direction;
    float range = 0.0f;
    float falloff = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float theta = 0.0f;  // inner cone angle, radians
    float phi = 0.0f;    // outer cone angle, radians
    friend bool operator==(const Light&, const Light&) = default;
};

struct Material {
    ColorValue diffuse;
    ColorValue ambient;
    ColorValue specular;
    ColorValue emissive;
    float power = 0.0f;
    friend bool operator==(const Material&, const Material&) = default;
};

// What the device was created with.
struct CreationParameters {
    uint32_t adapter = 0;
    DeviceType deviceType = D3DDEVTYPE_HAL;
    WindowHandle focusWindow;
    uint32_t behaviorFlags = 0;
};

// A locked rectangle: bytes from one row to the next (a row of 4 x 4 blocks
// for the compressed formats) and the first byte of the rectangle.
struct LockedRect {
    int32_t pitch = 0;
    void* bits = nullptr;
};

struct SurfaceDesc {
    Format format = D3DFMT_UNKNOWN;
    ResourceType type = D3DRTYPE_SURFACE;
    uint32_t usage = 0;
    Pool pool = D3DPOOL_DEFAULT;
    MultiSampleType multiSampleType = D3DMULTISAMPLE_NONE;
    uint32_t width = 0;
    uint32_t height = 0;
};

struct BufferDesc {
    Format format = D3DFMT_VERTEXDATA;  // D3DFMT_INDEX16 or D3DFMT_INDEX32 for index buffers
    ResourceType type = D3DRTYPE_VERTEXBUFFER;
    uint32_t usage = 0;
    Pool pool = D3DPOOL_DEFAULT;
    uint32_t size = 0;
    uint32_t fvf = 0;  // vertex buffers only
};

class Surface {
public:
    virtual ~Surface() = default;
    virtual SurfaceDesc GetDesc() const = 0;
    // Locks the rectangle (all of the surface when null) for the CPU. Depth
    // surfaces other than D16_LOCKABLE and default-pool render-target
    // textures cannot be locked; a surface is locked once at a time.
    virtual HResult LockRect(LockedRect* locked, const Rect* rect, uint32_t flags) = 0;
    virtual HResult UnlockRect() = 0;
};

class Texture {
public:
    virtual ~Texture() = default;
    virtual uint32_t GetLevelCount() const = 0;
    virtual HResult GetLevelDesc(uint32_t level, SurfaceDesc* desc) const = 0;
    // The surface of one mip level; it keeps the texture's storage alive.
    virtual HResult GetSurfaceLevel(uint32_t level, std::shared_ptr<Surface>* surface) = 0;
    virtual HResult LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) = 0;
    virtual HResult UnlockRect(uint32_t level) = 0;
};

// A vertex or index buffer. Lock with size 0 locks from offset to the end.
// D3DLOCK_DISCARD (dynamic buffers) hands out storage the draws already
// queued no longer read; D3DLOCK_NOOVERWRITE promises not to touch bytes a
// queued draw reads.
class Buffer {
public:
    virtual ~Buffer() = default;
    virtual BufferDesc GetDesc() const = 0;
    virtual HResult Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) = 0;
    virtual HResult Unlock() = 0;
};
class VertexBuffer : public Buffer {};
class IndexBuffer : public Buffer {};

class Direct3D;

class Device {
public:
    virtual ~Device() = default;

    // D3D_OK, D3DERR_DEVICELOST while the device cannot be used, or
    // D3DERR_DEVICENOTRESET once it can be reset.
    virtual HResult TestCooperativeLevel() = 0;
    // Recreates the back buffer from the parameters (filled in where they
    // were 0) and restores every state to its default. Every default-pool
    // resource must have been released before.
    virtual HResult Reset(PresentParameters* parameters) = 0;
    // Shows the back buffer in the device window.
    virtual HResult Present() = 0;
    virtual HResult GetBackBuffer(uint32_t index, std::shared_ptr<Surface>* surface) = 0;

    // Clears the current render target (D3DCLEAR_TARGET), depth and stencil
    // (D3DCLEAR_ZBUFFER, D3DCLEAR_STENCIL) within the rectangles, or all of
    // the viewport when none are given.
    virtual HResult Clear(std::span<const Rect> rects, uint32_t flags, Color color, float z, uint32_t stencil) = 0;
    virtual HResult BeginScene() = 0;
    virtual HResult EndScene() = 0;

    virtual HResult SetViewport(const Viewport& viewport) = 0;
    virtual HResult GetViewport(Viewport* viewport) = 0;
    virtual HResult SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual HResult GetRenderState(uint32_t state, uint32_t* value) = 0;
    virtual HResult SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
    virtual HResult GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) = 0;
    // A null texture unbinds the stage.
    virtual HResult SetTexture(uint32_t stage, std::shared_ptr<Texture> texture) = 0;

    // levels 0: the full chain of mip levels.
    virtual HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                  Pool pool, std::shared_ptr<Texture>* texture) = 0;
    virtual HResult CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                              MultiSampleType multiSample, std::shared_ptr<Surface>* surface) = 0;
    // A null colour surface keeps the current one; a null depth surface
    // draws without depth. Sets the viewport to the whole new target.
    virtual HResult SetRenderTarget(std::shared_ptr<Surface> color, std::shared_ptr<Surface> depthStencil) = 0;
    virtual HResult GetRenderTarget(std::shared_ptr<Surface>* surface) = 0;
    virtual HResult GetDepthStencilSurface(std::shared_ptr<Surface>* surface) = 0;

    // Whether the bound states and textures draw in one pass; *passes gets
    // the number of passes the set-up needs.
    virtual HResult ValidateDevice(uint32_t* passes) = 0;
    // The device's own mouse cursor: shown or hidden, and moved to a screen
    // point (flags D3DCURSOR_IMMEDIATE_UPDATE or 0).
    virtual bool ShowCursor(bool show) = 0;
    virtual void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) = 0;
    // The cursor picture: a 32 x 32 A8R8G8B8 surface and its hot spot.
    virtual HResult SetCursorProperties(uint32_t hotX, uint32_t hotY, std::shared_ptr<Surface> picture) = 0;

    // ---- the device itself ----
    // A Direct3D object answering for the device's adapters.
    virtual HResult GetDirect3D(std::unique_ptr<Direct3D>* direct3d) = 0;
    virtual HResult GetDeviceCaps(DeviceCaps* caps) = 0;
    virtual HResult GetCreationParameters(CreationParameters* parameters) = 0;

    // ---- fixed-function transforms, lights, material, clip planes ----
    // D3DTS_VIEW, D3DTS_PROJECTION, D3DTS_TEXTURE0-7 and D3DTS_WORLDMATRIX(0-3).
    virtual HResult SetTransform(uint32_t type, const Matrix& matrix) = 0;
    virtual HResult GetTransform(uint32_t type, Matrix* matrix) = 0;
    // The transform becomes matrix x transform.
    virtual HResult MultiplyTransform(uint32_t type, const Matrix& matrix) = 0;
    virtual HResult SetMaterial(const Material& material) = 0;
    virtual HResult GetMaterial(Material* material) = 0;
    virtual HResult SetLight(uint32_t index, const Light& light) = 0;
    virtual HResult GetLight(uint32_t index, Light* light) = 0;
    // Enabling an index that was never set gives it the default light
    // (directional, white diffuse, along +z).
    virtual HResult LightEnable(uint32_t index, bool enable) = 0;
    virtual HResult GetLightEnable(uint32_t index, bool* enable) = 0;
    // Plane (a, b, c, d) in world space; points with ax + by + cz + d < 0
    // are clipped while D3DRS_CLIPPLANEENABLE has the plane's bit.
    virtual HResult SetClipPlane(uint32_t index, const float plane[4]) = 0;
    virtual HResult GetClipPlane(uint32_t index, float plane[4]) = 0;
    virtual HResult GetTexture(uint32_t stage, std::shared_ptr<Texture>* texture) = 0;

    // ---- resources ----
    // fvf 0: a buffer read through a vertex shader declaration.
    virtual HResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                       std::shared_ptr<VertexBuffer>* buffer) = 0;
    // format D3DFMT_INDEX16 or D3DFMT_INDEX32.
    virtual HResult CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                      std::shared_ptr<IndexBuffer>* buffer) = 0;
    // A colour surface to draw into, lockable or not.
    virtual HResult CreateRenderTarget(uint32_t width, uint32_t height, Format format, MultiSampleType multiSample,
                                       bool lockable, std::shared_ptr<Surface>* surface) = 0;
    // A system-memory surface, the source or destination of copies.
    virtual HResult CreateImageSurface(uint32_t width, uint32_t height, Format format,
                                       std::shared_ptr<Surface>* surface) = 0;
    // Copies rectangles of one surface into another of the same format,
    // without stretching. No source rectangles: the whole source; no points:
    // each rectangle to its own position in the destination.
    virtual HResult CopyRects(std::shared_ptr<Surface> source, std::span<const Rect> sourceRects,
                              std::shared_ptr<Surface> destination, std::span<const Point> destinationPoints) = 0;

    // ---- streams and draws ----
    virtual HResult SetStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t stride) = 0;
    virtual HResult GetStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer>* buffer, uint32_t* stride) = 0;
    // baseVertexIndex is added to every index of indexed draws.
    virtual HResult SetIndices(std::shared_ptr<IndexBuffer> buffer, uint32_t baseVertexIndex) = 0;
    virtual HResult GetIndices(std::shared_ptr<IndexBuffer>* buffer, uint32_t* baseVertexIndex) = 0;
    virtual HResult DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual HResult DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                         uint32_t startIndex, uint32_t primitiveCount) = 0;
    // The user-pointer draws read the caller's memory during the call and
    // leave stream 0 (and the indices) unbound afterwards.
    virtual HResult DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                    uint32_t stride) = 0;
    virtual HResult DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                           uint32_t primitiveCount, const void* indices, Format indexFormat,
                                           const void* vertices, uint32_t stride) = 0;

    // ---- shaders ----
    // The vertex shader is an FVF code (even numbers) or a handle made here
    // (odd numbers). A declaration without a program makes a fixed-function
    // shader that reads the declared registers.
    virtual HResult CreateVertexShader(std::span<const uint32_t> declaration, const ShaderProgram* program,
                                       uint32_t* handle, uint32_t usage) = 0;
    virtual HResult SetVertexShader(uint32_t handle) = 0;
    virtual HResult GetVertexShader(uint32_t* handle) = 0;
    virtual HResult DeleteVertexShader(uint32_t handle) = 0;
    virtual HResult SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) = 0;
    virtual HResult GetVertexShaderConstant(uint32_t reg, void* data, uint32_t count) = 0;
    // Pixel shader 0 is the texture-stage pipeline.
    virtual HResult CreatePixelShader(const ShaderProgram& program, uint32_t* handle) = 0;
    virtual HResult SetPixelShader(uint32_t handle) = 0;
    virtual HResult GetPixelShader(uint32_t* handle) = 0;
    virtual HResult DeletePixelShader(uint32_t handle) = 0;
    virtual HResult SetPixelShaderConstant(uint32_t reg, const void* data, uint32_t count) = 0;
    virtual HResult GetPixelShaderConstant(uint32_t reg, void* data, uint32_t count) = 0;

    // ---- state blocks ----
    // Between BeginStateBlock and EndStateBlock the setters go into the new
    // block instead of the device.
    virtual HResult BeginStateBlock() = 0;
    virtual HResult EndStateBlock(uint32_t* token) = 0;
    // A block holding the device's current states of one kind.
    virtual HResult CreateStateBlock(StateBlockType type, uint32_t* token) = 0;
    virtual HResult ApplyStateBlock(uint32_t token) = 0;
    // Refreshes the block's values from the device.
    virtual HResult CaptureStateBlock(uint32_t token) = 0;
    virtual HResult DeleteStateBlock(uint32_t token) = 0;
};

// Bytes of one vertex of an FVF code; 0 for a code that is not valid.
uint32_t GetFvfVertexSize(uint32_t fvf);

class Direct3D {
public:
    virtual ~Direct3D() = default;

    virtual uint32_t GetAdapterCount() = 0;
    virtual HResult GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier* identifier) = 0;
    virtual uint32_t GetAdapterModeCount(uint32_t adapter) = 0;
    virtual HResult EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode* displayMode) = 0;
    virtual HResult GetAdapterDisplayMode(uint32_t adapter, DisplayMode* displayMode) = 0;
    virtual HResult CheckDeviceType(uint32_t adapter, DeviceType type, Format displayFormat, Format backBufferFormat,
                                    bool windowed) = 0;
    virtual HResult CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                                      ResourceType resourceType, Format checkFormat) = 0;
    virtual HResult CheckDeviceMultiSampleType(uint32_t adapter, DeviceType type, Format surfaceFormat, bool windowed,
                                               MultiSampleType multiSample) = 0;
    virtual HResult CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat,
                                           Format renderTargetFormat, Format depthStencilFormat) = 0;
    virtual HResult GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCaps* caps) = 0;
    // parameters are filled in where they were left 0. The device is shared:
    // whoever still holds it after the creator let go keeps it alive.
    virtual HResult CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow, uint32_t behaviorFlags,
                                 PresentParameters* parameters, std::shared_ptr<Device>* device) = 0;
};

enum class GfxBackend {
    kHeadless,  // no display: records every call (headless_direct3d.h)
    kOpenGL,    // draws into the OpenGL surfaces of the window backend (gl_direct3d.h)
};

struct Direct3DOptions {
    GfxBackend backend = GfxBackend::kHeadless;
    // kOpenGL: each device draws into the OpenGL surface of its device
    // window, taken from the installed window system's backend; a window
    // without one gets a recording device.
};

// The Direct3D object of the chosen backend; null when sdkVersion is not
// D3D_SDK_VERSION or the backend cannot start. An installed factory makes it
// instead (tests script adapters, modes and failures that way).
std::unique_ptr<Direct3D> Direct3DCreate(uint32_t sdkVersion, const Direct3DOptions& options = {});

using Direct3DFactory = std::function<std::unique_ptr<Direct3D>()>;
// Installs a factory for Direct3DCreate; an empty one restores the backend's own.
void SetDirect3DFactory(Direct3DFactory factory);

class ScopedDirect3DFactory {
public:
    explicit ScopedDirect3DFactory(Direct3DFactory factory) { SetDirect3DFactory(std::move(factory)); }
    ~ScopedDirect3DFactory() { SetDirect3DFactory({}); }
    ScopedDirect3DFactory(const ScopedDirect3DFactory&) = delete;
    ScopedDirect3DFactory& operator=(const ScopedDirect3DFactory&) = delete;
};

}  // namespace platform::gfx
