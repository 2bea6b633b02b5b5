/*
 * Turns texture atlases, 24-bit BMPs and other pictures, from loose files or archives, into device
 * textures kept as a list of parts. The parse functions check sizes against the file and return
 * spans into the caller's bytes; the decode functions then create a texture, lock its top level
 * and copy rows into it. CTextureFile's open methods record where the picture comes from, and Load
 * picks the reader from archive_, pictureFile_, the extension or the file's signature. Restoring
 * device objects runs Load again, so the stored path, archive and colour key must outlive the
 * parts.
 */
#include "engine3d/texture_file.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/archive/data_archive.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/image_decode.h"
#include "engine3d/texture.h"
#include "engine3d/le_read.h"
#include "platform/os/file_system.h"

using platform::gfx::D3DFMT_A1R5G5B5;
using platform::gfx::D3DFMT_A4R4G4B4;
using platform::gfx::D3DFMT_A8R8G8B8;
using platform::gfx::D3DFMT_UNKNOWN;
using platform::gfx::D3DPOOL_MANAGED;
using platform::gfx::Device;
using platform::gfx::Failed;
using platform::gfx::Format;
using platform::gfx::LockedRect;
using platform::gfx::Succeeded;
using platform::gfx::SurfaceDesc;

namespace {

// Read at the moment a part's texture is created, so switching it leaves existing textures as they
// are until they are loaded again. Atomic because it is shared by every thread that loads.
std::atomic<bool> g_atlasMipmaps{false};

using le::U16;
using le::U32;
// BMP sizes are signed: the bytes FF FF FF FF must read as -1, which ParseBmp24 refuses, and not
// as a huge width.
int32_t I32(std::span<const uint8_t> b, size_t at) { return static_cast<int32_t>(U32(b, at)); }

// Indexed by the header's format index, so the order is part of the file format. Index 3 has no
// entry here and must be handled before the lookup.
constexpr Format kAtlasFormats[] = {D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8};
constexpr uint16_t kEmbeddedDds = 3;

// A path from the file system's root ("/..." or "\\...").
bool IsRootedPath(std::string_view path) { return !path.empty() && (path[0] == '/' || path[0] == '\\'); }

// The rectangle is the picture's size, not the texture's: a 300 x 200 part in a 512 x 256 texture
// gets right 300 and bottom 200. The texture size is stored separately by whoever creates the
// texture.
void SetWholePart(TexturePart& part, int32_t x, int32_t y, int32_t width, int32_t height) {
    part.offsetX = x;
    part.offsetY = y;
    part.left = part.top = 0;
    part.right = width;
    part.bottom = height;
}

// Copies rows of rowBytes into a locked level of rows x pitch bytes; each
// row gets what fits, the rest of the level is zero.
void CopyRows(const LockedRect& locked, uint32_t levelRows, std::span<const uint8_t> data, size_t rowBytes,
              uint32_t rows) {
    const auto pitch = static_cast<size_t>(locked.pitch);
    // With no gap between rows, one copy does for the whole picture. The second condition keeps a
    // level with fewer rows than the picture out of this branch, where the copy would run past the
    // level and levelRows - rows would wrap.
    if (rowBytes == pitch && rows <= levelRows) {
        std::memcpy(static_cast<uint8_t*>(locked.bits), data.data(), rowBytes * rows);
        std::memset(static_cast<uint8_t*>(locked.bits) + rowBytes * rows, 0, pitch * (levelRows - rows));
        return;
    }
    for (uint32_t row = 0; row < levelRows; ++row) {
        uint8_t* target = static_cast<uint8_t*>(locked.bits) + row * pitch;
        std::memset(target, 0, pitch);
        // Rows of 600 bytes in a pitch of 1024 leave 424 zero bytes at the end; rows longer than
        // the pitch are cut off so that they don't spill into the next one.
        if (row < rows) std::memcpy(target, data.data() + row * rowBytes, std::min(rowBytes, pitch));
    }
}

// A8R8G8B8 rows (B, G, R, A bytes) into an A4R4G4B4 level.
void ConvertRowsTo4444(const LockedRect& locked, const SurfaceDesc& desc, const AtlasEntry& entry,
                       size_t rowBytes) {
    const uint32_t rows = std::min<uint32_t>(entry.height, desc.height);
    const uint32_t texels = std::min<uint32_t>(entry.width, desc.width);
    for (uint32_t y = 0; y < desc.height; ++y) {
        uint8_t* row = static_cast<uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch;
        // Two bytes a texel. Clearing the row first leaves everything right of and below the
        // picture transparent black.
        std::memset(row, 0, size_t{desc.width} * 2);
        if (y >= rows) continue;
        const uint8_t* source = entry.data.data() + y * rowBytes;
        for (uint32_t x = 0; x < texels; ++x) {
            const uint8_t* p = source + size_t{x} * 4;
            // Keeps the top four bits of each channel: the bytes 12 34 56 FF (B, G, R, A) become
            // 0xF531.
            const auto t = static_cast<uint16_t>((p[3] >> 4) << 12 | (p[2] >> 4) << 8 | (p[1] >> 4) << 4 | p[0] >> 4);
            std::memcpy(row + size_t{x} * 2, &t, 2);
        }
    }
}

// Creates, locks and fills the texture of one part. The entry must have passed ParseTextureAtlas,
// since its height is a divisor here and its rows are read without further checks.
bool DecodeAtlasPart(const AtlasEntry& entry, Format format, TexturePart& part) {
    const Format used = CreatePartTexture(format, part, entry.width, entry.height);
    if (used == D3DFMT_UNKNOWN) return false;
    SetWholePart(part, entry.x, entry.y, entry.width, entry.height);
    SurfaceDesc desc;
    LockedRect locked;
    if (Failed(part.texture->GetLevelDesc(0, &desc)) || Failed(part.texture->LockRect(0, &locked, nullptr, 0))) {
        // Dropping the texture marks the part as not created; its rectangle and offsets stay
        // filled in.
        part.texture.reset();
        return false;
    }
    // Exact, as the parser only lets through whole rows. A 64 x 32 part with 8192 bytes has rows
    // of 256 bytes; rows may be longer than the texels need.
    const size_t rowBytes = entry.data.size() / entry.height;
    if (used == format) {
        CopyRows(locked, desc.height, entry.data, rowBytes, entry.height);
        part.texture->UnlockRect(0);
        FilterTextureLevels(*part.texture);
    } else {
        // Reached only when A8R8G8B8 was asked for and the device took A4R4G4B4 instead, so the
        // source has four bytes a texel.
        ConvertRowsTo4444(locked, desc, entry, rowBytes);
        part.texture->UnlockRect(0);
    }
    return true;
}

// Makes one part from the DDS file behind the entry table. Entry 0 gives only the offset, and
// exists because the parser refuses a count of zero; the size comes from the DDS itself.
bool DecodeEmbeddedDds(const AtlasFile& atlas, TexturePart& part) {
    DdsImage image;
    Device* device = GetEngineDevice();
    if (!device || !ParseDds(atlas.dds, &image)) return false;
    // The size rule changes these copies, leaving image with the picture's own size for the part's
    // rectangle.
    uint32_t width = image.width, height = image.height;
    GetTextureSizeFor(&width, &height, false, false);
    part.texture = CreateTextureFromDds(*device, image, width, height, D3DPOOL_MANAGED);
    if (!part.texture) return false;
    SetWholePart(part, atlas.entries[0].x, atlas.entries[0].y, static_cast<int32_t>(image.width),
                 static_cast<int32_t>(image.height));
    part.textureWidth = static_cast<int32_t>(width);
    part.textureHeight = static_cast<int32_t>(height);
    return true;
}

}  // namespace

void SetAtlasMipmaps(bool on) { g_atlasMipmaps = on; }
bool AtlasMipmaps() { return g_atlasMipmaps; }

// Returns the format that was really created, which callers compare with the one they asked for to
// see whether the texels need converting. The part's texture size is written even when creation
// fails.
Format CreatePartTexture(Format format, TexturePart& part, uint32_t width, uint32_t height) {
    GetTextureSizeFor(&width, &height, false, false);
    part.textureWidth = static_cast<int32_t>(width);
    part.textureHeight = static_cast<int32_t>(height);
    part.texture.reset();
    Device* device = GetEngineDevice();
    if (!device) return D3DFMT_UNKNOWN;
    // Direct3D takes 0 levels as a request for the full chain, which is 9 levels for 256 x 64; 1
    // makes the top level alone.
    const uint32_t levels = AtlasMipmaps() ? 0 : 1;
    if (Succeeded(device->CreateTexture(width, height, levels, 0, format, D3DPOOL_MANAGED, &part.texture))) {
        return format;
    }
    // Only A8R8G8B8 has a second choice; a refused 16-bit format ends in D3DFMT_UNKNOWN.
    if (format == D3DFMT_A8R8G8B8 &&
        Succeeded(device->CreateTexture(width, height, levels, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &part.texture))) {
        return D3DFMT_A4R4G4B4;
    }
    part.texture.reset();
    return D3DFMT_UNKNOWN;
}

// Fills a local AtlasFile and assigns it at the end, so a refused file leaves the caller's one
// untouched. The spans in it point into file, whose bytes must stay in place while the result is
// used.
bool ParseTextureAtlas(std::span<const uint8_t> file, AtlasFile* atlas) {
    if (file.size() < kAtlasHeaderSize) return false;
    AtlasFile out;
    out.formatIndex = U16(file, 0);
    out.width = U16(file, 4);
    out.height = U16(file, 6);
    const uint16_t count = U16(file, 8);
    if (count == 0 || out.formatIndex > kEmbeddedDds) return false;
    const size_t dataStart = kAtlasHeaderSize + size_t{count} * kAtlasEntrySize;
    // The whole entry table has to fit before any entry is read: three parts need 12 + 3 * 12 = 48
    // bytes.
    if (dataStart > file.size()) return false;
    const size_t texel = out.formatIndex == 2 ? 4 : 2;
    size_t offset = dataStart;
    for (uint16_t i = 0; i < count; ++i) {
        const size_t at = kAtlasHeaderSize + size_t{i} * kAtlasEntrySize;
        AtlasEntry entry{U16(file, at), U16(file, at + 2), U16(file, at + 4), U16(file, at + 6), {}};
        if (out.formatIndex != kEmbeddedDds) {
            const size_t bytes = U32(file, at + 8);
            // The zero-height test must come before the division and remainder. For a 100 x 50
            // part of two-byte texels, 10000 bytes pass, 10025 are not whole rows, and 9950 give
            // rows of 199 bytes where 200 are needed. offset never exceeds the file size, so the
            // last subtraction can't wrap.
            if (entry.width == 0 || entry.height == 0 || entry.width > kAtlasPartSide ||
                entry.height > kAtlasPartSide || bytes % entry.height != 0 ||
                bytes / entry.height < entry.width * texel || bytes > file.size() - offset) {
                return false;
            }
            entry.data = file.subspan(offset, bytes);
            // Texel data carries no offsets of its own; each part starts where the one before it
            // ended.
            offset += bytes;
        }
        out.entries.push_back(entry);
    }
    if (out.formatIndex == kEmbeddedDds) out.dds = file.subspan(dataStart);
    *atlas = std::move(out);
    return true;
}

bool DecodeTextureAtlas(std::span<const uint8_t> file, std::vector<TexturePart>* parts,
                        std::pair<int32_t, int32_t>* size, Format* format) {
    AtlasFile atlas;
    parts->clear();
    if (!ParseTextureAtlas(file, &atlas)) return false;
    if (atlas.formatIndex == kEmbeddedDds) {
        TexturePart part;
        if (!DecodeEmbeddedDds(atlas, part)) return false;
        // For an embedded DDS the picture size is that of the image, not the header's width and
        // height.
        if (size) *size = {part.right, part.bottom};
        if (format) {
            SurfaceDesc desc;
            part.texture->GetLevelDesc(0, &desc);
            *format = desc.format;
        }
        parts->push_back(std::move(part));
        return true;
    }
    const Format wanted = kAtlasFormats[atlas.formatIndex];
    parts->resize(atlas.entries.size());
    // A part that fails doesn't fail the atlas. The list was sized beforehand, so parts and
    // entries keep the same index even with null textures among them.
    for (size_t i = 0; i < atlas.entries.size(); ++i) DecodeAtlasPart(atlas.entries[i], wanted, (*parts)[i]);
    if (size) *size = {atlas.width, atlas.height};
    // This is the header's format, even if the device made some parts in A4R4G4B4.
    if (format) *format = wanted;
    return true;
}

bool ParseBmp24(std::span<const uint8_t> file, BmpImage* image) {
    // 54 bytes are the 14-byte file header and the 40-byte info header, which hold every field
    // read below.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return false;
    if (U16(file, 28) != 24) return false;
    const int32_t width = I32(file, 18);
    const int32_t height = I32(file, 22);
    const uint32_t dataOffset = U32(file, 10);
    // A negative height marks a BMP stored top row first; such files are refused, as the decoder
    // reads bottom-up.
    if (width <= 0 || height <= 0 || static_cast<uint32_t>(width) > kMaxImageSide ||
        static_cast<uint32_t>(height) > kMaxImageSide) {
        return false;
    }
    // BMP rows are padded to four bytes: at width 5, (120 + 31) / 32 * 4 = 16 bytes for 15 bytes
    // of pixels.
    const uint32_t rowBytes = (24 * static_cast<uint32_t>(width) + 31) / 32 * 4;
    const size_t bytes = size_t{rowBytes} * static_cast<uint32_t>(height);
    if (dataOffset > file.size() || bytes > file.size() - dataOffset) return false;
    *image = BmpImage{static_cast<uint32_t>(width), static_cast<uint32_t>(height), rowBytes,
                      file.subspan(dataOffset, bytes)};
    return true;
}

// Unlike DecodeTextureAtlas, this needs non-null size and format. On failure parts stays empty,
// though size may already be written.
bool DecodeBmp24(std::span<const uint8_t> file, int32_t formatChoice, std::vector<TexturePart>* parts,
                 std::pair<int32_t, int32_t>* size, Format* format) {
    static constexpr Format kChoices[] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5};
    BmpImage bmp;
    parts->clear();
    if (formatChoice < 0 || formatChoice > 2 || !ParseBmp24(file, &bmp)) return false;
    *size = {static_cast<int32_t>(bmp.width), static_cast<int32_t>(bmp.height)};
    TexturePart part;
    SetWholePart(part, 0, 0, size->first, size->second);
    *format = CreatePartTexture(kChoices[formatChoice], part, bmp.width, bmp.height);
    if (*format == D3DFMT_UNKNOWN) return false;
    SurfaceDesc desc;
    LockedRect locked;
    if (Failed(part.texture->GetLevelDesc(0, &desc)) || Failed(part.texture->LockRect(0, &locked, nullptr, 0))) {
        return false;
    }
    const uint32_t rows = std::min(bmp.height, desc.height);
    const uint32_t texels = std::min(bmp.width, desc.width);
    std::vector<uint32_t> argb(texels);
    for (uint32_t y = 0; y < rows; ++y) {
        // Row 0 of the texture is the last row in the file: with height 4, y = 0 reads file row 3.
        const uint8_t* source = bmp.rows.data() + size_t{bmp.height - 1 - y} * bmp.rowBytes;
        for (uint32_t x = 0; x < texels; ++x) {
            const uint8_t* p = source + size_t{x} * 3;
            // Pixels are stored B, G, R, and alpha is set to opaque: the bytes 10 20 30 become
            // 0xFF302010.
            argb[x] = 0xFF000000u | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
        }
        WriteArgbRows(*format, argb.data(), texels, 1, texels, static_cast<uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch,
                      locked.pitch);
    }
    part.texture->UnlockRect(0);
    parts->push_back(std::move(part));
    return true;
}

// ---- the draw object ----

CTextureFile::~CTextureFile() { InvalidateDeviceObjects(); }

// Drops the textures but keeps path, archive, colour key and picture size, which is what lets Load
// rebuild the parts later.
bool CTextureFile::InvalidateDeviceObjects() {
    parts_.clear();
    return true;
}

bool CTextureFile::Open(std::string_view path) {
    width_ = height_ = 0;
    path_.assign(path);
    return Setup(1);
}

bool CTextureFile::OpenFromPack(int32_t archive, std::string_view name) {
    width_ = height_ = 0;
    // Any value but -1 sends Load to the archive instead of the loose file.
    archive_ = archive;
    path_.assign(name);
    return Setup(1);
}

bool CTextureFile::OpenPicture(std::string_view path) {
    width_ = height_ = 0;
    pictureFile_ = true;
    path_.assign(path);
    return Setup(1);
}

bool CTextureFile::Reopen(std::string_view path) {
    width_ = height_ = 0;
    path_.assign(path);
    // Skips Setup and goes straight to the reload; the invalidate step returns true, so Load is
    // always reached.
    return InvalidateDeviceObjects() && RestoreDeviceObjects();
}

bool CTextureFile::SetColorKey(uint32_t key) {
    // Kept so that a later Load can apply it again. Key 0 means no key: setting it doesn't bring
    // back texels already cleared, which takes a reload.
    colorKey_ = key;
    if (key != 0) ApplyColorKey();
    return true;
}

void CTextureFile::ApplyColorKey() {
    for (TexturePart& part : parts_) {
        if (part.texture) ApplyTextureColorKey(*part.texture, colorKey_);
    }
}

namespace {
// The part after the last dot, in ASCII capitals: "logo.Png" gives "PNG". Without a dot the result
// is empty, and LoadLoose then refuses the path.
std::string Extension(const std::string& path) {
    const size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return ext;
}
}  // namespace

bool CTextureFile::Load() {
    // Held until Load returns, because the decoders work directly on the bytes in the read buffer.
    LockKeeper_Load lock;
    parts_.clear();
    if (archive_ == -1) {
        const bool loaded = pictureFile_ ? LoadPicture() : LoadLoose();
        if (loaded && !parts_.empty() && colorKey_ != 0) ApplyColorKey();
        return loaded;
    }
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(static_cast<ArchiveId>(archive_), path_.c_str(), &size)) return false;
    // An archive holds texture atlases, and PNG pictures (the NPC portraits),
    // told apart by the PNG signature (atlases may carry a .png name).
    static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= sizeof kPngSignature && std::memcmp(GetReadBuffer(), kPngSignature, sizeof kPngSignature) == 0) {
        const bool loaded = LoadPictureBytes({GetReadBuffer(), size});
        if (loaded && colorKey_ != 0) ApplyColorKey();
        return loaded;
    }
    return LoadAtlas({GetReadBuffer(), size});
}

bool CTextureFile::LoadLoose() {
    const std::string ext = Extension(path_);
    uint32_t size = 0;
    // All three kinds go to the atlas parser, so a file named .dds or .tga must have the atlas
    // layout too.
    if (ext == "PTA" || ext == "DDS" || ext == "TGA") {
        return ReadPackedFileToBuffer(path_.c_str(), &size) && LoadAtlas({GetReadBuffer(), size});
    }
    if (ext == "BMP") {
        std::pair<int32_t, int32_t> picture;
        if (!ReadFileToBuffer(path_.c_str(), &size) ||
            !DecodeBmp24({GetReadBuffer(), size}, formatChoice, &parts_, &picture, &format_)) {
            return false;
        }
        width_ = picture.first;
        height_ = picture.second;
        return true;
    }
    if (ext == "PNG") return LoadPicture();
    return false;
}

bool CTextureFile::LoadAtlas(std::span<const uint8_t> file) {
    std::pair<int32_t, int32_t> size;
    if (!DecodeTextureAtlas(file, &parts_, &size, &format_)) return false;
    width_ = size.first;
    height_ = size.second;
    return true;
}

bool CTextureFile::LoadPicture() {
    // A picture named by its full path (a screenshot the client saved) is
    // read from there; any other path lies under the base folder.
    if (IsRootedPath(path_)) {
        std::string bytes;
        if (platform::ReadWholeFile(platform::NativePath(path_), bytes) != platform::ReadStatus::Ok) return false;
        return LoadPictureBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    }
    uint32_t size = 0;
    // The read must come first: it sets size, which the span on the right is built from.
    return ReadFileToBuffer(path_.c_str(), &size) && LoadPictureBytes({GetReadBuffer(), size});
}

bool CTextureFile::LoadPictureBytes(std::span<const uint8_t> file) {
    DecodedImage image;
    if (!DecodeImage(file, &image)) return false;
    width_ = static_cast<int32_t>(image.width);
    height_ = static_cast<int32_t>(image.height);
    format_ = D3DFMT_A8R8G8B8;
    TexturePart part;
    SetWholePart(part, 0, 0, width_, height_);
    uint32_t tw = image.width, th = image.height;
    GetTextureSizeFor(&tw, &th, false, false);
    part.textureWidth = static_cast<int32_t>(tw);
    part.textureHeight = static_cast<int32_t>(th);
    Device* device = GetEngineDevice();
    // Asks for a full mip chain whatever the atlas mipmap setting, and has no fallback format.
    if (!device || Failed(device->CreateTexture(tw, th, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &part.texture))) {
        return false;
    }
    LockedRect locked;
    if (Failed(part.texture->LockRect(0, &locked, nullptr, 0))) return false;
    for (uint32_t y = 0; y < th; ++y) std::memset(static_cast<uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch, 0, tw * 4);
    // A texture smaller than the image gets its top left corner; image.width stays the source
    // stride so that rows still line up.
    WriteArgbRows(D3DFMT_A8R8G8B8, image.argb.data(), std::min(tw, image.width), std::min(th, image.height),
                  image.width, static_cast<uint8_t*>(locked.bits), locked.pitch);
    part.texture->UnlockRect(0);
    FilterTextureLevels(*part.texture);
    // Added only once filled, so IsLoaded stays false after any failure above.
    parts_.push_back(std::move(part));
    return true;
}
