#include "core/ui/ui_sprite_table.h"

#include <vector>

namespace {

// A run of same-sized pictures laid out left to right, perRow to a row.
struct Run {
    int32_t firstId, count, page, x, y, width, height, perRow;
};

// The pictures of the interface toolkit: frame sets, captions, the grip,
// scroll bars, slider and tab page, caption icons (four states each), and the
// desktop's own pictures and shortcut buttons.
constexpr Run kRuns[] = {
    {9, 1, 7, 0, 100, 8, 17, 1},       // caption, normal frame: left cap
    {10, 1, 7, 8, 100, 32, 17, 1},     //   middle
    {11, 4, 7, 40, 100, 8, 17, 4},     //   right pieces (14 is the right cap)
    {15, 1, 7, 80, 100, 16, 16, 1},    // resize grip
    {16, 1, 7, 0, 120, 8, 12, 1},      // caption, slim frame
    {17, 1, 7, 8, 120, 32, 12, 1},
    {18, 4, 7, 40, 120, 8, 12, 4},
    {97, 16, 9, 0, 0, 16, 16, 8},      // scroll bars: large images, then small
    {129, 60, 10, 0, 0, 24, 24, 10},   // caption icons 129..188
    {217, 1, 10, 0, 224, 96, 20, 1},   // desktop: lamp strip (lamps and caption icons)
    {218, 9, 10, 96, 224, 4, 4, 9},    //   screen border, nine 4-pixel pieces
    {227, 5, 10, 0, 248, 24, 24, 5},   //   desktop buttons 227..231
    {2483, 8, 10, 0, 192, 24, 24, 8},  // help icons
    {94, 3, 9, 0, 32, 16, 16, 3},      // slider: track, left end, thumb
    {1078, 1, 9, 48, 32, 64, 20, 1},   // tab control page
    {2126, 15, 10, 0, 272, 48, 24, 5}, // desktop shortcut buttons: cash shop, lottery, browser
    {232, 2, 11, 0, 0, 64, 20, 2},     // login dialog: password and id labels
    {235, 10, 11, 0, 20, 96, 28, 5},   //   login and exit buttons (normal, hover, pressed, disabled, focus)
    {249, 10, 11, 0, 76, 130, 22, 5},  //   guest-id and web site buttons
    {971, 3, 11, 0, 120, 16, 16, 3},   //   save-id check box
    {2193, 5, 11, 48, 120, 24, 24, 5}, //   software keyboard button
    {538, 4, 19, 0, 0, 48, 12, 4},     // character selection: line labels (name, race, sex, job)
    {543, 2, 19, 192, 0, 48, 12, 2},   //   face, hair colour
    {560, 2, 19, 0, 12, 48, 12, 2},    //   levels, map
    {555, 1, 19, 96, 12, 36, 12, 1},   //   pair job level
    {655, 1, 19, 132, 12, 39, 12, 1},  //   pair job
    {674, 1, 19, 171, 12, 96, 12, 1},  //   slot value
    {857, 4, 19, 0, 24, 56, 16, 4},    //   deletion window OK
    {862, 5, 19, 0, 40, 56, 16, 5},    //   back / cancel
    {897, 15, 19, 0, 56, 56, 16, 5},   //   enter, delete, create
    {937, 4, 19, 0, 104, 16, 16, 4},   //   next slot
    {942, 4, 19, 64, 104, 16, 16, 4},  //   previous slot
};

// Frame sets are 3 x 3 grids: 12-pixel corners, 24-pixel edges and centre.
struct FrameGrid {
    int32_t firstId, page, x, y;
};
constexpr FrameGrid kFrames[] = {
    {22, 8, 0, 0}, {31, 8, 48, 0}, {40, 8, 96, 0}, {49, 8, 144, 0}, {58, 8, 192, 0}, {67, 8, 240, 0},
};

void AddFrame(std::vector<UiSpriteEntry>& rows, const FrameGrid& grid, bool skipStored) {
    constexpr int32_t kOffset[3] = {0, 12, 36};
    constexpr int32_t kSize[3] = {12, 24, 12};
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t col = 0; col < 3; ++col) {
            const int32_t id = grid.firstId + row * 3 + col;
            if (skipStored && (id == 0 || id == 1 || id == 3)) continue;
            rows.push_back({grid.page, grid.x + kOffset[col], grid.y + kOffset[row], kSize[col], kSize[row], id});
        }
    }
}

std::vector<UiSpriteEntry> BuildRows() {
    // page, x, y, width, height, id. Ids are unique and lie in 0-4034.
    std::vector<UiSpriteEntry> rows = {
        {31, 0, 0, 23, 23, 4034},
        {7, 0, 36, 12, 12, 0},
        {2, 156, 153, 78, 17, 4033},
        {7, 0, 48, 12, 24, 3},
        {7, 12, 36, 24, 12, 1},
    };
    AddFrame(rows, FrameGrid{0, 7, 0, 36}, true);  // the default window frame around the stored pieces
    for (const FrameGrid& grid : kFrames) AddFrame(rows, grid, false);
    for (const Run& run : kRuns) {
        for (int32_t i = 0; i < run.count; ++i) {
            rows.push_back({run.page, run.x + (i % run.perRow) * run.width, run.y + (i / run.perRow) * run.height,
                            run.width, run.height, run.firstId + i});
        }
    }
    return rows;
}

std::vector<UiSpriteEntry>& Rows() {
    static std::vector<UiSpriteEntry> rows = BuildRows();
    return rows;
}

}  // namespace

std::span<UiSpriteEntry> UiSpriteTableRows() { return Rows(); }
