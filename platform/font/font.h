#pragma once
// Glyph rasterising and font metrics. A FontSystem names the installed
// families and opens faces; a Face measures and rasterises single code
// points. Two backends: FreeType with fontconfig, and a deterministic
// headless one for tests.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::font {

// Character sets a caller may ask a family to cover.
constexpr uint8_t kDefaultCharset = 1;
constexpr uint8_t kShiftJisCharset = 128;
constexpr uint8_t kThaiCharset = 222;

// Coverage of a fully covered pixel in a GlyphImage.
constexpr uint8_t kFullCoverage = 64;

struct FontDesc {
    std::u16string face;  // empty: the system's default face for the character set
    int32_t pixelHeight = 12;
    int32_t weight = 400;
    bool italic = false;
    uint8_t charset = kDefaultCharset;
};

struct TextMetrics {
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t height = 0;
};

// One rasterised glyph: a black box of width x height pixels whose top-left
// lies originX right of the pen and originY above the baseline.
struct GlyphImage {
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> coverage;  // row-major, 0..kFullCoverage (monochrome: 0 or full)
};

class Face {
public:
    virtual ~Face() = default;
    virtual std::u16string FamilyName() const = 0;
    virtual TextMetrics Metrics() const = 0;
    // Horizontal advance of the code point, in pixels.
    virtual int32_t Advance(char32_t codePoint) = 0;
    // False when the code point has no visible pixels (the image is then empty).
    virtual bool Rasterize(char32_t codePoint, bool monochrome, GlyphImage& out) = 0;
};

class FontSystem {
public:
    virtual ~FontSystem() = default;
    // Every installed family name (a family may be listed under several names).
    virtual std::vector<std::u16string> FamilyNames() = 0;
    // Whether a family of exactly this name covering the character set is installed.
    virtual bool HasFamily(std::u16string_view family, uint8_t charset) = 0;
    // Null when no face at all can be opened.
    virtual std::unique_ptr<Face> CreateFace(const FontDesc& desc) = 0;
};

// Code points of UTF-16 text; a lone surrogate stands for itself.
std::u32string DecodeUtf16(std::u16string_view text);
// Width of the text: the sum of the advances of its code points.
int32_t MeasureText(Face& face, std::u16string_view text);

std::unique_ptr<FontSystem> CreateHeadlessFontSystem();
// Null when FreeType or fontconfig cannot start.
std::unique_ptr<FontSystem> CreateFreeTypeFontSystem();

// The font system in use: FreeType when it starts, else the headless one.
FontSystem& GetFontSystem();
// Installs a font system (null restores the default); the caller keeps it alive.
void SetFontSystem(FontSystem* system);

class ScopedFontSystem {
public:
    explicit ScopedFontSystem(FontSystem& system) { SetFontSystem(&system); }
    ~ScopedFontSystem() { SetFontSystem(nullptr); }
    ScopedFontSystem(const ScopedFontSystem&) = delete;
    ScopedFontSystem& operator=(const ScopedFontSystem&) = delete;
};

}  // namespace platform::font
