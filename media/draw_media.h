#pragma once
// Movies played into a texture that the 3D scene maps onto a model.
// CDrawMedia owns the movie source, the texture and the lock guarding it;
// CDrawMediaASF opens Windows Media files and network streams on a loader
// thread and can abort a stream that is still opening or buffering. Both are
// draw objects, so a device loss tears the source down and a restore builds
// an empty one again.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/thread/lock_object.h"
#include "engine3d/draw_object.h"
#include "platform/gfx/direct3d.h"
#include "platform/media/movie_source.h"

enum MediaState : int32_t { Idle = 0, Opening = 1, Ready = 2, Playing = 3, Stopped = 4 };

// Side of a texture for a picture side: the next power of two, at most limit.
uint32_t FitTextureSide(uint32_t side, uint32_t limit);

// The video sink that fills the owner's texture from bottom-up RGB24 rows.
class CTextureRenderer final : public platform::media::VideoSink {
public:
    CTextureRenderer(std::shared_ptr<platform::gfx::Texture>* texture, vanta::vntCriticalSection* lock,
                     platform::gfx::Device* device);

    int32_t SetMediaType(uint32_t width, uint32_t height) override;
    int32_t DoRenderSample(const uint8_t* bytes, size_t size) override;

    uint32_t videoWidth = 0;
    uint32_t videoHeight = 0;
    uint32_t sourcePitch = 0;
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;
    platform::gfx::Format textureFormat = platform::gfx::D3DFMT_UNKNOWN;

private:
    std::shared_ptr<platform::gfx::Texture>* texture_;
    vanta::vntCriticalSection* lock_;
    platform::gfx::Device* device_;
};

class CDrawMedia : public CDrawObject {
public:
    // Makes the movie source feeding a sink; the default opens real files.
    using SourceFactory = std::function<std::unique_ptr<platform::media::MovieSource>(platform::media::VideoSink*)>;

    // device null: the engine's device at the time the graph is built.
    explicit CDrawMedia(platform::gfx::Device* device = nullptr, SourceFactory factory = {});
    ~CDrawMedia() override;

    bool SetSource(const std::string& path);
    // Builds the graph: the renderer and the source. 1 on success.
    virtual int32_t BuildGraph();
    int32_t Play();
    int32_t Stop();
    bool IsActive() const;
    int32_t SetVolume(int32_t hundredthsDb);
    bool ReleaseGraph();

    bool InitDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override { return BuildGraph() != 0; }
    bool InvalidateDeviceObjects() override { return ReleaseGraph(); }
    bool DeleteDeviceObjects() override { return true; }

    std::string path;
    vanta::vntCriticalSection lock;
    std::shared_ptr<platform::gfx::Texture> texture;
    // Written by the main thread and the loader thread.
    std::atomic<MediaState> state = Idle;
    uint32_t videoWidth = 0;
    uint32_t videoHeight = 0;
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;
    platform::gfx::Format textureFormat = platform::gfx::D3DFMT_UNKNOWN;
    int64_t resumePosition = 0;

protected:
    // Creates the renderer and the source; false when there is no device.
    bool CreateRendererAndSource();
    void CopySizes();

    platform::gfx::Device* device_;
    SourceFactory factory_;
    std::unique_ptr<CTextureRenderer> renderer_;
    std::unique_ptr<platform::media::MovieSource> source_;
    // Held by a loader thread for the whole of Load, so that a release on
    // the main thread aborts the load and waits for it before the source goes.
    std::timed_mutex loading_;
};

class CDrawMediaASF final : public CDrawMedia {
public:
    enum LoadStatus : int32_t { GraphBuilt = 0, Starting = 1, Loaded = 2, LoadFailed = 3 };

    explicit CDrawMediaASF(platform::gfx::Device* device = nullptr, SourceFactory factory = {});
    ~CDrawMediaASF() override;

    int32_t BuildGraph() override;
    // Opens the source (blocks; run on a loader thread) and starts it.
    int32_t Load();
    // The scale from texture to picture coordinates; false without a picture.
    bool GetTextureTransform(float matrix[16]) const;
    int32_t GetEvent(int32_t* code, intptr_t* param1, intptr_t* param2, uint32_t timeoutMs);
    int32_t FreeEventParams(int32_t code, intptr_t param1, intptr_t param2);
    int32_t Abort();
    // Aborts a Load running on another thread and waits for it to return
    // (at most a few seconds) before the source goes; false when it did not.
    bool ReleaseGraph();
    bool InvalidateDeviceObjects() override { return ReleaseGraph(); }

    LoadStatus loadStatus = GraphBuilt;
    int32_t lastResult = 0;
};
