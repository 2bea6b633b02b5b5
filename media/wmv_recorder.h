#pragma once
// Gameplay video capture: each rendered frame is copied from the back
// buffer and handed over to a writer thread, which stamps it on a fixed
// frame grid taken from the wall clock and encodes it into a WMV file.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/direct3d.h"
#include "platform/media/audio_compressor.h"
#include "platform/media/movie_writer.h"
#include "platform/sound/sound_capture.h"

// The hand-over between the game thread and the writer thread: one ready
// and one pending frame; a slow writer loses frames by replacement.
class CCaptureBufferControl {
public:
    bool Init(uint32_t width, int32_t height, uint32_t bitsPerPixel, bool halve, uint32_t framesPerSecond);
    // A non-zero size other than the input size is refused; null bytes end
    // the pending frame without a new one.
    bool SubmitFrame(const uint8_t* bytes, uint32_t size);
    // Copies the ready frame and its media times (100 ns).
    bool TakeFrame(uint8_t* destination, uint32_t size, int64_t* start, int64_t* end);
    void EndOfStream();

    bool FrameReady() const;
    bool AtEndOfStream() const;
    uint32_t OutputWidth() const { return halve_ ? width_ / 2 : width_; }
    uint32_t OutputHeight() const { return halve_ ? height_ / 2 : height_; }
    uint32_t OutputSize() const { return outputSize_; }
    uint32_t OutputStride() const { return outputStride_; }
    uint32_t InputSize() const { return inputSize_; }
    int64_t FrameDuration() const { return frameDuration_; }

private:
    std::vector<uint8_t> Copy(const uint8_t* bytes) const;
    void Shift(const uint8_t* bytes);

    mutable std::mutex lock_;
    int64_t baseTime_ = 0;
    int64_t frameStart_ = 0;
    int64_t frameEnd_ = 0;
    int64_t lastEnd_ = 0;
    int64_t frameDuration_ = 0;
    std::vector<uint8_t> readyFrame_;
    std::vector<uint8_t> pendingFrame_;
    bool hasReady_ = false;
    bool hasPending_ = false;
    bool frameReady_ = false;
    bool endOfStream_ = false;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    bool halve_ = false;
    uint32_t outputSize_ = 0;
    uint32_t inputSize_ = 0;
    uint32_t outputStride_ = 0;
    uint32_t inputStride_ = 0;
    uint32_t bitsPerPixel_ = 0;
};

// Bytes of one row of bits-per-pixel pixels, padded to 4 bytes.
uint32_t CaptureStride(uint32_t width, uint32_t bitsPerPixel);

// Captured sound: 16-bit PCM at this rate and channel count from the first
// audio input device.
constexpr uint32_t kCaptureAudioRate = 44100;
constexpr uint16_t kCaptureAudioChannels = 2;

// The capture: the hand-over buffer, the first audio input device (through
// the chosen compressor, if any) and the writer thread feeding the encoder.
class CGameScreenCapture_WMV {
public:
    ~CGameScreenCapture_WMV();
    // The display name of the audio compressor to use (empty: none); set
    // before CreateFilterGraph.
    void SetAudioCompressorName(std::string name) { audioCompressorName_ = std::move(name); }
    // Fails without an audio input device, with an unknown compressor, or
    // when the writer cannot be opened.
    bool CreateFilterGraph(const std::string& file, uint32_t width, uint32_t height,
                           platform::media::PictureLayout layout, bool halve, uint32_t framesPerSecond);
    bool start();
    // Ends the stream, waits for the writer and finishes the file.
    bool stop();
    bool SubmitFrame(const uint8_t* bytes, uint32_t size);
    bool Stopped() const { return !running_; }
    const CCaptureBufferControl& Buffer() const { return buffer_; }

private:
    void PushLoop();
    bool OpenAudioSource();
    // Moves what the input device heard (compressed when a compressor is
    // chosen) into the writer.
    void PumpAudio();
    void FinishAudio();

    CCaptureBufferControl buffer_;
    std::unique_ptr<platform::sound::SoundCapture> audioSource_;
    std::unique_ptr<platform::media::AudioCompressor> audioCompressor_;
    std::string audioCompressorName_;
    std::vector<int16_t> heard_;
    std::vector<int16_t> compressed_;
    std::unique_ptr<platform::media::MovieWriter> writer_;
    uint32_t stride_ = 0;
    std::thread pin_;
    std::atomic<bool> running_ = false;
    bool written_ = false;
};

class CWMVRecorder {
public:
    enum Request : int32_t { kNone = 0, kStart = 1, kStop = 3, kCheckDisk = 4 };

    static CWMVRecorder& GetInstance();
    static bool Exists();
    static void DeleteInstance();

    // Name of a capture file started at the given local time.
    static std::string FileNameFor(int year, int month, int day, int hour, int minute, int second);

    void Update(float frameTime);
    void CaptureFrame();
    bool IsRecording() const { return recording_; }
    void SetRequest(Request request) { request_ = request; }
    Request GetRequest() const { return request_; }
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string name) { fileName_ = std::move(name); }
    const CGameScreenCapture_WMV* Capture() const { return capture_.get(); }
    // The disk check of request 4: its step (0, 1, 1000), and the free space
    // of the capture file's folder in megabytes with its notice text, as the
    // last successful query found them.
    int32_t DiskCheckStep() const { return diskCheckStep_; }
    uint32_t FreeMegabytes() const { return freeMegabytes_; }
    const std::u16string& DiskSpaceText() const { return diskSpaceText_; }

private:
    CWMVRecorder();
    bool StartRecording();
    void StopCapture();
    void CheckDisk();

    Request request_ = kNone;
    bool recording_ = false;
    std::string fileName_;
    std::unique_ptr<CGameScreenCapture_WMV> capture_;
    bool capturing_ = false;
    uint32_t framesPerSecond_ = 15;
    bool halve_ = false;
    bool stopped_ = true;
    int32_t diskCheckStep_ = 0;
    uint32_t freeMegabytes_ = 0;
    std::u16string diskSpaceText_;
    bool diskQueryFailed_ = false;
};

// Picture layout of a back-buffer format; false for formats that are not captured.
bool CaptureLayoutOf(platform::gfx::Format format, platform::media::PictureLayout* layout, uint32_t* bits);

// The recorder, or null when none exists.
CWMVRecorder* GetWMVRecorder();

// Path of the sound-effect pack, relative to the base directory.
void SetSoundEffectPackPath(const char* path);
const char* GetSoundEffectPackPath();
