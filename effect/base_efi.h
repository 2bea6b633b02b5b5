#pragma once
// Effect definitions: an animated sprite of images, each shown for a number
// of 1/30-second ticks, one texture per image, with a blend mode.
// CBaseEFI holds one (the mouse cursor and the interface sprites use it
// directly too); CEFIManager shares them between effect instances, the
// particle pool and the ribbon store by integer handle with reference
// counts. The editor variants compile ".spr" text instead.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "effect/efi_data.h"
#include "engine3d/texture.h"
#include "platform/gfx/direct3d.h"

class CBaseEFI {
public:
    CBaseEFI() = default;
    virtual ~CBaseEFI() { Release(); }
    CBaseEFI(const CBaseEFI&) = delete;
    CBaseEFI& operator=(const CBaseEFI&) = delete;

    // Reads the definition data and creates its textures; false (everything
    // freed) when either fails.
    bool Load(const char* name);
    // Drops the data and the textures.
    void Release();
    // Textures around device resets, made again from the kept data.
    bool LoadTextures();
    void ReleaseTextures();
    // False from a device loss until the textures are made again.
    bool TexturesLoaded() const { return !texturesReleased_; }

    const std::string& GetName() const { return name_; }
    void AddRef() { ++refs_; }
    void DropRef() { --refs_; }
    int32_t GetRefCount() const { return refs_; }

    int32_t GetFrameCount() const;
    // The sum of display ticks (0 without data).
    int32_t GetTotalTicks() const;
    // The image shown at a tick (the tick wraps at the total); 0 without data.
    int32_t GetFrameAtTick(int32_t tick) const;
    int32_t GetBlendMode() const { return HasData() ? data_.blendMode : 0; }
    // Image min(i, count - 1); null without data or textures.
    std::shared_ptr<platform::gfx::Texture> GetTexture(int32_t i) const;
    const dxTexture* GetTextureRecord(int32_t i) const;
    // Of the first texture record (0 without textures).
    int32_t GetWidth() const;
    int32_t GetHeight() const;

    // The cursor's names for the same.
    std::shared_ptr<platform::gfx::Texture> GetFrameTexture(int32_t frame) const;
    void GetFirstTextureSize(int32_t* width, int32_t* height) const;
    // A frame made from a texture the caller already has (interface sprites
    // built in code).
    void AddFrame(std::shared_ptr<platform::gfx::Texture> texture, int32_t ticks);

protected:
    // The definition data of the name: from the effect archive, taken as
    // compiled data whatever its extension.
    virtual bool LoadFile(const std::string& name, std::vector<uint8_t>* bytes);

private:
    bool HasData() const { return !bytes_.empty(); }
    bool CreateTextures();
    bool CopyImage(size_t i, dxTexture& texture, int32_t fullWidth, int32_t fullHeight, int32_t bpp);

    std::string name_ = "default";
    std::vector<uint8_t> bytes_;
    EfiDefinitionData data_;
    std::vector<std::unique_ptr<dxTexture>> textures_;
    struct Frame {
        std::shared_ptr<platform::gfx::Texture> texture;
        int32_t ticks = 1;
    };
    std::vector<Frame> frames_;  // frames added in code
    int32_t refs_ = 0;
    bool texturesReleased_ = false;
};

// The editor's definitions: ".spr" text below the resource base directory
// ("effect/" + name), its TGA images in "effect/image/".
class CEditorEFI : public CBaseEFI {
protected:
    bool LoadFile(const std::string& name, std::vector<uint8_t>* bytes) override;
};

// Shares definitions by handle. Reached from the loading job's thread and
// the main thread at once: every operation holds the manager's lock.
class CEFIManager {
public:
    CEFIManager() = default;
    virtual ~CEFIManager() { Clear(); }
    CEFIManager(const CEFIManager&) = delete;
    CEFIManager& operator=(const CEFIManager&) = delete;

    // The handle of the name (one reference counted); -1 when it fails to load.
    int32_t GetDefinition(const std::string& name);
    void ReleaseDefinition(int32_t handle);
    CBaseEFI* Find(int32_t handle);

    int32_t GetWidth(int32_t handle);
    int32_t GetHeight(int32_t handle);
    int32_t GetTotalTicks(int32_t handle);
    int32_t GetFrameAtTick(int32_t handle, int32_t tick);
    int32_t GetBlendMode(int32_t handle);
    int32_t GetRefCount(int32_t handle);
    std::shared_ptr<platform::gfx::Texture> GetTexture(int32_t handle, int32_t i);
    const dxTexture* GetTextureRecord(int32_t handle, int32_t i);

    void ReleaseAllTextures();
    void RecreateAllTextures();
    void Clear();
    size_t DefinitionCount();

protected:
    virtual std::unique_ptr<CBaseEFI> CreateDefinition() { return std::make_unique<CBaseEFI>(); }

private:
    CBaseEFI* FindLocked(int32_t handle);

    std::recursive_mutex lock_;
    std::map<std::string, int32_t> names_;
    std::map<int32_t, std::unique_ptr<CBaseEFI>> definitions_;
    int32_t nextHandle_ = 0;
};

class CEditorEFIManager : public CEFIManager {
protected:
    std::unique_ptr<CBaseEFI> CreateDefinition() override { return std::make_unique<CEditorEFI>(); }
};

// Rounds up to a power of two (from 1).
uint32_t EfiTextureSize(int32_t n);
