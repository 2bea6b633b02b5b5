#include "tools/overhead_sprite_art.h"

namespace tools {

namespace {

constexpr int32_t kFrame = 1753;
constexpr int32_t kOverlay = 1754;

// The fill colour of a gauge sprite, 0 for ids that are not fills.
uint32_t FillColour(int32_t id) {
    switch (id) {
        case 494: return 0xFFE0302C;  // HP
        case 495: return 0xFF3C6CE8;  // MP
        case 496: return 0xFFE8C83C;  // SP
        case 498: return 0xFFF08C28;  // action gauge
        case 499: return 0xFF48C060;  // fourth value
        default: return 0;
    }
}

}  // namespace

bool PaintOverheadSprite(const UiSpriteEntry& row, const PageFill& fill) {
    if (const uint32_t colour = FillColour(row.id); colour != 0) {
        fill(row.x, row.y, row.width, row.height, colour);
        fill(row.x, row.y, row.width, 1, colour | 0x00404040);  // a lighter top line
        return true;
    }
    if (row.id == kFrame) {
        fill(row.x, row.y, row.width, row.height, 0xFF101010);
        fill(row.x + 1, row.y + 2, row.width - 2, row.height - 4, 0xFF403838);  // the empty well
        return true;
    }
    if (row.id == kOverlay) {
        // A faint sheen over the bar, a brighter gloss along its top.
        fill(row.x, row.y, row.width, row.height, 0x14FFFFFF);
        fill(row.x + 1, row.y + 2, row.width - 2, 1, 0x60FFFFFF);
        return true;
    }
    return false;
}

}  // namespace tools
