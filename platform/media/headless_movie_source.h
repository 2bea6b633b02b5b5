/*
 * Declares a movie source driven entirely by its caller, with the MovieSource interface on one
 * side and controls and readings for a test on the other. A test sets FailLoad before Load if it
 * wants a failure, then calls Deliver and PostEvent at moments of its choosing.
 */
#pragma once
// A movie source for tests: Load connects the sink with a picture size the
// test chose, and the test delivers pictures and events itself.
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media/movie_source.h"

namespace platform::media {

class HeadlessMovieSource final : public MovieSource {
public:
    enum class State { Stopped, Paused, Running };

    HeadlessMovieSource(VideoSink* sink, uint32_t width, uint32_t height) : sink_(sink), width_(width), height_(height) {}

    int32_t Load(const std::string& path) override;
    int32_t Run() override;
    int32_t Pause() override;
    int32_t Stop() override;
    int32_t Seek(int64_t position) override;
    int64_t Position() const override;
    int32_t SetVolume(int32_t volume) override;
    bool GetEvent(MediaEventRecord* event, uint32_t timeoutMs) override;
    int32_t Abort() override;

    // Test side.
    void FailLoad(int32_t result) { loadResult_ = result; }
    // Runs the sink on the caller's thread in whatever state the source is, and returns the sink's
    // result.
    int32_t Deliver(const std::vector<uint8_t>& rgb24BottomUp);
    void PostEvent(int32_t code, intptr_t param1 = 0, intptr_t param2 = 0);
    State GetState() const;
    const std::string& LoadedPath() const { return path_; }
    int32_t Volume() const { return volume_; }
    int32_t AbortCount() const { return aborts_; }
    int32_t SeekCount() const { return seeks_; }

private:
    // Borrowed, never deleted here; it must stay alive for Load and Deliver.
    VideoSink* sink_;
    uint32_t width_;
    uint32_t height_;
    // Any value but 0 makes Load return it before the sink is reached.
    int32_t loadResult_ = 0;
    std::string path_;
    mutable std::mutex mutex_;
    std::deque<MediaEventRecord> events_;
    State state_ = State::Stopped;
    int64_t position_ = 0;
    int32_t volume_ = 0;
    int32_t aborts_ = 0;
    int32_t seeks_ = 0;
};

}  // namespace platform::media
