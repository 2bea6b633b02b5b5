/*
 * Builds a clip, a decoder and a player for each voice and keeps the player in a map under a
 * running handle. The three ways of loading meet in Start, and a result of 0 means nothing is
 * playing. The cue list sits on top: it ties handles to voice ids and looks players up again when
 * needed, so one that the manager has dropped is just not found. Finished players are cleared out
 * when the next voice starts.
 */
#include "media/voice_manager.h"

#include <algorithm>
#include <cstdio>

#include "core/archive/data_archive.h"
#include "media/sound_buffer.h"
#include "media/sound_manager.h"

namespace {

constexpr size_t kVoiceMaxPath = 259;

}  // namespace

CVoiceManager& GetVoiceManager() {
    static CVoiceManager manager;
    return manager;
}

VoiceCueList& GetVoiceCueList() {
    static VoiceCueList list;
    return list;
}

// A negative request means the default volume. While muted the answer is 0, and a request of 150
// gives 100.
int32_t CVoiceManager::VolumeFor(int32_t requested) const {
    if (mute_) return 0;
    if (requested >= 0) return std::min(requested, 100);
    return std::clamp(defaultVolume_, 0, 100);
}

int32_t CVoiceManager::Start(const std::shared_ptr<OggVorbisMemory>& clip, int32_t volume) {
    auto decoder = std::make_shared<OggDecoder>();
    if (!decoder->Open(clip)) return 0;
    auto player = std::make_shared<PCMPlayer>();
    player->SetDevice(CMgr_3DSound::GetInstance().GetDevice());
    // The result needs no check of its own, because Play returns false on an unprepared player.
    // The volume comes after, since SetVolume does nothing before a successful Prepare.
    player->Prepare(decoder);
    if (!player->Play(false)) return 0;
    player->SetVolume(VolumeToAttenuation(static_cast<float>(VolumeFor(volume)) * 0.01f));
    const int32_t handle = ++counter_;
    player->SetHandle(handle);
    // Runs before the insert, so the new player is in the map when its handle is returned, even if
    // a very short clip has already finished.
    RemoveFinished();
    players_[handle] = std::move(player);
    return handle;
}

int32_t CVoiceManager::PlayFile(const char* fileName, int32_t volume, int32_t scrambled) {
    if (!fileName) return 0;
    const std::string path = directory_ + "\\" + fileName;
    if (path.size() > kVoiceMaxPath) return 0;
    auto clip = std::make_shared<OggVorbisMemory>();
    if (!clip->LoadFile(path, scrambled)) return 0;
    return Start(clip, volume);
}

int32_t CVoiceManager::PlayFileRegion(const char* fileName, uint64_t offset, uint32_t size, int32_t volume,
                                      int32_t scrambled) {
    if (!fileName) return 0;
    const std::string path = directory_ + "\\" + fileName;
    if (path.size() > kVoiceMaxPath) return 0;
    auto clip = std::make_shared<OggVorbisMemory>();
    if (!clip->LoadFileRegion(path, offset, size, scrambled)) return 0;
    return Start(clip, volume);
}

int32_t CVoiceManager::PlayFromArchive(int32_t archiveId, const char* name, int32_t volume, int32_t scrambled) {
    if (archiveId == 0 || !name) return 0;
    if (FindArchiveRecord(GetArchive(archiveId), name) <= 0) return 0;
    // The record is read through the archive, so a packed record arrives
    // unpacked.
    uint32_t size = 0;
    ArchiveBlock block = LoadArchiveFile(archiveId, name, &size);
    if (!block || size == 0) return 0;
    auto clip = std::make_shared<OggVorbisMemory>();
    // The clip gets its own copy of the record, and unscrambling changes that copy rather than the
    // archive's block.
    if (!clip->LoadBytes(std::vector<uint8_t>(block.get(), block.get() + size), scrambled, name)) return 0;
    return Start(clip, volume);
}

std::shared_ptr<PCMPlayer> CVoiceManager::FindPlayer(int32_t handle) const {
    auto it = players_.find(handle);
    return it == players_.end() ? nullptr : it->second;
}

void CVoiceManager::SetMute(int32_t flag) {
    mute_ = flag;
    // Unmuting sets the players to the default volume, including those started with a volume of
    // their own.
    const int32_t attenuation = VolumeToAttenuation(flag ? 0.0f : static_cast<float>(defaultVolume_) * 0.01f);
    for (auto& [handle, player] : players_) player->SetVolume(attenuation);
}

void CVoiceManager::SetVolume(int32_t volume) {
    defaultVolume_ = std::clamp(volume, 0, 100);
    // While muted the new value is just stored; SetMute(0) applies it later.
    if (mute_) return;
    const int32_t attenuation = VolumeToAttenuation(static_cast<float>(defaultVolume_) * 0.01f);
    for (auto& [handle, player] : players_) player->SetVolume(attenuation);
}

void CVoiceManager::StopAll() {
    // Stopped explicitly, because someone holding a pointer from FindPlayer would keep the player
    // alive and sounding after the map is cleared.
    for (auto& [handle, player] : players_) player->Stop();
    players_.clear();
    counter_ = 0;
}

void CVoiceManager::RemoveFinished() {
    std::erase_if(players_, [](const auto& entry) {
        const int32_t state = entry.second->GetState();
        // Idle players are the ones that Reset has emptied, as the cue list does. Primed and
        // paused players stay.
        return state == PCMPlayer::kFinished || state == PCMPlayer::kIdle;
    });
}

// First ends the voices not marked keep and forgets cues whose player is gone. That happens even
// if the new voice then fails to load.
bool VoiceCueList::PlayVoice(int32_t voiceId, int32_t keep) {
    CVoiceManager& voices = GetVoiceManager();
    for (auto it = cues_.begin(); it != cues_.end();) {
        std::shared_ptr<PCMPlayer> player = voices.FindPlayer(it->handle);
        if (it->keep && player) {
            ++it;
            continue;
        }
        if (player) player->Reset();
        it = cues_.erase(it);
    }
    char name[32];
    std::snprintf(name, sizeof(name), "%d.VC", voiceId);
    // Voice 12 is the record "12.VC", played at the default volume (-1) and unscrambled (1).
    const int32_t handle = voices.PlayFromArchive(kVoiceArchive, name, -1, 1);
    if (handle == 0) return false;
    cues_.push_back({handle, voiceId, keep});
    return true;
}

// Ends each cue with this id, those marked keep included. The manager drops the emptied players at
// its next RemoveFinished.
void VoiceCueList::StopVoice(int32_t voiceId) {
    CVoiceManager& voices = GetVoiceManager();
    for (auto it = cues_.begin(); it != cues_.end();) {
        if (it->voiceId != voiceId) {
            ++it;
            continue;
        }
        if (std::shared_ptr<PCMPlayer> player = voices.FindPlayer(it->handle)) player->Reset();
        it = cues_.erase(it);
    }
}
