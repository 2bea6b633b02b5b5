// FreeType rasteriser with fontconfig choosing the files: a face opens the
// best match for its family and character set, and characters that face
// lacks come from the first installed font that covers them.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <optional>

#include "platform/font/font.h"
#include "platform/os/unicode.h"

namespace platform::font {
namespace {

// These deleters tie each C handle to a unique_ptr, so the early returns below release whatever
// was already created.
struct FtLibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FtFaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct FcConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct FcPatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FcFontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct FcObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FcCharSetDeleter {
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, FtLibraryDeleter>;
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FtFaceDeleter>;
using ConfigPtr = std::unique_ptr<FcConfig, FcConfigDeleter>;
using PatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FcFontSetDeleter>;
using ObjectSetPtr = std::unique_ptr<FcObjectSet, FcObjectSetDeleter>;
using CharSetPtr = std::unique_ptr<FcCharSet, FcCharSetDeleter>;

// Null means no language is added to the pattern, so the character set then places no limit on
// matching or listing.
const char* LanguageOf(uint8_t charset) {
    switch (charset) {
        case kShiftJisCharset: return "ja";
        case kThaiCharset: return "th";
        default: return nullptr;
    }
}

std::string ToUtf8(std::u16string_view text) { return Utf16ToUtf8(text).text; }

// The result borrows the string's buffer. Passing a temporary works because it lives until the end
// of the call, and fontconfig copies the string into the pattern.
const FcChar8* AsFc(const std::string& text) { return reinterpret_cast<const FcChar8*>(text.c_str()); }

// Where a font lives: its file and the face index inside it.
struct FontFile {
    std::string path;
    int index = 0;
    // Orders by path, then by index, so that faces of one collection file remain separate keys in
    // the map of open faces.
    bool operator<(const FontFile& other) const {
        return path != other.path ? path < other.path : index < other.index;
    }
};

// The file name belongs to the pattern, so it is copied before the pattern can go. A pattern
// without an index means face 0.
std::optional<FontFile> FileOf(FcPattern* pattern) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    int index = 0;
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    return FontFile{reinterpret_cast<const char*>(file), index};
}

class FreeTypeFontSystem;

// A face for one family and size that borrows its FT_Face handles from the font system. The system
// must therefore outlive it, and the handles must not be closed here.
class FreeTypeFace final : public Face {
public:
    FreeTypeFace(FreeTypeFontSystem& system, FT_Face primary, std::u16string family, int32_t pixelHeight,
                 PatternPtr pattern)
        : system_(system), primary_(primary), family_(std::move(family)), pixelHeight_(pixelHeight),
          pattern_(std::move(pattern)) {}

    std::u16string FamilyName() const override { return family_; }
    TextMetrics Metrics() const override {
        const FT_Size_Metrics& m = primary_->size->metrics;
        // FreeType metrics are in 1/64 pixel, and both are rounded up so that no part of a line is
        // cut off. An ascender of 730 gives 793 >> 6 = 12; a descender of -170, negative below the
        // baseline, gives 233 >> 6 = 3; the height is then 15.
        int32_t ascent = static_cast<int32_t>((m.ascender + 63) >> 6);
        int32_t descent = static_cast<int32_t>((-m.descender + 63) >> 6);
        return TextMetrics{ascent, descent, ascent + descent};
    }
    int32_t Advance(char32_t codePoint) override {
        auto [face, index] = GlyphOf(codePoint);
        if (!face || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return 0;
        // Rounds to the nearest pixel: 429/64, about 6.7, gives 461 >> 6 = 7.
        return static_cast<int32_t>((face->glyph->advance.x + 32) >> 6);
    }
    bool Rasterize(char32_t codePoint, bool monochrome, GlyphImage& out) override;

private:
    std::pair<FT_Face, FT_UInt> GlyphOf(char32_t codePoint);
    FT_Face FallbackFor(char32_t codePoint);

    FreeTypeFontSystem& system_;
    FT_Face primary_;
    std::u16string family_;
    int32_t pixelHeight_;
    // The request as substituted by fontconfig, kept so that fallback fonts are sought with the
    // same style and language.
    PatternPtr pattern_;
    // Fallback lookups already made, by code point; a null entry records that no font could be
    // found or opened.
    std::map<char32_t, FT_Face> fallbacks_;
};

class FreeTypeFontSystem final : public FontSystem {
public:
    // Null if either library fails to start. The FreeType handle is owned before fontconfig loads,
    // so a failure there still releases it.
    static std::unique_ptr<FreeTypeFontSystem> Start() {
        FT_Library raw = nullptr;
        if (FT_Init_FreeType(&raw) != 0) return nullptr;
        LibraryPtr library(raw);
        ConfigPtr config(FcInitLoadConfigAndFonts());
        if (!config) return nullptr;
        return std::unique_ptr<FreeTypeFontSystem>(new FreeTypeFontSystem(std::move(library), std::move(config)));
    }

    std::vector<std::u16string> FamilyNames() override {
        std::vector<std::u16string> names;
        FontSetPtr set = List(nullptr, nullptr);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* name = nullptr;
            // A family can carry several names, so n runs until fontconfig reports no further
            // value; names seen before are skipped.
            for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n) {
                std::u16string family = Utf8ToUtf16(reinterpret_cast<const char*>(name)).text;
                if (std::find(names.begin(), names.end(), family) == names.end()) names.push_back(std::move(family));
            }
        }
        return names;
    }

    // Listing returns only fonts that fit the pattern, whereas matching would put a similar font
    // in place of a missing family.
    bool HasFamily(std::u16string_view family, uint8_t charset) override {
        std::string name = ToUtf8(family);
        FontSetPtr set = List(name.c_str(), LanguageOf(charset));
        return set && set->nfont > 0;
    }

    std::unique_ptr<Face> CreateFace(const FontDesc& desc) override {
        // A negative height counts by its magnitude and 0 becomes 1: -16 opens a 16 pixel face.
        int32_t pixelHeight = std::max(desc.pixelHeight < 0 ? -desc.pixelHeight : desc.pixelHeight, 1);
        PatternPtr pattern = MatchPattern(desc, pixelHeight);
        if (!pattern) return nullptr;
        PatternPtr match = Match(pattern.get());
        std::optional<FontFile> file = match ? FileOf(match.get()) : std::nullopt;
        FT_Face face = file ? Open(*file, pixelHeight) : nullptr;
        if (!face) return nullptr;
        // The match may be another family than the one requested, so the name is read from the
        // face really opened.
        std::u16string family = face->family_name ? Utf8ToUtf16(face->family_name).text : std::u16string();
        return std::make_unique<FreeTypeFace>(*this, face, std::move(family), pixelHeight, std::move(pattern));
    }

    // The first font in fontconfig's order for the pattern that covers the code point.
    std::optional<FontFile> Cover(FcPattern* pattern, char32_t codePoint) {
        // Works on a copy because the face reuses its pattern for later code points, and the added
        // character set would otherwise pile up there.
        PatternPtr copy(FcPatternDuplicate(pattern));
        CharSetPtr chars(FcCharSetCreate());
        if (!copy || !chars || !FcCharSetAddChar(chars.get(), codePoint)) return std::nullopt;
        FcPatternAddCharSet(copy.get(), FC_CHARSET, chars.get());
        FcResult result = FcResultNoMatch;
        FontSetPtr sorted(FcFontSort(config_.get(), copy.get(), FcFalse, nullptr, &result));
        for (int i = 0; sorted && i < sorted->nfont; ++i) {
            FcCharSet* covered = nullptr;
            if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &covered) != FcResultMatch) continue;
            // The sort ranks fonts by closeness and does not guarantee coverage, so each font's
            // own character set is tested.
            if (FcCharSetHasChar(covered, codePoint)) return FileOf(sorted->fonts[i]);
        }
        return std::nullopt;
    }

    // Faces stay open for the font system's lifetime, one per file and size.
    FT_Face Open(const FontFile& file, int32_t pixelHeight) {
        // The pixel size is set on the FT_Face itself, so one file at two sizes needs two handles.
        // The returned pointer is borrowed from the map and stays valid as later faces are added.
        auto key = std::make_pair(file, pixelHeight);
        if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
        FT_Face raw = nullptr;
        if (FT_New_Face(library_.get(), file.path.c_str(), file.index, &raw) != 0) return nullptr;
        FacePtr face(raw);
        if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelHeight)) != 0) return nullptr;
        // Glyph lookups pass Unicode code points, so the matching character map is selected before
        // the face is shared.
        FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE);
        return faces_.emplace(key, std::move(face)).first->second.get();
    }

private:
    FreeTypeFontSystem(LibraryPtr library, ConfigPtr config)
        : faces_(), library_(std::move(library)), config_(std::move(config)) {}

    PatternPtr MatchPattern(const FontDesc& desc, int32_t pixelHeight) {
        PatternPtr pattern(FcPatternCreate());
        if (!pattern) return nullptr;
        if (!desc.face.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, AsFc(ToUtf8(desc.face)));
        if (const char* lang = LanguageOf(desc.charset)) FcPatternAddString(pattern.get(), FC_LANG, AsFc(lang));
        FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelHeight);
        // Fontconfig has its own weight scale: the usual 400 becomes 80.
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(desc.weight));
        FcPatternAddInteger(pattern.get(), FC_SLANT, desc.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        // Both substitutions must precede matching: the first applies the configured rules and
        // aliases, the second fills in properties still unset.
        FcConfigSubstitute(config_.get(), pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        return pattern;
    }

    PatternPtr Match(FcPattern* pattern) {
        FcResult result = FcResultNoMatch;
        return PatternPtr(FcFontMatch(config_.get(), pattern, &result));
    }

    // A null family or language leaves that filter out, so two nulls list everything. The results
    // carry family names only, so FileOf would find no file in them.
    FontSetPtr List(const char* family, const char* lang) {
        PatternPtr pattern(FcPatternCreate());
        ObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, nullptr));
        if (!pattern || !objects) return nullptr;
        if (family) FcPatternAddString(pattern.get(), FC_FAMILY, AsFc(family));
        if (lang) FcPatternAddString(pattern.get(), FC_LANG, AsFc(lang));
        return FontSetPtr(FcFontList(config_.get(), pattern.get(), objects.get()));
    }

    // Declared first so that the faces close before the library.
    std::map<std::pair<FontFile, int32_t>, FacePtr> faces_;
    LibraryPtr library_;
    ConfigPtr config_;

public:
    // Members are destroyed in reverse order of declaration, which would end library_ before
    // faces_. Clearing the map here closes the faces while the library still exists.
    ~FreeTypeFontSystem() override { faces_.clear(); }
};

// Failures are stored as well, since Cover sorts the installed fonts and would be costly to repeat
// for every use of an uncovered character.
FT_Face FreeTypeFace::FallbackFor(char32_t codePoint) {
    if (auto it = fallbacks_.find(codePoint); it != fallbacks_.end()) return it->second;
    std::optional<FontFile> file = system_.Cover(pattern_.get(), codePoint);
    FT_Face face = file ? system_.Open(*file, pixelHeight_) : nullptr;
    fallbacks_.emplace(codePoint, face);
    return face;
}

// Glyph index 0 means the character is missing, so only a nonzero index counts as found. Advance
// and Rasterize both choose through here, which keeps width and image on the same font.
std::pair<FT_Face, FT_UInt> FreeTypeFace::GlyphOf(char32_t codePoint) {
    if (FT_UInt index = FT_Get_Char_Index(primary_, codePoint)) return {primary_, index};
    if (FT_Face fallback = FallbackFor(codePoint)) {
        if (FT_UInt index = FT_Get_Char_Index(fallback, codePoint)) return {fallback, index};
    }
    return {primary_, 0};  // the face's missing-glyph box
}

bool FreeTypeFace::Rasterize(char32_t codePoint, bool monochrome, GlyphImage& out) {
    out = GlyphImage{};
    auto [face, index] = GlyphOf(codePoint);
    FT_Int32 flags = FT_LOAD_RENDER | (monochrome ? FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME : FT_LOAD_TARGET_NORMAL);
    // The load renders into the face's single glyph slot, which the next load overwrites, so the
    // pixels are copied out below.
    if (FT_Load_Glyph(face, index, flags) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A space loads without error but has an empty bitmap; its width still comes from Advance.
    if (bitmap.width == 0 || bitmap.rows == 0 || !bitmap.buffer) return false;
    out.originX = slot->bitmap_left;
    out.originY = slot->bitmap_top;
    out.width = static_cast<int32_t>(bitmap.width);
    out.height = static_cast<int32_t>(bitmap.rows);
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (int32_t y = 0; y < out.height; ++y) {
        // Rows are pitch bytes apart, which may exceed the bytes the pixels need because of
        // padding.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int32_t x = 0; x < out.width; ++x) {
            uint8_t value = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Eight pixels share a byte, leftmost in the highest bit: x = 10 reads byte 1 with
                // mask 0x20.
                value = (row[x >> 3] & (0x80 >> (x & 7))) ? kFullCoverage : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                // Scales 0..255 to 0..64 with rounding: 255 gives 16447 / 255 = 64, and 128 gives
                // 8319 / 255 = 32.
                value = static_cast<uint8_t>((row[x] * kFullCoverage + 127) / 255);
            }
            out.coverage[static_cast<size_t>(y * out.width + x)] = value;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<FontSystem> CreateFreeTypeFontSystem() { return FreeTypeFontSystem::Start(); }

}  // namespace platform::font
