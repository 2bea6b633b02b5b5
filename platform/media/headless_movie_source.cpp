/*
 * Plays the part of a movie source without opening or decoding anything. Load passes the preset
 * size to the sink, the transport calls only record state, position and counts, and events leave
 * in the order they were posted. The mutex guards the state and the event queue, so a test can
 * post from another thread.
 */
#include "platform/media/headless_movie_source.h"

namespace platform::media {

int32_t HeadlessMovieSource::Load(const std::string& path) {
    path_ = path;
    // The path is already stored, so LoadedPath shows it even when the load is made to fail.
    if (loadResult_ != 0) return loadResult_;
    // Called without the mutex held, so a sink may query the source from inside it.
    const int32_t result = sink_->SetMediaType(width_, height_);
    if (result < 0) return result;
    std::lock_guard lock(mutex_);
    state_ = State::Paused;
    return 0;
}

int32_t HeadlessMovieSource::Run() {
    std::lock_guard lock(mutex_);
    state_ = State::Running;
    return 0;
}

int32_t HeadlessMovieSource::Pause() {
    std::lock_guard lock(mutex_);
    state_ = State::Paused;
    return 0;
}

int32_t HeadlessMovieSource::Stop() {
    std::lock_guard lock(mutex_);
    state_ = State::Stopped;
    return 0;
}

int32_t HeadlessMovieSource::Seek(int64_t position) {
    std::lock_guard lock(mutex_);
    position_ = position;
    ++seeks_;
    return 0;
}

int64_t HeadlessMovieSource::Position() const {
    std::lock_guard lock(mutex_);
    return position_;
}

int32_t HeadlessMovieSource::SetVolume(int32_t volume) {
    volume_ = volume;
    return 0;
}

bool HeadlessMovieSource::GetEvent(MediaEventRecord* event, uint32_t) {
    // The timeout is ignored: an empty queue returns false at once.
    std::lock_guard lock(mutex_);
    if (events_.empty()) return false;
    *event = events_.front();
    events_.pop_front();
    return true;
}

int32_t HeadlessMovieSource::Abort() {
    std::lock_guard lock(mutex_);
    ++aborts_;
    state_ = State::Stopped;
    return 0;
}

int32_t HeadlessMovieSource::Deliver(const std::vector<uint8_t>& rgb24BottomUp) {
    return sink_->DoRenderSample(rgb24BottomUp.data(), rgb24BottomUp.size());
}

void HeadlessMovieSource::PostEvent(int32_t code, intptr_t param1, intptr_t param2) {
    std::lock_guard lock(mutex_);
    events_.push_back({code, param1, param2});
}

HeadlessMovieSource::State HeadlessMovieSource::GetState() const {
    std::lock_guard lock(mutex_);
    return state_;
}

}  // namespace platform::media
