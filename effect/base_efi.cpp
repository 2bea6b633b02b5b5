/*
 * Loads animated sprite definitions and answers which image shows at a given tick. Load reads the
 * bytes, parses them and builds textures from their pixels; the bytes stay in memory, so textures
 * dropped around a device reset can be rebuilt without reading the file again. A sprite can
 * instead be filled frame by frame through AddFrame, and the queries then work from those frames.
 * The manager maps names to handles and handles to definitions under one lock, and frees a
 * definition when its last reference is released.
 */
#include "effect/base_efi.h"

#include <algorithm>
#include <cstring>

#include "core/fs/client_log.h"
#include "effect/effect_files.h"
#include "effect/effect_pack.h"
#include "platform/os/file_system.h"

namespace gfx = platform::gfx;

namespace {

// Values other than 1 and 2 map to the 32-bit format; CreateTextures has already turned away
// formats without a pixel size when it calls this.
gfx::Format EfiFormat(int32_t format) {
    switch (format) {
    case 1: return gfx::D3DFMT_A1R5G5B5;
    case 2: return gfx::D3DFMT_A4R4G4B4;
    default: return gfx::D3DFMT_A8R8G8B8;
    }
}

bool ReadLooseFile(const std::string& relative, std::vector<uint8_t>* bytes) {
    const std::string path = ResolveDataPath(relative);
    std::string text;
    if (path.empty() || platform::ReadWholeFile(path, text) != platform::ReadStatus::Ok) return false;
    bytes->assign(text.begin(), text.end());
    return true;
}

}  // namespace

// Doubles from 1 until n is reached: 20 gives 32, 32 stays 32, and zero or a negative n gives 1.
// The second test stops the shift before the top bit would be lost.
uint32_t EfiTextureSize(int32_t n) {
    uint32_t size = 1;
    while (size < static_cast<uint32_t>(std::max(n, 1)) && size < 0x80000000u) size <<= 1;
    return size;
}

bool CBaseEFI::LoadFile(const std::string& name, std::vector<uint8_t>* bytes) {
    return ReadEffectFile(name.c_str(), bytes);
}

// Accepts a name by the first four characters from its last dot, in either case, then compiles the
// text into the same byte form that the base class reads from the archive. Load can therefore
// parse both alike. Compile errors are logged here because Load only sees a plain false.
bool CEditorEFI::LoadFile(const std::string& name, std::vector<uint8_t>* bytes) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.size() - dot < 4) return false;
    std::string ext = name.substr(dot, 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != ".spr") return false;
    std::vector<uint8_t> text;
    if (!ReadLooseFile("effect\\" + name, &text)) return false;
    text.push_back(0x1A);
    std::string error;
    const bool ok = CompileSpr(
        text, [](const std::string& image, std::vector<uint8_t>* out) { return ReadLooseFile("effect\\image\\" + image, out); },
        bytes, &error);
    if (!ok) WriteClientLogF(1, 0, "effect definition %s: %s\n", name.c_str(), error.c_str());
    return ok;
}

// Starts from an empty definition, so loading over an old one leaves nothing behind. A failed read
// sets no error text and is silent here, while a parse failure is logged. The name survives a
// failure because Release does not clear it.
bool CBaseEFI::Load(const char* name) {
    Release();
    name_ = name != nullptr ? name : "";
    std::string error;
    if (!LoadFile(name_, &bytes_) || !ParseEfiData(bytes_, &data_, &error)) {
        if (!error.empty()) WriteClientLogF(1, 0, "effect definition %s dropped: %s\n", name_.c_str(), error.c_str());
        Release();
        return false;
    }
    if (!CreateTextures()) {
        Release();
        return false;
    }
    return true;
}

void CBaseEFI::Release() {
    textures_.clear();
    frames_.clear();
    bytes_.clear();
    data_ = {};
}

// Without data there is nothing to rebuild, so a sprite made of added frames reports success.
// Textures that still exist are kept instead of being made a second time.
bool CBaseEFI::LoadTextures() {
    texturesReleased_ = false;
    return !HasData() || !textures_.empty() || CreateTextures();
}

void CBaseEFI::ReleaseTextures() {
    textures_.clear();
    texturesReleased_ = true;
}

// Copies one image row by row into the locked texture, since the texture's pitch may be wider than
// an image row.
bool CBaseEFI::CopyImage(size_t i, dxTexture& texture, int32_t fullWidth, int32_t fullHeight, int32_t bpp) {
    const EfiImage& image = data_.images[i];
    std::shared_ptr<gfx::Texture> t = texture.GetTexture();
    gfx::LockedRect locked;
    if (!t || gfx::Failed(t->LockRect(0, &locked, nullptr, 0)) || locked.bits == nullptr) return false;
    // Centred in the first image's power-of-two size, kept inside the texture.
    const int32_t texWidth = static_cast<int32_t>(texture.width);
    const int32_t texHeight = static_cast<int32_t>(texture.height);
    const int32_t columns = std::min(image.width, texWidth);
    const int32_t rows = std::min(image.height, texHeight);
    // A 20-wide image in a full width of 32 starts at column 6. A 40-wide one would start at -4
    // and is clamped to 0. The upper bound keeps start plus copied columns within the texture.
    const int32_t x = std::clamp((fullWidth - image.width) / 2, 0, texWidth - columns);
    const int32_t y = std::clamp((fullHeight - image.height) / 2, 0, texHeight - rows);
    const size_t rowBytes = static_cast<size_t>(image.width) * bpp;
    // Limits the copy to what is left of the row after the left margin, so a row cannot run on
    // into the next one.
    const size_t copyBytes = std::min(rowBytes, static_cast<size_t>(locked.pitch) - static_cast<size_t>(x) * bpp);
    uint8_t* base = static_cast<uint8_t*>(locked.bits);
    for (int32_t r = 0; r < rows; ++r) {
        uint8_t* dst = base + static_cast<size_t>(y + r) * static_cast<size_t>(locked.pitch) + static_cast<size_t>(x) * bpp;
        std::memcpy(dst, bytes_.data() + image.pixelOffset + rowBytes * static_cast<size_t>(r), copyBytes);
    }
    t->UnlockRect(0);
    return true;
}

// Collects the new textures in a local list and hands them over only when all images succeeded, so
// a failure halfway leaves textures_ as it was. A definition without images counts as success.
bool CBaseEFI::CreateTextures() {
    if (!HasData()) return false;
    if (data_.images.empty()) return true;
    const int32_t format = data_.images[0].format;
    const int32_t bpp = EfiBytesPerPixel(format);
    // A blend mode above 3 is replaced by one that follows from the pixel format: 1 for format 1,
    // 3 for formats 2 and 3, otherwise 0. The result is stored, so GetBlendMode reports the
    // resolved mode.
    if (data_.blendMode > 3) data_.blendMode = format == 1 ? 1 : (format == 2 || format == 3 ? 3 : 0);
    if (bpp == 0) return false;
    const int32_t fullWidth = static_cast<int32_t>(EfiTextureSize(data_.images[0].width));
    const int32_t fullHeight = static_cast<int32_t>(EfiTextureSize(data_.images[0].height));
    std::vector<std::unique_ptr<dxTexture>> made;
    for (size_t i = 0; i < data_.images.size(); ++i) {
        // One pixel size for every image: the first image's.
        if (EfiBytesPerPixel(data_.images[i].format) != bpp) return false;
        auto texture = std::make_unique<dxTexture>();
        dxTextureDesc desc;
        desc.width = static_cast<uint32_t>(data_.images[i].width);
        desc.height = static_cast<uint32_t>(data_.images[i].height);
        desc.format = EfiFormat(format);
        if (!texture->Create(desc) || !CopyImage(i, *texture, fullWidth, fullHeight, bpp)) return false;
        made.push_back(std::move(texture));
    }
    textures_ = std::move(made);
    return true;
}

int32_t CBaseEFI::GetFrameCount() const {
    return HasData() ? static_cast<int32_t>(data_.images.size()) : static_cast<int32_t>(frames_.size());
}

// Adds in 64 bits and clamps, so many long images cannot overflow the 32-bit result.
int32_t CBaseEFI::GetTotalTicks() const {
    int64_t total = 0;
    if (HasData()) {
        for (const EfiImage& i : data_.images) total += i.ticks;
    } else {
        for (const Frame& f : frames_) total += f.ticks;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
}

// Walks the running sum of display ticks. With images of 3, 2 and 5 ticks the total is 10, so tick
// 14 wraps to 4; the sums are 3 and then 5, and 5 is the first above 4, giving image 1.
int32_t CBaseEFI::GetFrameAtTick(int32_t tick) const {
    const int32_t count = GetFrameCount();
    const int32_t total = GetTotalTicks();
    if (tick < 0 || count == 0 || total <= 0) return 0;
    tick %= total;
    int64_t sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        sum += HasData() ? data_.images[static_cast<size_t>(i)].ticks : frames_[static_cast<size_t>(i)].ticks;
        if (sum > tick) return i;
    }
    return count - 1;
}

// Clamps the index at both ends, so a negative one gives the first image. Frames added in code
// have no record, which is why GetWidth and GetHeight return 0 for them.
const dxTexture* CBaseEFI::GetTextureRecord(int32_t i) const {
    if (!HasData() || textures_.empty()) return nullptr;
    const size_t index = static_cast<size_t>(std::clamp(i, 0, static_cast<int32_t>(textures_.size()) - 1));
    return textures_[index].get();
}

// Frames added in code take precedence; loaded images are used only when there are none.
std::shared_ptr<gfx::Texture> CBaseEFI::GetTexture(int32_t i) const {
    if (!frames_.empty()) {
        return frames_[static_cast<size_t>(std::clamp(i, 0, static_cast<int32_t>(frames_.size()) - 1))].texture;
    }
    const dxTexture* record = GetTextureRecord(i);
    return record != nullptr && record->kind == 0 ? record->GetTexture() : nullptr;
}

int32_t CBaseEFI::GetWidth() const {
    const dxTexture* t = GetTextureRecord(0);
    return t ? static_cast<int32_t>(t->width) : 0;
}

int32_t CBaseEFI::GetHeight() const {
    const dxTexture* t = GetTextureRecord(0);
    return t ? static_cast<int32_t>(t->height) : 0;
}

// Unlike GetTexture, an index outside the frame count gives null instead of the nearest frame.
std::shared_ptr<gfx::Texture> CBaseEFI::GetFrameTexture(int32_t frame) const {
    if (frame < 0 || frame >= GetFrameCount()) return nullptr;
    return GetTexture(frame);
}

// Asks the texture itself for its size, so this also works for frames added in code. Both outputs
// are 0 on failure.
void CBaseEFI::GetFirstTextureSize(int32_t* width, int32_t* height) const {
    *width = *height = 0;
    std::shared_ptr<gfx::Texture> t = GetTexture(0);
    gfx::SurfaceDesc desc;
    if (!t || t->GetLevelDesc(0, &desc) != gfx::D3D_OK) return;
    *width = static_cast<int32_t>(desc.width);
    *height = static_cast<int32_t>(desc.height);
}

// At least one tick per frame keeps the total above zero, which GetFrameAtTick needs before it can
// wrap.
void CBaseEFI::AddFrame(std::shared_ptr<gfx::Texture> texture, int32_t ticks) {
    frames_.push_back({std::move(texture), std::max(ticks, 1)});
}

// A known name only gains a reference. The lock is held through the load, so two threads asking
// for one new name cannot load it twice. A failed name is not recorded in either map.
int32_t CEFIManager::GetDefinition(const std::string& name) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    auto found = names_.find(name);
    if (found != names_.end()) {
        if (CBaseEFI* d = FindLocked(found->second)) d->AddRef();
        return found->second;
    }
    // Every new name takes the next handle, loaded or not: a name that fails
    // is tried again under a new handle the next time it is asked for.
    const int32_t handle = nextHandle_++;
    std::unique_ptr<CBaseEFI> definition = CreateDefinition();
    if (!definition || !definition->Load(name.c_str())) return -1;
    definition->AddRef();
    names_[name] = handle;
    definitions_[handle] = std::move(definition);
    return handle;
}

// Unknown handles, including the -1 of a failed load, are ignored.
void CEFIManager::ReleaseDefinition(int32_t handle) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    auto it = definitions_.find(handle);
    if (it == definitions_.end()) return;
    it->second->DropRef();
    if (it->second->GetRefCount() > 0) return;
    // The key is a string owned by the definition, so this must come before the erase that
    // destroys it.
    names_.erase(it->second->GetName());
    definitions_.erase(it);
}

CBaseEFI* CEFIManager::FindLocked(int32_t handle) {
    auto it = definitions_.find(handle);
    return it == definitions_.end() ? nullptr : it->second.get();
}

// The lock ends with this call, so the pointer is good only while the caller's reference keeps the
// definition alive.
CBaseEFI* CEFIManager::Find(int32_t handle) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return FindLocked(handle);
}

// Expands to a whole function body: it takes the lock, looks up the parameter named handle and
// returns the fallback when it is unknown. The expression runs while the lock is still held.
#define EFI_QUERY(expr, none)                                \
    std::lock_guard<std::recursive_mutex> guard(lock_);      \
    const CBaseEFI* d = FindLocked(handle);                  \
    return d ? (expr) : (none)

int32_t CEFIManager::GetWidth(int32_t handle) { EFI_QUERY(d->GetWidth(), 0); }
int32_t CEFIManager::GetHeight(int32_t handle) { EFI_QUERY(d->GetHeight(), 0); }
int32_t CEFIManager::GetTotalTicks(int32_t handle) { EFI_QUERY(d->GetTotalTicks(), 0); }
int32_t CEFIManager::GetFrameAtTick(int32_t handle, int32_t tick) { EFI_QUERY(d->GetFrameAtTick(tick), 0); }
int32_t CEFIManager::GetBlendMode(int32_t handle) { EFI_QUERY(d->GetBlendMode(), 0); }
int32_t CEFIManager::GetRefCount(int32_t handle) { EFI_QUERY(d->GetRefCount(), 0); }
std::shared_ptr<gfx::Texture> CEFIManager::GetTexture(int32_t handle, int32_t i) { EFI_QUERY(d->GetTexture(i), nullptr); }
const dxTexture* CEFIManager::GetTextureRecord(int32_t handle, int32_t i) {
    EFI_QUERY(d->GetTextureRecord(i), nullptr);
}
#undef EFI_QUERY

// Handles and reference counts stay valid; only the textures go, until RecreateAllTextures.
void CEFIManager::ReleaseAllTextures() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    for (auto& [handle, d] : definitions_) d->ReleaseTextures();
}

void CEFIManager::RecreateAllTextures() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    for (auto& [handle, d] : definitions_) d->LoadTextures();
}

// Destroys definitions whatever their reference counts and restarts the handles at 0, so handles
// kept from before must not be used afterwards.
void CEFIManager::Clear() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    names_.clear();
    definitions_.clear();
    nextHandle_ = 0;
}

size_t CEFIManager::DefinitionCount() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return definitions_.size();
}
