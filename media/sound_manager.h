#pragma once
// The sound manager: the one sound device of the client with its listener,
// the registry of loaded sound buffers, the two sound tables, the sound-
// effect controllers and the music controller. One global object
// (CMgr_3DSound::GetInstance), driven by the sound task on the main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "media/sound_bgm.h"
#include "media/sound_buffer.h"
#include "media/sound_rom.h"
#include "media/sound_se.h"
#include "platform/window/window_system.h"

class CMgr_3DSound {
public:
    // Capability flags.
    static constexpr uint32_t kDeviceReady = 0x3;
    static constexpr uint32_t kFormatSet = 0x8;
    static constexpr uint32_t kListenerAttached = 0x10;

    // The client's sound manager (a CMgr_Sound).
    static CMgr_3DSound& GetInstance();

    CMgr_3DSound();
    virtual ~CMgr_3DSound();
    CMgr_3DSound(const CMgr_3DSound&) = delete;
    CMgr_3DSound& operator=(const CMgr_3DSound&) = delete;

    virtual bool Create(platform::WindowHandle window, uint32_t level, uint16_t channels, uint32_t rate,
                        uint16_t bits);
    virtual void Release();
    virtual int32_t Update();

    bool IsCreated() const { return created_; }
    uint32_t GetCaps() const { return caps_; }
    snd::SoundDevice* GetDevice() const { return device_.get(); }
    SoundListener& GetListener() { return listener_; }

    CCtrl_SndSE* CreateSEControl();
    virtual CCtrl_SndBGM* GetBGMControl();
    SoundInstance* CreateBuffer(const std::string& fileName, int32_t plain, bool effects, bool share);

    void SetBgmVolume(float volume) { bgmVolume_ = volume; }
    void SetSeVolume(float volume) { seVolume_ = volume; }
    float GetBgmVolume() const { return bgmVolume_; }
    float GetSeVolume() const { return seVolume_; }
    // Re-applies the sound-effect volume on every controller.
    void ReapplySeVolume();

    const SoundTableEntry* FindSE(int32_t soundId) const;
    const BgmTableEntry* FindBGM(int32_t musicId) const;
    int32_t GetSETableCount() const;
    std::string MakeBgmPath(const std::string& fileName) const { return bgmTable_.MakePath(fileName); }
    bool LoadSETable(const char* directory, const char* csvName) { return seTable_.LoadFromArchive(directory, csvName); }
    bool LoadBGMTable(const char* directory, const char* csvName) {
        return bgmTable_.LoadFromArchive(directory, csvName);
    }
    const CCtrl_Rom& GetSETable() const { return seTable_; }

    // Live instances of the buffer registry and the controllers by number.
    size_t GetBufferCount() const { return buffers_.size(); }
    const std::map<int32_t, std::unique_ptr<CCtrl_SndSE>>& GetControllers() const { return controllers_; }

protected:
    std::unique_ptr<CCtrl_SndBGM> bgm_;

private:
    void ReleaseDevice();

    bool created_ = false;
    uint32_t caps_ = 0;
    float bgmVolume_ = 1.0f;
    float seVolume_ = 1.0f;
    std::unique_ptr<snd::SoundDevice> device_;
    std::multimap<std::string, std::unique_ptr<SoundInstance>> buffers_;
    std::map<int32_t, std::unique_ptr<CCtrl_SndSE>> controllers_;
    int32_t nextController_ = 1;
    SoundListener listener_;
    CCtrl_Rom seTable_;
    CCtrl_RomBGM bgmTable_;
};

class CMgr_Sound : public CMgr_3DSound {
public:
    ~CMgr_Sound() override;
    void Release() override;
    int32_t Update() override;
};
