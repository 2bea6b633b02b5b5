/*
 * Plays an audio file from one worker thread that lives as long as the reader. The control calls
 * only set flags under mutex_ and wake the worker through changed_; the worker then takes one step
 * at a time: report a stop, seek for a start, or decode and deliver one frame. The lock is
 * released around each callback from the worker, while delivering_ stays set so that Close can
 * wait on busy_ until the step is over.
 */
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/media/audio_reader.h"
#include "platform/media/ffmpeg_audio_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace platform::media {

namespace {

class FfmpegAudioReader final : public AudioReader {
public:
    // The worker starts using the other members at once, so worker_ is declared last and is
    // constructed after them.
    FfmpegAudioReader() : worker_([this] { Run(); }) {}
    ~FfmpegAudioReader() override {
        {
            // The worker sees quit_ between steps, so the join waits for a callback still running.
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }

    int32_t Open(const std::string& path, AudioReaderCallback* callback) override {
        if (!callback) return E_INVALIDARG;
        // The file opened before is closed first, so it is gone even when the new one fails to
        // open. The callback then still gets OPENED, with the failure as its result.
        Close();
        auto decoder = std::make_unique<AudioFileDecoder>();
        const int32_t result = decoder->Open(path);
        {
            std::lock_guard lock(mutex_);
            if (result >= 0) decoder_ = std::move(decoder);
            callback_ = callback;
        }
        callback->OnStatus(WMT_OPENED, result);
        return result;
    }

    int32_t Close() override {
        // Must not be called from a callback on the worker: it would wait for the very delivery it
        // was called from. CLOSED is reported only if a file was open, and after the lock is
        // released.
        AudioReaderCallback* callback = nullptr;
        {
            std::unique_lock lock(mutex_);
            if (!decoder_) return S_OK;
            // While closing, a start asked from inside a delivery (a callback
            // that loops the file at its end) is refused: it would set the
            // reader running again, and the close would wait for ever.
            closing_ = true;
            running_ = false;
            startPending_ = false;
            busy_.wait(lock, [&] { return !delivering_; });
            decoder_.reset();
            closing_ = false;
            callback = callback_;
        }
        if (callback) callback->OnStatus(WMT_CLOSED, S_OK);
        return S_OK;
    }

    int32_t Start(uint64_t startTime) override {
        {
            std::lock_guard lock(mutex_);
            if (!decoder_ || closing_) return E_UNEXPECTED;
            startTime_ = startTime;
            // The seek is left to the worker, which alone moves the decoder. A start while playing
            // takes effect after the step in progress, and it also ends a pause.
            startPending_ = true;
            running_ = true;
            paused_ = false;
        }
        changed_.notify_all();
        return S_OK;
    }

    int32_t Stop() override {
        {
            std::lock_guard lock(mutex_);
            if (!decoder_) return E_UNEXPECTED;
            stopPending_ = true;
        }
        changed_.notify_all();
        return S_OK;
    }

    int32_t Pause() override { return SetPaused(true); }
    int32_t Resume() override { return SetPaused(false); }

    uint32_t OutputCount() const override {
        std::lock_guard lock(mutex_);
        return decoder_ ? 1 : 0;
    }
    bool IsAudioOutput(uint32_t output) const override { return output == 0 && OutputCount() == 1; }
    AudioOutputFormat OutputFormat(uint32_t output) const override {
        std::lock_guard lock(mutex_);
        return decoder_ && output == 0 ? decoder_->Output() : AudioOutputFormat{};
    }
    bool Duration(uint64_t* hundredNs) const override {
        std::lock_guard lock(mutex_);
        // FFmpeg gives the duration in microseconds, so 3,000,000 becomes 30,000,000 units, or
        // three seconds. A negative duration is reported as zero.
        if (!decoder_ || !hundredNs || decoder_->Format()->duration == AV_NOPTS_VALUE) return false;
        *hundredNs = static_cast<uint64_t>(std::max<int64_t>(decoder_->Format()->duration, 0)) * 10;
        return true;
    }
    bool Seekable(bool* seekable) const override {
        std::lock_guard lock(mutex_);
        if (!decoder_ || !seekable) return false;
        *seekable = decoder_->Format()->pb && (decoder_->Format()->pb->seekable & AVIO_SEEKABLE_NORMAL);
        return true;
    }
    // The attribute is always reported as absent.
    bool Broadcast(bool*) const override { return false; }

private:
    int32_t SetPaused(bool paused) {
        {
            std::lock_guard lock(mutex_);
            if (!decoder_) return E_UNEXPECTED;
            // The worker looks at paused_ only between steps, so a sample being delivered is
            // finished first.
            paused_ = paused;
        }
        changed_.notify_all();
        return S_OK;
    }

    void Report(ReaderStatus status, int32_t result) {
        if (callback_) callback_->OnStatus(status, result);
    }

    // One step of delivery, run with the lock released around the callback.
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            // A stop is answered even while paused or idle; starting and decoding need an open
            // file that is running and not paused.
            changed_.wait(lock, [&] { return quit_ || stopPending_ || (decoder_ && running_ && !paused_); });
            if (quit_) return;
            delivering_ = true;
            if (stopPending_) {
                // Flags are cleared before the report, so a Start made from inside the callback is
                // kept and not overwritten afterwards.
                stopPending_ = false;
                running_ = false;
                Deliver(lock, [&] { Report(WMT_STOPPED, S_OK); });
            } else if (startPending_) {
                startPending_ = false;
                const bool ok = decoder_->Seek(startTime_);
                // Sample times count from the last start, so each start begins again at zero.
                samples_ = 0;
                Deliver(lock, [&] { Report(ok ? WMT_STARTED : WMT_ERROR, ok ? S_OK : E_FAIL); });
            } else {
                DeliverNext(lock);
            }
            delivering_ = false;
            busy_.notify_all();
        }
    }

    template <typename F>
    void Deliver(std::unique_lock<std::mutex>& lock, F report) {
        // The callback may call Start, Pause or Resume, which take mutex_; holding it here would
        // deadlock.
        lock.unlock();
        report();
        lock.lock();
    }

    void DeliverNext(std::unique_lock<std::mutex>& lock) {
        // Decoding runs with the lock held, so Close cannot drop the decoder meanwhile.
        const int frames = decoder_->Next();
        if (frames <= 0) {
            // Cleared before the reports so that a callback can loop the file by calling Start at
            // its end.
            running_ = false;
            if (frames < 0) {
                Deliver(lock, [&] { Report(WMT_ERROR, E_FAIL); });
                return;
            }
            Deliver(lock, [&] {
                Report(WMT_EOF, S_OK);
                Report(WMT_END_OF_STREAMING, S_OK);
            });
            return;
        }
        const AudioOutputFormat format = decoder_->Output();
        // The time comes from the running total, so rounding does not add up over frames. At 44100
        // Hz, 22050 frames already delivered give 5,000,000 units, and a frame of 1152 lasts
        // 261,224.
        const uint64_t time = samples_ * 10000000ull / format.rate;
        const uint64_t duration = static_cast<uint64_t>(frames) * 10000000ull / format.rate;
        samples_ += static_cast<uint64_t>(frames);
        std::vector<uint8_t> pcm = decoder_->TakePcm();
        AudioReaderCallback* callback = callback_;
        Deliver(lock, [&] {
            if (callback) callback->OnSample(0, time, duration, pcm.data(), static_cast<uint32_t>(pcm.size()));
        });
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::condition_variable busy_;
    std::unique_ptr<AudioFileDecoder> decoder_;
    AudioReaderCallback* callback_ = nullptr;
    bool quit_ = false;
    bool running_ = false;
    bool closing_ = false;
    bool paused_ = false;
    bool startPending_ = false;
    bool stopPending_ = false;
    bool delivering_ = false;
    uint64_t startTime_ = 0;
    uint64_t samples_ = 0;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<AudioReader> CreateAudioReader() { return std::make_unique<FfmpegAudioReader>(); }

}  // namespace platform::media
