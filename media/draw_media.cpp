/*
 * Plays movies into a texture. A graph is a source and a CTextureRenderer: the renderer sizes the
 * texture to the picture and copies each sample into it, under a lock shared with the owning
 * CDrawMedia. CDrawMedia opens the file while building the graph; CDrawMediaASF only builds there
 * and opens in Load, which may overlap with Play, Abort or a release. The atomic state settles
 * Play against Load, and loading_ keeps ReleaseGraph from freeing the source under a running load.
 */
#include "media/draw_media.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "core/archive/data_archive.h"
#include "core/fs/client_log.h"
#include "engine3d/device_wrapper.h"
#include "media/sound_manager.h"
#include "platform/media/audio_reader.h"

namespace gfx = platform::gfx;
namespace pm = platform::media;

namespace {

constexpr int32_t kOk = 0;
constexpr int32_t kNoInterface = 1;
constexpr int32_t kSetupKindMedia = 1;
// How long a release waits for an aborted load to return.
constexpr std::chrono::seconds kLoadReturnWait{5};

// One line through the file-error callback, when one is installed.
void ReportFileError(const std::string& line) {
    const FileErrorCallback callback = GetFileErrorCallback();
    if (!callback) return;
    std::u16string text(line.begin(), line.end());
    callback(text.c_str(), 1, 0);
}

// The movie's sound plays on the sound manager's device when it has one.
std::unique_ptr<pm::MovieSource> MovieSourceWithSound(pm::VideoSink* sink) {
    return pm::CreateMovieSource(sink, CMgr_3DSound::GetInstance().GetDevice());
}

// The format must hold exactly one conversion for an unsigned 32-bit value; a longer line is cut
// to 511 characters.
std::string WithResult(const char* format, int32_t result) {
    char line[512];
    std::snprintf(line, sizeof(line), format, static_cast<uint32_t>(result));
    return line;
}

}  // namespace

// Gives the smallest power of two not below side, capped by limit, where 0 means no cap: 640
// becomes 1024, or 512 under a limit of 512. The loop ends at 0x80000000 because one more shift
// would give 0 and never finish.
uint32_t FitTextureSide(uint32_t side, uint32_t limit) {
    uint32_t fitted = 1;
    while (fitted < side && fitted < 0x80000000u) fitted <<= 1;
    return limit ? std::min(fitted, limit) : fitted;
}

CTextureRenderer::CTextureRenderer(std::shared_ptr<gfx::Texture>* texture, vanta::vntCriticalSection* lock,
                                   gfx::Device* device)
    : texture_(texture), lock_(lock), device_(device) {}

int32_t CTextureRenderer::SetMediaType(uint32_t width, uint32_t height) {
    vanta::vntScopedLock hold(*lock_);
    videoWidth = width;
    videoHeight = height;
    // Rows have 3 bytes per pixel, padded to a multiple of 4: width 5 gives 15 bytes, pitch 16. It
    // comes from the full width, so rows are still found when videoWidth is clipped below.
    sourcePitch = (3 * width + 3) & ~3u;
    gfx::DeviceCaps caps;
    if (!device_ || device_->GetDeviceCaps(&caps) != gfx::D3D_OK) return pm::VFW_E_TYPE_NOT_ACCEPTED;
    const uint32_t wantWidth = FitTextureSide(width, caps.maxTextureWidth);
    const uint32_t wantHeight = FitTextureSide(height, caps.maxTextureHeight);
    texture_->reset();
    if (device_->CreateTexture(wantWidth, wantHeight, 1, 0, gfx::D3DFMT_A8R8G8B8, gfx::D3DPOOL_MANAGED, texture_) !=
            gfx::D3D_OK ||
        !*texture_) {
        return pm::VFW_E_TYPE_NOT_ACCEPTED;
    }
    // The device may create another size or format than requested, so everything below relies on
    // the description read back.
    gfx::SurfaceDesc desc;
    (*texture_)->GetLevelDesc(0, &desc);
    textureFormat = desc.format;
    if (desc.format != gfx::D3DFMT_A8R8G8B8 && desc.format != gfx::D3DFMT_A1R5G5B5) {
        texture_->reset();
        return pm::VFW_E_TYPE_NOT_ACCEPTED;
    }
    // A picture larger than the texture is clipped to it.
    videoWidth = std::min(videoWidth, desc.width);
    videoHeight = std::min(videoHeight, desc.height);
    gfx::LockedRect locked;
    if ((*texture_)->LockRect(0, &locked, nullptr, 0) != gfx::D3D_OK) return pm::VFW_E_TYPE_NOT_ACCEPTED;
    // The picture may cover only part of the texture; clearing keeps the rest from showing
    // leftover memory. Rows are cleared singly because the pitch can exceed the row's own bytes.
    for (uint32_t y = 0; y < desc.height; ++y) {
        const uint32_t bytes = desc.width * (desc.format == gfx::D3DFMT_A8R8G8B8 ? 4 : 2);
        std::memset(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch, 0, bytes);
    }
    (*texture_)->UnlockRect(0);
    textureWidth = desc.width;
    textureHeight = desc.height;
    return kOk;
}

int32_t CTextureRenderer::DoRenderSample(const uint8_t* bytes, size_t size) {
    vanta::vntScopedLock hold(*lock_);
    if (!*texture_ || !bytes || videoHeight == 0) return pm::E_FAIL;
    // Rows are read from the bottom of the picture upwards; a short sample
    // is refused rather than read past its end.
    if (sourcePitch == 0 || size / sourcePitch < videoHeight) return pm::E_FAIL;
    gfx::LockedRect locked;
    if ((*texture_)->LockRect(0, &locked, nullptr, 0) != gfx::D3D_OK) return pm::E_FAIL;
    for (uint32_t r = 0; r < videoHeight; ++r) {
        const uint8_t* source = bytes + static_cast<size_t>(r) * sourcePitch;
        // The first source row is the picture's bottom one: with 480 rows, r = 0 lands in texture
        // row 479. The picture thus fills the texture's top left corner.
        uint8_t* row = static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(videoHeight - 1 - r) * locked.pitch;
        for (uint32_t x = 0; x < videoWidth; ++x) {
            const uint8_t red = source[3 * x];
            const uint8_t green = source[3 * x + 1];
            const uint8_t blue = source[3 * x + 2];
            if (textureFormat == gfx::D3DFMT_A8R8G8B8) {
                row[4 * x] = blue;
                row[4 * x + 1] = green;
                row[4 * x + 2] = red;
                row[4 * x + 3] = 255;
            } else {
                // One opaque bit, then five bits per colour: red 255, green 128, blue 8 become 31,
                // 16 and 1, giving 0xFE01.
                const uint16_t texel = static_cast<uint16_t>(0x8000 | (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3));
                std::memcpy(row + 2 * x, &texel, 2);
            }
        }
    }
    return (*texture_)->UnlockRect(0) == gfx::D3D_OK ? kOk : pm::E_FAIL;
}

CDrawMedia::CDrawMedia(gfx::Device* device, SourceFactory factory)
    : device_(device), factory_(factory ? std::move(factory) : SourceFactory(MovieSourceWithSound)) {
    SetOwned(false);  // its owner deletes it, not the last Release
}

// After a CDrawMediaASF destructor this is a second release, which finds source_ and renderer_
// already empty.
CDrawMedia::~CDrawMedia() { ReleaseGraph(); }

bool CDrawMedia::SetSource(const std::string& newPath) {
    // Set before Setup, so a Play that comes during loading is recognised as early.
    state = Opening;
    path = newPath;
    return Setup(kSetupKindMedia);
}

bool CDrawMedia::CreateRendererAndSource() {
    gfx::Device* device = device_ ? device_ : GetEngineDevice();
    if (!device) return false;
    renderer_ = std::make_unique<CTextureRenderer>(&texture, &lock, device);
    source_ = factory_(renderer_.get());
    return source_ != nullptr;
}

// The renderer changes its sizes under the same lock, so the copies always belong together;
// without a renderer they become zero.
void CDrawMedia::CopySizes() {
    vanta::vntScopedLock hold(lock);
    videoWidth = renderer_ ? renderer_->videoWidth : 0;
    videoHeight = renderer_ ? renderer_->videoHeight : 0;
    textureWidth = renderer_ ? renderer_->textureWidth : 0;
    textureHeight = renderer_ ? renderer_->textureHeight : 0;
    textureFormat = renderer_ ? renderer_->textureFormat : gfx::D3DFMT_UNKNOWN;
}

// Local files: the source is opened at once and left paused.
int32_t CDrawMedia::BuildGraph() {
    if (!CreateRendererAndSource()) return 0;
    const int32_t result = source_->Load(path.substr(0, 260));
    if (result != kOk) {
        char line[512];
        std::snprintf(line, sizeof(line), "file not found %s hr%x\n", path.c_str(), static_cast<uint32_t>(result));
        ReportFileError(line);
        return 0;
    }
    CopySizes();
    source_->Run();
    source_->Pause();
    state = Ready;
    return 1;
}

int32_t CDrawMedia::Play() {
    if (!source_) return kNoInterface;
    MediaState expected = Opening;
    // A failed exchange stores the actual state in expected, which selects the path below: Playing
    // and Stopped rewind first, Ready runs from where it was paused.
    if (state.compare_exchange_strong(expected, Playing) || expected == Idle) {
        state = Playing;  // the load starts playback when it finishes
        return kOk;
    }
    if (expected == Playing || expected == Stopped) {
        const int32_t sought = source_->Seek(0);
        if (sought != kOk) return sought;
    }
    const int32_t result = source_->Run();
    if (result != kOk) return result;
    state = Playing;
    return kOk;
}

int32_t CDrawMedia::Stop() {
    if (!source_) return kNoInterface;
    MediaState current = state;
    // Opening is left alone, so a load in progress still ends in Ready.
    if (current == Ready || current == Playing) state = Stopped;
    return source_->Stop();
}

bool CDrawMedia::IsActive() const {
    const MediaState current = state;
    return source_ && (current == Ready || current == Playing);
}

int32_t CDrawMedia::SetVolume(int32_t hundredthsDb) {
    return source_ ? source_->SetVolume(std::clamp(hundredthsDb, -10000, 0)) : kNoInterface;
}

bool CDrawMedia::ReleaseGraph() {
    // A playing movie keeps its state and position, so a later CDrawMediaASF::Load that still
    // finds Playing seeks back there; otherwise both are reset.
    if (source_ && state == Playing) {
        resumePosition = source_->Position();
    } else {
        state = Idle;
        resumePosition = 0;
    }
    if (source_) source_->Stop();
    source_.reset();  // joins the delivery thread before the texture goes
    {
        vanta::vntScopedLock hold(lock);
        texture.reset();
    }
    // The source delivers into the renderer, so the renderer may go only after it. CopySizes then
    // zeroes the public sizes.
    renderer_.reset();
    CopySizes();
    return true;
}

CDrawMediaASF::CDrawMediaASF(gfx::Device* device, SourceFactory factory) : CDrawMedia(device, std::move(factory)) {}

CDrawMediaASF::~CDrawMediaASF() {
    // Cuts a running load short, so that the release below need not wait for it to finish by
    // itself.
    if (source_) source_->Abort();
    if (!ReleaseGraph()) {
        // A loader stuck past the abort still uses the source: it is left
        // behind rather than freed under the loader.
        WriteClientLogF(1, 0, "ASF: loader did not return; source left open\n");
        (void)source_.release();
        (void)renderer_.release();
    }
}

bool CDrawMediaASF::ReleaseGraph() {
    // A free lock means no load is running. Otherwise the load is aborted and given a limited
    // time; false means nothing was released and the source is still in use.
    std::unique_lock hold(loading_, std::try_to_lock);
    if (!hold.owns_lock()) {
        if (source_) source_->Abort();
        if (!hold.try_lock_for(kLoadReturnWait)) return false;
    }
    return CDrawMedia::ReleaseGraph();
}

int32_t CDrawMediaASF::BuildGraph() {
    if (path.empty()) return 0;
    if (!CreateRendererAndSource()) {
        lastResult = pm::E_FAIL;
        ReportFileError(WithResult("ASF: [0x%08x] cant init GraphBuilder\n", lastResult));
        return 0;
    }
    lastResult = kOk;
    loadStatus = GraphBuilt;
    return 1;
}

int32_t CDrawMediaASF::Load() {
    // Held for the whole load, which is what ReleaseGraph waits on.
    std::lock_guard hold(loading_);
    lastResult = kOk;
    if (!source_) return kNoInterface;
    const int32_t opened = source_->Load(path.substr(0, 260));
    if (opened != kOk) {
        // A failed open is told through lastResult alone: the return value is still kOk and
        // loadStatus does not advance.
        lastResult = opened;
        return kOk;
    }
    CopySizes();
    loadStatus = Starting;
    const int32_t ran = source_->Run();
    if (ran != kOk) {
        loadStatus = LoadFailed;
        return ran;
    }
    loadStatus = Loaded;
    MediaState expected = Opening;
    // Opening becomes Ready and is paused. If Play came first, the state is already Playing, so
    // the movie keeps running from resumePosition, which is 0 unless a playing graph was released.
    // Idle or Stopped also end paused and Ready.
    if (!state.compare_exchange_strong(expected, Ready) && expected == Playing) {
        return source_->Seek(resumePosition);
    }
    source_->Pause();
    state = Ready;
    return kOk;
}

bool CDrawMediaASF::GetTextureTransform(float matrix[16]) const {
    if (!renderer_ || renderer_->textureWidth == 0 || renderer_->textureHeight == 0) return false;
    std::fill(matrix, matrix + 16, 0.0f);
    // Scales texture coordinates to the part the picture covers: 640x480 in a 1024x512 texture
    // gives 0.625 and 0.9375. On false the matrix is untouched.
    matrix[0] = static_cast<float>(renderer_->videoWidth) / static_cast<float>(renderer_->textureWidth);
    matrix[5] = static_cast<float>(renderer_->videoHeight) / static_cast<float>(renderer_->textureHeight);
    matrix[10] = 1.0f;
    matrix[15] = 1.0f;
    return true;
}

int32_t CDrawMediaASF::GetEvent(int32_t* code, intptr_t* param1, intptr_t* param2, uint32_t timeoutMs) {
    if (!source_) return kNoInterface;
    pm::MediaEventRecord event;
    // When no event arrives in time, the three outputs keep their old values.
    if (!source_->GetEvent(&event, timeoutMs)) return pm::E_ABORT;
    *code = event.code;
    *param1 = event.param1;
    *param2 = event.param2;
    return kOk;
}

// Event parameters are plain numbers here; nothing is held for them.
int32_t CDrawMediaASF::FreeEventParams(int32_t, intptr_t, intptr_t) { return source_ ? kOk : kNoInterface; }

// Does not take loading_, since it must be able to interrupt a Load that holds it.
int32_t CDrawMediaASF::Abort() {
    if (!source_) return kNoInterface;
    return source_->Abort();
}
