#pragma once
// Texture records and the texture cache. A dxTexture holds one device
// texture and what it turned out to be; the cache shares textures decoded
// from files by their normalised names.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/archive/data_archive.h"
#include "engine3d/resource_cache.h"
#include "platform/gfx/direct3d.h"

struct dxTextureDesc {
    uint32_t width = 0;
    uint32_t height = 0;
    platform::gfx::Format format = platform::gfx::D3DFMT_UNKNOWN;
    uint32_t usage = 0;
    platform::gfx::Pool pool = platform::gfx::D3DPOOL_MANAGED;
};

// Decodes a file image into a new device texture; true on success.
using TextureLoaderFn = bool (*)(const uint8_t* data, uint32_t size,
                                 std::shared_ptr<platform::gfx::Texture>* texture);

class dxTexture {
public:
    dxTexture() = default;
    ~dxTexture() { Release(); }
    dxTexture(const dxTexture&) = delete;
    dxTexture& operator=(const dxTexture&) = delete;

    // An empty texture; the size is rounded up to powers of two when the
    // device needs them. False when the record is not empty or the device
    // refuses.
    bool Create(const dxTextureDesc& desc);
    // Decodes a file image with this thread's current loader.
    bool CreateFromMemory(const uint8_t* data, uint32_t size);
    // Reads the file through the wrapper's file reader and decodes it.
    bool CreateFromFile(const std::string& name);
    void Release();
    // The texture when the record holds one (kinds 0 to 2).
    std::shared_ptr<platform::gfx::Texture> GetTexture() const;

    int32_t kind = -1;  // -1 empty, 0 holds a texture
    uint32_t width = 0;
    uint32_t height = 0;
    platform::gfx::Format format = platform::gfx::D3DFMT_UNKNOWN;
    uint32_t levels = 0;
    uint32_t usage = 0;
    platform::gfx::Pool pool = platform::gfx::D3DPOOL_MANAGED;

private:
    std::shared_ptr<platform::gfx::Texture> texture_;
};

// The loader hook. Each thread has its own current loader (the default
// loader until it sets another), so a load on one thread never decodes with
// the loader another thread made current; null restores the default.
void SetTextureLoaderFn(TextureLoaderFn loader);
TextureLoaderFn GetTextureLoaderFn();

// The loaders. The default one decodes DDS, BMP, TGA, PNG and JPEG images
// into a managed texture with a full mip chain; Plain and ColorKeyed make a
// default-pool texture with a full chain, ColorKeyed turning opaque magenta
// texels into transparent black; Atlas decodes a one-part texture atlas.
bool DefaultTextureLoader(const uint8_t* data, uint32_t size, std::shared_ptr<platform::gfx::Texture>* texture);
bool TextureLoaderPlain(const uint8_t* data, uint32_t size, std::shared_ptr<platform::gfx::Texture>* texture);
bool TextureLoaderColorKeyed(const uint8_t* data, uint32_t size, std::shared_ptr<platform::gfx::Texture>* texture);
bool TextureLoaderAtlas(const uint8_t* data, uint32_t size, std::shared_ptr<platform::gfx::Texture>* texture);

// Decodes record with loader under the Container lock.
bool LoadTextureWithLoader(dxTexture& record, const uint8_t* data, uint32_t size, TextureLoaderFn loader);
bool LoadTextureColorKeyed(dxTexture& record, const uint8_t* data, uint32_t size);

// The texel value an ARGB colour key matches in a format; false for formats
// without one (A8R8G8B8, A1R5G5B5, A4R4G4B4 have one).
bool ColorKeyTexel(platform::gfx::Format format, uint32_t key, uint32_t* texel);
// Clears every level-0 texel equal to the key (E_FAIL for other formats or a
// failed lock).
platform::gfx::HResult ApplyTextureColorKey(platform::gfx::Texture& texture, uint32_t key);

// One cached texture: its key (also the name its file is read by) and record.
struct dxTexCacheObj {
    dxTexCacheObj() = default;
    ~dxTexCacheObj();
    dxTexCacheObj(const dxTexCacheObj&) = delete;
    dxTexCacheObj& operator=(const dxTexCacheObj&) = delete;

    bool CreateFromMemory(const std::string& key, const uint8_t* data, uint32_t size);
    bool CreateFromFile(const std::string& key);
    bool ReloadFromFile(const std::string& key);

    std::string key;
    dxTexture texture;
};

using dxTextureCache = dxHandleMap<dxTexCacheObj>;

class dxMHTexCache : public CMasterHandle<dxTexCacheObj> {
public:
    dxMHTexCache() = default;
    dxMHTexCache(const CMasterHandle<dxTexCacheObj>& other) : CMasterHandle(other) {}  // NOLINT

    // copyOut (when copyOutSize >= 261) receives the normalised key.
    static dxMHTexCache Find(std::string_view name, char* copyOut = nullptr, size_t copyOutSize = 0);
    static dxMHTexCache CreateFromMemory(std::string_view name, const uint8_t* data, uint32_t size);
    static dxMHTexCache CreateFromFile(std::string_view name);
    // Reloads a cached texture from its file (the entry is kept, empty, when
    // that fails); a name not cached is loaded as by CreateFromFile.
    static dxMHTexCache ReloadFromFile(std::string_view name);
    static dxMHTexCache LoadFromArchive(ArchiveId archive, std::string_view name, bool option,
                                        TextureLoaderFn loader);
    static dxMHTexCache LoadPlain(ArchiveId archive, std::string_view name, bool option);
    static dxMHTexCache LoadColorKeyed(ArchiveId archive, std::string_view name, bool option);
    static dxMHTexCache LoadPta(ArchiveId archive, std::string_view name, bool option);
    static void RemoveName(const std::string& key);
    static void Clear();
};
using dxHTexCache = CHandle<dxTexCacheObj>;

// Texture size rule: powers of two when the device needs them or when
// forced, clamped to the device's largest texture (512 when it reports 0),
// square when the device needs it or when forced.
void GetTextureSizeFor(uint32_t* width, uint32_t* height, bool forcePow2, bool forceSquare);
uint32_t NextPowerOfTwo(uint32_t value);
