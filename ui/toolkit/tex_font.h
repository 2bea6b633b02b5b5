#pragma once
// Texture fonts: characters rasterised once into 512 x 512 glyph pages of
// 32 x 32 cells and drawn as textured quads. The first four pages keep their
// glyphs for good; the others forget a glyph that was not used for 30 frames
// and give their texture back when all of theirs are gone.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine3d/draw_object.h"
#include "engine3d/texture.h"
#include "platform/font/font.h"
#include "platform/window/geometry.h"

// The texture of one glyph page: its texels (A4R4G4B4, row-major) and, while a
// drawing device exists, the device texture they are uploaded to.
class GlyphPageTexture {
public:
    static constexpr int32_t kSize = 512;

    // False when the device refuses the texture.
    bool Create(bool systemMemory);
    void Release();
    bool Exists() const { return !texels_.empty(); }
    uint16_t Texel(int32_t x, int32_t y) const { return texels_[static_cast<size_t>(y * kSize + x)]; }
    uint16_t* Row(int32_t y) { return texels_.data() + static_cast<ptrdiff_t>(y) * kSize; }
    void MarkDirty() { dirty_ = true; }
    bool IsDirty() const { return dirty_; }
    // Copies the texels into the device texture when they changed; false when the lock fails.
    bool Upload();
    const dxTexture& Device() const { return device_; }

private:
    std::vector<uint16_t> texels_;
    dxTexture device_;
    bool dirty_ = false;
};

class CdxTexFont : public CDrawObject {
public:
    static constexpr int32_t kPageCount = 64;
    static constexpr int32_t kCellsPerPage = 256;
    static constexpr int32_t kCellSize = 32;
    static constexpr int32_t kCellsPerRow = 16;
    static constexpr uint8_t kCellLife = 30;
    static constexpr int32_t kPermanentPages = 4;
    static constexpr int32_t kFirstPages = 16;
    // Creation flags.
    static constexpr uint32_t kSystemMemoryPages = 1;
    static constexpr uint32_t kNoPermanentPages = 2;
    // Glyph code of page 0, cell 0: also the glyph of a character the cache cannot take.
    static constexpr int32_t kFallbackCode = 0x10000;

    struct GlyphPage {
        int32_t needsRender = 0;
        int32_t ageing = 1;
        std::array<std::u16string, kCellsPerPage> keys;
        std::array<int32_t, kCellsPerPage> keyLengths{};
        std::array<int32_t, kCellsPerPage> widths{};
        std::array<uint8_t, kCellsPerPage> ages{};
        GlyphPageTexture texture;
    };

    struct GlyphRef {
        int32_t code = 0;
        const GlyphPageTexture* texture = nullptr;
        uint8_t width = 0;
    };

    // A font belongs to its slot, which deletes it; the draw-object list never does.
    CdxTexFont() { SetOwned(false); }
    ~CdxTexFont() override;

    // desc.pixelHeight as a character height (its sign is ignored). 1 on
    // success; 0 when the font exists already or cannot be made.
    int32_t CreateFont(const platform::font::FontDesc& desc, uint32_t flags);
    bool IsCreated() const { return face_ != nullptr; }
    bool HasFace(const std::u16string& name) const;

    // The cell of the n code units at text (a negative n: up to the terminator),
    // adding it when missing. 0 when the cache is full.
    int32_t FindGlyph(const char16_t* text, int32_t n, GlyphRef* out);
    int32_t AddGlyph(const char16_t* text, int32_t n, GlyphRef* out);
    // FindGlyph, or the fallback glyph when the cache is full.
    GlyphRef GlyphOrFallback(const char16_t* text, int32_t n);
    // Once per frame: live cells of ageing pages get one frame older.
    void AgeGlyphs();
    // The position of the next character (a Thai cluster under code page 874,
    // a surrogate pair, else one unit) and the length of the current one.
    static const char16_t* NextChar(const char16_t* text, int32_t* length);

    bool InitDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override;
    bool InvalidateDeviceObjects() override;
    bool DeleteDeviceObjects() override { return true; }
    void Destroy() override;
    // Sends the pages whose glyphs changed since the last call to the device;
    // drawing text calls it, so a glyph is on the device for its first draw.
    void UploadPages();

    int32_t Size() const { return size_; }
    int32_t XWidth() const { return xWidth_; }
    int32_t CellHeight() const { return cellHeight_; }
    float LineAdvance() const { return lineAdvance_; }
    int32_t MeiryoAdjust() const { return meiryoAdjust_; }
    int32_t bitmapGlyphs = 0;
    const GlyphPage* Page(int32_t index) const { return pages_[static_cast<size_t>(index)].get(); }
    // The GDI-style width of a key: the sum of its code points' advances.
    int32_t MeasureKey(const char16_t* text, int32_t n) const;

    // Measuring (text.cpp); characters step with NextChar and a character
    // the cache cannot take counts with the width of "x".
    platform::Size GetTextExtent(const char16_t* text);
    platform::Size GetWrappedExtent(const char16_t* text, int32_t width);
    platform::Size GetWrappedSize(const char16_t* text, int32_t wrapWidth);
    int32_t FitText(const char16_t* text, int32_t width, int32_t height, platform::Rect* out);
    int32_t CopyFittingText(char16_t* buffer, int32_t length, int32_t width, int32_t height, const char16_t* text);
    int32_t HitTestText(const char16_t* text, int32_t* index, int32_t limit);
    int32_t CopyTextPrefix(char16_t* buffer, int32_t length, int32_t limit, const char16_t* text);
    static int32_t GetCharLength(const char16_t* text);
    int32_t GetCharWidth(const char16_t* text);
    platform::Size GetCellSize() const { return platform::Size{xWidth_, size_}; }
    // One glyph code per character (10 for a newline), then 0.
    void TextToGlyphCodes(const char16_t* text, std::vector<int32_t>* out);
    int32_t CountFittingChars(const char16_t* text, int32_t width);

    // Drawing into the 2D draw list (text.cpp): 0 on success, kFail otherwise.
    static constexpr int32_t kFail = -1;
    int32_t DrawText(float x, float y, float factor, uint32_t colour, const char16_t* text, uint32_t flags);
    int32_t DrawTextRight(float x, float y, float factor, uint32_t colour, const char16_t* text, uint32_t flags);
    int32_t DrawTextRect(const platform::Rect* rect, float factor, uint32_t colour, const char16_t* text,
                         uint32_t flags);
    int32_t DrawTextRectPlain(const platform::Rect* rect, float factor, uint32_t colour, const char16_t* text,
                              uint32_t flags);
    int32_t DrawTextAttr(float x, float y, float factor, uint32_t colour, const char16_t* text,
                         const int32_t* attributes, uint32_t flags);
    // As DrawTextRect without colour substitution, highlight and underline
    // also coming from the attribute words (one a code unit).
    int32_t DrawTextRectAttr(const platform::Rect* rect, float factor, uint32_t colour, const char16_t* text,
                             const int32_t* attributes, uint32_t flags);
    // As DrawTextRect, each glyph outlined in black (the text's alpha) on its
    // eight neighbouring pixels.
    int32_t DrawTextRectEdged(const platform::Rect* rect, float factor, uint32_t colour, const char16_t* text,
                              uint32_t flags);

    // One coloured run of a run list: its flags add to the call's.
    struct TextRun {
        uint32_t colour = 0xFFFFFFFF;
        uint32_t flags = 0;
        std::u16string text;
    };
    // The runs one after the other from (x, y), a newline going back to x;
    // no substitution, factor 0.
    int32_t DrawTextRuns(float x, float y, std::span<const TextRun* const> runs, uint32_t flags);
    // The runs from the rectangle's top-left, a glyph that would pass its
    // right edge starting the next line; no centring, clipping or substitution.
    int32_t DrawTextRunsRect(const platform::Rect* rect, std::span<const TextRun* const> runs, uint32_t flags);

    // 0..64 coverage to the A4R4G4B4 texel of a glyph pixel.
    static uint16_t CoverageToTexel(uint8_t coverage);

private:
    struct DrawJob;
    struct Pen;
    int32_t Draw(const DrawJob& job);
    // The glyph loop of every drawing member; pen moves along.
    void DrawGlyphs(const DrawJob& job, uint32_t colour, Pen& pen);
    void DrawRuns(Pen& pen, std::span<const TextRun* const> runs, uint32_t flags, float factor, float wrapWidth);
    bool AddPage();
    void RenderGlyph(GlyphPage& page, int32_t cell);
    static GlyphRef RefOf(int32_t pageIndex, int32_t cell, const GlyphPage& page);

    std::unique_ptr<platform::font::Face> face_;
    uint32_t flags_ = 0;
    int32_t size_ = 0;
    int32_t xWidth_ = 0;
    int32_t cellHeight_ = 0;
    float lineAdvance_ = 0;
    int32_t meiryoAdjust_ = 0;
    int32_t ascent_ = 0;
    std::array<std::unique_ptr<GlyphPage>, kPageCount> pages_;
    std::vector<std::u16string> faceNames_;
    bool registered_ = false;
};

namespace vanta {

// Font slot i (0..3), or null before the slots are filled.
CdxTexFont* GetTexFont(int slot);
// Text format flags.
constexpr uint32_t kTextShadow = 0x04;
constexpr uint32_t kTextHalfShadow = 0x08;
constexpr uint32_t kTextNoBlend = 0x10;
constexpr uint32_t kTextCentred = 0x20;
constexpr uint32_t kTextExtraSpacing = 0x40;
constexpr uint32_t kTextHighlight = 0x100;
constexpr uint32_t kTextUnderline = 0x200;

void AddNoShadowColor(uint32_t colour);
int32_t IsShadowColor(uint32_t colour);

// Fills the four font slots: face names, character heights and bitmap flags.
void CreateFontSlots(const std::u16string faces[4], const int32_t sizes[4], const bool bitmap[4]);
void DestroyFontSlots();
// Whether a family of exactly this name with Japanese glyphs is installed.
int32_t IsFontInstalled(const std::u16string& face);

}  // namespace vanta
