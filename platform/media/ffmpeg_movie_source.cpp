/*
 * Plays a Windows Media movie into a video sink, with its sound going to an optional sound device.
 * Load opens the streams and starts a delivery thread, which waits until Run. The thread owns
 * demuxing and decoding: it reads packets, holds each picture until its time on a steady clock,
 * converts it to RGB24 and hands it to the sink. Run, Pause, Seek and Abort change state under
 * mutex_, and wake_ tells the thread where it must react at once. Progress and errors are queued
 * as events for GetEvent.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/media/audio_reader.h"
#include "platform/media/ffmpeg_holders.h"
#include "platform/media/ffmpeg_s16.h"
#include "platform/media/movie_audio.h"
#include "platform/media/movie_source.h"

namespace platform::media {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int64_t kHundredNsPerSecond = 10'000'000;
// What a movie source opens: Windows Media (ASF) movies from files and
// from HTTP, HTTPS and MMS streams.
constexpr char kMovieFormats[] = "asf";
constexpr char kMovieProtocols[] = "file,http,https,tcp,tls,mmsh,mmst";

class FfmpegMovieSource final : public MovieSource {
public:
    FfmpegMovieSource(VideoSink* sink, sound::SoundDevice* audioDevice) : sink_(sink), audioDevice_(audioDevice) {}
    ~FfmpegMovieSource() override { Shutdown(); }

    int32_t Load(const std::string& path) override {
        // Joins the delivery thread of an earlier load before anything it uses is replaced.
        Shutdown();
        if (aborted_) return E_ABORT;  // an aborted source stays aborted
        PostEvent(EC_OPENING_FILE, 1);
        AVFormatContext* raw = avformat_alloc_context();
        // Lets Abort break off a network read that blocks, both here and later on the delivery
        // thread.
        raw->interrupt_callback = {&FfmpegMovieSource::Interrupted, this};
        // The path comes from the game server: only a Windows Media movie, read
        // from a file or a network stream, is opened; no playlist or other
        // demuxer may make the reader open further addresses of its own.
        AVDictionary* options = nullptr;
        av_dict_set(&options, "format_whitelist", kMovieFormats, 0);
        av_dict_set(&options, "protocol_whitelist", kMovieProtocols, 0);
        const int opened = avformat_open_input(&raw, path.c_str(), nullptr, &options);
        av_dict_free(&options);
        PostEvent(EC_OPENING_FILE, 0);
        // A failed open has already freed raw, so only a successful one is handed to input_.
        if (opened < 0) return aborted_ ? E_ABORT : E_FILE_NOT_FOUND;
        input_.reset(raw);
        // Reading the head of the stream is its buffering; it ends with the load.
        PostEvent(EC_BUFFERING_DATA, 1);
        if (avformat_find_stream_info(input_.get(), nullptr) < 0) return aborted_ ? E_ABORT : E_FAIL;
        const AVCodec* decoder = nullptr;
        stream_ = av_find_best_stream(input_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream_ < 0 || !decoder) return E_FAIL;
        codec_.reset(avcodec_alloc_context3(decoder));
        if (!codec_ || avcodec_parameters_to_context(codec_.get(), input_->streams[stream_]->codecpar) < 0 ||
            avcodec_open2(codec_.get(), decoder, nullptr) < 0 || codec_->width <= 0 || codec_->height <= 0) {
            return E_FAIL;
        }
        width_ = static_cast<uint32_t>(codec_->width);
        height_ = static_cast<uint32_t>(codec_->height);
        // Rows are padded to a multiple of four bytes: a width of 322 needs 966 bytes and gets
        // 968.
        pitch_ = (3 * width_ + 3) & ~3u;
        picture_.assign(size_t{pitch_} * height_, 0);
        const int32_t accepted = sink_->SetMediaType(width_, height_);
        if (accepted < 0) return accepted;
        // Comes after the video stream is chosen, because the search for sound prefers a stream
        // related to it.
        OpenSound();
        {
            std::lock_guard lock(mutex_);
            running_ = false;
            // Shutdown left quit_ set; the new thread would end at once if it were not cleared
            // first.
            quit_ = false;
            position_ = 0;
        }
        thread_ = std::thread([this] { DeliveryLoop(); });
        PostEvent(EC_BUFFERING_DATA, 0);
        return 0;
    }

    int32_t Run() override {
        std::lock_guard lock(mutex_);
        if (!input_) return E_UNEXPECTED;
        // runStart_ is the moment at which position zero would have been due. Resuming at
        // 20,000,000 (two seconds) puts it two seconds back, so a picture stamped 2.5 seconds is
        // due in half a second.
        runStart_ = Clock::now() - std::chrono::microseconds(position_ / 10);
        running_ = true;
        if (audio_) audio_->Start();
        wake_.notify_all();
        return 0;
    }

    int32_t Pause() override {
        std::lock_guard lock(mutex_);
        if (!input_) return E_UNEXPECTED;
        running_ = false;
        if (audio_) audio_->Pause();
        return 0;
    }

    int32_t Stop() override { return Pause(); }

    int32_t Seek(int64_t position) override {
        std::lock_guard lock(mutex_);
        if (!input_) return E_UNEXPECTED;
        // Only the request is stored here; the delivery thread moves the demuxer in ApplySeek. A
        // second seek before that replaces the first, and Position gives the new place at once.
        seekTo_ = position < 0 ? 0 : position;
        position_ = seekTo_;
        if (audio_) audio_->Flush();
        runStart_ = Clock::now() - std::chrono::microseconds(position_ / 10);
        wake_.notify_all();
        return 0;
    }

    int64_t Position() const override {
        std::lock_guard lock(mutex_);
        return position_;
    }

    int32_t SetVolume(int32_t volume) override {
        std::lock_guard lock(mutex_);
        // Kept even without sound, so that OpenSound can apply it to a movie loaded later.
        volume_ = volume;
        if (audio_) audio_->SetVolume(volume);
        return 0;
    }

    bool GetEvent(MediaEventRecord* event, uint32_t timeoutMs) override {
        std::unique_lock lock(mutex_);
        // Waits at most timeoutMs for an event; a timeout of zero only polls. Events come out
        // oldest first.
        eventArrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !events_.empty(); });
        if (events_.empty()) return false;
        *event = events_.front();
        events_.pop_front();
        return true;
    }

    int32_t Abort() override {
        // Set before taking the lock, and atomic, because Interrupted reads it without mutex_. It
        // is never cleared, so later loads return E_ABORT and the delivery thread stays parked
        // until shutdown.
        aborted_ = true;
        std::lock_guard lock(mutex_);
        running_ = false;
        if (audio_) audio_->Pause();
        wake_.notify_all();
        return 0;
    }

private:
    static int Interrupted(void* self) { return static_cast<FfmpegMovieSource*>(self)->aborted_ ? 1 : 0; }

    // Takes mutex_ itself, so the caller must not hold it; Complete releases it before posting for
    // this reason.
    void PostEvent(int32_t code, intptr_t param1 = 0) {
        std::lock_guard lock(mutex_);
        events_.push_back({code, param1, 0});
        eventArrived_.notify_all();
    }

    void Shutdown() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
            wake_.notify_all();
        }
        // After the join nothing else decodes, so the decoders can go without the lock. audio_ is
        // dropped under it because the control calls use it from other threads. With nothing
        // loaded, the whole routine does no harm.
        if (thread_.joinable()) thread_.join();
        {
            std::lock_guard lock(mutex_);
            audio_.reset();
        }
        sound_.reset();
        soundStream_ = -1;
        codec_.reset();
        input_.reset();
    }

    // The movie's best sound stream, decoded for the sound device; a movie
    // without one, or whose sound cannot be decoded or played, runs silent.
    void OpenSound() {
        if (!audioDevice_) return;
        const AVCodec* decoder = nullptr;
        const int stream = av_find_best_stream(input_.get(), AVMEDIA_TYPE_AUDIO, -1, stream_, &decoder, 0);
        if (stream < 0 || !decoder) return;
        auto sound = std::make_unique<S16Decoder>();
        if (sound->Open(input_->streams[stream], decoder) != S_OK) return;
        auto audio = std::make_unique<MovieAudio>(*audioDevice_, sound->Output());
        if (!audio->Ready()) return;
        // Everything that can fail is done on local objects first, so the members are either all
        // set or all left empty.
        std::lock_guard lock(mutex_);
        audio->SetVolume(volume_);
        audio_ = std::move(audio);
        sound_ = std::move(sound);
        soundStream_ = stream;
    }

    // Sends a packet of the sound stream (null: the end) and queues what the
    // decoder gives back.
    void DecodeSound(const AVPacket* packet) {
        if (avcodec_send_packet(sound_->Codec(), packet) < 0) return;
        // Takes out every finished frame, so the decoder has room for the next packet. Sound is
        // not timed here; its pace follows from the loop, which reads on only when the video
        // decoder needs input.
        while (avcodec_receive_frame(sound_->Codec(), soundFrame_.get()) == 0) {
            if (sound_->Convert(soundFrame_.get()) > 0) audio_->Push(sound_->Pcm().data(), sound_->Pcm().size());
        }
    }

    // Waits until running; false when the source is shutting down.
    bool WaitToRun() {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return quit_ || (running_ && !aborted_); });
        return !quit_;
    }

    void DeliveryLoop() {
        PacketPtr packet(av_packet_alloc());
        FramePtr frame(av_frame_alloc());
        while (WaitToRun()) {
            // Comes before decoding, so no further picture from the old place is taken out after a
            // seek.
            ApplySeek();
            const int got = avcodec_receive_frame(codec_.get(), frame.get());
            if (got == 0) {
                Present(frame.get());
                continue;
            }
            // Complete clears running_, which parks the loop. A seek flushes the decoder and lets
            // it deliver again.
            if (got == AVERROR_EOF) {
                Complete();
                continue;
            }
            const int read = av_read_frame(input_.get(), packet.get());
            if (read < 0) {
                // The read was broken off by Abort; WaitToRun now holds the thread until shutdown,
                // and no error is posted.
                if (aborted_) continue;
                if (read == AVERROR_EOF) {
                    // A null packet makes the decoder give out the pictures it still holds; the
                    // end of the movie is reported only after those.
                    avcodec_send_packet(codec_.get(), nullptr);
                    if (sound_) DecodeSound(nullptr);
                } else {
                    // Pausing parks the loop, which would otherwise repeat the failing read
                    // without rest.
                    Pause();
                    PostEvent(EC_ERRORABORT, read);
                }
                continue;
            }
            if (packet->stream_index == stream_) avcodec_send_packet(codec_.get(), packet.get());
            if (sound_ && packet->stream_index == soundStream_) DecodeSound(packet.get());
            av_packet_unref(packet.get());
        }
    }

    void ApplySeek() {
        int64_t target = -1;
        {
            std::lock_guard lock(mutex_);
            // Takes the request and leaves -1, meaning none, in one step under the lock.
            std::swap(target, seekTo_);
        }
        if (target < 0) return;
        const AVRational tb = input_->streams[stream_]->time_base;
        // Converts 100-ns units to the stream's own time base: with a base of 1/1000, 15,000,000
        // becomes 1500. The demuxer goes to a key frame at or before it, and the flushes drop what
        // the decoders kept from the old place.
        const int64_t ts = av_rescale_q(target, {1, static_cast<int>(kHundredNsPerSecond)}, tb);
        av_seek_frame(input_.get(), stream_, ts, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(codec_.get());
        if (sound_) avcodec_flush_buffers(sound_->Codec());
    }

    // Waits for the picture's time on the run clock, converts and hands it on.
    void Present(const AVFrame* frame) {
        // A picture without a timestamp counts as time zero and so is shown without waiting.
        const int64_t pts = frame->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame->best_effort_timestamp;
        const int64_t when =
            av_rescale_q(pts, input_->streams[stream_]->time_base, {1, static_cast<int>(kHundredNsPerSecond)});
        {
            std::unique_lock lock(mutex_);
            wake_.wait_until(lock, runStart_ + std::chrono::microseconds(when / 10),
                             [&] { return quit_ || !running_ || seekTo_ >= 0; });
            // Only a shutdown or a new seek drops the picture; one caught by a pause is still
            // shown. A late picture does not wait at all.
            if (quit_ || seekTo_ >= 0) return;
            // Keeps the position from running back after a seek. With a target of five seconds and
            // a key frame at four, the pictures between are overdue and go out at once while the
            // position stays at five.
            position_ = std::max(position_, when);
        }
        // Conversion and the sink run without the lock, so control calls need not wait for them.
        Convert(frame);
        sink_->DoRenderSample(picture_.data(), picture_.size());
    }

    // The picture as bottom-up RGB24: the converter writes from the last row
    // upwards with a negative stride.
    void Convert(const AVFrame* frame) {
        // sws_getCachedContext reuses or frees the context it is given, so ownership is released
        // to it first. The source size comes from each frame, while the output keeps the size the
        // sink accepted.
        scale_.reset(sws_getCachedContext(scale_.release(), frame->width, frame->height,
                                          static_cast<AVPixelFormat>(frame->format), static_cast<int>(width_),
                                          static_cast<int>(height_), AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr,
                                          nullptr, nullptr));
        if (!scale_) return;
        // Points at the start of the last row: with a pitch of 968 and 240 rows, byte 231,352.
        // Each following row then goes 968 bytes lower.
        uint8_t* target[1] = {picture_.data() + size_t{pitch_} * (height_ - 1)};
        const int stride[1] = {-static_cast<int>(pitch_)};
        sws_scale(scale_.get(), frame->data, frame->linesize, 0, frame->height, target, stride);
    }

    void Complete() {
        {
            std::lock_guard lock(mutex_);
            running_ = false;
            if (audio_) audio_->Pause();
        }
        PostEvent(EC_COMPLETE, 0);
    }

    // Not owned; it must outlive the delivery thread, which calls it until Shutdown has joined.
    VideoSink* sink_;
    InputPtr input_;
    CodecPtr codec_;
    ScalePtr scale_;
    int stream_ = -1;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint32_t pitch_ = 0;
    std::vector<uint8_t> picture_;
    std::atomic<bool> aborted_ = false;
    int32_t volume_ = 0;  // under mutex_
    // May be null, in which case the movie plays silently.
    sound::SoundDevice* audioDevice_;
    std::unique_ptr<S16Decoder> sound_;
    FramePtr soundFrame_{av_frame_alloc()};
    int soundStream_ = -1;
    std::unique_ptr<MovieAudio> audio_;  // set and dropped under mutex_, while no delivery thread runs

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable eventArrived_;
    std::deque<MediaEventRecord> events_;
    bool running_ = false;
    bool quit_ = false;
    int64_t position_ = 0;
    // In 100-ns units; a negative value means no seek is waiting.
    int64_t seekTo_ = -1;
    Clock::time_point runStart_ = Clock::now();
    std::thread thread_;
};

}  // namespace

std::unique_ptr<MovieSource> CreateMovieSource(VideoSink* sink, sound::SoundDevice* audio) {
    return std::make_unique<FfmpegMovieSource>(sink, audio);
}

}  // namespace platform::media
