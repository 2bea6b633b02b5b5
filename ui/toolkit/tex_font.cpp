/*
 * Keeps a cache of drawn glyphs in texture pages, each page split into square cells that hold one
 * key: a character or a Thai cluster. A lookup returns the cell of a known key or takes a free
 * one, measures the key and draws it into the page's memory copy, which UploadPages later sends to
 * the device texture. Ages count down in AgeGlyphs so that unused cells and then whole pages are
 * given back, while a device loss drops textures but keeps the keys for redrawing. CreateFont must
 * succeed before glyphs can be drawn. The functions at the end keep four such fonts in the shared
 * UI state.
 */
#include "ui/toolkit/tex_font.h"

#include <algorithm>
#include <cstring>

#include "core/fs/code_page.h"
#include "core/text/thai_cluster.h"
#include "engine3d/device_wrapper.h"
#include "ui/toolkit/ui_state.h"

using platform::font::FontDesc;
using platform::font::GlyphImage;

namespace {

constexpr char16_t kMeiryo[] = u"\u30E1\u30A4\u30EA\u30AA";
constexpr int32_t kDrawObjectKindFont = 2;

// A negative n means the text ends with a zero. The length counts UTF-16 units, so a surrogate
// pair is 2.
int32_t KeyLength(const char16_t* text, int32_t n) {
    if (n >= 0) return n;
    int32_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}

}  // namespace

// A page that exists keeps its pixels. With no engine device only the memory copy is made, so
// lookup and drawing into cells still work; the page starts dirty so that its first upload sends
// the cleared pixels.
bool GlyphPageTexture::Create(bool systemMemory) {
    if (Exists()) return true;
    if (GetEngineDevice()) {
        auto pool = systemMemory ? platform::gfx::D3DPOOL_SYSTEMMEM : platform::gfx::D3DPOOL_MANAGED;
        if (!device_.Create(dxTextureDesc{kSize, kSize, platform::gfx::D3DFMT_A4R4G4B4, 0, pool})) return false;
    }
    texels_.assign(static_cast<size_t>(kSize) * kSize, 0);
    dirty_ = true;
    return true;
}

// With no device texture the page stays dirty and the call still counts as success. A failed lock
// also leaves it dirty, so a later call tries again.
bool GlyphPageTexture::Upload() {
    if (!dirty_) return true;
    std::shared_ptr<platform::gfx::Texture> texture = device_.GetTexture();
    if (!texture) return true;
    platform::gfx::LockedRect locked;
    if (platform::gfx::Failed(texture->LockRect(0, &locked, nullptr, 0)) || !locked.bits) return false;
    // Copied row by row because the device's pitch may be wider than a row of texels.
    for (int32_t y = 0; y < kSize; ++y) {
        std::memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch, Row(y),
                    kSize * sizeof(uint16_t));
    }
    texture->UnlockRect(0);
    dirty_ = false;
    return true;
}

// Frees the pixels and the texture only. The keys, ages and widths belong to the GlyphPage and
// survive, which RestoreDeviceObjects relies on.
void GlyphPageTexture::Release() {
    texels_.clear();
    texels_.shrink_to_fit();
    device_.Release();
    dirty_ = false;
}

CdxTexFont::~CdxTexFont() { Destroy(); }

// Also the cleanup for a CreateFont that fails midway. Resetting face_ is what allows CreateFont
// to run again.
void CdxTexFont::Destroy() {
    faceNames_.clear();
    for (auto& page : pages_) page.reset();
    face_.reset();
    registered_ = false;
}

bool CdxTexFont::HasFace(const std::u16string& name) const {
    return std::find(faceNames_.begin(), faceNames_.end(), name) != faceNames_.end();
}

// Returns 1 on success and 0 on failure, or when a face is already held, so a font must be
// destroyed before it is created anew.
int32_t CdxTexFont::CreateFont(const FontDesc& desc, uint32_t flags) {
    if (face_) return 0;
    platform::font::FontSystem& fonts = platform::font::GetFontSystem();
    if (faceNames_.empty()) faceNames_ = fonts.FamilyNames();
    FontDesc chosen = desc;
    if (!HasFace(chosen.face)) chosen.face.clear();  // the system's default face for the character set
    face_ = fonts.CreateFace(chosen);
    if (!face_) {
        Destroy();
        return 0;
    }
    platform::font::TextMetrics metrics = face_->Metrics();
    ascent_ = metrics.ascent;
    xWidth_ = platform::font::MeasureText(*face_, u"x");
    cellHeight_ = metrics.height;
    size_ = desc.pixelHeight < 0 ? -desc.pixelHeight : desc.pixelHeight;
    meiryoAdjust_ = 0;
    // The face name was cleared above if it is not installed, so this applies only to the real
    // face. At size 12 the cell height loses 4, and RenderGlyph moves each glyph up to a pixel
    // left and up.
    if (chosen.face == kMeiryo && size_ > 10) {
        cellHeight_ -= 4;
        meiryoAdjust_ = 1;
    }
    flags_ = flags;
    lineAdvance_ = static_cast<float>(size_);
    // These pages have no texture yet. The scans over pages_ stop at the first null slot, so slots
    // must be filled from the front without gaps.
    for (int32_t i = 0; i < kFirstPages; ++i) pages_[static_cast<size_t>(i)] = std::make_unique<GlyphPage>();
    // Permanent pages are skipped by AgeGlyphs, and needsRender has RestoreDeviceObjects make
    // their textures. kPermanentPages must not exceed kFirstPages, as the pages are used here
    // without a null check.
    if (!(flags & kNoPermanentPages)) {
        for (int32_t i = 0; i < kPermanentPages; ++i) {
            pages_[static_cast<size_t>(i)]->ageing = 0;
            pages_[static_cast<size_t>(i)]->needsRender = 1;
        }
    }
    registered_ = true;
    if (!Setup(kDrawObjectKindFont)) {
        Destroy();
        return 0;
    }
    return 1;
}

// At the terminator the same pointer comes back with length 0, so a caller's loop has to stop
// there. Under code page 874 a step is a whole Thai cluster; otherwise it is a surrogate pair or a
// single unit, and an unpaired surrogate counts as one.
const char16_t* CdxTexFont::NextChar(const char16_t* text, int32_t* length) {
    const char16_t* next = text;
    if (*text == 0) {
        next = text;
    } else if (GetClientCodePage() == 874) {
        next = NextThaiCluster(text);
    } else if (text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
        next = text + 2;
    } else {
        next = text + 1;
    }
    if (length) *length = static_cast<int32_t>(next - text);
    return next;
}

int32_t CdxTexFont::MeasureKey(const char16_t* text, int32_t n) const {
    if (!face_) return 0;
    return platform::font::MeasureText(*face_, std::u16string_view(text, static_cast<size_t>(KeyLength(text, n))));
}

// The code holds the page number plus one above the low 16 bits and the cell below: page 2, cell 5
// gives 3 << 16 | 5 = 196613. The texture pointer lasts as long as the GlyphPage, which Destroy
// frees.
CdxTexFont::GlyphRef CdxTexFont::RefOf(int32_t pageIndex, int32_t cell, const GlyphPage& page) {
    return GlyphRef{(pageIndex + 1) << 16 | cell, &page.texture,
                    static_cast<uint8_t>(page.widths[static_cast<size_t>(cell)])};
}

int32_t CdxTexFont::FindGlyph(const char16_t* text, int32_t n, GlyphRef* out) {
    int32_t length = KeyLength(text, n);
    for (int32_t p = 0; p < kPageCount && pages_[static_cast<size_t>(p)]; ++p) {
        GlyphPage& page = *pages_[static_cast<size_t>(p)];
        if (!page.texture.Exists()) continue;
        for (int32_t c = 0; c < kCellsPerPage; ++c) {
            auto cell = static_cast<size_t>(c);
            // Age 0 marks a free cell. Its old key text may still be there, so the age has to be
            // tested before the key.
            if (page.ages[cell] == 0 || page.keyLengths[cell] != length) continue;
            if (page.keys[cell] != std::u16string_view(text, static_cast<size_t>(length))) continue;
            // Each hit restores the full life, so a glyph in use does not age out.
            page.ages[cell] = kCellLife;
            *out = RefOf(p, c, page);
            return 1;
        }
    }
    return AddGlyph(text, n, out);
}

// Takes the first free cell, and when there is none adds a page and scans again. It gives up with
// 0 once AddPage cannot provide another texture.
int32_t CdxTexFont::AddGlyph(const char16_t* text, int32_t n, GlyphRef* out) {
    int32_t length = KeyLength(text, n);
    for (;;) {
        for (int32_t p = 0; p < kPageCount && pages_[static_cast<size_t>(p)]; ++p) {
            GlyphPage& page = *pages_[static_cast<size_t>(p)];
            if (!page.texture.Exists()) continue;
            auto free = std::find(page.ages.begin(), page.ages.end(), 0);
            if (free == page.ages.end()) continue;
            auto cell = static_cast<size_t>(free - page.ages.begin());
            // The key must be stored before RenderGlyph runs, since that reads the text from the
            // cell.
            page.keys[cell].assign(text, static_cast<size_t>(length));
            page.keyLengths[cell] = length;
            page.widths[cell] = MeasureKey(text, length);
            page.ages[cell] = kCellLife;
            RenderGlyph(page, static_cast<int32_t>(cell));
            *out = RefOf(p, static_cast<int32_t>(cell), page);
            return 1;
        }
        if (!AddPage()) return 0;
    }
}

// Never fails: without a cell the caller gets the fallback code with the width of "x", and a null
// texture if there is no first page.
CdxTexFont::GlyphRef CdxTexFont::GlyphOrFallback(const char16_t* text, int32_t n) {
    GlyphRef ref;
    if (FindGlyph(text, n, &ref)) return ref;
    const GlyphPage* first = pages_[0].get();
    return GlyphRef{kFallbackCode, first ? &first->texture : nullptr, static_cast<uint8_t>(xWidth_)};
}

bool CdxTexFont::AddPage() {
    for (int32_t p = 0; p < kPageCount; ++p) {
        auto& slot = pages_[static_cast<size_t>(p)];
        // Takes the lowest slot without a texture, so a page released by ageing is reused before a
        // new one is made and no gap appears among the slots.
        if (slot && slot->texture.Exists()) continue;
        if (!slot) slot = std::make_unique<GlyphPage>();
        return slot->texture.Create(flags_ & kSystemMemoryPages);
    }
    return false;
}

// One call takes one step from each live cell, so a key not looked up for kCellLife calls frees
// its cell. Pages with ageing off are left alone.
void CdxTexFont::AgeGlyphs() {
    for (int32_t p = 0; p < kPageCount && pages_[static_cast<size_t>(p)]; ++p) {
        GlyphPage& page = *pages_[static_cast<size_t>(p)];
        if (!page.texture.Exists() || !page.ageing) continue;
        bool live = false;
        for (uint8_t& age : page.ages) {
            if (age != 0) --age;
            live = live || age != 0;
        }
        // The GlyphPage object stays in its slot, since a null there would hide the pages behind
        // it from the scans. Clearing needsRender keeps a restore from bringing the empty page
        // back.
        if (!live) {
            page.texture.Release();
            page.needsRender = 0;
        }
    }
}

uint16_t CdxTexFont::CoverageToTexel(uint8_t coverage) {
    // Scales coverage to a 4-bit alpha over white and lifts the middle levels: 16 gives 3 and
    // stays, 32 gives 7 and becomes 9, so the texel is 0x9FFF. The colour bits are constant, so
    // comparing two texels compares their alpha.
    int32_t level = std::min<int32_t>(coverage, platform::font::kFullCoverage) * 15 / 64;
    if (level >= 13) {
        level = 15;
    } else if (level >= 5) {
        level += 2;
    }
    return static_cast<uint16_t>(level << 12 | 0xFFF);
}

// Every code point of the key is drawn at its pen position, so a Thai cluster
// shows its marks and a surrogate pair its character.
void CdxTexFont::RenderGlyph(GlyphPage& page, int32_t cell) {
    if (!face_ || !page.texture.Exists()) return;
    auto index = static_cast<size_t>(cell);
    const int32_t cellX = kCellSize * (cell % kCellsPerRow);
    const int32_t cellY = kCellSize * (cell / kCellsPerRow);
    // The cell may hold the pixels of an earlier key, and drawing below only ever strengthens a
    // pixel, so it has to be cleared first.
    for (int32_t y = 0; y < kCellSize; ++y) std::fill_n(page.texture.Row(cellY + y) + cellX, kCellSize, 0);
    int32_t pen = 0;
    for (char32_t codePoint : platform::font::DecodeUtf16(page.keys[index])) {
        GlyphImage image;
        if (face_->Rasterize(codePoint, bitmapGlyphs != 0, image)) {
            int32_t x0 = pen + image.originX;
            // Turns a height above the baseline into a row from the top: ascent 12 and origin 9
            // give row 3.
            int32_t y0 = ascent_ - image.originY;
            if (meiryoAdjust_) {
                x0 = x0 >= 2 ? x0 - 1 : 0;
                y0 = y0 > 0 ? y0 - 1 : 0;
            }
            for (int32_t y = 0; y < image.height; ++y) {
                int32_t ty = y0 + y;
                // Pixels outside the cell are cut off here and in the column test below; otherwise
                // a large glyph would write into neighbouring cells or past the page.
                if (ty < 0 || ty >= kCellSize) continue;
                uint16_t* row = page.texture.Row(cellY + ty) + cellX;
                for (int32_t x = 0; x < image.width; ++x) {
                    int32_t tx = x0 + x;
                    if (tx < 0 || tx >= kCellSize) continue;
                    uint16_t texel = CoverageToTexel(image.coverage[static_cast<size_t>(y * image.width + x)]);
                    if (texel > row[tx]) row[tx] = texel;  // overlapping marks keep the stronger pixel
                }
            }
        }
        // The pen moves even when a code point has no image, so a space keeps its width.
        pen += face_->Advance(codePoint);
    }
    page.texture.MarkDirty();
}

// Has to run after the frame's lookups and before their quads are drawn, as new glyphs exist only
// in memory until then. Clean pages return at once.
void CdxTexFont::UploadPages() {
    for (auto& page : pages_) {
        if (page && page->texture.Exists()) page->texture.Upload();
    }
}

// Only pages that have a texture are marked. Their keys and ages stay, so the glyphs can be drawn
// again without being looked up.
bool CdxTexFont::InvalidateDeviceObjects() {
    for (auto& page : pages_) {
        if (!page || !page->texture.Exists()) continue;
        page->needsRender = 1;
        page->texture.Release();
    }
    return true;
}

bool CdxTexFont::RestoreDeviceObjects() {
    for (auto& page : pages_) {
        if (!page || !page->needsRender) continue;
        // The texture comes first because RenderGlyph does nothing without one. On failure this
        // page and those after it keep their mark, so a later call carries on from here.
        if (!page->texture.Create(flags_ & kSystemMemoryPages)) return false;
        page->needsRender = 0;
        for (int32_t cell = 0; cell < kCellsPerPage; ++cell) {
            if (page->ages[static_cast<size_t>(cell)] != 0) RenderGlyph(*page, cell);
        }
    }
    return true;
}

namespace vanta {

// Null for a slot out of range and for one that is not filled. The font stays owned by the UI
// state.
CdxTexFont* GetTexFont(int slot) {
    if (slot < 0 || slot >= static_cast<int>(GetUIState().fonts.size())) return nullptr;
    return GetUIState().fonts[static_cast<size_t>(slot)];
}

void CreateFontSlots(const std::u16string faces[4], const int32_t sizes[4], const bool bitmap[4]) {
    auto& owned = GetUIState().ownedFonts;
    for (int i = 0; i < 4; ++i) {
        auto index = static_cast<size_t>(i);
        FontDesc desc;
        desc.face = faces[i].substr(0, 31);
        // A size of 12 is passed as -12; CreateFont takes the absolute value for its own size.
        desc.pixelHeight = -sizes[i];
        desc.charset = platform::font::kDefaultCharset;
        owned[index] = std::make_unique<CdxTexFont>();
        owned[index]->CreateFont(desc, 0);
        owned[index]->bitmapGlyphs = bitmap[i] ? 1 : 0;
        GetUIState().fonts[index] = owned[index].get();
    }
}

void DestroyFontSlots() {
    // The plain pointers are cleared before their owners, so no slot refers to a font that is
    // being destroyed.
    for (auto& font : GetUIState().fonts) font = nullptr;
    for (auto& font : GetUIState().ownedFonts) font.reset();
}

int32_t IsFontInstalled(const std::u16string& face) {
    // Asks for the Shift-JIS character set, not the default one used by CreateFontSlots.
    return platform::font::GetFontSystem().HasFamily(face, platform::font::kShiftJisCharset) ? 1 : 0;
}

}  // namespace vanta
