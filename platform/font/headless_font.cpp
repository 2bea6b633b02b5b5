// A deterministic rasteriser: every glyph is a box whose coverage follows a
// fixed pattern of its code point, so tests can predict every pixel.
#include <algorithm>

#include "platform/font/font.h"

namespace platform::font {
namespace {

constexpr std::u16string_view kFamilies[] = {u"Headless Sans", u"Headless Gothic"};

bool IsThaiMark(char32_t c) { return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E); }

class HeadlessFace final : public Face {
public:
    HeadlessFace(std::u16string family, int32_t height) : family_(std::move(family)), height_(std::max(height, 2)) {}

    std::u16string FamilyName() const override { return family_; }
    TextMetrics Metrics() const override {
        int32_t descent = height_ / 5;
        return TextMetrics{height_ - descent, descent, height_};
    }
    // Half an em for ASCII, none for Thai marks, a full em for the rest.
    int32_t Advance(char32_t c) override {
        if (IsThaiMark(c)) return 0;
        return c < 0x80 ? std::max(height_ / 2, 1) : height_;
    }
    // Space and control characters are blank; any other glyph is a box one
    // pixel narrower than its advance (marks: a quarter em) standing on the
    // baseline, with coverage (x * 7 + y * 13 + c) mod 65.
    bool Rasterize(char32_t c, bool monochrome, GlyphImage& out) override {
        out = GlyphImage{};
        if (c <= 0x20) return false;
        out.width = IsThaiMark(c) ? std::max(height_ / 4, 1) : std::max(Advance(c) - 1, 1);
        out.height = Metrics().ascent;
        out.originX = IsThaiMark(c) ? -out.width : 0;
        out.originY = out.height;
        out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
        for (int32_t y = 0; y < out.height; ++y) {
            for (int32_t x = 0; x < out.width; ++x) {
                auto value = static_cast<uint8_t>((static_cast<uint32_t>(x) * 7 + static_cast<uint32_t>(y) * 13 + c) % 65);
                if (monochrome) value = value >= 32 ? kFullCoverage : 0;
                out.coverage[static_cast<size_t>(y * out.width + x)] = value;
            }
        }
        return true;
    }

private:
    std::u16string family_;
    int32_t height_;
};

class HeadlessFontSystem final : public FontSystem {
public:
    std::vector<std::u16string> FamilyNames() override { return {std::begin(kFamilies), std::end(kFamilies)}; }
    bool HasFamily(std::u16string_view family, uint8_t) override {
        return std::find(std::begin(kFamilies), std::end(kFamilies), family) != std::end(kFamilies);
    }
    std::unique_ptr<Face> CreateFace(const FontDesc& desc) override {
        std::u16string family = HasFamily(desc.face, desc.charset) ? desc.face : std::u16string(kFamilies[0]);
        return std::make_unique<HeadlessFace>(std::move(family), desc.pixelHeight < 0 ? -desc.pixelHeight : desc.pixelHeight);
    }
};

}  // namespace

std::unique_ptr<FontSystem> CreateHeadlessFontSystem() { return std::make_unique<HeadlessFontSystem>(); }

}  // namespace platform::font
