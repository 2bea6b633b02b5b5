#include "core/ui/ui_sprite_table.h"

namespace {

// page, x, y, width, height, id. Ids are unique and lie in 0-4034. The rows
// follow the layout of the page images: each picture's place on its page.
UiSpriteEntry g_rows[] = {
    {31, 0, 0, 23, 23, 4034},
    {7, 0, 36, 12, 12, 0},
    {2, 156, 153, 78, 17, 4033},
    {7, 0, 48, 12, 24, 3},
    {7, 12, 36, 24, 12, 1},
};

}  // namespace

std::span<UiSpriteEntry> UiSpriteTableRows() { return g_rows; }
