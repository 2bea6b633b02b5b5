/*
 * Produces one matching set of sample data for the card and DEM windows: table rows, texts, window
 * layouts, sprites, archive pictures and background bitmaps. kSampleCards feeds the card table,
 * the item rows and the archive pictures, and the realm's part table feeds both item rows and
 * icons, so an entry added to either appears in each of these outputs. The text builders return or
 * extend strings, the sprite and archive functions draw into what the caller passes in, and only
 * WriteCardSampleFiles touches the disk. The functions share no changing state, but their ids,
 * file names and coordinates have to agree.
 */
#include "tools/card_samples.h"

#include <cstdio>
#include <filesystem>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/os/file_system.h"
#include "tools/hud_samples.h"
#include "tools/item_samples.h"
#include "tools/realm/dem_custom_session.h"
#include "tools/texture_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

constexpr ArchiveId kIrisCardArchive = 8;
// Alpha is FF, so the colour and not the alpha marks a transparent pixel; the mark therefore also
// survives in the 24-bit bitmaps, which hold no alpha.
constexpr uint32_t kCardKey = 0xFFFF00FF;  // the frames' colour key

// One card of the holder: the table row's columns that the windows read.
struct SampleCard {
    int id;
    const char* name;
    const char* kind;    // ACTIVE or SUPPORT
    const char* number;  // "AB12-0345": series, series number, sequence
    // A slot counts from 0 within its page; level runs from 0 to 3, the levels for which
    // AddCardSampleRecords makes frames.
    int page, slot, rarity, level;
    int setPositions[3];
    int elements[7];
    // Unused pairs stay (0, 0). The vector ids are those of CardSampleAbilityVectors, so {1, 5, 2,
    // 3, 0, 0} gives vector 1 the value 5 and vector 2 the value 3.
    int abilities[6];  // (vector id, value) x 3
    // The texts go into the row unquoted, so a comma in one would shift the columns after it.
    const char* usage;
    const char* flavour;
    const char* illustrator;
};

// Page 1 has its slots 0 to 8 filled, while pages 2, 1001 and 2001 hold one or two cards. Row
// order, slot order and number order differ: Morning star is the first row but sits in slot 1, and
// Lost coin has the lower number CL01-0001 but the later slot. Each rarity from 1 to 5 occurs at
// least once.
constexpr SampleCard kSampleCards[] = {
    {9001, "Morning star", "ACTIVE", "AB12-0345", 1, 1, 3, 1, {1, 1, 0}, {10, 0, 0, 0, 0, 0, 0}, {1, 5, 2, 3, 0, 0},
     "Raises strength.$RWorn on a weapon or a helm.", "The first light over the eastern hills.$RTravellers greet it.",
     "Ada Wren"},
    {9002, "Evening star", "SUPPORT", "AB13-0001", 1, 2, 4, 2, {1, 0, 1}, {0, 5, 0, 0, 0, 3, 0}, {2, 4, 0, 0, 0, 0},
     "Helps the party.", "It sets last of all.", "Ada Wren"},
    {9003, "Ember fox", "ACTIVE", "AB12-0007", 1, 0, 1, 0, {1, 0, 0}, {12, 0, 0, 0, 0, 0, 0}, {1, 2, 0, 0, 0, 0},
     "Fire on the first strike.", "A fox that sleeps in warm ash.", "Tom Reed"},
    {9004, "Tide turtle", "SUPPORT", "AB12-0008", 1, 3, 2, 1, {0, 1, 0}, {0, 14, 0, 0, 0, 0, 0}, {3, 6, 0, 0, 0, 0},
     "Guards the bearer.", "Older than the harbour walls.", "Tom Reed"},
    {9005, "Gale hawk", "ACTIVE", "AB12-0009", 1, 4, 2, 0, {1, 0, 0}, {0, 0, 9, 0, 0, 0, 0}, {1, 3, 3, 2, 0, 0},
     "Quickens the bearer.", "It rides the storm's edge.", "Ada Wren"},
    {9006, "Stone golem", "ACTIVE", "AB12-0010", 1, 5, 3, 1, {0, 1, 0}, {0, 0, 0, 11, 0, 0, 0}, {3, 8, 0, 0, 0, 0},
     "Hardens the bearer.", "Built to guard a gate nobody uses.", "Ivo Marsh"},
    {9007, "Moon hare", "SUPPORT", "AB12-0011", 1, 6, 1, 0, {0, 0, 1}, {0, 0, 0, 0, 6, 0, 0}, {2, 2, 0, 0, 0, 0},
     "Lightens the load.", "It leaps from cloud to cloud.", "Ivo Marsh"},
    {9008, "Night owl", "ACTIVE", "AB12-0012", 1, 7, 2, 0, {1, 0, 0}, {0, 0, 0, 0, 0, 0, 8}, {1, 4, 0, 0, 0, 0},
     "Sharpens the eye.", "It sees the path others miss.", "Tom Reed"},
    {9009, "Sun lion", "ACTIVE", "AB12-0013", 1, 8, 5, 3, {1, 1, 1}, {0, 0, 0, 0, 0, 15, 0}, {1, 9, 2, 6, 3, 4},
     "Every strength at once.", "The king of the southern dunes.", "Ada Wren"},
    {9010, "Frost wolf", "ACTIVE", "AB12-0019", 2, 0, 2, 1, {1, 0, 0}, {0, 10, 0, 0, 0, 0, 0}, {1, 3, 0, 0, 0, 0},
     "Cold on every strike.", "It hunts by the light of snow.", "Tom Reed"},
    {9011, "Storm drake", "ACTIVE", "BC01-0001", 1001, 0, 4, 2, {1, 0, 0}, {0, 0, 13, 0, 0, 0, 0}, {1, 7, 0, 0, 0, 0},
     "Thunder on the third strike.", "A young drake of the high passes.", "Ivo Marsh"},
    {9012, "Old map", "SUPPORT", "CL01-0002", 2001, 0, 1, 0, {0, 0, 1}, {0, 0, 0, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0},
     "A keepsake.", "Its roads lead to towns long gone.", "Ada Wren"},
    {9013, "Lost coin", "SUPPORT", "CL01-0001", 2001, 1, 1, 0, {0, 0, 1}, {0, 0, 0, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0},
     "A keepsake.", "Minted by a king nobody remembers.", "Tom Reed"},
};

// Starts from 47 columns of "0" and overwrites those the card has data for, so column 9 and
// columns 28 to 43 keep their zero. Nothing is quoted or escaped.
std::string CardRow(const SampleCard& c) {
    std::vector<std::string> cols(47, "0");
    const auto set = [&cols](size_t i, const std::string& v) { cols[i] = v; };
    set(0, std::to_string(c.id));
    set(1, std::to_string(c.id));
    set(2, "1");
    set(3, c.name);
    set(4, c.kind);
    set(5, c.number);
    set(6, std::to_string(c.page));
    set(7, std::to_string(c.slot));
    set(8, std::to_string(c.rarity));
    set(11, std::to_string(c.level));
    // Ember fox cards assemble into a Gale hawk, Morning stars into an Evening star.
    if (c.id == 9003) set(10, "9005");
    if (c.id == 9001) set(10, "9002");
    // The three arrays lie back to back: 3 cells from column 12, 7 from 15 and 6 from 22, ending
    // at column 27.
    for (size_t i = 0; i < 3; ++i) set(12 + i, std::to_string(c.setPositions[i]));
    for (size_t i = 0; i < 7; ++i) set(15 + i, std::to_string(c.elements[i]));
    for (size_t i = 0; i < 6; ++i) set(22 + i, std::to_string(c.abilities[i]));
    set(44, c.usage);
    set(45, c.flavour);
    set(46, c.illustrator);
    std::string row;
    for (size_t i = 0; i < cols.size(); ++i) row += (i ? "," : "") + cols[i];
    return row + "\r\n";
}

// A card picture: a sky in the card's hue with a round emblem.
std::vector<uint32_t> IrisCardPicture(int id, int32_t w, int32_t h) {
    // Unsigned multiplication wraps, which scatters neighbouring ids over the whole range, while
    // one id gives the same colours at both picture sizes. Id 0 stays 0 and yields a sky of 303050
    // and an emblem of 808080.
    const uint32_t hue = static_cast<uint32_t>(id) * 2654435761u;
    // The masks keep the two colours apart: no sky channel can pass 7F and no emblem channel can
    // fall below 80, so the emblem is lighter on every card.
    const uint32_t sky = 0xFF000000 | ((hue >> 8) & 0x5F5F5F) | 0x303050;
    const uint32_t emblem = 0xFF000000 | ((hue >> 4) & 0x7F7F7F) | 0x808080;
    std::vector<uint32_t> argb(static_cast<size_t>(w * h), sky);
    // Integer geometry: 68 x 95 gives a centre of (34, 38) and a radius of 22, so the emblem
    // covers rows 16 to 60. The plate starts at row 72 and is tested after the emblem, so it would
    // win if the two met.
    const int32_t cx = w / 2, cy = h * 2 / 5, r = w / 3;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const int32_t dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy <= r * r) argb[static_cast<size_t>(y * w + x)] = emblem;
            if (y > h * 3 / 4) argb[static_cast<size_t>(y * w + x)] = 0xFF202028;  // the name plate
        }
    }
    return argb;
}

// A frame: a border in the kind's colour around a transparent middle.
std::vector<uint32_t> IrisCardFrame(bool support, int level, int32_t w, int32_t h) {
    const uint32_t border = support ? 0xFF3070C0 : 0xFFC08030;
    const uint32_t gem = level >= 2 ? 0xFFE0E040 : 0xFFA0A0A0;
    // A frame 68 pixels wide would get 68 / 24 = 2, so the minimum makes it 3; at 210 the edge is
    // 8.
    const int32_t edge = std::max(3, w / 24);
    std::vector<uint32_t> argb(static_cast<size_t>(w * h), kCardKey);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (x < edge || y < edge || x >= w - edge || y >= h - edge) argb[static_cast<size_t>(y * w + x)] = border;
        }
    }
    // Draws level + 1 gems, at most four, just above the bottom border. y / 2 makes each gem half
    // as high as it is wide: with an edge of 3 they are 6 x 3, on rows 86 to 88 of 95, starting at
    // x = 6, 15, 24 and 33. There is no clipping here, so four gems need a picture at least 13
    // edges wide.
    for (int32_t i = 0; i <= level && i < 4; ++i) {
        for (int32_t y = 0; y < edge * 2; ++y) {
            for (int32_t x = 0; x < edge * 2; ++x) {
                argb[static_cast<size_t>((h - edge * 3 + y / 2) * w + edge * 2 + i * edge * 3 + x)] = gem;
            }
        }
    }
    return argb;
}

// The client reads archive pictures as texture atlases, whatever their
// names say: one A8R8G8B8 part of the whole picture.
void AddIrisPicture(ArchiveWriter& writer, const std::string& name, int32_t w, int32_t h,
                    const std::vector<uint32_t>& argb) {
    // argb has to hold w * h pixels in row order, and both sizes have to fit 16 bits. The atlas
    // may go out of scope afterwards because ArchiveWriter::Add copies the bytes.
    const std::vector<uint8_t> atlas = EncodeArgbAtlas(static_cast<uint16_t>(w), static_cast<uint16_t>(h), argb);
    writer.Add(name, std::span<const uint8_t>(atlas));
}

// The holder's backgrounds: the window body, and the picture and list
// views' panels (magenta is transparent).
// Fills a box of a w x h picture, clipped to the picture.
void FillBackgroundBox(std::vector<uint32_t>& argb, int32_t w, int32_t h, int32_t x0, int32_t y0, int32_t cw, int32_t ch,
                       uint32_t c) {
    // Both ranges are half open. A box at x0 = -5 with cw = 20 fills columns 0 to 14, and one that
    // lies wholly outside fills nothing.
    for (int32_t y = std::max(0, y0); y < std::min(h, y0 + ch); ++y) {
        for (int32_t x = std::max(0, x0); x < std::min(w, x0 + cw); ++x) argb[static_cast<size_t>(y * w + x)] = c;
    }
}

// view 0 is the window body in one flat colour, 1 the panel of the picture view and 2 that of the
// list view; WriteCardSampleFiles sends larger numbers to ReplaceBackground instead.
std::vector<uint32_t> HolderBackground(int32_t w, int32_t h, int view) {
    std::vector<uint32_t> argb(static_cast<size_t>(w * h), view == 0 ? 0xFF241C30 : kCardKey);
    if (view == 0) return argb;
    const auto fill = [&](int32_t x0, int32_t y0, int32_t cw, int32_t ch, uint32_t c) {
        FillBackgroundBox(argb, w, h, x0, y0, cw, ch, c);
    };
    fill(0, 0, w, h, 0xFF30263E);
    if (view == 1) {
        const int32_t xs[6] = {26, 108, 192, 272, 354, 436}, ys[3] = {83, 192, 301};
        // Eighteen wells, six to a row. Each is 72 x 99, the size of a small card picture (68 x
        // 95) with 2 pixels to spare on each side; the first lands at (26 - 16, 83 - 73) = (10,
        // 10). The columns are not evenly spaced, so their positions come from a table.
        for (int32_t i = 0; i < 18; ++i) fill(xs[i % 6] - 14 - 2, ys[i / 6] - 71 - 2, 72, 99, 0xFF4A3C60);
    } else {
        // Rows of 16 at a step of 17 leave a one-pixel line between them, and the last one, at 25
        // + 17 * 17 = 314, ends exactly at the panel's height of 330.
        for (int32_t r = 0; r < 18; ++r) fill(22, 25 + 17 * r, 466, 16, r % 2 ? 0xFF3A2E4C : 0xFF42345A);
    }
    return argb;
}

// The card replacement window's background (638 x 428, drawn from (1, 16) of
// the window): panels under the slot row, the deck and the two lists, in the
// tint of the item's group.
std::vector<uint32_t> ReplaceBackground(int32_t w, int32_t h, uint32_t panel) {
    // The boxes below are in picture coordinates, so the slot row at (9, 48) appears at (10, 64)
    // of the window. Only the first three take the group's tint; the two lists keep one dark
    // colour whatever the group.
    std::vector<uint32_t> argb(static_cast<size_t>(w * h), 0xFF2A2236);
    const auto fill = [&](int32_t x0, int32_t y0, int32_t cw, int32_t ch, uint32_t c) {
        FillBackgroundBox(argb, w, h, x0, y0, cw, ch, c);
    };
    fill(9, 48, 406, 120, panel);        // the slot row
    fill(15, 207, 386, 212, panel);      // the deck
    fill(429, 2, 200, 126, panel);       // the element values
    fill(433, 150, 196, 106, 0xFF221A2C);  // the ability vector list
    fill(433, 273, 196, 152, 0xFF221A2C);  // the release list
    return argb;
}

struct CardSpriteLabel {
    // Covers the ids from firstId to firstId + count - 1. The label is picked by id - firstId, so
    // count may not pass 8; entries past count are null and are not reached.
    int32_t firstId, count;
    const char* labels[8];
};
// The ranges do not overlap, so their order does not matter; 2371 to 2374 form one group, for
// example, and 2375 belongs to none. 2432 to 2435 are absent because PaintCardSprite draws the
// cost bar before it looks here.
constexpr CardSpriteLabel kCardSpriteLabels[] = {
    {2366, 4, {"CARDS", "CARDS", "CARDS", "CARDS"}},
    {2371, 4, {"LIST", "LIST", "LIST", "LIST"}},
    {2376, 6, {"ALBUM", "ALBUM", "ALBUM II", "ALBUM II", "KEEPSAKES", "KEEPSAKES"}},
    {2395, 5, {"OK", "OK", "OK", "OK", "OK"}},
    {2275, 8, {"ITEM", "ITEM", "CARD", "CARD", "TALE", "TALE", "ABIL", "ABIL"}},
    {996, 5, {"NAME", "NAME", "NAME", "NAME", "NAME"}},
    {1001, 5, {"ID", "ID", "ID", "ID", "ID"}},
    {1993, 5, {"+", "+", "+", "+", "+"}},
    {1998, 5, {"-", "-", "-", "-", "-"}},
    {2018, 5, {"CLOSE", "CLOSE", "CLOSE", "CLOSE", "CLOSE"}},
    {2023, 5, {"<", "<", "<", "<", "<"}},
    {2028, 3, {">", ">", ">"}},
    {1984, 1, {""}},
    {2436, 1, {"NOTHING ON OFFER"}},
    {2409, 5, {"<", "<", "<", "<", "<"}},
    {2414, 5, {">", ">", ">", ">", ">"}},
    {2420, 5, {"REMOVE", "REMOVE", "REMOVE", "REMOVE", "REMOVE"}},
    {2425, 1, {"-"}},
    {2426, 1, {"NO PART"}},
    {2427, 5, {"RAISE COST", "RAISE COST", "RAISE COST", "RAISE COST", "RAISE COST"}},
    {2437, 1, {""}},
};

}  // namespace

namespace {

// The DEM windows' backgrounds (638 x 428, drawn from (1, 16) of the
// window): a frame round the preview on the left and, on the right, the
// part switch's list and value grid or the cost window's labelled boxes.
// The chip panel's background, drawn at the window's top left: the caption
// strip keyed out, darker wells under the grid, the chip list and the
// statuses and skills.
std::vector<uint32_t> DemicBackground(int32_t w, int32_t h) {
    std::vector<uint32_t> argb(static_cast<size_t>(w * h), 0xFF262230);
    const auto box = [&](int32_t x, int32_t y, int32_t cw, int32_t ch, uint32_t c) {
        FillBackgroundBox(argb, w, h, x, y, cw, ch, c);
    };
    box(0, 0, w, 16, kCardKey);
    box(27, 68, 296, 296, 0xFF181820);
    box(336, 62, 282, 230, 0xFF332C40);
    for (int32_t r = 0; r < 3; ++r) box(340, 95 + 64 * r, 253, 60, 0xFF3C3450);
    box(336, 300, 284, 140, 0xFF2C2638);
    return argb;
}

// At 638 x 428 and drawn from (1, 16), the picture reaches the bottom of a 640 x 444 window and
// leaves a one-pixel column on either side. The preview frame on the left is common to both
// windows; cost picks the right-hand part, false for the part switch and true for the cost window.
std::vector<uint32_t> DemBackground(int32_t w, int32_t h, bool cost) {
    std::vector<uint32_t> argb(static_cast<size_t>(w * h), 0xFF262230);
    // Works in picture coordinates; box and label below take window ones and convert them, so (16,
    // 36) becomes (15, 20).
    const PageFill fill = [&](int32_t x0, int32_t y0, int32_t cw, int32_t ch, uint32_t c) {
        FillBackgroundBox(argb, w, h, x0, y0, cw, ch, c);
    };
    // Window positions less the drawing offset (1, 16).
    const auto box = [&](int32_t x, int32_t y, int32_t cw, int32_t ch, uint32_t c) { fill(x - 1, y - 16, cw, ch, c); };
    const auto label = [&](int32_t x, int32_t y, int32_t cw, int32_t ch, std::string_view text) {
        PaintSpriteLabel(fill, UiSpriteEntry{0, x - 1, y - 16, cw, ch, 0}, text, 0xFFD8C8A0);
    };
    // The dark frame has to come before the keyed area, which cuts an opening into it: 4 pixels
    // remain at the left, right and top, and 36 below, where the layout puts LBUTTON and RBUTTON.
    // The opening has to match DEMMDLTEX of UI_DEMCUSTOM, (20, 40) and 256 x 352; if only one of
    // them moves, the frame covers part of the preview.
    box(16, 36, 264, 392, 0xFF181820);
    // The preview is drawn before the interface's list: its area stays transparent.
    box(20, 40, 256, 352, kCardKey);
    if (!cost) {
        box(296, 64, 320, 172, 0xFF332C40);
        // The step of 59 is that of the part rows in the layout. The first box spans y 66 to 113
        // and takes in the icon at 72 to 107 and DEMNOITEM_ICON_L at 68 to 111; its right edge at
        // 596 stops short of the scroll bar at 598.
        for (int32_t r = 0; r < 3; ++r) box(298, 66 + 59 * r, 298, 48, 0xFF3C3450);
        // Ten rows of 10 pixels from EQSTATENAME's y of 256 end at 356, the bottom of this box,
        // and three columns 108 apart fit its width: 30 places for the 28 part values of
        // CardSampleTexts.
        box(296, 250, 332, 106, 0xFF332C40);
        return argb;
    }
    box(296, 52, 330, 188 - 52, 0xFF332C40);
    label(300, 66, 40, 14, "EP");
    box(443, 64, 26, 18, 0xFF1C1824);
    label(300, 96, 60, 14, "COST");
    box(300, 109, 304, 27, 0xFF1C1824);
    label(300, 147, 60, 14, "PAGES");
    box(439, 145, 20, 18, 0xFF1C1824);
    box(480, 141, 54, 18, 0xFF1C1824);
    label(535, 143, 14, 14, "-");
    box(549, 141, 54, 18, 0xFF1C1824);
    label(460, 196, 60, 14, "LV");
    box(523, 192, 26, 18, 0xFF1C1824);
    label(552, 196, 38, 14, "CELLS");
    box(590, 196, 26, 18, 0xFF1C1824);
    box(286, 222, 336, 196, 0xFF332C40);
    return argb;
}

}  // namespace

std::string CardSampleTexts() {
    std::string text = "# Iris card and DEM windows.\r\n";
    // The quotes keep a comma, as in Weapon, armour, inside its column. Quotes within a value are
    // not escaped, so a value must not hold one.
    auto row = [&text](const std::string& key, const std::string& value) {
        text += key + ",\"" + value + "\"\r\n";
    };
    row("GAME_DEMIC_TITLE", "Chip panel");
    // The DEM part switch and cost windows.
    row("GAME_DEMCUSTOM_WNDCAPTION", "DEM parts");
    // In this array and those below, the position is the number at the end of the key. An entry
    // put in the middle renumbers those after it, and the loop bound has to follow the array's
    // length.
    const char* partKinds[6] = {"Head parts", "Body parts", "Arm parts", "Leg parts", "Back parts", "Arm sets"};
    for (int i = 0; i < 6; ++i) row("GAME_PARTSSWITCH_" + std::to_string(i), partKinds[i]);
    row("GAME_PARTSSWITCH_NOEQUIP", "(take the part off)");
    const char* partValues[28] = {"STR", "DEX", "INT", "VIT", "AGI", "MAG", "Fire", "Water", "Wind", "Earth",
                                  "Blow", "Slash", "Stab", "Shot", "Magic", "Heal", "Load", "Capacity", "Hit",
                                  "Avoid", "Crit", "Guard", "ATK", "MATK", "DEF", "MDEF", "Speed", "Cast"};
    for (int i = 0; i < 28; ++i) row("GAME_DEMFORM_STATIC_" + std::to_string(i), partValues[i]);
    row("GAME_DEMCOST_TITLE", "DEM cost");
    // A numbering of its own, not that of GAME_DEMFORM_STATIC: Load is 3 here and 16 there.
    const char* costRows[21] = {"Max HP", "Max MP", "Max SP", "Load", "Capacity", "STR", "DEX", "INT", "VIT",
                                "AGI", "MAG", "ATK", "MATK", "Hit", "Avoid", "DEF", "MDEF", "Crit", "Guard",
                                "Speed", "Cast"};
    for (int i = 0; i < 21; ++i) row("GAME_DEMCOST_PARAM_" + std::to_string(i), costRows[i]);
    row("GAME_DEMCOST_ERROR_0", "The cost cannot be raised now.");
    row("GAME_DEMCOST_ERROR_1", "You have no EP to spend.");
    row("GAME_DEMCOST_ERROR_2", "That is more EP than you have.");
    row("GAME_DEMCOST_ERROR_3", "The cost is at its maximum.");
    row("GAME_MOVEITEM_EP_0", "EP");
    row("GAME_MOVEITEM_EP_1", "EP");
    // The chip shop.
    row("GAME_CHIPSHOP_TITLE", "Chip shop");
    row("GAME_CHIPSHOP_ERROR_0", "The chip shop is closed.");
    row("GAME_CHIPSHOP_ERROR_1", "You cannot pay for these chips.");
    row("GAME_CHIPSHOP_ERROR_2", "The bag has no room for these chips.");
    row("GAME_CHIPSHOP_ERROR_3", "These chips are no longer on offer.");
    row("GAME_SMSG_WAREHOUSE_ERR5", "You cannot carry more items.");
    row("GAME_SMSG_WAREHOUSE_ERR6", "This item cannot be stored.");
    // The chip warehouse.
    row("GAME_CHIPWARE_TITLE", "Chip warehouse");
    row("GAME_FLYGARDEN_WH_TEXT", "Stored");
    row("GAME_WARE_FILTER", "Show");
    const char* kinds[8] = {"Power", "Guard", "Speed", "Aim", "Mind", "Luck", "Skills", "Cores"};
    for (int i = 0; i < 8; ++i) row("GAME_CHIPWARE_FILLTER_" + std::to_string(i), kinds[i]);
    row("GAME_ITEM_CHIP_ICON", "Chip");
    row("GAME_ITEM_CHIP_EFFECT", "Effect");
    row("GAME_CHIPWARE_HELP", "The warehouse keeps up to %d stacks of chips.");
    // The name comes first and the count second; the arguments have to be passed in that order, so
    // a rewording may not swap them.
    row("GAME_CHIPWARE_GETMSG", "%s x%d taken out of the chip warehouse.");
    row("GAME_CHIPWARE_SETMSG", "%s x%d stored in the chip warehouse.");
    row("GAME_CHIPWARE_WARNING", "%d chips did not fit on their stack and stay in the bag.");
    row("GAME_SMSG_CHIPWAREHOUSE_ERR1", "The chip warehouse cannot be used now.");
    row("GAME_SMSG_CHIPWAREHOUSE_ERR2", "The chips could not be stored.");
    row("GAME_SMSG_CHIPWAREHOUSE_ERR3", "The chips could not be taken out.");
    row("GAME_SMSG_CHIPWAREHOUSE_ERR4", "That stack is full.");
    row("GAME_SMSG_CHIPWAREHOUSE_ERR5", "The bag has no room for the chips.");
    row("GAME_DEMIC_TEST_TITLE", "Chip estimate");
    const char* categories[11] = {"Power chips", "Guard chips", "Speed chips", "Aim chips",   "Mind chips", "Luck chips",
                                  "Blade skills", "Shot skills", "Arcane skills", "Aid skills", "Cores"};
    for (int i = 0; i < 11; ++i) row("GAME_DEMIC_CHIP_LIST_" + std::to_string(i), categories[i]);
    const char* statuses[6] = {"STR", "DEX", "INT", "VIT", "AGI", "MAG"};
    for (int i = 0; i < 6; ++i) row("GAME_DEMIC_CHIP_STATUS_" + std::to_string(i), statuses[i]);
    for (int i = 0; i < 15; ++i) row("GAME_DEMIC_CHIP_CATEGORY_" + std::to_string(i), "Value " + std::to_string(i + 1));
    row("GAME_DEMIC_PANEL_CHANGE_ERROR", "Start editing this page?");
    row("GAME_DEMIC_PANEL_VCASH_ERROR", "This page has lapsed. Edit it anew?");
    row("GAME_DEMIC_PANEL_LOCK_ERROR", "Save this page?");
    row("GAME_DEMIC_PANEL_INIT_ERROR", "Take every chip off this page?");
    row("GAME_DEMIC_LOCK_PAGEM_MOVE", "Save this page before leaving it?");
    row("GAME_DEMIC_ENGAGE_EP_ERROR", "Lay an engage chip here?");
    row("GAME_DEMIC_ENGAGE_REMOVE_ERROR", "Move the engage chips?");
    row("GAME_DEMIC_PANEL_IN_ERROR_0", "No more chips of this kind fit.");
    row("GAME_DEMIC_PANEL_IN_ERROR_2", "A core chip is already laid.");
    row("GAME_DEMIC_PANEL_IN_ERROR_3", "Your level is too low for this chip.");
    row("GAME_DEMIC_PANEL_IN_ERROR_4", "No more skills fit on the panel.");
    for (int i = 0; i < 3; ++i) row("GAME_DEMIC_RESET_ERROR_" + std::to_string(i), "The page cannot be edited now.");
    for (int i = 0; i < 9; ++i) row("GAME_DEMIC_LOCK_ERROR_" + std::to_string(i), "The page could not be saved.");
    for (int i = 1; i <= 2; ++i) row("GAME_DEMIC_ENGAGE_ERROR_" + std::to_string(i), "The engage chip cannot move.");
    // The card holder and its result window.
    row("GAME_CARD_HOLDER_TITLE", "Card holder");
    row("GAME_CARDHOLDER_NO", "No.");
    row("GAME_CARDHOLDER_NAME", "Name");
    row("GAME_CARDHOLDER_STOCK", "Held");
    row("GAME_CARDHOLDER_STYLE", "Slots");
    row("GAME_CARDHOLDER_RARITY", "Rarity");
    // The index is a sum of flags: 1 weapon, 2 armour, 4 trinket. So 5 = 1 + 4 reads Weapon,
    // trinket, and 7 has all three and reads Any. The loop stores each text twice, under the
    // holder's key and under the details window's key.
    const char* positions[8] = {"-", "Weapon", "Armour", "Weapon, armour", "Trinket", "Weapon, trinket",
                                "Armour, trinket", "Any"};
    for (int i = 0; i < 8; ++i) {
        row("GAME_CARDHOLDER_CARD_SETPOS_" + std::to_string(i), positions[i]);
        row("GAME_CARDINFO_CARD_SETPOS_" + std::to_string(i), positions[i]);
    }
    const char* rarities[6] = {"-", "Common", "Uncommon", "Rare", "Very rare", "Legend"};
    for (int i = 0; i < 6; ++i) row("GAME_CARDINFO_CARD_RARITY_" + std::to_string(i), rarities[i]);
    row("GAME_CARDHOLDER_CREATE_ERR", "The card holder cannot be opened now.");
    row("GAME_CARDHOLDER_GET_OK", "The card was taken out of the holder.");
    row("GAME_CARDHOLDER_GET_ERR", "The card could not be taken out.");
    row("GAME_CARDHOLDER_ERR_IN", "The cards could not be put into the holder.");
    row("GAME_CARDHOLDER_SET_OK", "%s was put into the holder.");
    row("GAME_CARDHOLDER_SET_ERR", "%s could not be put in (%d).");
    // Patterns for the frames' file names. The second number is the level and the first is 1 in
    // the sample archive, so 1 and 2 give actframe1_2_s.png. They have to match the names
    // AddCardSampleRecords builds, or they lead to no record.
    row("GAME_IRIS_ACT_CARDFRAME_FILENAME_S", "actframe%d_%d_s.png");
    row("GAME_IRIS_ACT_CARDFRAME_FILENAME_L", "actframe%d_%d_l.png");
    row("GAME_IRIS_SPT_CARDFRAME_FILENAME_S", "sptframe%d_%d_s.png");
    row("GAME_IRIS_SPT_CARDFRAME_FILENAME_L", "sptframe%d_%d_l.png");
    // The card details.
    row("GAME_CARD_INFO_TITLE", "Card details");
    row("GAME_CARD_INFO_STATIC_1", "Rarity");
    row("GAME_CARD_INFO_STATIC_2", "Slots");
    row("GAME_CARDINFO_CARD_ELEMENT", "Elements");
    row("GAME_CARDINFO_CARD_ABLITY", "Abilities");
    row("GAME_CARDINFO_CARD_LIMITED", "Use");
    row("GAME_CARDINFO_CARD_ILLUSTRATOR", "Drawn by");
    row("GAME_CARDINFO_ABLITY_STATIC_0", "Vector");
    row("GAME_CARDINFO_ABLITY_STATIC_1", "Level");
    row("GAME_CARDINFO_ABLITY_STATIC2_0", "Ability");
    row("GAME_CARDINFO_ABLITY_STATIC2_1", "Value");
    const char* tips[4] = {"The card as an item", "The card's data", "The card's tale", "What the abilities give"};
    for (int i = 0; i < 4; ++i) row("GAME_CARD_TIP_" + std::to_string(i), tips[i]);
    // Covers each kind that CardSampleAbilityVectors uses except the filler NONE. The shown text
    // is the kind itself with blanks for underscores: PAYLOAD_FIX_UP becomes PAYLOAD FIX UP.
    for (const char* kind : {"STR_UP", "DEX_UP", "VIT_UP", "PAYLOAD_FIX_UP", "ATK_FIX_UP", "DEF_UP"}) {
        std::string shown = kind;
        for (char& ch : shown) ch = ch == '_' ? ' ' : ch;
        row(std::string("GAME_RELEASE_ABILITY_") + kind, shown);
    }
    return text;
}

std::string CardSampleCardTable() {
    std::string text = "# cards\r\n";
    for (const SampleCard& c : kSampleCards) text += CardRow(c);
    return text;
}

// A row is an id, a name and ten (kind, value) pairs, with NONE,0 filling the places left over, so
// each row has 22 columns. A kind may occur more than once: in vector 1 STR_UP stands at places 1,
// 2 and 4 with the values 5, 3 and 8. The sample cards refer to ids 1 to 3, so these rows have to
// stay as long as the cards do.
std::string CardSampleAbilityVectors() {
    return "1,Strength,STR_UP,5,STR_UP,3,DEX_UP,2,STR_UP,8,NONE,0,NONE,0,NONE,0,NONE,0,NONE,0,NONE,0\r\n"
           "2,Packing,PAYLOAD_FIX_UP,25,PAYLOAD_FIX_UP,50,NONE,0,NONE,0,NONE,0,NONE,0,NONE,0,NONE,0,NONE,0,NONE,0\r\n"
           "3,Guard,VIT_UP,2,DEF_UP,4,VIT_UP,5,NONE,0,NONE,0,NONE,0,NONE,0,NONE,0,NONE,0,NONE,0\r\n";
}

// Makes three groups of items: chips, DEM parts and cards. FullItemRow gets (column, text) pairs
// for just the columns that matter here; the id goes to column 0 and again to column 2.
std::string CardSampleItemRows() {
    std::string rows;
    // The DEM chips of the chip warehouse: two that stack, one that does not.
    for (const auto& [id, name, stacks] : {std::tuple{6351, "Red chip", true}, std::tuple{6352, "Blue chip", true},
                                            std::tuple{6353, "Core chip", false}}) {
        rows += FullItemRow({{0, std::to_string(id)}, {2, std::to_string(id)}, {3, name}, {5, "DEMIC_CHIP"},
                             {6, "10"}, {7, "1"}, {17, stacks ? "1" : "0"}});
    }
    // The DEM parts of the part switch (the realm keeps the same rows);
    // columns 90 and 91 let both sexes wear them, column 92 is the required level.
    for (const realm::RealmDemPartRow& part : realm::kRealmDemPartRows) {
        rows += FullItemRow({{0, std::to_string(part.itemId)}, {2, std::to_string(part.itemId)}, {3, part.name},
                             {5, part.kind}, {6, "40"}, {90, "1"}, {91, "1"}, {92, std::to_string(part.level)}});
    }
    // The item takes the card's own id, so item 9001 and card 9001 belong together. Column 8 rises
    // with the rarity, from 10 + 1 * 3 = 13 to 10 + 5 * 3 = 25.
    for (const SampleCard& c : kSampleCards) {
        // Weight and capacity in tenths; column 17 marks a card that stacks.
        rows += FullItemRow({{0, std::to_string(c.id)}, {2, std::to_string(c.id)}, {3, c.name}, {5, "IRIS_CARD"},
                             {6, "200"}, {7, "5"}, {8, std::to_string(10 + c.rarity * 3)}, {17, "1"}});
    }
    return rows;
}

// Adds the layouts to xml by way of AppendSampleWindows. Each is a window name with its controls,
// where px and py give the position, cx and cy the size, and addy the step from one repeated
// control to the next. In UI_CHIPWAREHOUSE the eighth filter box lands at 84 + 7 * 17 = 203 and
// ends at 217, above LINE2 at 226.
void AppendCardSampleWindows(std::string& xml) {
    // The numbers here and in the painted backgrounds depend on each other. In UI_CARDHOLDER the
    // first list row starts at 76 + 20 = 96 and the eighteenth at 96 + 17 * 17 = 385, so it ends
    // at 401 and clears the page controls at 406. In UI_DEMCUSTOM the part rows and the value grid
    // lie over the boxes of DemBackground. Moving a control may therefore call for a change in the
    // picture as well.
    AppendSampleWindows(
        xml, {
                 // The holder: the name, the five list headers (the rows follow
                 // 20 + 17 r below them), the view buttons, the tabs and the
                 // page controls under the 6 x 3 cards.
                 {"UI_CARDHOLDER",
                  {{"BASE", {{"cx", 530}, {"cy", 436}}},
                   {"CHR_NAME", {{"px", 20}, {"py", 30}, {"cx", 300}, {"cy", 16}}},
                   {"CARD_NO", {{"px", 40}, {"py", 76}, {"cx", 70}, {"cy", 16}}},
                   {"CARD_NAME", {{"px", 112}, {"py", 76}, {"cx", 190}, {"cy", 16}}},
                   {"CARD_STOCK", {{"px", 304}, {"py", 76}, {"cx", 50}, {"cy", 16}}},
                   {"CARD_STYLE", {{"px", 356}, {"py", 76}, {"cx", 74}, {"cy", 16}}},
                   {"CARD_LEA", {{"px", 432}, {"py", 76}, {"cx", 68}, {"cy", 16}}},
                   {"NORMAL_BTN", {{"px", 350}, {"py", 26}, {"cx", 70}, {"cy", 20}}},
                   {"MANIA_BTN", {{"px", 428}, {"py", 26}, {"cx", 70}, {"cy", 20}}},
                   {"TABCTRL", {{"px", 14}, {"py", 52}, {"cx", 320}, {"cy", 18}}},
                   {"FIVE_LEFTBTN", {{"px", 196}, {"py", 406}, {"cx", 16}, {"cy", 16}}},
                   {"ONE_LEFTBTN", {{"px", 216}, {"py", 406}, {"cx", 16}, {"cy", 16}}},
                   {"PAGE_EDIT", {{"px", 238}, {"py", 406}, {"cx", 28}, {"cy", 16}}},
                   {"PAGE_MAX_TEXT", {{"px", 268}, {"py", 406}, {"cx", 36}, {"cy", 16}}},
                   {"ONE_RIGHTBTN", {{"px", 308}, {"py", 406}, {"cx", 16}, {"cy", 16}}},
                   {"FIVE_RIGHTBTN", {{"px", 328}, {"py", 406}, {"cx", 16}, {"cy", 16}}}}},
                 // The chip warehouse: the bag grid left, the stored grid in the
                 // middle, the sort, filter and chip block column right.
                 {"UI_CHIPWAREHOUSE",
                  {{"BASE", {{"px", 200}, {"py", 150}, {"cx", 560}, {"cy", 330}}},
                   {"TAB", {{"px", 10}, {"py", 24}, {"cx", 64}, {"cy", 16}}},
                   {"LINE0", {{"px", 208}, {"py", 20}, {"cx", 2}, {"cy", 300}}},
                   {"LINE1", {{"px", 418}, {"py", 20}, {"cx", 2}, {"cy", 300}}},
                   {"LINE2", {{"px", 420}, {"py", 226}, {"cx", 136}, {"cy", 2}}},
                   {"HAVEICON", {{"px", 10}, {"py", 44}, {"cx", 36}, {"cy", 36}}},
                   {"HAVESCBAR", {{"px", 190}, {"py", 44}, {"cx", 16}, {"cy", 252}}},
                   {"WHICON", {{"px", 216}, {"py", 44}, {"cx", 36}, {"cy", 36}}},
                   {"WHSCBAR", {{"px", 398}, {"py", 44}, {"cx", 16}, {"cy", 252}}},
                   {"KINDSTR", {{"px", 220}, {"py", 28}, {"cx", 60}, {"cy", 14}}},
                   {"KINDNUM_FRAM", {{"px", 300}, {"py", 22}, {"cx", 92}, {"cy", 18}}},
                   {"KINDNUM", {{"px", 310}, {"py", 28}, {"cx", 80}, {"cy", 14}}},
                   {"KINDNUM_HELP", {{"px", 300}, {"py", 22}, {"cx", 92}, {"cy", 18}}},
                   {"SORTBTN", {{"px", 428}, {"py", 24}, {"cx", 56}, {"cy", 16}, {"addy", 20}}},
                   {"FILLTERSTR", {{"px", 432}, {"py", 74}, {"cx", 100}, {"cy", 14}}},
                   {"CHKBOX", {{"px", 428}, {"py", 84}, {"cx", 14}, {"cy", 14}, {"addy", 17}}},
                   {"FILLTER", {{"px", 450}, {"py", 88}, {"cx", 100}, {"cy", 14}, {"addy", 17}}},
                   {"CHIPBLOCK", {{"px", 432}, {"py", 236}, {"cx", 60}, {"cy", 14}}},
                   {"CHIPBLOCKICON", {{"px", 428}, {"py", 248}, {"cx", 36}, {"cy", 36}}},
                   {"CHIPNAME", {{"px", 472}, {"py", 254}, {"cx", 84}, {"cy", 16}}},
                   {"CHIPEFFECT", {{"px", 432}, {"py", 290}, {"cx", 60}, {"cy", 14}}},
                   {"CHIPEFFECTSTR", {{"px", 432}, {"py", 304}, {"cx", 124}, {"cy", 14}}},
                   {"OKBTN", {{"px", 86}, {"py", 304}, {"cx", 56}, {"cy", 16}}}}},
                 // The chip shop: only the list bar and the basket are placed by
                 // the layout; every other control has its fixed place.
                 {"UI_DEMCHIPSHOP",
                  {{"BASE", {{"cx", 640}, {"cy", 444}}},
                   {"LISTSCROLL", {{"px", 592}, {"py", 72}, {"cx", 16}, {"cy", 352}}},
                   {"BASKETICON", {{"px", 40}, {"py", 72}, {"cx", 36}, {"cy", 36}}}}},
                 // The DEM part switch and cost windows: the preview on the left,
                 // the part rows (59 apart), the kind controls and the value
                 // grid (columns 108 apart, rows 10) on the right.
                 {"UI_DEMCUSTOM",
                  {{"BASE", {{"cx", 640}, {"cy", 444}}},
                   {"DEMMDLTEX", {{"px", 20}, {"py", 40}, {"cx", 256}, {"cy", 352}}},
                   {"LBUTTON", {{"px", 40}, {"py", 400}, {"cx", 40}, {"cy", 24}}},
                   {"RBUTTON", {{"px", 216}, {"py", 400}, {"cx", 40}, {"cy", 24}}},
                   {"SWITCHBTNUP", {{"px", 300}, {"py", 34}, {"cx", 18}, {"cy", 14}}},
                   {"SWITCHBTNDOWN", {{"px", 300}, {"py", 48}, {"cx", 18}, {"cy", 14}}},
                   {"PARTKINDNAME", {{"px", 324}, {"py", 38}, {"cx", 196}, {"cy", 20}}},
                   {"DROPLISTBTN", {{"px", 524}, {"py", 39}, {"cx", 18}, {"cy", 18}}},
                   {"ITEMICON", {{"px", 300}, {"py", 72}, {"cx", 36}, {"cy", 36}}},
                   {"DEMNOITEM_ICON_L", {{"px", 300}, {"py", 68}, {"cx", 36}, {"cy", 44}}},
                   {"DEMNOITEM_ICON_R", {{"px", 340}, {"py", 68}, {"cx", 250}, {"cy", 44}}},
                   {"PARTNAME", {{"px", 344}, {"py", 72}, {"cx", 240}, {"cy", 16}}},
                   {"CANEQNUM", {{"px", 344}, {"py", 92}, {"cx", 110}, {"cy", 14}}},
                   {"CANEQLV", {{"px", 456}, {"py", 92}, {"cx", 36}, {"cy", 14}}},
                   {"REMOVEBTN", {{"px", 520}, {"py", 90}, {"cx", 64}, {"cy", 18}}},
                   {"SCRBAR", {{"px", 598}, {"py", 68}, {"cx", 16}, {"cy", 162}}},
                   {"EQSTATENAME", {{"px", 304}, {"py", 256}, {"cx", 70}, {"cy", 10}}},
                   {"EQSTATENUM", {{"px", 374}, {"py", 256}, {"cx", 30}, {"cy", 10}}}}},
                 {"UI_CHIPWHOUSE_WARNING",
                  {{"BASE", {{"px", 380}, {"py", 300}, {"cx", 260}, {"cy", 90}}},
                   {"MSG", {{"px", 10}, {"py", 10}, {"cx", 240}, {"cy", 44}}},
                   {"OKBTN", {{"px", 0}, {"py", 0}, {"cx", 48}, {"cy", 16}}}}},
                 {"UI_CARDHOLDER_RESULT",
                  {{"BASE", {{"cx", 360}, {"cy", 200}}},
                   {"STATIC", {{"px", 12}, {"py", 12}, {"cx", 320}, {"cy", 14}}},
                   {"OKBTN", {{"px", 0}, {"py", 0}, {"cx", 48}, {"cy", 16}}},
                   {"SCBAR", {{"px", 0}, {"py", 10}, {"cx", 16}, {"cy", 160}}}}},
                 // The details: the large card on the left, the tabs' fields on the right.
                 {"UI_CARDINFO",
                  {{"BASE", {{"cx", 460}, {"cy", 344}}},
                   {"CARD_NAME", {{"px", 224}, {"py", 6}, {"cx", 220}, {"cy", 18}}},
                   {"CARD_NO", {{"px", 224}, {"py", 26}, {"cx", 220}, {"cy", 14}}},
                   {"TABCTRL", {{"px", 214}, {"py", 44}, {"cx", 230}, {"cy", 17}}},
                   {"CARD_PAYLORD", {{"px", 230}, {"py", 72}, {"cx", 60}, {"cy", 14}}},
                   {"CARD_CAP", {{"px", 230}, {"py", 90}, {"cx", 60}, {"cy", 14}}},
                   {"CARD_JUDGMENT", {{"px", 230}, {"py", 108}, {"cx", 200}, {"cy", 14}}},
                   {"CARD_STOCK", {{"px", 230}, {"py", 126}, {"cx", 200}, {"cy", 14}}},
                   {"CARD_ASSORTMENT", {{"px", 230}, {"py", 144}, {"cx", 96}, {"cy", 14}}},
                   {"CARD_STATIC", {{"px", 230}, {"py", 52}, {"cx", 80}, {"cy", 14}}},
                   {"CARD_DATA", {{"px", 314}, {"py", 52}, {"cx", 130}, {"cy", 14}}},
                   {"CARD_ELEMENT_STATIC", {{"px", 230}, {"py", 112}, {"cx", 200}, {"cy", 14}}},
                   {"CARD_ELEMENT_GRP", {{"px", 234}, {"py", 128}, {"cx", 16}, {"cy", 16}}},
                   {"CARD_ELEMENT", {{"px", 228}, {"py", 146}, {"cx", 22}, {"cy", 14}}},
                   {"CARD_ABLITY_STATIC", {{"px", 230}, {"py", 166}, {"cx", 200}, {"cy", 14}}},
                   {"CARD_ABLITY", {{"px", 236}, {"py", 182}, {"cx", 150}, {"cy", 12}}},
                   {"CARD_ABLITY_NUM", {{"px", 390}, {"py", 182}, {"cx", 50}, {"cy", 12}}},
                   {"CARD_LIMITED_STATIC", {{"px", 230}, {"py", 224}, {"cx", 200}, {"cy", 14}}},
                   {"CARD_LIMITEDTEXT", {{"px", 230}, {"py", 240}, {"cx", 196}, {"cy", 84}}},
                   {"CARD_SCBAR", {{"px", 428}, {"py", 240}, {"cx", 16}, {"cy", 84}}},
                   {"CARD_FlAVORTEXT", {{"px", 230}, {"py", 72}, {"cx", 196}, {"cy", 200}}},
                   {"CARD_SCBAR2", {{"px", 428}, {"py", 72}, {"cx", 16}, {"cy", 200}}},
                   {"CARD_ILLUSTRATOR_TEXT", {{"px", 230}, {"py", 284}, {"cx", 90}, {"cy", 14}}},
                   {"CARD_ILLUSTRATOR", {{"px", 324}, {"py", 284}, {"cx", 120}, {"cy", 14}}},
                   {"CARD_ABSTATIC", {{"px", 230}, {"py", 72}, {"cx", 70}, {"cy", 14}}},
                   {"CARD_ABDATA", {{"px", 302}, {"py", 72}, {"cx", 100}, {"cy", 14}}},
                   {"CARD_ABSTATIC2", {{"px", 222}, {"py", 116}, {"cx", 176}, {"cy", 18}}},
                   {"CARD_POSBTN", {{"px", 408}, {"py", 71}, {"cx", 14}, {"cy", 8}}},
                   {"CARD_LVBTN", {{"px", 408}, {"py", 91}, {"cx", 14}, {"cy", 8}}}}},
             });
}

// Returns false without drawing when the id belongs to none of these sprites. The row's own x and
// y place the drawing, so fill has to work in the coordinates of the sprite page.
bool PaintCardSprite(const UiSpriteEntry& row, const PageFill& fill) {
    // The DEM cost bar: its fill (2432), the spare (2433), the full bar (2434) and its end (2435).
    if (row.id >= 2432 && row.id <= 2435) {
        // Blue for 2432 and 2433, amber for 2434 and 2435. The lighter strip of 3 pixels goes over
        // the top of the body, so it has to be painted second, and only the end piece carries a
        // label.
        const bool full = row.id >= 2434;
        fill(row.x, row.y, row.width, row.height, full ? 0xFFE0A030 : 0xFF40A0E0);
        fill(row.x, row.y, row.width, 3, full ? 0xFFFFE090 : 0xFFA0E0FF);
        if (row.id == 2435) PaintSpriteLabel(fill, row, "MAX", 0xFF302010);
        return true;
    }
    for (const CardSpriteLabel& l : kCardSpriteLabels) {
        if (row.id < l.firstId || row.id >= l.firstId + l.count) continue;
        const int32_t state = row.id - l.firstId;
        // Tabs alternate normal and selected; buttons: normal, hover, pressed/focus.
        const bool tab = l.firstId == 2376 || l.firstId == 2275;
        // In a tab group the odd states are the selected ones, so 2377, 2379 and 2381 light up. In
        // other groups only state 1 does, so 2374, state 3 of its group, stays plain.
        const bool lit = tab ? state % 2 == 1 : state == 1;
        // The DEM buttons' fifth look is their disabled one.
        const bool dimmed = !tab && l.count == 5 && state == 4 && row.id >= 2409 && row.id <= 2431;
        // dimmed is asked first in each colour choice. It holds for 2413, 2418, 2424 and 2431; the
        // OK group from 2395 also has five states but lies outside the id range, so 2399 looks
        // normal. Body, rim and label go down in this order because the later ones lie on top of
        // the body.
        fill(row.x, row.y, row.width, row.height, dimmed ? 0xFF403C44 : lit ? 0xFF6A4C90 : 0xFF3C2C54);
        PaintSpriteRim(fill, row, dimmed ? 0xFF706878 : lit ? 0xFFFFE060 : 0xFFB8A8D0);
        PaintSpriteLabel(fill, row, l.labels[state], dimmed ? 0xFF908898 : 0xFFF0F0F0);
        return true;
    }
    return false;
}

// Called with one archive's id at a time: 2 gets the DEM part icons, 8 the card pictures and
// frames, and for other ids the writer is left as it is.
void AddCardSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    constexpr ArchiveId kItemIcons = 2;
    if (id == kItemIcons) {
        // The DEM parts' icons: heads blue, bodies green, arms red, legs and backs amber.
        char icon[24];
        for (const realm::RealmDemPartRow& part : realm::kRealmDemPartRows) {
            const std::string_view kind = part.kind;
            // Decided from the top: head, then body, then red for any other kind that contains
            // PARTS_ except leg and back. The find looks anywhere in the name, so a kind with
            // something in front of PARTS_ counts too; what remains is amber.
            const uint32_t colour = kind == "PARTS_HEAD"   ? 0xFF4878D8
                                    : kind == "PARTS_BODY" ? 0xFF48A860
                                    : kind.find("PARTS_") != std::string_view::npos && kind != "PARTS_LEG" &&
                                              kind != "PARTS_BACK"
                                        ? 0xFFD05040
                                        : 0xFFD8A030;
            // The p is not part of the conversion: %u prints the id and p.TGA follows. Ten digits,
            // these five characters and the final zero make 16 bytes, which fit the 24.
            std::snprintf(icon, sizeof icon, "%up.TGA", part.itemId);
            const std::vector<uint8_t> picture = SampleIconPicture(colour);
            writer.Add(icon, std::span<const uint8_t>(picture));
        }
        return;
    }
    if (id != kIrisCardArchive) return;
    char name[48];
    for (const SampleCard& c : kSampleCards) {
        std::snprintf(name, sizeof name, "%diris_s.png", c.id);
        AddIrisPicture(writer, name, 68, 95, IrisCardPicture(c.id, 68, 95));
        std::snprintf(name, sizeof name, "%diris_l.png", c.id);
        AddIrisPicture(writer, name, 210, 294, IrisCardPicture(c.id, 210, 294));
    }
    // The 0 is only the colour seed and gives the neutral colours of IrisCardPicture; the name is
    // fixed, and no card of kSampleCards has this number.
    AddIrisPicture(writer, "10000000iris_s.png", 68, 95, IrisCardPicture(0, 68, 95));
    AddIrisPicture(writer, "10000000iris_l.png", 210, 294, IrisCardPicture(0, 210, 294));
    for (int level = 0; level < 4; ++level) {
        for (const bool support : {false, true}) {
            const char* prefix = support ? "spt" : "act";
            std::snprintf(name, sizeof name, "%sframe1_%d_s.png", prefix, level);
            AddIrisPicture(writer, name, 68, 95, IrisCardFrame(support, level, 68, 95));
            std::snprintf(name, sizeof name, "%sframe1_%d_l.png", prefix, level);
            AddIrisPicture(writer, name, 210, 294, IrisCardFrame(support, level, 210, 294));
        }
    }
}

// Writes nine bitmaps as loose files below root, not into an archive. It stops at the first write
// that fails, returns false and names the file in error unless that pointer is null; files written
// before then stay on disk.
bool WriteCardSampleFiles(const std::string& root, std::string* error) {
    const std::string folder = root + "/data/sprite/interface/iris/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    struct Background {
        const char* name;
        int32_t w, h;
        // 0 to 2 is a view of HolderBackground; 3 to 5 picks a tint for ReplaceBackground once 3
        // is taken off.
        int view;
    };
    for (const Background& b : {Background{"winBG_cardholder.bmp", 528, 24, 0},
                                Background{"winBG_holder_simple.bmp", 502, 330, 1},
                                Background{"winBG_holder_detail.bmp", 502, 330, 2},
                                Background{"winBG_chg_weapon.bmp", 638, 428, 3},
                                Background{"winBG_chg_armor.bmp", 638, 428, 4},
                                Background{"winBG_chg_acs.bmp", 638, 428, 5}}) {
        static constexpr uint32_t kReplacePanels[3] = {0xFF4A3040, 0xFF30404A, 0xFF404A30};  // weapon, armour, accessory
        // winBG_chg_armor.bmp has view 4 and so takes kReplacePanels[1]. The index is worked out
        // only on the branch for 3 and up, so it stays within 0 to 2.
        const std::vector<uint32_t> picture = b.view < 3 ? HolderBackground(b.w, b.h, b.view)
                                                         : ReplaceBackground(b.w, b.h, kReplacePanels[b.view - 3]);
        const std::vector<uint8_t> bmp = EncodeBmp24(static_cast<uint32_t>(b.w), static_cast<uint32_t>(b.h), picture);
        // The string is built from iterators, so zero bytes in the bitmap do not cut it short.
        if (!platform::WriteFileAtomically(folder + b.name, std::string(bmp.begin(), bmp.end()))) {
            if (error) *error = "cannot write " + folder + b.name;
            return false;
        }
    }
    const std::string dem = root + "/data/sprite/interface/dem/";
    std::filesystem::create_directories(dem, ec);
    for (const auto& [name, cost] : {std::pair{"winBG_parts_setup.bmp", false}, std::pair{"winBG_costlimit.bmp", true}}) {
        const std::vector<uint8_t> bmp = EncodeBmp24(638, 428, DemBackground(638, 428, cost));
        if (!platform::WriteFileAtomically(dem + name, std::string(bmp.begin(), bmp.end()))) {
            if (error) *error = "cannot write " + dem + name;
            return false;
        }
    }
    // The size appears twice and has to be the same in both calls, since the encoder gets the
    // pixels as one flat run of 630 * 450 values.
    const std::vector<uint8_t> demic = EncodeBmp24(630, 450, DemicBackground(630, 450));
    if (!platform::WriteFileAtomically(dem + "winBG_demic.bmp", std::string(demic.begin(), demic.end()))) {
        if (error) *error = "cannot write " + dem + "winBG_demic.bmp";
        return false;
    }
    return true;
}

}  // namespace tools
