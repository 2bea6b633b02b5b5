/*
 * Records the engine's back buffer and the first audio input into a movie file. Update acts on the
 * pending request to start, stop or check the disk, while CaptureFrame packs the current picture
 * and submits it. A writer thread takes the pictures, places them on a fixed frame grid and passes
 * sound on in between. The two sides meet in the capture buffer, which works under its own lock
 * and holds a picture back until the next submission shows how long it lasted. Stopping ends the
 * stream, joins the thread, writes the remaining sound and then closes the file, in that order.
 */
#include "media/wmv_recorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "engine3d/device_wrapper.h"
#include "platform/os/clock.h"
#include "platform/os/file_system.h"
#include "platform/os/message_box.h"
#include "platform/os/unicode.h"

namespace gfx = platform::gfx;
namespace pm = platform::media;

namespace {

constexpr int64_t kHundredNsPerMs = 10'000;
std::string g_soundEffectPack;
std::unique_ptr<CWMVRecorder> g_recorder;

// Widened to 64 bits before the multiplication, which would overflow 32 bits after a few minutes.
// 1500 ms become 15,000,000 units.
int64_t NowHundredNs() { return int64_t{platform::TimeGetTime()} * kHundredNsPerMs; }

// The engine device's back buffer, its description and its size rounded up to even sides.
struct BackBuffer {
    gfx::Device* device = nullptr;
    std::shared_ptr<gfx::Surface> surface;
    gfx::SurfaceDesc desc;
    uint32_t width = 0;
    uint32_t height = 0;
};

bool ReadBackBuffer(BackBuffer* back) {
    back->device = GetEngineDevice();
    if (!back->device || back->device->GetBackBuffer(0, &back->surface) != gfx::D3D_OK || !back->surface) return false;
    back->desc = back->surface->GetDesc();
    // An odd side grows by one: 1023 becomes 1024, and 1024 stays.
    back->width = (back->desc.width + 1) & ~1u;
    back->height = (back->desc.height + 1) & ~1u;
    return true;
}

}  // namespace

// Bytes per row, padded to a multiple of 4: 5 pixels at 24 bits are 120 bits, or 15 bytes, and
// give 16.
uint32_t CaptureStride(uint32_t width, uint32_t bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

bool CCaptureBufferControl::Init(uint32_t width, int32_t height, uint32_t bitsPerPixel, bool halve,
                                 uint32_t framesPerSecond) {
    std::lock_guard hold(lock_);
    // Refused before anything is stored, so a failed call leaves the earlier settings in place.
    if (width == 0 || height == 0 || framesPerSecond == 0 || bitsPerPixel % 8 || bitsPerPixel == 0 ||
        bitsPerPixel > 32) {
        return false;
    }
    width_ = width;
    // A negative height counts by its size. Widening first lets even the lowest int32_t value be
    // negated.
    height_ = static_cast<uint32_t>(height < 0 ? -int64_t{height} : height);
    bitsPerPixel_ = bitsPerPixel;
    halve_ = halve;
    // In units of 100 ns, rounded down: 30 frames per second give 333333.
    frameDuration_ = static_cast<int64_t>((1.0 / framesPerSecond) * 10'000'000);
    inputStride_ = CaptureStride(width_, bitsPerPixel);
    inputSize_ = inputStride_ * height_;
    outputStride_ = CaptureStride(OutputWidth(), bitsPerPixel);
    outputSize_ = outputStride_ * OutputHeight();
    readyFrame_.clear();
    pendingFrame_.clear();
    hasReady_ = hasPending_ = frameReady_ = endOfStream_ = false;
    baseTime_ = frameStart_ = frameEnd_ = lastEnd_ = 0;
    return true;
}

// The frame as the writer takes it: as given, or every second pixel of
// every second row.
std::vector<uint8_t> CCaptureBufferControl::Copy(const uint8_t* bytes) const {
    if (!halve_) return std::vector<uint8_t>(bytes, bytes + inputSize_);
    std::vector<uint8_t> out(outputSize_, 0);
    const uint32_t pixel = bitsPerPixel_ / 8;
    for (uint32_t y = 0; y < OutputHeight(); ++y) {
        // With halving, output pixel (3, 1) comes from input pixel (6, 2).
        const uint8_t* source = bytes + size_t{2 * y} * inputStride_;
        uint8_t* target = out.data() + size_t{y} * outputStride_;
        for (uint32_t x = 0; x < OutputWidth(); ++x) std::memcpy(target + x * pixel, source + 2 * x * pixel, pixel);
    }
    return out;
}

// Moves the held picture to the ready place and puts the new one, or none, behind it. The caller
// holds lock_ and has checked that frameDuration_ is not 0, since the time is divided by it.
void CCaptureBufferControl::Shift(const uint8_t* bytes) {
    readyFrame_ = std::move(pendingFrame_);
    hasReady_ = hasPending_;
    pendingFrame_ = bytes ? Copy(bytes) : std::vector<uint8_t>();
    hasPending_ = bytes != nullptr;
    // An untaken frame keeps its start: the newer picture covers both intervals.
    if (!frameReady_) frameStart_ = lastEnd_;
    // Rounded down to the frame grid: at a duration of 333333, an elapsed 1,200,000 gives 3 whole
    // frames, or 999,999.
    frameEnd_ = lastEnd_ = ((NowHundredNs() - baseTime_) / frameDuration_) * frameDuration_;
    frameReady_ = true;
}

// Size 0 stands for an interval without a picture; any other size has to match the format given to
// Init.
bool CCaptureBufferControl::SubmitFrame(const uint8_t* bytes, uint32_t size) {
    if (size != 0 && size != inputSize_) return false;
    if (size == 0) bytes = nullptr;
    std::lock_guard hold(lock_);
    if (frameDuration_ == 0) return false;
    // The first picture sets the time origin and is just held, as its end is not known until the
    // next submission. An empty frame cannot open the stream.
    if (!hasReady_ && !hasPending_) {
        if (!bytes) return false;
        baseTime_ = NowHundredNs();
        pendingFrame_ = Copy(bytes);
        hasPending_ = true;
        return true;
    }
    Shift(bytes);
    return true;
}

bool CCaptureBufferControl::TakeFrame(uint8_t* destination, uint32_t size, int64_t* start, int64_t* end) {
    std::lock_guard hold(lock_);
    if (!frameReady_) return false;
    if (!hasReady_) {
        frameReady_ = endOfStream_;  // nothing to hand over for this interval
        return false;
    }
    // A wrong size leaves the frame ready, so it can still be taken.
    if (!destination || size != readyFrame_.size()) return false;
    std::memcpy(destination, readyFrame_.data(), size);
    *start = frameStart_;
    *end = frameEnd_;
    if (!endOfStream_) frameReady_ = false;
    return true;
}

void CCaptureBufferControl::EndOfStream() {
    std::lock_guard hold(lock_);
    // Brings the last held picture forward, since no later submission will. Doing this and setting
    // the flag under one lock lets the writer see both together.
    if (frameDuration_ != 0 && (hasReady_ || hasPending_)) Shift(nullptr);
    endOfStream_ = true;
}

bool CCaptureBufferControl::FrameReady() const {
    std::lock_guard hold(lock_);
    return frameReady_;
}

bool CCaptureBufferControl::AtEndOfStream() const {
    std::lock_guard hold(lock_);
    return endOfStream_;
}

// Destroying a std::thread that is still joinable ends the program, so the writer thread is joined
// here.
CGameScreenCapture_WMV::~CGameScreenCapture_WMV() { stop(); }

bool CGameScreenCapture_WMV::CreateFilterGraph(const std::string& file, uint32_t width, uint32_t height,
                                               pm::PictureLayout layout, bool halve, uint32_t framesPerSecond) {
    const uint32_t bits = pm::BytesPerPixel(layout) * 8;
    // Comes first because the output size and stride used below are worked out from these
    // settings.
    if (!buffer_.Init(width, static_cast<int32_t>(height), bits, halve, framesPerSecond)) return false;
    if (!OpenAudioSource()) return false;
    pm::MovieWriterFormat format;
    // Rounded down to even sides, as halving can leave an odd one: 642 halved is 321, written as
    // 320.
    format.width = buffer_.OutputWidth() & ~1u;
    format.height = buffer_.OutputHeight() & ~1u;
    format.layout = layout;
    format.framesPerSecond = framesPerSecond;
    // The writer has to be told the format of the sound it will receive, which is the compressor's
    // output when there is one.
    format.audioChannels = audioCompressor_ ? audioCompressor_->OutputChannels() : audioSource_->Channels();
    format.audioRate = audioCompressor_ ? audioCompressor_->OutputRate() : audioSource_->Rate();
    std::string error;
    writer_ = pm::CreateMovieWriter(file, format, &error);
    stride_ = buffer_.OutputStride();
    return writer_ != nullptr;
}

// The first audio input device, and the compressor of the chosen name.
bool CGameScreenCapture_WMV::OpenAudioSource() {
    const std::vector<platform::sound::CaptureDeviceEntry> devices = platform::sound::EnumerateCaptureDevices();
    if (devices.empty()) return false;
    std::string error;
    audioSource_ = platform::sound::OpenCaptureDevice(devices.front().displayName, kCaptureAudioRate,
                                                      kCaptureAudioChannels, &error);
    if (!audioSource_) return false;
    // Without a chosen compressor the captured sound is written as it is. A named one that cannot
    // be created makes the whole setup fail.
    if (audioCompressorName_.empty()) return true;
    audioCompressor_ = pm::CreateAudioCompressor(audioCompressorName_, audioSource_->Rate(),
                                                 audioSource_->Channels(), &error);
    return audioCompressor_ != nullptr;
}

bool CGameScreenCapture_WMV::start() {
    // A joinable thread means a recording is still under way, and assigning over it would end the
    // program.
    if (!writer_ || !audioSource_ || pin_.joinable()) return false;
    if (!audioSource_->Start()) return false;
    running_ = true;
    pin_ = std::thread([this] { PushLoop(); });
    return true;
}

// Once the thread is joined, this thread alone uses the writer, so the last sound and the close
// need no lock. The result is true if no thread was running; otherwise the file has to close
// properly with at least one picture written.
bool CGameScreenCapture_WMV::stop() {
    if (!pin_.joinable()) return true;
    buffer_.EndOfStream();
    pin_.join();
    running_ = false;
    FinishAudio();
    return writer_->Close() && written_;
}

// Runs on the writer thread, and on the stopping thread after the join, so heard_ and compressed_
// are not shared at the same time.
void CGameScreenCapture_WMV::PumpAudio() {
    heard_.clear();
    if (audioSource_->Read(&heard_) == 0) return;
    if (!audioCompressor_) {
        writer_->WriteAudio(heard_);
        return;
    }
    compressed_.clear();
    // A compressor may take sound in without giving any out yet, so an empty result is not
    // written.
    if (audioCompressor_->Process(heard_, &compressed_) && !compressed_.empty()) writer_->WriteAudio(compressed_);
}

// What was heard up to the stop, and what the compressor still holds.
void CGameScreenCapture_WMV::FinishAudio() {
    // The source is stopped, its remainder read and then the compressor flushed; flushing earlier
    // would put its tail before sound still to come.
    audioSource_->Stop();
    PumpAudio();
    compressed_.clear();
    if (audioCompressor_ && audioCompressor_->Flush(&compressed_) && !compressed_.empty()) {
        writer_->WriteAudio(compressed_);
    }
}

bool CGameScreenCapture_WMV::SubmitFrame(const uint8_t* bytes, uint32_t size) {
    return running_ && buffer_.SubmitFrame(bytes, size);
}

// The writer thread: waits for a ready frame and encodes it at its place on
// the frame grid, passing on the sound heard meanwhile; ends with the stream.
void CGameScreenCapture_WMV::PushLoop() {
    std::vector<uint8_t> frame(buffer_.OutputSize());
    int64_t lastIndex = -1;
    for (;;) {
        while (!buffer_.FrameReady() && !buffer_.AtEndOfStream()) {
            PumpAudio();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Read before the take: the end of the stream and its last frame come together.
        const bool ending = buffer_.AtEndOfStream();
        int64_t start = 0;
        int64_t end = 0;
        if (buffer_.TakeFrame(frame.data(), static_cast<uint32_t>(frame.size()), &start, &end)) {
            // The start lies on the grid, so the division is exact: 999,999 / 333,333 is frame 3.
            const int64_t index = start / buffer_.FrameDuration();
            // Pictures submitted within one grid step can share a start, and the later one is
            // skipped so that indices keep rising. lastIndex begins at -1 to let frame 0 through.
            if (index > lastIndex && writer_->WriteVideo(frame, stride_, index)) {
                lastIndex = index;
                written_ = true;
            }
        }
        if (ending) break;
    }
}

// Returns false for other formats with both outputs untouched; recording then does not start. The
// formats with and without alpha share one layout.
bool CaptureLayoutOf(gfx::Format format, pm::PictureLayout* layout, uint32_t* bits) {
    switch (format) {
        case gfx::D3DFMT_R8G8B8: *layout = pm::PictureLayout::BGR24; break;
        case gfx::D3DFMT_A8R8G8B8:
        case gfx::D3DFMT_X8R8G8B8: *layout = pm::PictureLayout::BGRA32; break;
        case gfx::D3DFMT_R5G6B5: *layout = pm::PictureLayout::RGB565; break;
        case gfx::D3DFMT_X1R5G5B5: *layout = pm::PictureLayout::RGB555; break;
        default: return false;
    }
    *bits = pm::BytesPerPixel(*layout) * 8;
    return true;
}

std::string CWMVRecorder::FileNameFor(int year, int month, int day, int hour, int minute, int second) {
    char name[64];
    // The hour is padded with a space, not a zero: 9:07:03 ends the name in "_ 90703.WMV".
    std::snprintf(name, sizeof(name), "capture%04d%02d%02d_%2d%02d%02d.WMV", year, month, day, hour, minute, second);
    return name;
}

CWMVRecorder::CWMVRecorder() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0. The name carries the time this object was made,
    // not the time a recording starts.
    fileName_ = FileNameFor(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                            local.tm_sec);
}

CWMVRecorder& CWMVRecorder::GetInstance() {
    if (!g_recorder) g_recorder.reset(new CWMVRecorder());
    return *g_recorder;
}

bool CWMVRecorder::Exists() { return g_recorder != nullptr; }

void CWMVRecorder::DeleteInstance() { g_recorder.reset(); }

void CWMVRecorder::StopCapture() {
    // Blocks until the writer thread has finished its last frame and the file is closed.
    if (capture_) capture_->stop();
    capture_.reset();
    capturing_ = false;
}

bool CWMVRecorder::StartRecording() {
    StopCapture();
    BackBuffer back;
    pm::PictureLayout layout;
    uint32_t bits = 0;
    if (!ReadBackBuffer(&back) || !CaptureLayoutOf(back.desc.format, &layout, &bits)) return false;
    auto capture = std::make_unique<CGameScreenCapture_WMV>();
    if (!capture->CreateFilterGraph(fileName_, back.width, back.height, layout, halve_, framesPerSecond_) ||
        !capture->start()) {
        return false;
    }
    // Stored after a successful start, so a failed one leaves capture_ empty and its partly built
    // capture is destroyed on return.
    capture_ = std::move(capture);
    capturing_ = true;
    return true;
}

namespace {
constexpr int32_t kDiskStepQuery = 0;
constexpr int32_t kDiskStepWait = 1;
constexpr int32_t kDiskStepLast = 1000;
constexpr uint64_t kBytesPerMegabyte = 1024 * 1024;
constexpr char16_t kDiskSpaceFormat[] =
    u"残り容量が%uMBです。\nハードディスクの空き容量を増やすか、充分な容量がある\nハードディスクを指定しなおしてください。";

std::u16string DiskSpaceNotice(uint32_t megabytes) {
    std::u16string text(kDiskSpaceFormat);
    // The format holds one "%u", replaced by the number's digits, which are ASCII and widen to
    // char16_t unchanged.
    const size_t at = text.find(u"%u");
    const std::string number = std::to_string(megabytes);
    return text.replace(at, 2, std::u16string(number.begin(), number.end()));
}
}  // namespace

// A three-frame cycle: the query runs at step 0. A failed query shows the
// system's text once; the box comes again only after a query has succeeded.
void CWMVRecorder::CheckDisk() {
    if (diskCheckStep_ == kDiskStepQuery) {
        uint64_t freeBytes = 0;
        std::string error;
        if (platform::FreeSpaceForFile(fileName_, &freeBytes, &error)) {
            // Whole megabytes, capped to fit 32 bits: 5,000,000,000 bytes give 4768.
            freeMegabytes_ = static_cast<uint32_t>(std::min<uint64_t>(freeBytes / kBytesPerMegabyte, UINT32_MAX));
            diskSpaceText_ = DiskSpaceNotice(freeMegabytes_);
            diskQueryFailed_ = false;
        } else if (!diskQueryFailed_) {
            diskQueryFailed_ = true;
            platform::MessageBox(platform::Utf8ToUtf16(error).text, u"Error",
                                 platform::MB_OK | platform::MB_ICONINFORMATION);
        }
    }
    // Goes 0, 1, 1000 and back to 0, so two calls pass between queries.
    diskCheckStep_ = diskCheckStep_ == kDiskStepQuery ? kDiskStepWait
                     : diskCheckStep_ == kDiskStepWait ? kDiskStepLast
                                                       : kDiskStepQuery;
}

void CWMVRecorder::Update(float) {
    if (request_ == kCheckDisk) {
        CheckDisk();
        return;  // the request stays
    }
    if (request_ == kStart) {
        if (!StartRecording()) return;  // tried again next frame
        recording_ = true;
    } else if (request_ == kStop) {
        // Cleared before the capture goes, so CaptureFrame submits nothing more.
        recording_ = false;
        StopCapture();
    }
    if (capture_) stopped_ = capture_->Stopped();
    request_ = kNone;
}

void CWMVRecorder::CaptureFrame() {
    if (!recording_ || !capture_) return;
    BackBuffer back;
    pm::PictureLayout layout;
    uint32_t bits = 0;
    // Read anew for each frame. If the back buffer has changed so that the packed size differs
    // from the one recording began with, SubmitFrame refuses the picture.
    if (!ReadBackBuffer(&back) || !CaptureLayoutOf(back.desc.format, &layout, &bits)) return;
    const uint32_t width = back.width;
    const uint32_t height = back.height;
    std::shared_ptr<gfx::Surface> image;
    // Copied to an image surface and locked there, because Direct3D lets a back buffer be locked
    // only if it was created for that.
    if (back.device->CreateImageSurface(width, height, back.desc.format, &image) != gfx::D3D_OK || !image ||
        back.device->CopyRects(back.surface, {}, image, {}) != gfx::D3D_OK) {
        return;
    }
    gfx::LockedRect locked;
    if (image->LockRect(&locked, nullptr, 0) != gfx::D3D_OK) return;
    // Rows packed at the capture stride, whatever the surface's pitch.
    const uint32_t stride = CaptureStride(width, bits);
    std::vector<uint8_t> frame(size_t{stride} * height, 0);
    // The smaller of the two row sizes keeps the copy inside both buffers: a stride of 2560 and a
    // pitch of 2600 copy 2560 bytes.
    const size_t rowBytes = std::min<size_t>(stride, static_cast<size_t>(locked.pitch));
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(frame.data() + size_t{y} * stride, static_cast<const uint8_t*>(locked.bits) + size_t{y} * locked.pitch,
                    rowBytes);
    }
    image->UnlockRect();
    // The capture buffer makes its own copy, so the local frame may go when this returns.
    capture_->SubmitFrame(frame.data(), static_cast<uint32_t>(frame.size()));
}

// Gives null while no recorder exists, where GetInstance would create one.
CWMVRecorder* GetWMVRecorder() { return CWMVRecorder::Exists() ? &CWMVRecorder::GetInstance() : nullptr; }

// A null path is stored as an empty string. Setting a new path can invalidate the pointer an
// earlier GetSoundEffectPackPath returned.
void SetSoundEffectPackPath(const char* path) { g_soundEffectPack = path ? path : ""; }
const char* GetSoundEffectPackPath() { return g_soundEffectPack.c_str(); }
