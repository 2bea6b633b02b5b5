/*
 * Wraps a device behind the same Device interface, so code that holds a Device can be handed this
 * object unchanged. Timed, the private helper for the forwarded calls, reads a steady clock around
 * a callable and adds the elapsed time and one call to two running counters. CallTime, CallCount
 * and ResetTiming read and clear those counters, so a caller can bracket a span such as one frame.
 * MeasureOverhead and DeviceTime exist to take the cost of the clock reads out of the raw sum. The
 * counters are plain members without a lock, so calls, reads and resets belong on one thread.
 */
#pragma once
// A drawing device that forwards every call to another device and adds up
// the time spent inside those calls, so that a frame's cost can be split into
// the device's share and the engine's own. Only measuring code puts it
// between the engine and the device; the client never does.
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/gfx/direct3d.h"

// A virtual method added to Device needs an override here as well. Without one this class either
// stays abstract or runs the base version, which is neither timed nor passed to the inner device.
class dxTimedDevice final : public platform::gfx::Device {
public:
    // Shares ownership, so the inner device lives at least as long as this wrapper. The pointer is
    // not tested here; the caller has to pass a real device.
    explicit dxTimedDevice(std::shared_ptr<platform::gfx::Device> inner) : inner_(std::move(inner)) {}

    // Calls made through the returned device bypass Timed and are not counted. The reference is to
    // the member itself, so copy the pointer if it must outlive the wrapper.
    const std::shared_ptr<platform::gfx::Device>& Inner() const { return inner_; }
    // Time spent inside the forwarded calls, and their number, since the
    // last ResetTiming.
    std::chrono::nanoseconds CallTime() const { return callTime_; }
    // A call is counted when it ends, so a value read while a forwarded call is still running
    // leaves that call out.
    uint64_t CallCount() const { return callCount_; }
    // Both counters are cleared together, because an average (time divided by count) only makes
    // sense over the same calls. A reset during a running call does not cut that call short: its
    // start was taken earlier, so its full duration lands in the new span.
    void ResetTiming() {
        callTime_ = {};
        callCount_ = 0;
    }

    // The timing's own cost per call, in nanoseconds: the share that falls
    // inside the timed span (and so into CallTime), and the whole of it (two
    // clock reads and the counting).
    struct TimingOverhead {
        // A cost per call, so it must be multiplied by CallCount before it is compared with
        // CallTime. The fraction matters at that scale: 22.5 ns over 4000 calls is 90000 ns, while
        // a value cut to 22 would give 88000.
        double insideNs = 0;
        // Already contains insideNs, so the two must not be added. The difference is what the
        // timing costs outside the timed span, where it inflates the engine's share: with 60 whole
        // and 25 inside, 35 ns per call, or 140000 ns over 4000 calls.
        double wholeNs = 0;
    };
    // Measured on empty calls (the median of several rounds); the counters
    // are left as they were.
    TimingOverhead MeasureOverhead();
    // CallTime without the timing's share of it (never below zero).
    std::chrono::nanoseconds DeviceTime(const TimingOverhead& overhead) const;

    // The override keyword on these declarations turns a changed signature in Device into a
    // compile error here, instead of a method that silently stops being forwarded.
    platform::gfx::HResult TestCooperativeLevel() override;
    platform::gfx::HResult Reset(platform::gfx::PresentParameters* parameters) override;
    // The timing measures elapsed time, not processor work, so a wait for vertical sync or for a
    // full command queue inside this call counts as device time too.
    platform::gfx::HResult Present() override;
    platform::gfx::HResult GetBackBuffer(uint32_t index, std::shared_ptr<platform::gfx::Surface>* surface) override;
    // The span is only a view: the rectangles stay with the caller and must remain valid until the
    // call returns.
    platform::gfx::HResult Clear(std::span<const platform::Rect> rects, uint32_t flags, platform::gfx::Color color,
                                 float z, uint32_t stencil) override;
    platform::gfx::HResult BeginScene() override;
    platform::gfx::HResult EndScene() override;
    platform::gfx::HResult SetViewport(const platform::gfx::Viewport& viewport) override;
    platform::gfx::HResult GetViewport(platform::gfx::Viewport* viewport) override;
    platform::gfx::HResult SetRenderState(uint32_t state, uint32_t value) override;
    platform::gfx::HResult GetRenderState(uint32_t state, uint32_t* value) override;
    platform::gfx::HResult SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    platform::gfx::HResult GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) override;
    platform::gfx::HResult SetTexture(uint32_t stage, std::shared_ptr<platform::gfx::Texture> texture) override;
    platform::gfx::HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                         platform::gfx::Format format, platform::gfx::Pool pool,
                                         std::shared_ptr<platform::gfx::Texture>* texture) override;
    platform::gfx::HResult CreateDepthStencilSurface(uint32_t width, uint32_t height, platform::gfx::Format format,
                                                     platform::gfx::MultiSampleType multiSample,
                                                     std::shared_ptr<platform::gfx::Surface>* surface) override;
    platform::gfx::HResult SetRenderTarget(std::shared_ptr<platform::gfx::Surface> color,
                                           std::shared_ptr<platform::gfx::Surface> depthStencil) override;
    platform::gfx::HResult GetRenderTarget(std::shared_ptr<platform::gfx::Surface>* surface) override;
    platform::gfx::HResult GetDepthStencilSurface(std::shared_ptr<platform::gfx::Surface>* surface) override;
    platform::gfx::HResult ValidateDevice(uint32_t* passes) override;
    // This method returns bool and the next one nothing, unlike the HResult methods; the deduced
    // return type of Timed covers all three cases.
    bool ShowCursor(bool show) override;
    void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) override;
    platform::gfx::HResult SetCursorProperties(uint32_t hotX, uint32_t hotY,
                                               std::shared_ptr<platform::gfx::Surface> picture) override;
    platform::gfx::HResult GetDirect3D(std::unique_ptr<platform::gfx::Direct3D>* direct3d) override;
    platform::gfx::HResult GetDeviceCaps(platform::gfx::DeviceCaps* caps) override;
    platform::gfx::HResult GetCreationParameters(platform::gfx::CreationParameters* parameters) override;
    platform::gfx::HResult SetTransform(uint32_t type, const platform::gfx::Matrix& matrix) override;
    platform::gfx::HResult GetTransform(uint32_t type, platform::gfx::Matrix* matrix) override;
    platform::gfx::HResult MultiplyTransform(uint32_t type, const platform::gfx::Matrix& matrix) override;
    platform::gfx::HResult SetMaterial(const platform::gfx::Material& material) override;
    platform::gfx::HResult GetMaterial(platform::gfx::Material* material) override;
    platform::gfx::HResult SetLight(uint32_t index, const platform::gfx::Light& light) override;
    platform::gfx::HResult GetLight(uint32_t index, platform::gfx::Light* light) override;
    platform::gfx::HResult LightEnable(uint32_t index, bool enable) override;
    platform::gfx::HResult GetLightEnable(uint32_t index, bool* enable) override;
    // As a parameter, plane[4] is just a pointer and the compiler does not check the length. The
    // caller must supply four floats here, and room for four in GetClipPlane.
    platform::gfx::HResult SetClipPlane(uint32_t index, const float plane[4]) override;
    platform::gfx::HResult GetClipPlane(uint32_t index, float plane[4]) override;
    platform::gfx::HResult GetTexture(uint32_t stage, std::shared_ptr<platform::gfx::Texture>* texture) override;
    // Only the creation is a call on this device. Locking and filling go through the buffer's own
    // interface, so that time does not reach CallTime.
    platform::gfx::HResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, platform::gfx::Pool pool,
                                              std::shared_ptr<platform::gfx::VertexBuffer>* buffer) override;
    platform::gfx::HResult CreateIndexBuffer(uint32_t length, uint32_t usage, platform::gfx::Format format,
                                             platform::gfx::Pool pool,
                                             std::shared_ptr<platform::gfx::IndexBuffer>* buffer) override;
    platform::gfx::HResult CreateRenderTarget(uint32_t width, uint32_t height, platform::gfx::Format format,
                                              platform::gfx::MultiSampleType multiSample, bool lockable,
                                              std::shared_ptr<platform::gfx::Surface>* surface) override;
    platform::gfx::HResult CreateImageSurface(uint32_t width, uint32_t height, platform::gfx::Format format,
                                              std::shared_ptr<platform::gfx::Surface>* surface) override;
    platform::gfx::HResult CopyRects(std::shared_ptr<platform::gfx::Surface> source,
                                     std::span<const platform::Rect> sourceRects,
                                     std::shared_ptr<platform::gfx::Surface> destination,
                                     std::span<const platform::Point> destinationPoints) override;
    platform::gfx::HResult SetStreamSource(uint32_t stream, std::shared_ptr<platform::gfx::VertexBuffer> buffer,
                                           uint32_t stride) override;
    platform::gfx::HResult GetStreamSource(uint32_t stream, std::shared_ptr<platform::gfx::VertexBuffer>* buffer,
                                           uint32_t* stride) override;
    platform::gfx::HResult SetIndices(std::shared_ptr<platform::gfx::IndexBuffer> buffer,
                                      uint32_t baseVertexIndex) override;
    platform::gfx::HResult GetIndices(std::shared_ptr<platform::gfx::IndexBuffer>* buffer,
                                      uint32_t* baseVertexIndex) override;
    // Direct3D queues drawing for the graphics processor, so the time taken here is mainly that of
    // submitting the work, not of finishing it.
    platform::gfx::HResult DrawPrimitive(platform::gfx::PrimitiveType type, uint32_t startVertex,
                                         uint32_t primitiveCount) override;
    platform::gfx::HResult DrawIndexedPrimitive(platform::gfx::PrimitiveType type, uint32_t minIndex,
                                                uint32_t vertexCount, uint32_t startIndex,
                                                uint32_t primitiveCount) override;
    // The vertices come straight from caller memory, with no size passed: the type, count and
    // stride imply it. Two triangles of a list at stride 32 need 6 * 32 = 192 readable bytes.
    platform::gfx::HResult DrawPrimitiveUP(platform::gfx::PrimitiveType type, uint32_t primitiveCount,
                                           const void* vertices, uint32_t stride) override;
    platform::gfx::HResult DrawIndexedPrimitiveUP(platform::gfx::PrimitiveType type, uint32_t minIndex,
                                                  uint32_t vertexCount, uint32_t primitiveCount, const void* indices,
                                                  platform::gfx::Format indexFormat, const void* vertices,
                                                  uint32_t stride) override;
    platform::gfx::HResult CreateVertexShader(std::span<const uint32_t> declaration,
                                              const platform::gfx::ShaderProgram* program, uint32_t* handle,
                                              uint32_t usage) override;
    platform::gfx::HResult SetVertexShader(uint32_t handle) override;
    platform::gfx::HResult GetVertexShader(uint32_t* handle) override;
    platform::gfx::HResult DeleteVertexShader(uint32_t handle) override;
    platform::gfx::HResult SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) override;
    platform::gfx::HResult GetVertexShaderConstant(uint32_t reg, void* data, uint32_t count) override;
    platform::gfx::HResult CreatePixelShader(const platform::gfx::ShaderProgram& program, uint32_t* handle) override;
    platform::gfx::HResult SetPixelShader(uint32_t handle) override;
    platform::gfx::HResult GetPixelShader(uint32_t* handle) override;
    platform::gfx::HResult DeletePixelShader(uint32_t handle) override;
    platform::gfx::HResult SetPixelShaderConstant(uint32_t reg, const void* data, uint32_t count) override;
    platform::gfx::HResult GetPixelShaderConstant(uint32_t reg, void* data, uint32_t count) override;
    platform::gfx::HResult BeginStateBlock() override;
    platform::gfx::HResult EndStateBlock(uint32_t* token) override;
    platform::gfx::HResult CreateStateBlock(platform::gfx::StateBlockType type, uint32_t* token) override;
    platform::gfx::HResult ApplyStateBlock(uint32_t token) override;
    platform::gfx::HResult CaptureStateBlock(uint32_t token) override;
    platform::gfx::HResult DeleteStateBlock(uint32_t token) override;

private:
    // Runs the callable once and hands back its result by value. If a timed call leads to another
    // one on the same wrapper, the inner time is counted twice: 10 us that contain a nested 4 us
    // add 14 us and two calls.
    template <class Call>
    auto Timed(Call&& call) {
        // A steady clock never steps back when the system time is adjusted, so the difference
        // cannot be negative.
        const auto start = std::chrono::steady_clock::now();
        // The measuring ends in a destructor so that one body serves void and non-void callables:
        // the result is formed first, then the clock is stopped. It also runs if the callable
        // throws.
        struct Stop {
            dxTimedDevice& self;
            std::chrono::steady_clock::time_point start;
            ~Stop() {
                // The clock is read before the sum is updated, so the addition and the counting
                // below fall outside the timed span and belong to wholeNs, not insideNs.
                self.callTime_ += std::chrono::steady_clock::now() - start;
                ++self.callCount_;
            }
        } stop{*this, start};
        return call();
    }

    std::shared_ptr<platform::gfx::Device> inner_;
    // The raw sum, with the timing's own share still in it.
    std::chrono::nanoseconds callTime_{};
    uint64_t callCount_ = 0;
};
