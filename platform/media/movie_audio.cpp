#include "platform/media/movie_audio.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace platform::media {

namespace {
namespace snd = platform::sound;
constexpr uint32_t kBufferMs = 500;
constexpr uint32_t kLeadMs = 200;
// Silence is written only this far ahead of the play cursor (beyond what a
// device may have taken already), so sound that arrives late is delayed by
// at most this much.
constexpr uint32_t kGuardMs = 100;
constexpr auto kFeedPeriod = std::chrono::milliseconds(10);

uint32_t BytesFor(const AudioOutputFormat& f, uint32_t ms) {
    return static_cast<uint32_t>(uint64_t{f.rate} * ms / 1000) * f.blockAlign;
}
}  // namespace

MovieAudio::MovieAudio(snd::SoundDevice& device, const AudioOutputFormat& format) : format_(format) {
    if (format.blockAlign == 0 || format.rate == 0) return;
    size_ = BytesFor(format, kBufferMs);
    lead_ = BytesFor(format, kLeadMs);
    guard_ = BytesFor(format, kGuardMs);
    snd::BufferDesc desc;
    desc.flags = snd::DSBCAPS_CTRLVOLUME | snd::DSBCAPS_GETCURRENTPOSITION2 | snd::DSBCAPS_GLOBALFOCUS;
    desc.bufferBytes = size_;
    desc.format = snd::MakePcmFormat(format.channels, format.rate, format.bits);
    if (!snd::Succeeded(device.CreateSoundBuffer(desc, &buffer_))) {
        buffer_.reset();
        return;
    }
    feeder_ = std::thread([this] { FeedLoop(); });
}

MovieAudio::~MovieAudio() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (feeder_.joinable()) feeder_.join();
    if (buffer_) buffer_->Stop();
}

void MovieAudio::Push(const uint8_t* pcm, size_t bytes) {
    if (!buffer_ || bytes == 0) return;
    std::lock_guard lock(mutex_);
    queue_.insert(queue_.end(), pcm, pcm + bytes);
}

void MovieAudio::Start() {
    if (!buffer_) return;
    std::unique_lock lock(mutex_);
    if (playing_) return;
    playing_ = true;
    // A fresh start waits for the first sound, so the movie's sound does not
    // trail its pictures by the silence written meanwhile.
    if (ahead_ == 0 && queue_.empty()) return;
    BeginPlaying(lock);
}

void MovieAudio::BeginPlaying(std::unique_lock<std::mutex>& lock) {
    buffer_->GetCurrentPosition(&lastPlay_, nullptr);
    Pump(lock);
    buffer_->Play(snd::DSBPLAY_LOOPING);
    sounding_ = true;
}

void MovieAudio::Pause() {
    if (!buffer_) return;
    std::lock_guard lock(mutex_);
    playing_ = false;
    sounding_ = false;
    buffer_->Stop();
}

void MovieAudio::Flush() {
    if (!buffer_) return;
    std::unique_lock lock(mutex_);
    queue_.clear();
    // Sound resumes with the first sound after the new position.
    buffer_->Stop();
    sounding_ = false;
    buffer_->GetCurrentPosition(&lastPlay_, nullptr);
    Write(lastPlay_, size_, lock);  // silence over everything written
    writeOffset_ = lastPlay_;
    ahead_ = 0;
}

void MovieAudio::SetVolume(int32_t hundredthsDb) {
    if (buffer_) buffer_->SetVolume(std::clamp(hundredthsDb, -10000, 0));
}

size_t MovieAudio::Queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

bool MovieAudio::Sounding() const {
    std::lock_guard lock(mutex_);
    return sounding_;
}

void MovieAudio::FeedLoop() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (playing_ && !sounding_ && !queue_.empty()) BeginPlaying(lock);
        if (sounding_) Pump(lock);
        wake_.wait_for(lock, kFeedPeriod, [&] { return quit_; });
    }
}

void MovieAudio::Pump(std::unique_lock<std::mutex>& lock) {
    uint32_t play = 0;
    if (!snd::Succeeded(buffer_->GetCurrentPosition(&play, nullptr))) return;
    const uint32_t played = (play + size_ - lastPlay_) % size_;
    lastPlay_ = play;
    if (played >= ahead_) {
        // Behind the cursor: carry on from where it plays now.
        writeOffset_ = play;
        ahead_ = 0;
    } else {
        ahead_ -= played;
    }
    if (ahead_ >= lead_) return;
    const auto queued = static_cast<uint32_t>(std::min<size_t>(queue_.size(), size_));
    uint32_t bytes = std::min(lead_ - ahead_, queued - queued % format_.blockAlign);
    if (ahead_ + bytes < guard_) bytes = guard_ - ahead_;
    Write(writeOffset_, bytes, lock);
    writeOffset_ = (writeOffset_ + bytes) % size_;
    ahead_ += bytes;
}

// Fills [offset, offset + bytes) from the queue, silence after it.
void MovieAudio::Write(uint32_t offset, uint32_t bytes, std::unique_lock<std::mutex>&) {
    snd::LockedRegion region;
    if (!snd::Succeeded(buffer_->Lock(offset, bytes, &region))) return;
    for (auto [part, n] : {std::pair{region.part1, region.bytes1}, std::pair{region.part2, region.bytes2}}) {
        if (part == nullptr) continue;
        const auto take = static_cast<uint32_t>(std::min<size_t>(n, queue_.size()));
        std::copy_n(queue_.begin(), take, part);
        queue_.erase(queue_.begin(), queue_.begin() + take);
        std::memset(part + take, 0, n - take);
    }
    buffer_->Unlock(region);
}

}  // namespace platform::media
