#include "media/bgm_stream.h"

#include "media/sound_manager.h"
#include "platform/os/clock.h"
#include "platform/os/file_system.h"

namespace pm = platform::media;

namespace {

constexpr size_t kMaxPath = 259;
constexpr uint32_t kBackOffMs = 100;
constexpr uint32_t kEventPollMs = 10;

// Made by CreateBgmPlayer and deleted by DestroyBgmPlayer; a plain pointer,
// so the manager's release at exit never meets a destroyed holder.
CAudioPlay* g_player = nullptr;
// Written under g_stateLock only; read anywhere.
std::atomic<int32_t> g_state{kBgmNoFile};
platform::CriticalSection g_stateLock;
std::string g_path;

// A report of the reader moves the state only from the states it answers.
void ReportState(pm::ReaderStatus status) {
    platform::CriticalSectionGuard guard(g_stateLock);
    const int32_t state = g_state.load();
    switch (status) {
        case pm::WMT_ERROR:
        case pm::WMT_MISSING_CODEC:
            g_state = kBgmStopped;
            break;
        case pm::WMT_EOF:
            // Paused music stays paused at its end: the loop's restart waits
            // for the resume.
            if (state != kBgmPaused) g_state = kBgmStopped;
            break;
        case pm::WMT_BUFFERING_START:
            if (state == kBgmStarting || state == kBgmPlaying) g_state = 9;
            break;
        case pm::WMT_BUFFERING_STOP:
        case pm::WMT_STARTED:
            // A start answers a start (or the loop's restart after the end);
            // one that arrives after a pause or a new file changes nothing.
            if (state == kBgmStarting || state == kBgmStopped || state == 9) g_state = kBgmPlaying;
            break;
        case pm::WMT_STOPPED:
            g_state = kBgmStopped;
            break;
        default:
            break;
    }
}

}  // namespace

// Hands the reader's reports to the player with the number of the file they
// belong to.
class CAudioPlay::FileEvents final : public pm::AudioReaderCallback {
public:
    FileEvents(CAudioPlay& owner, uint32_t file) : owner_(owner), file_(file) {}
    void OnStatus(pm::ReaderStatus status, int32_t result) override {
        if (Current()) owner_.OnStatus(status, result);
    }
    void OnSample(uint32_t output, uint64_t time, uint64_t duration, const uint8_t* bytes,
                  uint32_t length) override {
        if (Current()) owner_.OnSample(output, time, duration, bytes, length);
    }

private:
    bool Current() const { return owner_.GetFileTag() == file_; }

    CAudioPlay& owner_;
    const uint32_t file_;
};

// ---- the ring buffer ----

bool CaDSB_BGM::CreateStream(snd::SoundDevice* device, uint32_t bits, uint32_t channels, uint32_t blockAlign,
                             uint32_t rate, uint32_t seconds, uint32_t prefillSeconds) {
    platform::CriticalSectionGuard guard(section_);
    const uint32_t bytesPerSecond = bits / 8 * channels * rate;
    if (IsValid() || !device || bytesPerSecond == 0) return false;
    snd::BufferDesc desc;
    desc.flags = kStreamCaps;
    desc.format = snd::WaveFormat{snd::WAVE_FORMAT_PCM, static_cast<uint16_t>(channels), rate, blockAlign * rate,
                                  static_cast<uint16_t>(blockAlign), static_cast<uint16_t>(bits)};
    // The device keeps whole frames of the one spare byte's ring.
    desc.bufferBytes = bytesPerSecond * seconds + 1;
    std::unique_ptr<snd::SoundBuffer> buffer;
    if (!snd::Succeeded(device->CreateSoundBuffer(desc, &buffer)) || !buffer) return false;
    Adopt(std::move(buffer), std::string(), 0, rate);
    writePos_ = 0;
    written_ = 0;
    prefilled_ = false;
    prefillSize_ = bytesPerSecond * prefillSeconds;
    blockAlign_ = blockAlign;
    return true;
}

bool CaDSB_BGM::SpanIsClear(uint32_t length) {
    uint32_t p = 0, w = 0;
    if (!snd::Succeeded(buffer_->GetCurrentPosition(&p, &w)) || p == w) return true;
    // The bytes from the write cursor up to the play cursor are free; the
    // span must lie inside them, also when it wraps past the ring's end.
    const uint32_t size = buffer_->Size();
    auto ahead = [size](uint32_t from, uint32_t to) { return (to + size - from) % size; };
    const uint32_t start = writePos_ % size;
    return ahead(w, start) + length <= ahead(w, p);
}

bool CaDSB_BGM::WriteStream(const uint8_t* bytes, uint32_t length, CAudioPlay* player) {
    for (;;) {
        {
            platform::CriticalSectionGuard guard(section_);
            if (!IsValid() || length > buffer_->Size()) return false;
            if (SpanIsClear(length)) {
                if (!Write(bytes, length)) {
                    if (!Restore() || !Write(bytes, length)) return false;
                }
                written_ += length;
                if (writePos_ >= buffer_->Size()) {
                    writePos_ = 0;
                    buffer_->SetCurrentPosition(0);
                    Restore();
                    written_ = 0;
                    prefilled_ = false;
                }
                if (!prefilled_ && written_ >= prefillSize_) prefilled_ = true;
                return true;
            }
        }
        // The span is still being played: wait outside the lock, so the
        // main thread is never held up by the writer.
        if (player && player->IsStopping()) return false;
        if (player) player->BackOffPause();
        platform::Sleep(kBackOffMs);
        if (player) player->BackOffResume();
    }
}

void CaDSB_BGM::Play(uint32_t flags) {
    platform::CriticalSectionGuard guard(section_);
    if (!IsValid()) return;
    if (!(status_ & snd::DSBSTATUS_PLAYING)) {
        playFlags_ = 1;
        buffer_->Play(snd::DSBPLAY_LOOPING);
    } else if (flags == 16) {
        buffer_->Play(0);
    }
}

void CaDSB_BGM::PlayUnlessPaused() {
    platform::CriticalSectionGuard guard(section_);
    if (BgmPlayerGetState() != kBgmPaused) Play(0);
}

void CaDSB_BGM::Resume() {
    {
        platform::CriticalSectionGuard guard(section_);
        if (!IsValid()) return;
        const uint32_t size = buffer_->Size();
        const uint32_t back = prefillSize_ % size;
        buffer_->SetCurrentPosition((writePos_ % size + size - back) % size);
        buffer_->Play(playFlags_ & 1 ? snd::DSBPLAY_LOOPING : 0);
    }
    BgmPlayerStart();
}

void CaDSB_BGM::Pause() {
    {
        platform::CriticalSectionGuard guard(section_);
        if (!IsValid()) return;
    }
    BgmPlayerPause();
    platform::CriticalSectionGuard guard(section_);
    if (IsValid()) buffer_->Stop();
}

void CaDSB_BGM::StopAndRewindLocked() {
    if (!IsValid()) return;
    buffer_->Stop();
    buffer_->SetCurrentPosition(0);
    writePos_ = 0;
    prefilled_ = false;
}

void CaDSB_BGM::StopAndRewind() {
    platform::CriticalSectionGuard guard(section_);
    StopAndRewindLocked();
}

float CaDSB_BGM::GetMasterVolume() const { return CMgr_3DSound::GetInstance().GetBgmVolume(); }

bool CaDSB_BGM::IsValid() {
    platform::CriticalSectionGuard guard(section_);
    return CaDSB::IsValid();
}

bool CaDSB_BGM::IsPlaying() {
    platform::CriticalSectionGuard guard(section_);
    return CaDSB::IsPlaying();
}

void CaDSB_BGM::SetVolume(float volume) {
    platform::CriticalSectionGuard guard(section_);
    CaDSB::SetVolume(volume);
}

void CaDSB_BGM::ReleaseStream() {
    platform::CriticalSectionGuard guard(section_);
    if (!IsValid()) return;
    StopAndRewindLocked();
    CaDSB::Release();
}

bool CaDSB_BGM::IsPrefilled() {
    platform::CriticalSectionGuard guard(section_);
    return IsValid() && prefilled_;
}

uint32_t CaDSB_BGM::GetWritePosition() {
    platform::CriticalSectionGuard guard(section_);
    return writePos_;
}

// ---- the reader's callback ----

CAudioPlay::CAudioPlay() = default;

CAudioPlay::~CAudioPlay() { Shutdown(); }

int32_t CAudioPlay::Init() {
    reader_ = pm::CreateAudioReader();
    if (!reader_) {
        Shutdown();
        return pm::E_FAIL;
    }
    return pm::S_OK;
}

int32_t CAudioPlay::WaitForEvent() {
    while (!event_.Wait(kEventPollMs)) {
    }
    return asyncResult_.load();
}

int32_t CAudioPlay::Open(const std::string& path) {
    if (path.empty()) return pm::E_INVALIDARG;
    if (!reader_) return pm::E_UNEXPECTED;
    event_.Reset();
    Close();
    fileName_ = path;
    event_.Reset();
    lastEvents_ = std::move(events_);
    events_ = std::make_unique<FileEvents>(*this, file_.load());
    if (reader_->Open(path, events_.get()) < 0) {
        return asyncResult_.load() < 0 ? asyncResult_.load() : pm::E_FAIL;
    }
    const int32_t opened = WaitForEvent();
    if (opened < 0) return opened;
    duration_ = 0;
    seekable_ = broadcast_ = false;
    reader_->Duration(&duration_);
    reader_->Seekable(&seekable_);
    reader_->Broadcast(&broadcast_);
    audioOutput_ = -1;
    for (uint32_t i = 0; i < reader_->OutputCount(); ++i) {
        if (reader_->IsAudioOutput(i)) {
            audioOutput_ = static_cast<int32_t>(i);
            format_ = reader_->OutputFormat(i);
            break;
        }
    }
    if (audioOutput_ < 0) {
        Close();
        return pm::E_UNEXPECTED;
    }
    return pm::S_OK;
}

int32_t CAudioPlay::Start(uint64_t startTime) {
    if (!reader_) return pm::E_UNEXPECTED;
    stopping_ = false;
    return reader_->Start(startTime);
}

int32_t CAudioPlay::Pause() { return reader_ ? reader_->Pause() : pm::E_UNEXPECTED; }

int32_t CAudioPlay::Resume() { return reader_ ? reader_->Resume() : pm::E_UNEXPECTED; }

int32_t CAudioPlay::Stop() {
    if (!reader_) return pm::E_UNEXPECTED;
    stopping_ = true;
    event_.Reset();
    const int32_t result = reader_->Stop();
    if (result >= 0) WaitForEvent();
    stopping_ = false;
    return result;
}

int32_t CAudioPlay::Close() {
    if (!reader_) return pm::E_UNEXPECTED;
    // From here on, what the reader still reports of the old file is dropped.
    ++file_;
    stopping_ = true;
    const int32_t result = reader_->Close();
    stopping_ = false;
    event_.Reset();
    audioOutput_ = -1;
    return result;
}

void CAudioPlay::BackOffPause() { Pause(); }

void CAudioPlay::BackOffResume() {
    platform::CriticalSectionGuard guard(g_stateLock);
    if (g_state.load() != kBgmPaused) Resume();
}

void CAudioPlay::Shutdown() {
    if (reader_) {
        stopping_ = true;
        ++file_;
        reader_.reset();
    }
    events_.reset();
    lastEvents_.reset();
    fileName_.clear();
    format_ = {};
}

void CAudioPlay::OnStatus(pm::ReaderStatus status, int32_t result) {
    switch (status) {
        case pm::WMT_OPENED:
        case pm::WMT_CLOSED:
            asyncResult_ = result;
            event_.Set();
            break;
        case pm::WMT_END_OF_STREAMING: {
            // The music loops from its start; paused music restarts held.
            platform::CriticalSectionGuard guard(g_stateLock);
            if (reader_ && reader_->Start(0) >= 0 && g_state.load() == kBgmPaused) reader_->Pause();
            break;
        }
        case pm::WMT_STOPPED:
            // The state is written before the waiting Stop wakes, so it can
            // never land on top of the next start.
            ReportState(status);
            asyncResult_ = result;
            event_.Set();
            break;
        default:
            ReportState(status);
            break;
    }
}

void CAudioPlay::OnSample(uint32_t output, uint64_t, uint64_t, const uint8_t* bytes, uint32_t length) {
    if (static_cast<int32_t>(output) != audioOutput_) return;
    CaDSB_BGM* buffer = output_.load();
    if (!buffer) return;
    if (!buffer->WriteStream(bytes, length, this) || !buffer->IsPrefilled() || buffer->IsPlaying()) return;
    // A sample still in flight when the music was paused fills the ring but
    // does not start it again.
    buffer->PlayUnlessPaused();
}

// ---- the player layer ----

bool CreateBgmPlayer() {
    DestroyBgmPlayer();
    auto player = std::make_unique<CAudioPlay>();
    if (player->Init() < 0) return false;
    g_player = player.release();
    BgmPlayerSetState(kBgmNoFile);
    g_player->SetOutput(&CMgr_3DSound::GetInstance().GetBGMControl()->GetStream());
    return true;
}

void DestroyBgmPlayer() {
    if (!g_player) return;
    std::unique_ptr<CAudioPlay> player(g_player);
    g_player = nullptr;
    player->Shutdown();
}

CAudioPlay* GetBgmPlayer() { return g_player; }

int32_t BgmPlayerSetFile(const char* path) {
    if (g_player) g_player->Close();
    BgmPlayerSetState(kBgmNoFile);
    g_path = path ? std::string(path).substr(0, kMaxPath) : std::string();
    return 1;
}

namespace {

int32_t StartNewFile() {
    BgmPlayerSetState(kBgmStarting);
    const size_t first = g_path.find_first_not_of(' ');
    const std::string path = first == std::string::npos ? std::string() : g_path.substr(first);
    if (g_player->Open(platform::NativePath(path)) < 0) {
        BgmPlayerSetState(kBgmNoFile);
        return 0;
    }
    // The ring exists before the first sample arrives.
    CMgr_3DSound& manager = CMgr_3DSound::GetInstance();
    if (manager.IsCreated()) {
        const pm::AudioOutputFormat& f = g_player->GetFormat();
        manager.GetBGMControl()->CreateStream(f.bits, f.channels, f.blockAlign, f.rate, 5, 1);
    }
    g_player->Start(0);
    return 1;
}

}  // namespace

int32_t BgmPlayerStart() {
    if (!g_player) return pm::E_UNEXPECTED;
    if (g_state.load() == kBgmNoFile) return StartNewFile();
    // The state and the reader's command change together, so a report of
    // the reader lands before both or after both.
    platform::CriticalSectionGuard guard(g_stateLock);
    switch (g_state.load()) {
        case kBgmStopped:
            if (g_player->Start(0) >= 0) g_state = kBgmStarting;
            break;
        case kBgmPaused:
            if (g_player->Resume() >= 0) g_state = kBgmPlaying;
            break;
        default:
            break;
    }
    return 1;
}

void BgmPlayerPause() {
    if (!g_player) return;
    platform::CriticalSectionGuard guard(g_stateLock);
    if (g_player->Pause() >= 0) g_state = kBgmPaused;
}

void BgmPlayerStop() {
    if (g_player) g_player->Stop();
}

int32_t BgmPlayerGetState() { return g_state.load(); }

void BgmPlayerSetState(int32_t value) {
    if (!((value >= 0 && value <= 6) || value == 10 || value == 11)) return;
    platform::CriticalSectionGuard guard(g_stateLock);
    g_state = value;
}
