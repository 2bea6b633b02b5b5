#include "ui/toolkit/tex_font.h"

#include <array>
#include <memory>

namespace vanta {

namespace {
std::array<std::unique_ptr<CTexFont>, 4> g_fonts;
bool g_imeAllowed = false;
uint32_t g_imeWindow = 0;
}  // namespace

// Glyph rasterising comes with the toolkit's fonts; until then no glyph is
// ever queued, so there is nothing to upload.
void CTexFont::UpdateGlyphTexture() {}

CTexFont* GetTexFont(int slot) {
    if (slot < 0 || slot >= static_cast<int>(g_fonts.size())) return nullptr;
    return g_fonts[static_cast<size_t>(slot)].get();
}

bool CreateFontTable(const std::u16string[4], const int32_t[4], const bool[4]) {
    for (auto& font : g_fonts) font = std::make_unique<CTexFont>();
    return true;
}

void DestroyFontTable() {
    for (auto& font : g_fonts) font.reset();
}

// Font faces come with the toolkit's glyph rasteriser; until then no face is
// installed and the client takes its built-in fallback face.
bool FontExists(const std::u16string&) { return false; }

void CIMMWnd::SetImeAllowed(int32_t allowed) { g_imeAllowed = allowed != 0; }
void CIMMWnd::Attach(uint32_t window) { g_imeWindow = window; }
void CIMMWnd::Detach() { g_imeWindow = 0; }
bool CIMMWnd::IsAttached() { return g_imeWindow != 0; }

}  // namespace vanta
