#pragma once
// The voice manager plays voice clips by file name, file region or archive
// record, numbers them with handles, applies the voice volume and mute, and
// drops finished players. The voice cue list plays voices by voice id for
// the server's event commands.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "media/voice_clip.h"

class CVoiceManager {
public:
    int32_t PlayFile(const char* fileName, int32_t volume, int32_t scrambled);
    int32_t PlayFileRegion(const char* fileName, uint64_t offset, uint32_t size, int32_t volume, int32_t scrambled);
    int32_t PlayFromArchive(int32_t archiveId, const char* name, int32_t volume, int32_t scrambled);
    std::shared_ptr<PCMPlayer> FindPlayer(int32_t handle) const;
    void SetMute(int32_t flag);
    void SetVolume(int32_t volume);
    void StopAll();
    void RemoveFinished();

    void SetDirectory(const std::string& directory) { directory_ = directory; }
    const std::string& GetDirectory() const { return directory_; }
    int32_t GetDefaultVolume() const { return defaultVolume_; }
    bool IsMuted() const { return mute_ != 0; }
    size_t GetPlayerCount() const { return players_.size(); }

private:
    // Plays a loaded clip and gives it a handle; 0 when it cannot play.
    int32_t Start(const std::shared_ptr<OggVorbisMemory>& clip, int32_t volume);
    int32_t VolumeFor(int32_t requested) const;

    int32_t defaultVolume_ = 100;
    int32_t mute_ = 0;
    std::string directory_;
    std::map<int32_t, std::shared_ptr<PCMPlayer>> players_;
    int32_t counter_ = 0;
};

class VoiceCueList {
public:
    static constexpr int32_t kVoiceArchive = 20;

    bool PlayVoice(int32_t voiceId, int32_t keep);
    void StopVoice(int32_t voiceId);
    size_t GetCueCount() const { return cues_.size(); }

private:
    struct Cue {
        int32_t handle;
        int32_t voiceId;
        int32_t keep;
    };
    std::list<Cue> cues_;
};

CVoiceManager& GetVoiceManager();
VoiceCueList& GetVoiceCueList();
