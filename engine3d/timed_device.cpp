/*
 * Wraps a Direct3D device so that the time spent in its calls can be added up. Each device method
 * here runs the same method of inner_ in a lambda given to Timed and returns its result; arguments
 * are not checked, cached or changed on the way. The running time is kept in callTime_ and the
 * number of calls in callCount_. MeasureOverhead finds what the timing itself costs, and
 * DeviceTime takes that cost off the sum, so the measurement has to be made first and passed in.
 */
#include "engine3d/timed_device.h"

#include <algorithm>
#include <array>
#include <utility>

using platform::gfx::Color;
using platform::gfx::CreationParameters;
using platform::gfx::DeviceCaps;
using platform::gfx::Direct3D;
using platform::gfx::Format;
using platform::gfx::HResult;
using platform::gfx::IndexBuffer;
using platform::gfx::Light;
using platform::gfx::Material;
using platform::gfx::Matrix;
using platform::gfx::MultiSampleType;
using platform::gfx::Pool;
using platform::gfx::PresentParameters;
using platform::gfx::PrimitiveType;
using platform::gfx::ShaderProgram;
using platform::gfx::StateBlockType;
using platform::gfx::Surface;
using platform::gfx::Texture;
using platform::gfx::VertexBuffer;
using platform::gfx::Viewport;
using platform::Point;
using platform::Rect;

// Times an empty lambda, so whatever gets recorded is the cost of Timed itself. The first value
// returned is the share that lands in callTime_; the second is the full cost of a call as its
// caller sees it. Both are in nanoseconds per call. It makes 9 * 20000 = 180000 calls, too many to
// repeat each frame.
dxTimedDevice::TimingOverhead dxTimedDevice::MeasureOverhead() {
    constexpr size_t kRounds = 9;
    constexpr uint32_t kCallsPerRound = 20000;
    // The empty calls go through the same members as real ones, so the real figures are set aside
    // and put back after the rounds. No other thread may use this device meanwhile: its calls
    // would distort the rounds and be lost when the old figures return.
    const std::chrono::nanoseconds keptTime = callTime_;
    const uint64_t keptCount = callCount_;
    std::array<double, kRounds> inside{}, whole{};
    for (size_t round = 0; round < kRounds; ++round) {
        // The sum starts at zero so that each round stands alone. The count can run on, because
        // the divisions below use the constant.
        callTime_ = {};
        const auto start = std::chrono::steady_clock::now();
        for (uint32_t i = 0; i < kCallsPerRound; ++i) Timed([] { return 0; });
        // The steady clock can't jump when the system time is set. The two outer clock reads are
        // included, but spread over 20000 calls.
        const std::chrono::nanoseconds all = std::chrono::steady_clock::now() - start;
        // A round that adds 500000 ns to callTime_ gives 500000 / 20000 = 25 ns a call. The cast
        // keeps the fraction, which matters when a call costs only a few nanoseconds.
        inside[round] = static_cast<double>(callTime_.count()) / kCallsPerRound;
        whole[round] = static_cast<double>(all.count()) / kCallsPerRound;
    }
    callTime_ = keptTime;
    callCount_ = keptCount;
    // A round interrupted by other work on the machine can be far too slow and would pull up a
    // mean; the median holds with up to four such rounds out of nine.
    const auto median = [](std::array<double, kRounds>& values) {
        // Puts the value of rank 4, counting from 0, in the middle, with four no larger before it
        // and four no smaller after. The array is left reordered, which is fine because it isn't
        // read by round again.
        std::nth_element(values.begin(), values.begin() + kRounds / 2, values.end());
        return values[kRounds / 2];
    };
    return TimingOverhead{median(inside), median(whole)};
}

// Only the inside share is taken off, since the rest of the cost of Timed never got into
// callTime_. The overhead should come from MeasureOverhead on the same machine and build, as clock
// cost differs between them.
std::chrono::nanoseconds dxTimedDevice::DeviceTime(const TimingOverhead& overhead) const {
    // With 25 ns inside and 1000 calls, 25000 ns are overhead; a sum of 100000 ns then leaves
    // 75000 ns for the device.
    const double own = overhead.insideNs * static_cast<double>(callCount_);
    const double left = static_cast<double>(callTime_.count()) - own;
    // The overhead is an estimate, so many very cheap calls can come out below zero: 20000 - 25000
    // = -5000 is returned as 0. The cast drops any fraction of a nanosecond.
    return std::chrono::nanoseconds(left > 0 ? static_cast<int64_t>(left) : 0);
}

// Capturing by reference is enough here and below, because the lambda has to run before Timed can
// return its result; nothing may keep the lambda for later.
HResult dxTimedDevice::TestCooperativeLevel() {
    return Timed([&] { return inner_->TestCooperativeLevel(); });
}
// A device reset doesn't clear the timing figures; its own duration is added to them like that of
// any other call.
HResult dxTimedDevice::Reset(PresentParameters* parameters) {
    return Timed([&] { return inner_->Reset(parameters); });
}
// Any waiting inner_ does in here, for the display for example, counts as device time.
HResult dxTimedDevice::Present() {
    return Timed([&] { return inner_->Present(); });
}
// The surface comes straight from inner_, not in a timing wrapper, so later calls on it are left
// out of the sum.
HResult dxTimedDevice::GetBackBuffer(uint32_t index, std::shared_ptr<Surface>* surface) {
    return Timed([&] { return inner_->GetBackBuffer(index, surface); });
}
HResult dxTimedDevice::Clear(std::span<const Rect> rects, uint32_t flags, Color color, float z, uint32_t stencil) {
    return Timed([&] { return inner_->Clear(rects, flags, color, z, stencil); });
}
HResult dxTimedDevice::BeginScene() {
    return Timed([&] { return inner_->BeginScene(); });
}
HResult dxTimedDevice::EndScene() {
    return Timed([&] { return inner_->EndScene(); });
}
HResult dxTimedDevice::SetViewport(const Viewport& viewport) {
    return Timed([&] { return inner_->SetViewport(viewport); });
}
HResult dxTimedDevice::GetViewport(Viewport* viewport) {
    return Timed([&] { return inner_->GetViewport(viewport); });
}
// Setting a state to the value it already has is still forwarded, and counts as one more call.
HResult dxTimedDevice::SetRenderState(uint32_t state, uint32_t value) {
    return Timed([&] { return inner_->SetRenderState(state, value); });
}
HResult dxTimedDevice::GetRenderState(uint32_t state, uint32_t* value) {
    return Timed([&] { return inner_->GetRenderState(state, value); });
}
HResult dxTimedDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    return Timed([&] { return inner_->SetTextureStageState(stage, type, value); });
}
HResult dxTimedDevice::GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) {
    return Timed([&] { return inner_->GetTextureStageState(stage, type, value); });
}
// The move hands the caller's reference on without another reference count change. It depends on
// the capture by reference: captured by value, the pointer would be const inside the lambda and
// the move would quietly copy it.
HResult dxTimedDevice::SetTexture(uint32_t stage, std::shared_ptr<Texture> texture) {
    return Timed([&] { return inner_->SetTexture(stage, std::move(texture)); });
}
// Only the creation is timed. Locking and filling the new texture are calls on the texture itself,
// which don't pass through this class.
HResult dxTimedDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                     Pool pool, std::shared_ptr<Texture>* texture) {
    return Timed([&] { return inner_->CreateTexture(width, height, levels, usage, format, pool, texture); });
}
HResult dxTimedDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                                 MultiSampleType multiSample, std::shared_ptr<Surface>* surface) {
    return Timed(
        [&] { return inner_->CreateDepthStencilSurface(width, height, format, multiSample, surface); });
}
HResult dxTimedDevice::SetRenderTarget(std::shared_ptr<Surface> color, std::shared_ptr<Surface> depthStencil) {
    return Timed([&] { return inner_->SetRenderTarget(std::move(color), std::move(depthStencil)); });
}
HResult dxTimedDevice::GetRenderTarget(std::shared_ptr<Surface>* surface) {
    return Timed([&] { return inner_->GetRenderTarget(surface); });
}
HResult dxTimedDevice::GetDepthStencilSurface(std::shared_ptr<Surface>* surface) {
    return Timed([&] { return inner_->GetDepthStencilSurface(surface); });
}
HResult dxTimedDevice::ValidateDevice(uint32_t* passes) {
    return Timed([&] { return inner_->ValidateDevice(passes); });
}
// The result is a bool here and not an HResult, so Timed has to return whatever type its lambda
// does.
bool dxTimedDevice::ShowCursor(bool show) {
    return Timed([&] { return inner_->ShowCursor(show); });
}
// Returning a void expression from a void function is valid C++, which lets this method keep the
// same form as the others.
void dxTimedDevice::SetCursorPosition(int32_t x, int32_t y, uint32_t flags) {
    return Timed([&] { return inner_->SetCursorPosition(x, y, flags); });
}
HResult dxTimedDevice::SetCursorProperties(uint32_t hotX, uint32_t hotY, std::shared_ptr<Surface> picture) {
    return Timed([&] { return inner_->SetCursorProperties(hotX, hotY, std::move(picture)); });
}
// Ownership of the returned object goes to the caller; it is what inner_ supplies, so calls on it
// are untimed.
HResult dxTimedDevice::GetDirect3D(std::unique_ptr<Direct3D>* direct3d) {
    return Timed([&] { return inner_->GetDirect3D(direct3d); });
}
HResult dxTimedDevice::GetDeviceCaps(DeviceCaps* caps) {
    return Timed([&] { return inner_->GetDeviceCaps(caps); });
}
HResult dxTimedDevice::GetCreationParameters(CreationParameters* parameters) {
    return Timed([&] { return inner_->GetCreationParameters(parameters); });
}
HResult dxTimedDevice::SetTransform(uint32_t type, const Matrix& matrix) {
    return Timed([&] { return inner_->SetTransform(type, matrix); });
}
HResult dxTimedDevice::GetTransform(uint32_t type, Matrix* matrix) {
    return Timed([&] { return inner_->GetTransform(type, matrix); });
}
HResult dxTimedDevice::MultiplyTransform(uint32_t type, const Matrix& matrix) {
    return Timed([&] { return inner_->MultiplyTransform(type, matrix); });
}
HResult dxTimedDevice::SetMaterial(const Material& material) {
    return Timed([&] { return inner_->SetMaterial(material); });
}
HResult dxTimedDevice::GetMaterial(Material* material) {
    return Timed([&] { return inner_->GetMaterial(material); });
}
HResult dxTimedDevice::SetLight(uint32_t index, const Light& light) {
    return Timed([&] { return inner_->SetLight(index, light); });
}
HResult dxTimedDevice::GetLight(uint32_t index, Light* light) {
    return Timed([&] { return inner_->GetLight(index, light); });
}
HResult dxTimedDevice::LightEnable(uint32_t index, bool enable) {
    return Timed([&] { return inner_->LightEnable(index, enable); });
}
HResult dxTimedDevice::GetLightEnable(uint32_t index, bool* enable) {
    return Timed([&] { return inner_->GetLightEnable(index, enable); });
}
// The parameter is really a pointer to four floats, passed on without a copy, so the array must
// stay valid until the call returns.
HResult dxTimedDevice::SetClipPlane(uint32_t index, const float plane[4]) {
    return Timed([&] { return inner_->SetClipPlane(index, plane); });
}
HResult dxTimedDevice::GetClipPlane(uint32_t index, float plane[4]) {
    return Timed([&] { return inner_->GetClipPlane(index, plane); });
}
HResult dxTimedDevice::GetTexture(uint32_t stage, std::shared_ptr<Texture>* texture) {
    return Timed([&] { return inner_->GetTexture(stage, texture); });
}
// As with textures, writing vertices into the buffer's locked memory happens outside the measured
// time.
HResult dxTimedDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                          std::shared_ptr<VertexBuffer>* buffer) {
    return Timed([&] { return inner_->CreateVertexBuffer(length, usage, fvf, pool, buffer); });
}
HResult dxTimedDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                         std::shared_ptr<IndexBuffer>* buffer) {
    return Timed([&] { return inner_->CreateIndexBuffer(length, usage, format, pool, buffer); });
}
HResult dxTimedDevice::CreateRenderTarget(uint32_t width, uint32_t height, Format format, MultiSampleType multiSample,
                                          bool lockable, std::shared_ptr<Surface>* surface) {
    return Timed(
        [&] { return inner_->CreateRenderTarget(width, height, format, multiSample, lockable, surface); });
}
HResult dxTimedDevice::CreateImageSurface(uint32_t width, uint32_t height, Format format,
                                          std::shared_ptr<Surface>* surface) {
    return Timed([&] { return inner_->CreateImageSurface(width, height, format, surface); });
}
// Both surfaces are moved on, while the two spans only refer to the caller's arrays, which must
// last for the call.
HResult dxTimedDevice::CopyRects(std::shared_ptr<Surface> source, std::span<const Rect> sourceRects,
                                 std::shared_ptr<Surface> destination, std::span<const Point> destinationPoints) {
    return Timed(
        [&] { return inner_->CopyRects(std::move(source), sourceRects, std::move(destination), destinationPoints); });
}
HResult dxTimedDevice::SetStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t stride) {
    return Timed([&] { return inner_->SetStreamSource(stream, std::move(buffer), stride); });
}
HResult dxTimedDevice::GetStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer>* buffer, uint32_t* stride) {
    return Timed([&] { return inner_->GetStreamSource(stream, buffer, stride); });
}
HResult dxTimedDevice::SetIndices(std::shared_ptr<IndexBuffer> buffer, uint32_t baseVertexIndex) {
    return Timed([&] { return inner_->SetIndices(std::move(buffer), baseVertexIndex); });
}
HResult dxTimedDevice::GetIndices(std::shared_ptr<IndexBuffer>* buffer, uint32_t* baseVertexIndex) {
    return Timed([&] { return inner_->GetIndices(buffer, baseVertexIndex); });
}
// The time runs until inner_ returns. Work that the driver or graphics chip finishes afterwards
// isn't in the sum, so this doesn't give the cost of drawing the triangles.
HResult dxTimedDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    return Timed([&] { return inner_->DrawPrimitive(type, startVertex, primitiveCount); });
}
HResult dxTimedDevice::DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                            uint32_t startIndex, uint32_t primitiveCount) {
    return Timed([&] { return inner_->DrawIndexedPrimitive(type, minIndex, vertexCount, startIndex, primitiveCount); });
}
// The vertices are passed by address, and any copying inner_ does before it returns is part of the
// measured time.
HResult dxTimedDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                       uint32_t stride) {
    return Timed([&] { return inner_->DrawPrimitiveUP(type, primitiveCount, vertices, stride); });
}
HResult dxTimedDevice::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                              uint32_t primitiveCount, const void* indices, Format indexFormat,
                                              const void* vertices, uint32_t stride) {
    return Timed([&] {
        return inner_->DrawIndexedPrimitiveUP(type, minIndex, vertexCount, primitiveCount, indices, indexFormat,
                                              vertices, stride);
    });
}
HResult dxTimedDevice::CreateVertexShader(std::span<const uint32_t> declaration, const ShaderProgram* program,
                                          uint32_t* handle, uint32_t usage) {
    return Timed([&] { return inner_->CreateVertexShader(declaration, program, handle, usage); });
}
HResult dxTimedDevice::SetVertexShader(uint32_t handle) {
    return Timed([&] { return inner_->SetVertexShader(handle); });
}
HResult dxTimedDevice::GetVertexShader(uint32_t* handle) {
    return Timed([&] { return inner_->GetVertexShader(handle); });
}
// Handles are those of inner_, with no translation, so one created through this wrapper is also
// valid on the inner device, and the other way round.
HResult dxTimedDevice::DeleteVertexShader(uint32_t handle) {
    return Timed([&] { return inner_->DeleteVertexShader(handle); });
}
HResult dxTimedDevice::SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) {
    return Timed([&] { return inner_->SetVertexShaderConstant(reg, data, count); });
}
HResult dxTimedDevice::GetVertexShaderConstant(uint32_t reg, void* data, uint32_t count) {
    return Timed([&] { return inner_->GetVertexShaderConstant(reg, data, count); });
}
HResult dxTimedDevice::CreatePixelShader(const ShaderProgram& program, uint32_t* handle) {
    return Timed([&] { return inner_->CreatePixelShader(program, handle); });
}
HResult dxTimedDevice::SetPixelShader(uint32_t handle) {
    return Timed([&] { return inner_->SetPixelShader(handle); });
}
HResult dxTimedDevice::GetPixelShader(uint32_t* handle) {
    return Timed([&] { return inner_->GetPixelShader(handle); });
}
HResult dxTimedDevice::DeletePixelShader(uint32_t handle) {
    return Timed([&] { return inner_->DeletePixelShader(handle); });
}
HResult dxTimedDevice::SetPixelShaderConstant(uint32_t reg, const void* data, uint32_t count) {
    return Timed([&] { return inner_->SetPixelShaderConstant(reg, data, count); });
}
HResult dxTimedDevice::GetPixelShaderConstant(uint32_t reg, void* data, uint32_t count) {
    return Timed([&] { return inner_->GetPixelShaderConstant(reg, data, count); });
}
// State calls made after this reach inner_ at once and in order, so a block recorded through the
// wrapper gets the same contents as one recorded directly.
HResult dxTimedDevice::BeginStateBlock() {
    return Timed([&] { return inner_->BeginStateBlock(); });
}
HResult dxTimedDevice::EndStateBlock(uint32_t* token) {
    return Timed([&] { return inner_->EndStateBlock(token); });
}
HResult dxTimedDevice::CreateStateBlock(StateBlockType type, uint32_t* token) {
    return Timed([&] { return inner_->CreateStateBlock(type, token); });
}
// Counts as one call however many states the block sets, so the call count is no measure of state
// changes.
HResult dxTimedDevice::ApplyStateBlock(uint32_t token) {
    return Timed([&] { return inner_->ApplyStateBlock(token); });
}
HResult dxTimedDevice::CaptureStateBlock(uint32_t token) {
    return Timed([&] { return inner_->CaptureStateBlock(token); });
}
HResult dxTimedDevice::DeleteStateBlock(uint32_t token) {
    return Timed([&] { return inner_->DeleteStateBlock(token); });
}
