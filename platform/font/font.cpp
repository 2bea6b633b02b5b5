/*
 * Turns UTF-16 text into code points, sums their advances through a Face, and selects the
 * process-wide font system. An installed system takes precedence over the default, which is
 * created on first use.
 */
#include "platform/font/font.h"

namespace platform::font {

std::u32string DecodeUtf16(std::u16string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            out.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(unit);
        }
    }
    return out;
}

int32_t MeasureText(Face& face, std::u16string_view text) {
    int32_t width = 0;
    for (char32_t codePoint : DecodeUtf16(text)) width += face.Advance(codePoint);
    return width;
}

namespace {
FontSystem* g_installed = nullptr;

FontSystem& DefaultFontSystem() {
    // Built once and kept, so a failed FreeType start is not retried and the headless choice
    // stays.
    static std::unique_ptr<FontSystem> system = [] {
        std::unique_ptr<FontSystem> real = CreateFreeTypeFontSystem();
        return real ? std::move(real) : CreateHeadlessFontSystem();
    }();
    return *system;
}
}  // namespace

FontSystem& GetFontSystem() { return g_installed ? *g_installed : DefaultFontSystem(); }
void SetFontSystem(FontSystem* system) { g_installed = system; }

}  // namespace platform::font
