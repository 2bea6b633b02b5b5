#pragma once
// The toolkit's texture fonts and its input-method handler, as the shell uses them.
#include <cstdint>
#include <string>

namespace vanta {

class CTexFont {
public:
    // Uploads the glyphs drawn since the last update; run once per frame.
    void UpdateGlyphTexture();
};

// Texture font of slot 0..3, or null before the font table exists.
CTexFont* GetTexFont(int slot);

// Builds the texture font table from four faces, point sizes and bitmap flags.
bool CreateFontTable(const std::u16string faces[4], const int32_t sizes[4], const bool bitmap[4]);
void DestroyFontTable();
// Whether the face is installed on the system.
bool FontExists(const std::u16string& face);

class CIMMWnd {
public:
    static void SetImeAllowed(int32_t allowed);
    static void Attach(uint32_t window);
    static void Detach();
    static bool IsAttached();
};

}  // namespace vanta
