/*
 * Turns encoded image bytes into device textures and keeps them in a cache shared by name. A load
 * by name normalises the name, looks it up in the device wrapper's cache and, on a miss, builds an
 * entry whose record hands the bytes to the thread's current loader function; the loader decides
 * pool, colour key and format handling. A record can be filled only while empty, and Release makes
 * it empty again. Without a device wrapper, cache lookups and loads return empty handles, and
 * removals do nothing.
 */
#include "engine3d/texture.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/image_decode.h"
#include "engine3d/texture_file.h"
#include "platform/gfx/surface_format.h"

using platform::gfx::D3DFMT_A1R5G5B5;
using platform::gfx::D3DFMT_A4R4G4B4;
using platform::gfx::D3DFMT_A8R8G8B8;
using platform::gfx::D3DFMT_UNKNOWN;
using platform::gfx::D3DPOOL_DEFAULT;
using platform::gfx::D3DPOOL_MANAGED;
using platform::gfx::D3DPTEXTURECAPS_POW2;
using platform::gfx::D3DPTEXTURECAPS_SQUAREONLY;
using platform::gfx::D3D_OK;
using platform::gfx::Device;
using platform::gfx::DeviceCaps;
using platform::gfx::E_FAIL;
using platform::gfx::Failed;
using platform::gfx::Format;
using platform::gfx::HResult;
using platform::gfx::LockedRect;
using platform::gfx::Pool;
using platform::gfx::SurfaceDesc;
using platform::gfx::Texture;

namespace {

// Each thread has its own loader, so making one current here does not affect loads on other
// threads. It is never null, because SetTextureLoaderFn puts the default in place of null, and
// CreateFromMemory can call it unchecked.
thread_local TextureLoaderFn t_loader = DefaultTextureLoader;

constexpr uint32_t kMagentaKey = 0xFFFF00FF;

// Makes a loader current for the scope and the default one again after.
class ScopedLoader {
public:
    explicit ScopedLoader(TextureLoaderFn loader) { SetTextureLoaderFn(loader); }
    // The loader that was current before the scope is not remembered, so one set by hand earlier
    // has to be set again afterwards.
    ~ScopedLoader() { SetTextureLoaderFn(nullptr); }
    ScopedLoader(const ScopedLoader&) = delete;
    ScopedLoader& operator=(const ScopedLoader&) = delete;
};

bool LoadInto(std::shared_ptr<Texture>* texture, const uint8_t* data, uint32_t size, uint32_t levels, Pool pool,
              uint32_t key) {
    Device* device = GetEngineDevice();
    if (!device || !data || !texture) return false;
    *texture = CreateTextureFromFileInMemory(*device, {data, size}, levels, pool, key);
    return *texture != nullptr;
}

dxTextureCache* TextureMap() {
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    return wrapper ? &wrapper->textureCache : nullptr;
}

}  // namespace

// Rounds up: 300 gives 512, 256 stays 256, and 0 gives 1. The value must not exceed 0x80000000, as
// the next power would not fit in 32 bits.
uint32_t NextPowerOfTwo(uint32_t value) { return value <= 1 ? 1 : std::bit_ceil(value); }

// ---- loaders ----

void SetTextureLoaderFn(TextureLoaderFn loader) { t_loader = loader ? loader : DefaultTextureLoader; }
TextureLoaderFn GetTextureLoaderFn() { return t_loader; }

bool DefaultTextureLoader(const uint8_t* data, uint32_t size, std::shared_ptr<Texture>* texture) {
    return LoadInto(texture, data, size, 0, D3DPOOL_MANAGED, 0);
}

// Differs from the default loader only in the pool. Direct3D restores managed textures after a
// device reset, while those in the default pool must be released before it and made again.
bool TextureLoaderPlain(const uint8_t* data, uint32_t size, std::shared_ptr<Texture>* texture) {
    return LoadInto(texture, data, size, 0, D3DPOOL_DEFAULT, 0);
}

bool TextureLoaderColorKeyed(const uint8_t* data, uint32_t size, std::shared_ptr<Texture>* texture) {
    return LoadInto(texture, data, size, 0, D3DPOOL_DEFAULT, kMagentaKey);
}

// Goes through the atlas decoder but accepts only an atlas of exactly one part, since a record
// holds a single texture; with more parts the load fails.
bool TextureLoaderAtlas(const uint8_t* data, uint32_t size, std::shared_ptr<Texture>* texture) {
    if (!GetEngineDevice() || !data || !texture) return false;
    std::vector<TexturePart> parts;
    if (!DecodeTextureAtlas({data, size}, &parts, nullptr, nullptr) || parts.size() != 1) return false;
    *texture = std::move(parts[0].texture);
    return *texture != nullptr;
}

bool LoadTextureWithLoader(dxTexture& record, const uint8_t* data, uint32_t size, TextureLoaderFn loader) {
    // The lock is taken before the loader is switched, and since locals are destroyed in reverse,
    // the default loader is back before the lock is let go.
    LockKeeper_Container lock;
    ScopedLoader current(loader);
    return record.CreateFromMemory(data, size);
}

bool LoadTextureColorKeyed(dxTexture& record, const uint8_t* data, uint32_t size) {
    return LoadTextureWithLoader(record, data, size, TextureLoaderColorKeyed);
}

// ---- colour keys ----

bool ColorKeyTexel(Format format, uint32_t key, uint32_t* texel) {
    // Magenta 0xFFFF00FF becomes 0xFC1F in A1R5G5B5 and 0xFF0F in A4R4G4B4. The 16-bit formats
    // ignore the key's alpha and look for opaque texels, while A8R8G8B8 compares all 32 bits,
    // alpha included.
    const uint32_t r = key >> 16 & 0xFF, g = key >> 8 & 0xFF, b = key & 0xFF;
    switch (format) {
        case D3DFMT_A8R8G8B8: *texel = key; return true;
        case D3DFMT_A1R5G5B5: *texel = 0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3; return true;
        case D3DFMT_A4R4G4B4: *texel = 0xF000 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4; return true;
        default: return false;
    }
}

// Makes the texels of level 0 that equal the key transparent black; smaller levels are not
// touched. The format is checked before the lock, so an unsupported one fails without leaving the
// texture locked.
HResult ApplyTextureColorKey(Texture& texture, uint32_t key) {
    SurfaceDesc desc;
    uint32_t match = 0;
    if (Failed(texture.GetLevelDesc(0, &desc)) || !ColorKeyTexel(desc.format, key, &match)) return E_FAIL;
    LockedRect locked;
    if (Failed(texture.LockRect(0, &locked, nullptr, 0))) return E_FAIL;
    // The pitch of a surface one texel wide serves as the size of a texel.
    const uint32_t bytes = SurfacePitch(desc.format, 1);
    for (uint32_t y = 0; y < desc.height; ++y) {
        // Rows are stepped by the locked pitch, which may be larger than width times texel size.
        uint8_t* row = static_cast<uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch;
        for (uint32_t x = 0; x < desc.width; ++x) {
            uint8_t* p = row + size_t{x} * bytes;
            uint32_t t = 0;
            // A 16-bit texel fills only the low two bytes on a little-endian machine; the upper
            // ones stay 0 from the initialiser, so it compares directly with match.
            std::memcpy(&t, p, bytes);
            if (t == match) std::memset(p, 0, bytes);
        }
    }
    texture.UnlockRect(0);
    return D3D_OK;
}

// ---- records ----

bool dxTexture::Create(const dxTextureDesc& desc) {
    Device* device = GetEngineDevice();
    if (kind != -1 || !device) return false;
    uint32_t w = desc.width, h = desc.height;
    if (GetDeviceWrapper()->caps.textureCaps & D3DPTEXTURECAPS_POW2) {
        w = NextPowerOfTwo(w);
        h = NextPowerOfTwo(h);
    }
    // The result goes into a local first, so a failed call leaves the record empty and ready for
    // another try.
    std::shared_ptr<Texture> created;
    if (Failed(device->CreateTexture(w, h, 1, desc.usage, desc.format, desc.pool, &created))) return false;
    texture_ = std::move(created);
    // The rounded size is recorded, not the requested one: 100 by 60 becomes 128 by 64 on a device
    // that needs powers of two.
    width = w;
    height = h;
    format = desc.format;
    usage = desc.usage;
    pool = desc.pool;
    levels = 1;
    kind = 0;
    return true;
}

bool dxTexture::CreateFromMemory(const uint8_t* data, uint32_t size) {
    if (kind != -1) return false;
    std::shared_ptr<Texture> created;
    if (!t_loader(data, size, &created) || !created) return false;
    SurfaceDesc desc;
    // Size, format and pool are read back from the texture, because the loader chose them and they
    // can differ from what the image file says.
    if (Failed(created->GetLevelDesc(0, &desc))) return false;
    texture_ = std::move(created);
    width = desc.width;
    height = desc.height;
    format = desc.format;
    usage = desc.usage;
    pool = desc.pool;
    levels = texture_->GetLevelCount();
    kind = 0;
    return true;
}

bool dxTexture::CreateFromFile(const std::string& name) {
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    if (kind != -1 || !wrapper) return false;
    cl::clBuffer buffer;
    if (!wrapper->fileReader(name, buffer)) return false;
    return CreateFromMemory(buffer.Storage(), buffer.Size());
}

void dxTexture::Release() {
    texture_.reset();
    // The Create functions refuse a record whose kind is not -1, so this is what allows it to be
    // filled again.
    kind = -1;
    width = height = levels = usage = 0;
    format = D3DFMT_UNKNOWN;
    pool = D3DPOOL_MANAGED;
}

std::shared_ptr<Texture> dxTexture::GetTexture() const { return kind >= 0 && kind <= 2 ? texture_ : nullptr; }

// ---- cache entries ----

dxTexCacheObj::~dxTexCacheObj() {
    // The key is set only after a load succeeds. An object whose first load failed therefore has
    // none, and destroying it does not remove a name from the cache.
    if (!key.empty()) dxMHTexCache::RemoveName(key);
    texture.Release();
}

bool dxTexCacheObj::CreateFromMemory(const std::string& name, const uint8_t* data, uint32_t size) {
    if (!texture.CreateFromMemory(data, size)) return false;
    key = name;
    return true;
}

bool dxTexCacheObj::CreateFromFile(const std::string& name) {
    if (!texture.CreateFromFile(name)) return false;
    key = name;
    return true;
}

// The old texture must go first, since a filled record refuses a new load. If the file then cannot
// be loaded, the entry keeps its key but has no texture.
bool dxTexCacheObj::ReloadFromFile(const std::string& name) {
    texture.Release();
    return CreateFromFile(name);
}

// ---- the cache ----

dxMHTexCache dxMHTexCache::Find(std::string_view name, char* copyOut, size_t copyOutSize) {
    char key[kResourceKeyBuffer];
    const size_t n = NormalizeResourceName(name, key);
    // The normalised key is handed out even when nothing is found. A buffer smaller than
    // kResourceKeyBuffer is left unwritten rather than given a cut-off key; n + 1 includes the
    // terminating zero.
    if (copyOut && copyOutSize >= kResourceKeyBuffer) std::memcpy(copyOut, key, n + 1);
    dxTextureCache* map = TextureMap();
    return map ? dxMHTexCache(map->Find(std::string(key, n))) : dxMHTexCache();
}

namespace {
// Shared path of the named creations: the callback builds the object and runs the given load on
// it. The load receives the normalised key, so CreateFromFile also opens the file under that form
// of the name.
template <typename Load>
dxMHTexCache CreateEntry(std::string_view name, Load&& load) {
    dxTextureCache* map = TextureMap();
    if (!map) return dxMHTexCache();
    const std::string key = NormalizeResourceName(name);
    return map->Create(key, [&]() -> dxTexCacheObj* {
        auto object = std::make_unique<dxTexCacheObj>();
        // On failure the unique_ptr destroys the half-made object and null tells the cache that
        // there is nothing to add; on success ownership passes to the cache.
        if (!load(*object, key)) return nullptr;
        return object.release();
    });
}
}  // namespace

dxMHTexCache dxMHTexCache::CreateFromMemory(std::string_view name, const uint8_t* data, uint32_t size) {
    return CreateEntry(name, [&](dxTexCacheObj& o, const std::string& key) {
        return o.CreateFromMemory(key, data, size);
    });
}

dxMHTexCache dxMHTexCache::CreateFromFile(std::string_view name) {
    return CreateEntry(name, [](dxTexCacheObj& o, const std::string& key) { return o.CreateFromFile(key); });
}

dxMHTexCache dxMHTexCache::ReloadFromFile(std::string_view name) {
    // Held over both the lookup and the reload or creation, so the two steps run under one lock.
    dxCacheLockKeeper lock(kCacheLock0);
    dxMHTexCache found = Find(name);
    if (dxTexCacheObj* entry = found.Get()) {
        // The existing entry is refilled in place, so handles already given out see the new
        // texture without being fetched again.
        entry->ReloadFromFile(entry->key.empty() ? NormalizeResourceName(name) : entry->key);
        return found;
    }
    return CreateFromFile(name);
}

dxMHTexCache dxMHTexCache::LoadFromArchive(ArchiveId archive, std::string_view name, bool option,
                                           TextureLoaderFn loader) {
    if (name.empty() || !GetDeviceWrapper()) return dxMHTexCache();
    // A hit skips the archive and ignores the loader: a name first loaded with LoadPlain comes
    // back unkeyed from LoadColorKeyed.
    if (dxMHTexCache found = Find(name); found.Get()) return found;
    // Stays held until the function returns, because the bytes read are fetched from GetReadBuffer
    // afterwards and must still be there while the texture is decoded.
    LockKeeper_Load load;
    uint32_t size = 0;
    const std::string file(name);
    if (!ReadArchiveFileToBuffer(archive, file.c_str(), &size, option)) return dxMHTexCache();
    LockKeeper_Container container;
    ScopedLoader current(loader);
    return CreateFromMemory(name, GetReadBuffer(), size);
}

dxMHTexCache dxMHTexCache::LoadPlain(ArchiveId archive, std::string_view name, bool option) {
    return LoadFromArchive(archive, name, option, TextureLoaderPlain);
}

dxMHTexCache dxMHTexCache::LoadColorKeyed(ArchiveId archive, std::string_view name, bool option) {
    return LoadFromArchive(archive, name, option, TextureLoaderColorKeyed);
}

dxMHTexCache dxMHTexCache::LoadPta(ArchiveId archive, std::string_view name, bool option) {
    return LoadFromArchive(archive, name, option, TextureLoaderAtlas);
}

// The key is used as it stands, so it must already be normalised, as the one stored in an entry
// is.
void dxMHTexCache::RemoveName(const std::string& key) {
    if (dxTextureCache* map = TextureMap()) map->RemoveName(key);
}

void dxMHTexCache::Clear() {
    if (dxTextureCache* map = TextureMap()) map->Clear();
}

// ---- texture sizes ----

void GetTextureSizeFor(uint32_t* width, uint32_t* height, bool forcePow2, bool forceSquare) {
    DeviceCaps caps;
    if (dxDeviceWrapper* wrapper = GetDeviceWrapper()) caps = wrapper->caps;
    uint32_t w = *width, h = *height;
    // The steps run in order: round up, limit, then square. With both flags set and limits of at
    // least 512, 300 by 100 becomes 512 by 128 and then 512 by 512.
    if ((caps.textureCaps & D3DPTEXTURECAPS_POW2) || forcePow2) {
        w = NextPowerOfTwo(w);
        h = NextPowerOfTwo(h);
    }
    // A limit of 0 means the caps give none, and 512 is used instead.
    w = std::min(w, caps.maxTextureWidth ? caps.maxTextureWidth : 512u);
    h = std::min(h, caps.maxTextureHeight ? caps.maxTextureHeight : 512u);
    if ((caps.textureCaps & D3DPTEXTURECAPS_SQUAREONLY) || forceSquare) w = h = std::max(w, h);
    *width = w;
    *height = h;
}
