/*
 * Loads a compressed clip into shared bytes, lets vorbisfile read them through callbacks, and
 * plays the decoded sound through a looping device buffer. Opening a decoder or preparing a player
 * clones the source, so each has its own read position over the same bytes. Prepare must succeed
 * before Play: it fills the ring and starts the refill thread, which follows the play cursor and
 * works out when the last decoded byte has been heard. Prepare, Stop, Reset and the refill passes
 * take fill_, and state_ is atomic so it can be read without the lock.
 */
#include "media/voice_clip.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "core/archive/clip_scramble.h"
#include "platform/os/clock.h"
#include "platform/os/file_system.h"

namespace snd = platform::sound;

namespace {

constexpr int kClipReadPiece = 4096;
constexpr uint32_t kRefillPollMs = 100;
// Damaged pages in a row after which the clip counts as ended.
constexpr int kMaxDamagedReads = 64;

}  // namespace

// ---- clip sources ----

OggVorbisResource::~OggVorbisResource() { OggVorbisResource::Close(); }

void OggVorbisResource::Close() {
    if (open_) ov_clear(&file_);
    open_ = false;
}

// After this the base destructor finds open_ false and does not clear file_ a second time.
OggVorbisMemory::~OggVorbisMemory() { OggVorbisMemory::Close(); }

// The stream is cleared before the bytes it reads from are let go. Clones hold their own share of
// the bytes and keep working.
void OggVorbisMemory::Close() {
    OggVorbisResource::Close();
    bytes_.reset();
    position_ = 0;
    duration_ = 0;
}

size_t OggVorbisMemory::ReadCallback(void* out, size_t size, size_t count, void* self) {
    auto* clip = static_cast<OggVorbisMemory*>(self);
    if (size == 0 || !clip->bytes_) return 0;
    const size_t left = clip->bytes_->size() - static_cast<size_t>(clip->position_);
    // Whole items are handed out, as fread does: with 10 bytes left and items of 4, two items are
    // copied and the position moves by 8.
    const size_t items = std::min(count, left / size);
    std::memcpy(out, clip->bytes_->data() + clip->position_, items * size);
    clip->position_ += static_cast<int64_t>(items * size);
    return items;
}

// Keeps position_ within 0..size even when the seek fails, which ReadCallback relies on for its
// unsigned subtraction. Seeking 50 past the end of a 1000-byte clip leaves the position at 1000
// and returns -1.
int OggVorbisMemory::SeekCallback(void* self, ogg_int64_t offset, int whence) {
    auto* clip = static_cast<OggVorbisMemory*>(self);
    const int64_t size = clip->bytes_ ? static_cast<int64_t>(clip->bytes_->size()) : 0;
    int64_t base = 0;
    if (whence == SEEK_SET) {
        base = 0;
    } else if (whence == SEEK_CUR) {
        base = clip->position_;
    } else if (whence == SEEK_END) {
        base = size;
    } else {
        return -1;
    }
    const int64_t target = base + offset;
    if (target < 0 || target > size) {
        clip->position_ = target < 0 ? 0 : size;
        return -1;
    }
    clip->position_ = target;
    return 0;
}

// The bytes belong to bytes_, so ov_clear has nothing to release through this callback.
int OggVorbisMemory::CloseCallback(void*) { return 0; }

long OggVorbisMemory::TellCallback(void* self) { return static_cast<long>(static_cast<OggVorbisMemory*>(self)->position_); }

bool OggVorbisMemory::OpenStream() {
    const ov_callbacks callbacks{ReadCallback, SeekCallback, CloseCallback, TellCallback};
    position_ = 0;
    // The stream keeps this object's address as its data source, so an open clip cannot be copied
    // member by member; Clone opens a new stream instead.
    if (ov_open_callbacks(this, &file_, nullptr, 0, callbacks) != 0) {
        // ov_open_callbacks clears the stream itself on failure.
        Close();
        return false;
    }
    open_ = true;
    const double seconds = ov_time_total(&file_, -1);
    // Whole seconds, rounded down: 2.9 gives 2. ov_time_total returns a negative code on failure,
    // which becomes 0.
    duration_ = seconds > 0 ? static_cast<int32_t>(seconds) : 0;
    return true;
}

bool OggVorbisMemory::LoadBytes(std::vector<uint8_t> bytes, int32_t scrambled, const std::string& name) {
    Close();
    if (bytes.empty()) return false;
    // Done before the bytes become const and shared, so clones read the unscrambled data and need
    // no pass of their own. Values other than 1 leave the data as it is.
    if (scrambled == 1) UnscrambleClip(bytes);
    bytes_ = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    name_ = name.substr(0, 255);
    return OpenStream();
}

// The old clip is closed first, so a failed load leaves this one closed rather than still holding
// the previous sound.
bool OggVorbisMemory::LoadFile(const std::string& path, int32_t scrambled) {
    Close();
    std::string bytes;
    if (platform::ReadWholeFile(platform::NativePath(path), bytes) != platform::ReadStatus::Ok) return false;
    return LoadBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), scrambled, path);
}

bool OggVorbisMemory::LoadFileRegion(const std::string& path, uint64_t offset, uint32_t size, int32_t scrambled) {
    Close();
    std::ifstream file(platform::NativePath(path), std::ios::binary);
    if (!file || size == 0) return false;
    file.seekg(static_cast<std::streamoff>(offset));
    std::vector<uint8_t> bytes(size);
    // A region that runs past the end of the file fails as a whole; no partial clip is opened.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
    return LoadBytes(std::move(bytes), scrambled, path);
}

// Shares the bytes but opens a second stream, which starts at the beginning whatever the position
// of this one.
std::shared_ptr<OggVorbisResource> OggVorbisMemory::Clone() {
    if (!open_) return {};
    auto copy = std::make_shared<OggVorbisMemory>();
    copy->bytes_ = bytes_;
    copy->name_ = name_;
    if (!copy->OpenStream()) return {};
    return copy;
}

// ---- decoders ----

void PCMDecoder::Reset() {
    ready_ = false;
    channels_ = rate_ = bits_ = 0;
}

bool PCMDecoder::GetFormat(snd::WaveFormat* format) const {
    if (!ready_ || !format) return false;
    *format = snd::MakePcmFormat(static_cast<uint16_t>(channels_), static_cast<uint32_t>(rate_),
                                 static_cast<uint16_t>(bits_));
    return true;
}

void OggDecoder::Reset() {
    PCMDecoder::Reset();
    source_.reset();
}

bool OggDecoder::Open(const std::shared_ptr<OggVorbisResource>& source) {
    Reset();
    if (!source || !source->IsOpen()) return false;
    // Reading from a clone leaves the caller's source where it was, and several decoders can run
    // over one clip.
    source_ = source->Clone();
    if (!source_) return false;
    const vorbis_info* info = ov_info(source_->GetVorbisFile(), -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 100 || info->rate > 200000) {
        source_.reset();
        return false;
    }
    channels_ = info->channels;
    rate_ = static_cast<int32_t>(info->rate);
    bits_ = 16;
    ready_ = true;
    return true;
}

// Returns true at the clip's end too, with end set and bytes counting the decoded part; false
// means not ready or no buffer.
bool OggDecoder::Read(uint8_t* buffer, uint32_t length, uint32_t* bytes, bool* end) {
    *bytes = 0;
    *end = false;
    if (!ready_) return false;
    if (!buffer) {
        *end = true;
        return false;
    }
    // Whatever the decoder does not reach stays zero, which is silence in signed 16-bit samples.
    std::memset(buffer, 0, length);
    OggVorbis_File* file = source_->GetVorbisFile();
    uint32_t filled = 0;
    bool progressSinceWrap = true;
    int damaged = 0;
    while (filled < length) {
        int section = 0;
        const int piece = static_cast<int>(std::min<uint32_t>(kClipReadPiece, length - filled));
        // Asks for little-endian, two-byte, signed samples. ov_read may return less than
        // requested, hence the loop.
        const long got = ov_read(file, reinterpret_cast<char*>(buffer + filled), piece, 0, 2, 1, &section);
        if (got > 0) {
            filled += static_cast<uint32_t>(got);
            progressSinceWrap = true;
            damaged = 0;
            continue;
        }
        // A damaged page is skipped; too many in a row end the clip.
        if (got < 0 && got == OV_HOLE && ++damaged < kMaxDamagedReads) continue;
        // End of the stream: a looping clip starts over unless it yields nothing.
        if (got == 0 && loop_ && progressSinceWrap && ov_time_seek(file, 0.0) == 0) {
            progressSinceWrap = false;
            continue;
        }
        *bytes = filled;
        *end = true;
        return true;
    }
    *bytes = filled;
    return true;
}

void OggDecoder::Rewind() {
    if (ready_) ov_time_seek(source_->GetVorbisFile(), 0.0);
}

// The copy starts at the beginning of the clip and takes over the loop setting, not the position.
std::shared_ptr<PCMDecoder> OggDecoder::Clone() {
    auto copy = std::make_shared<OggDecoder>();
    if (!copy->Open(source_)) return {};
    copy->SetLoop(loop_);
    return copy;
}

// ---- the player ----

PCMPlayer::~PCMPlayer() {
    // The thread uses the buffer and the decoder, so it has to be joined before they are released.
    StopThread();
    buffer_.reset();
    decoder_.reset();
}

// Returns the decoded bytes without the trailing silence, so offset plus result is where the sound
// stops. Filling part1 alone is enough because the two halves passed in do not wrap around the
// ring.
uint32_t PCMPlayer::FillSpan(uint32_t offset, uint32_t length, bool* end) {
    *end = false;
    snd::LockedRegion region;
    if (!buffer_ || !decoder_ || !snd::Succeeded(buffer_->Lock(offset, length, &region))) return 0;
    uint32_t got = 0;
    decoder_->Read(region.part1, region.bytes1, &got, end);
    buffer_->Unlock(region);
    return got;
}

// Rewinds the decoder and fills the whole ring from its start; the callers hold fill_. A clip
// shorter than the ring ends in here with the flag dropped: the next refill meets the end again
// with 0 bytes, and the clip counts as finished once the cursor wraps.
bool PCMPlayer::Prime() {
    ++primings_;
    decoder_->Rewind();
    buffer_->SetCurrentPosition(0);
    snd::LockedRegion region;
    if (!snd::Succeeded(buffer_->Lock(0, 0, &region, true))) return false;
    uint32_t got = 0;
    bool end = false;
    decoder_->Read(region.part1, region.bytes1, &got, &end);
    buffer_->Unlock(region);
    return true;
}

bool PCMPlayer::Prepare(const std::shared_ptr<PCMDecoder>& decoder) {
    if (!device_ || !decoder || !decoder->IsReady()) {
        prepared_ = false;
        return false;
    }
    state_ = kPrimed;
    std::unique_lock lock(fill_);
    decoder->GetFormat(&format_);
    decoder_ = decoder->Clone();
    if (!decoder_) {
        // Reset joins the refill thread and takes fill_ itself, so calling it with the lock held
        // would deadlock.
        lock.unlock();
        Reset();
        return false;
    }
    if (!buffer_) {
        snd::BufferDesc desc;
        desc.flags = kCaps;
        // One second of sound: 22050 Hz mono at 16 bits gives 44100 bytes, in halves of 22050.
        desc.bufferBytes = format_.avgBytesPerSec;
        desc.format = format_;
        if (!snd::Succeeded(device_->CreateSoundBuffer(desc, &buffer_)) || !buffer_) {
            lock.unlock();
            Reset();
            return false;
        }
    }
    if (!Prime()) {
        lock.unlock();
        Reset();
        return false;
    }
    lock.unlock();
    if (!thread_.Joinable()) thread_.Start([this] { RefillLoop(); });
    prepared_ = true;
    return true;
}

bool PCMPlayer::Play(bool loop) {
    if (!prepared_) return false;
    loop_ = loop;
    decoder_->SetLoop(loop);
    // The device buffer loops in either case because it is a ring; the loop argument tells the
    // decoder whether to restart the clip.
    buffer_->Play(snd::DSBPLAY_LOOPING);
    state_ = kPlaying;
    return true;
}

void PCMPlayer::TogglePause() {
    if (state_ == kPlaying) {
        buffer_->Stop();
        // From any other state a prepared player starts playing, so this also starts one that is
        // primed or finished.
        state_ = kPaused;
    } else if (prepared_) {
        buffer_->Play(snd::DSBPLAY_LOOPING);
        state_ = kPlaying;
    }
}

// Leaves the player ready to play from the start. Holding fill_ keeps a refill pass from writing
// between the stop and the new filling.
void PCMPlayer::Stop() {
    if (!prepared_) return;
    state_ = kPrimed;
    std::lock_guard lock(fill_);
    buffer_->Stop();
    Prime();
}

void PCMPlayer::SetVolume(int32_t attenuation) {
    if (prepared_) buffer_->SetVolume(std::clamp(attenuation, snd::DSBVOLUME_MIN, snd::DSBVOLUME_MAX));
}

void PCMPlayer::Reset() {
    // Joined before fill_ is taken, since each refill pass needs that lock. The join can wait out
    // the thread's sleep, and the refill thread itself must not call this.
    StopThread();
    std::lock_guard lock(fill_);
    format_ = {};
    buffer_.reset();
    prepared_ = false;
    state_ = kIdle;
}

void PCMPlayer::StopThread() {
    if (!thread_.Joinable()) return;
    stopThread_ = true;
    thread_.Join();
    stopThread_ = false;
}

void PCMPlayer::RefillLoop() {
    uint32_t half = 0;
    {
        std::lock_guard lock(fill_);
        half = buffer_ ? buffer_->Size() / 2 : 0;
    }
    uint32_t primingSeen = 0;
    int nextHalf = 0;
    bool endFlag = false;
    bool endRecorded = false;
    uint32_t endPosition = 0;
    uint32_t lastCursor = 0;
    auto restart = [&] {
        nextHalf = 0;
        endFlag = endRecorded = false;
        endPosition = lastCursor = 0;
    };
    while (!stopThread_) {
        const int32_t state = state_.load();
        if (state == kPrimed) restart();
        std::unique_lock lock(fill_);
        if (!buffer_) break;
        if (primings_ != primingSeen) {
            primingSeen = primings_;
            restart();
        }
        if (state == kPlaying) {
            uint32_t p = 0;
            buffer_->GetCurrentPosition(&p, nullptr);
            bool end = false;
            bool filled = false;
            uint32_t candidate = 0;
            // Refills the half the cursor has left. With a 44100-byte ring, a cursor at 23000 lets
            // bytes 0 to 22049 be rewritten; the other half waits until the cursor is below 22050
            // again. Polling every 100 ms fits well within the half second each half lasts.
            if (nextHalf == 0 && p >= half) {
                candidate = FillSpan(0, half, &end);
                nextHalf = 1;
                filled = true;
            } else if (nextHalf == 1 && p < half) {
                candidate = half + FillSpan(half, half, &end);
                nextHalf = 0;
                filled = true;
            }
            // Later refills report the end again with nothing decoded, so the first report alone
            // gives the true end position.
            if (filled && end && !endRecorded) {
                endPosition = candidate;
                buffer_->GetCurrentPosition(&lastCursor, nullptr);
                endRecorded = endFlag = true;
            }
        }
        if (endFlag) {
            uint32_t c = 0;
            buffer_->GetCurrentPosition(&c, nullptr);
            // Tells whether the cursor crossed endPosition since the last pass, wraps included.
            // Going from 40000 to 3000 in a 44100-byte ring passes an end at 2000, since 2000 <=
            // 3000, but not one at 5000.
            const bool passed = c >= lastCursor ? (lastCursor <= endPosition && endPosition <= c)
                                                : (lastCursor <= endPosition || endPosition <= c);
            lastCursor = c;
            if (passed) {
                if (prepared_) {
                    state_ = kPrimed;
                    buffer_->Stop();
                    Prime();
                }
                state_ = kFinished;
                restart();
                // Prime has just raised the count; taking it over here spares the next pass a
                // second restart.
                primingSeen = primings_;
            }
        }
        lock.unlock();
        platform::Sleep(kRefillPollMs);
    }
}
