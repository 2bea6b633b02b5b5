/*
 * Paints placeholder art for the heads-up sprites as plain rectangles, sent one by one to the
 * caller's PageFill. PaintHudSprite is the entry: it turns away ids that IsHudSprite doesn't list,
 * clears the sprite's box, then tries the four window painters until one accepts the id. The
 * painters choose a picture by id range and derive set, state or label from the offset within that
 * range. Letters come from a small built-in bitmap font. PaintSpriteRim and PaintSpriteLabel offer
 * the rim and the centred text to other painters too.
 */
#include "tools/hud_sprite_art.h"

#include <array>
#include <string>
#include <string_view>

namespace tools {

namespace {

// A 3 x 5 font for the digits, signs and capitals the heads-up pictures carry.
struct HudGlyph {
    char c;
    std::array<uint8_t, 5> rows;  // three bits a row, high bit left
};
// Rows run from top to bottom. 'L' is {4, 4, 4, 4, 7}: binary 100 four times for the stem, then
// 111 for the foot. Lower-case letters, the space and 'Z' have no entry.
constexpr HudGlyph kHudGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'/', {1, 1, 2, 4, 4}}, {'%', {5, 1, 2, 4, 5}},
    {'.', {0, 0, 0, 0, 2}}, {'-', {0, 0, 7, 0, 0}}, {'+', {0, 2, 7, 2, 0}}, {'$', {3, 6, 2, 3, 6}},
    {'?', {7, 1, 3, 0, 2}}, {'<', {1, 2, 4, 2, 1}}, {'>', {4, 2, 1, 2, 4}}, {'A', {2, 5, 7, 5, 5}},
    {'B', {6, 5, 6, 5, 6}}, {'C', {7, 4, 4, 4, 7}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}},
    {'F', {7, 4, 6, 4, 4}}, {'G', {7, 4, 5, 5, 7}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}},
    {'J', {1, 1, 1, 5, 7}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}},
    {'N', {6, 5, 5, 5, 5}}, {'O', {7, 5, 5, 5, 7}}, {'P', {7, 5, 7, 4, 4}}, {'Q', {7, 5, 5, 7, 1}},
    {'R', {6, 5, 6, 5, 5}}, {'S', {7, 4, 7, 1, 7}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}},
    {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}},
};

const HudGlyph* FindHudGlyph(char c) {
    for (const HudGlyph& g : kHudGlyphs) {
        if (g.c == c) return &g;
    }
    return nullptr;
}

// Writes text from (x, y) at the pixel scale, one blank column between letters.
void Text(const PageFill& fill, int32_t x, int32_t y, std::string_view text, uint32_t argb, int32_t scale = 1) {
    for (char c : text) {
        // A character without a glyph draws nothing but still moves x on, which is how the space
        // in "ROW 6" works.
        if (const HudGlyph* g = FindHudGlyph(c)) {
            for (int32_t r = 0; r < 5; ++r) {
                for (int32_t b = 0; b < 3; ++b) {
                    // Bit 4 is the left column, 2 the middle and 1 the right; each set bit becomes
                    // a square of scale x scale pixels.
                    if (g->rows[static_cast<size_t>(r)] & (4 >> b)) fill(x + b * scale, y + r * scale, scale, scale, argb);
                }
            }
        }
        x += 4 * scale;
    }
}

// Each letter advances 4 * scale, and the blank column after the last one is taken off: "EXP" at
// scale 1 is 3 * 4 - 1 = 11 wide. An empty text gives -scale, which does no harm in CentredText as
// there is nothing to draw.
int32_t TextWidth(std::string_view text, int32_t scale) { return static_cast<int32_t>(text.size()) * 4 * scale - scale; }

// Text centred in the row's box.
void CentredText(const PageFill& fill, const UiSpriteEntry& row, std::string_view text, uint32_t argb,
                 int32_t scale = 1) {
    // Nothing is clipped: a text larger than the box runs over its edges on both sides. In a box
    // of 24 x 24, "ST" at scale 2 is 14 x 10 and starts 5 pixels in and 7 down.
    Text(fill, row.x + (row.width - TextWidth(text, scale)) / 2, row.y + (row.height - 5 * scale) / 2, text, argb,
         scale);
}


// A button face: body, a rim lit on hover or focus, and its label.
void Button(const PageFill& fill, const UiSpriteEntry& row, std::string_view label, bool lit, int32_t scale = 1) {
    // The body goes first, because it fills the whole box and would cover the rim and label.
    fill(row.x, row.y, row.width, row.height, lit ? 0xFF4A5C90 : 0xFF2C3658);
    PaintSpriteRim(fill, row, lit ? 0xFFFFE060 : 0xFF8C9CC8);
    CentredText(fill, row, label, 0xFFF0F0F0, scale);
}

void Panel(const PageFill& fill, const UiSpriteEntry& row) {
    fill(row.x, row.y, row.width, row.height, 0xB0101828);
    PaintSpriteRim(fill, row, 0xFF6C7898);
}

// ---- main window ----

void GaugeFill(const PageFill& fill, const UiSpriteEntry& row) {
    constexpr uint32_t kColours[5] = {0xFFD83030, 0xFF3068E0, 0xFFE0C030, 0xFF40C060, 0xFFB050E0};
    // Valid for ids 518 to 522 only, one colour each; the caller checks the range.
    const uint32_t colour = kColours[row.id - 518];
    fill(row.x, row.y, row.width, row.height, colour);
    // A light stripe two pixels high, one pixel below the top. Each channel is halved and raised
    // by 0x80, so 0xFFD83030 becomes 0xFFEC9898. The mask 0xFEFEFE drops each channel's lowest
    // bit, which the shift would otherwise push into the channel below.
    fill(row.x, row.y + 1, row.width, 2, (colour & 0xFF000000) | ((colour & 0xFEFEFE) >> 1) | 0x808080);
}

// Left, middle and right pieces of a gauge's well.
void GaugeFrame(const PageFill& fill, const UiSpriteEntry& row) {
    // Ids come in threes: 523 is a left piece, 524 a middle and 525 a right one, and so on up to
    // 537. Only the outer pieces get a side edge, so the three join without a seam.
    const int32_t piece = (row.id - 523) % 3;
    fill(row.x, row.y, row.width, row.height, 0xE0080810);
    fill(row.x, row.y, row.width, 1, 0xFFB0B8D0);
    fill(row.x, row.y + row.height - 1, row.width, 1, 0xFF707890);
    if (piece == 0) fill(row.x, row.y, 1, row.height, 0xFFB0B8D0);
    if (piece == 2) fill(row.x + row.width - 1, row.y, 1, row.height, 0xFF707890);
}

void Label(const PageFill& fill, const UiSpriteEntry& row) {
    constexpr std::string_view kTexts[] = {"LV", "JOB", "CL", "EXP", "HP", "MP", "SP", "EP"};
    constexpr uint32_t kColours[] = {0xFFFFE080, 0xFFFFE080, 0xFFFFE080, 0xFFA0F0A0,
                                     0xFFFFA0A0, 0xFFA0C0FF, 0xFFFFF0A0, 0xFFE0B0FF};
    // Id 2682 gives index 4, "HP" in light red. Both lists need one entry for each id from 2678 to
    // 2685.
    const auto i = static_cast<size_t>(row.id - 2678);
    Text(fill, row.x + 1, row.y + 2, kTexts[i], kColours[i]);
}

// A digit or sign of the digit sets: index 0..9 digits, then the slash, plus,
// minus and point of a set (the plain set's sign at index 10 is the slash too).
void Digit(const PageFill& fill, const UiSpriteEntry& row, int32_t index, uint32_t argb, int32_t scale) {
    constexpr std::string_view kSigns = "/+-.";
    // After the digits, index 10 is the slash, 11 the plus, 12 the minus and 13 the point; the
    // remainder keeps higher indexes inside the list.
    const char c = index < 10 ? static_cast<char>('0' + index) : kSigns[static_cast<size_t>(index - 10) % kSigns.size()];
    // The view points at the local c, which is fine because Text has finished with it before this
    // function returns.
    const std::string_view text(&c, 1);
    Text(fill, row.x + (row.width - 3 * scale) / 2, row.y + (row.height - 5 * scale) / 2, text, argb, scale);
}

// A digit or sign the windows draw on parchment and on dark panels alike:
// its colour inside a dark rim one pixel wide.
void RimmedDigit(const PageFill& fill, const UiSpriteEntry& row, int32_t index, uint32_t argb, int32_t scale = 1) {
    constexpr uint32_t kDigitRim = 0xFF1A1008;
    // Stands in for the real fill: it widens every rectangle by one pixel on each side and ignores
    // the colour passed in. A glyph of 3 x 5 gets a rim of 5 x 7, and one of 6 x 10 gets 8 x 12,
    // so the box needs that much room.
    const PageFill rim = [&fill](int32_t x, int32_t y, int32_t w, int32_t h, uint32_t) {
        fill(x - 1, y - 1, w + 2, h + 2, kDigitRim);
    };
    // The rim must be complete before the digit is drawn, since the widened squares overlap
    // neighbouring strokes and would cover them.
    Digit(rim, row, index, kDigitRim, scale);
    Digit(fill, row, index, argb, scale);
}

// The gold sprite: a coin.
void GoldCoin(const PageFill& fill, const UiSpriteEntry& row) {
    // Two crossing rectangles make a dark shape with its corner pixels missing, so it looks round.
    // The lighter face then leaves one dark pixel as an outline, and a small glint goes on top.
    fill(row.x + 2, row.y + 1, row.width - 4, row.height - 2, 0xFF8A6010);
    fill(row.x + 1, row.y + 2, row.width - 2, row.height - 4, 0xFF8A6010);
    fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, 0xFFF0C040);
    fill(row.x + 3, row.y + 3, 2, 2, 0xFFFFF0B0);
}

bool PaintMainWindowSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    if (id >= 518 && id <= 522) {
        GaugeFill(fill, row);
    } else if (id >= 523 && id <= 537) {
        GaugeFrame(fill, row);
    } else if (id >= 2678 && id <= 2685) {
        Label(fill, row);
    } else if (id >= 769 && id <= 838) {
        // Sets 0..4: normal, lowered (red), raised (green), blue and the windows' usual gold.
        constexpr uint32_t kSetColours[5] = {0xFFFFFFFF, 0xFFFF6060, 0xFF60E060, 0xFF80A0FF, 0xFFFFD040};
        // Each set holds 14 sprites, ten digits and four signs. Id 793 is offset 24: set 1 (red),
        // index 10, the slash.
        RimmedDigit(fill, row, (id - 769) % 14, kSetColours[(id - 769) / 14]);
    } else if (id >= 846 && id <= 855) {
        // These large digits are drawn without the dark rim.
        Digit(fill, row, id - 846, 0xFFFFFFFF, 2);
    } else if (id == 627) {
        GoldCoin(fill, row);
    } else if (id == 856 || id == 839 || id == 840) {
        // The special glyphs: the slash (856; the status sheet's points of a
        // maximum), then the plus and minus the status sheet puts before a
        // bonus (839, 840).
        RimmedDigit(fill, row, id == 856 ? 10 : id == 839 ? 11 : 12, 0xFFFFE8A0, 2);
    } else if (id >= 841 && id <= 845) {
        fill(row.x + 1, row.y, 1, row.height, 0xFFFFFFFF);
    } else if (id == 2673) {
        fill(row.x + 2, row.y, 1, 1, 0xFFFFFFFF);  // the point sits at the digits' foot, drawn 5 lower
    } else if (id >= 2661 && id <= 2672) {
        // Small digits 0..9, then the separator, per cent and point signs.
        constexpr int32_t kSigns[3] = {10, 11, 12};
        Digit(fill, row, id <= 2670 ? id - 2661 : kSigns[id - 2671], 0xFFFFFFFF, 1);
    } else {
        return false;
    }
    return true;
}

// ---- shortcut bar ----

void Triangle(const PageFill& fill, const UiSpriteEntry& row, bool up, uint32_t argb) {
    // Two rows stay free above and below. Each line is 2 * half + 1 wide, growing downwards for an
    // up arrow and shrinking for a down arrow. A height of 10 gives six lines, the widest 11
    // pixels, so the box must be at least that wide; a height of 4 or less draws nothing.
    const int32_t size = row.height - 4;
    for (int32_t i = 0; i < size; ++i) {
        const int32_t half = up ? i : size - 1 - i;
        fill(row.x + row.width / 2 - half, row.y + 2 + i, 2 * half + 1, 1, argb);
    }
}

bool PaintShortcutBarSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    if (id >= 1248 && id <= 1250) {
        fill(row.x, row.y, row.width, row.height, 0x90080C18);
        PaintSpriteRim(fill, row, 0xFF5C6888);
    } else if (id >= 1251 && id <= 1254) {
        // Page lamps: 1253/1254 say whether page 1 is active, 1251/1252 page 2.
        const bool lit = id == 1252 || id == 1254;
        fill(row.x, row.y, row.width, row.height, lit ? 0xFFFFC830 : 0xFF383C50);
        PaintSpriteRim(fill, row, lit ? 0xFFFFF0A0 : 0xFF707890);
        CentredText(fill, row, id <= 1252 ? "2" : "1", lit ? 0xFF202020 : 0xFFA0A8C0);
    } else if (id >= 1255 && id <= 1266) {
        const int32_t key = id - 1255 + 1;
        const std::string label = "F" + std::to_string(key);
        // The dark plate is only as wide as its label plus one pixel each side: 9 for "F1", 13 for
        // "F12". The rest of the box stays transparent from the clearing in PaintHudSprite.
        fill(row.x, row.y, TextWidth(label, 1) + 2, row.height, 0xA0000000);
        Text(fill, row.x + 1, row.y + 1, label, 0xFFE8E8E8);
    } else if (id == 1267 || id == 1268) {
        fill(row.x, row.y, row.width, row.height, 0xFFC8D0E8);
    } else if (id >= 1269 && id <= 1272) {
        // The same pairing as the lamps: 1269 and 1270 are page 2, 1271 and 1272 page 1, and the
        // even id is the lit one.
        Button(fill, row, id <= 1270 ? "2" : "1", id == 1270 || id == 1272);
    } else if (id >= 979 && id <= 986) {
        // Folded rows show "+", unfolded "-": normal, pressed, hover, focus.
        const int32_t state = (id - 979) % 4;
        // Pressed, hover and focus share the lit look. Id 984 is offset 5, so state 1 of the
        // unfolded set: a lit "-".
        Button(fill, row, id <= 982 ? "+" : "-", state != 0);
    } else if (id >= 113 && id <= 119) {
        // Within this range only 114 and 118 leave a remainder of 2, so each arrow direction has
        // one lit picture. Ids up to 115 point up, the others down.
        fill(row.x, row.y, row.width, row.height, id % 4 == 2 ? 0xFF4A5C90 : 0xFF2C3658);
        PaintSpriteRim(fill, row, 0xFF8C9CC8);
        Triangle(fill, row, id <= 115, 0xFFF0F0F0);
    } else {
        return false;
    }
    return true;
}

// ---- tool bar ----

bool PaintToolBarSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    if (id >= 2696 && id <= 2699) {
        Panel(fill, row);
    } else if (id >= 2649 && id <= 2657) {
        // An empty mark still gives a full button face, just without a sign.
        constexpr std::string_view kMarks[9] = {"<", "-", "<", ">", "", "", "", "", "<"};
        Button(fill, row, kMarks[id - 2649], false);
    } else if (id >= 2700 && id <= 2729) {
        constexpr std::string_view kFunctions[15] = {"ST", "SK", "IT", "EQ", "FR", "QS", "ML", "RC",
                                                     "NV", "$",  "MC", "SY", "?",  "AI", "MG"};
        // Two ids for each function, plain then lit: 2719 is offset 19, so function 9 ("$") in its
        // lit form. The order matches the tool names in SampleHudTexts.
        Button(fill, row, kFunctions[(id - 2700) / 2], (id - 2700) % 2 == 1, 2);
    } else {
        return false;
    }
    return true;
}

// ---- shortcut menu ----

bool PaintShortcutMenuSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    if (id == 125) {
        Text(fill, row.x + 3, row.y + 2, ">", 0xFFF0F0F0);
    } else if (id >= 3235 && id <= 3237) {
        Button(fill, row, "MENU", id == 3236, 2);
    } else if (id >= 3238 && id <= 3240) {
        fill(row.x, row.y, row.width, row.height, 0xC0141C30);
        fill(row.x, row.y, row.width, 1, 0xFF8C9CC8);
        fill(row.x, row.y + row.height - 1, row.width, 1, 0xFF8C9CC8);
        // Left, middle and right pieces of one strip: only 3238 and 3240 close the sides, so the
        // middle piece joins both.
        if (id == 3238) fill(row.x, row.y, 1, row.height, 0xFF8C9CC8);
        if (id == 3240) fill(row.x + row.width - 1, row.y, 1, row.height, 0xFF8C9CC8);
    } else if (id >= 3241 && id <= 3254) {
        // Two ids for each row, plain then lit: 3244 is offset 3, so the lit button of row 2.
        const int32_t r = (id - 3241) / 2;
        Button(fill, row, std::to_string(r + 1), (id - 3241) % 2 == 1, 3);
    } else if (id >= 3255 && id <= 3261) {
        constexpr std::string_view kRows[7] = {"CHARA", "SHOP", "QUEST", "MAP", "SYSTEM", "ROW 6", "ROW 7"};
        // Labels sit at the top of their box (the fourth box is two lines high).
        const std::string_view text = kRows[id - 3255];
        Text(fill, row.x + (row.width - TextWidth(text, 1)) / 2, row.y + 5, text, 0xFFF0F0F0);
    } else if (id >= 3262 && id <= 3312) {
        const bool subMenu = id >= 3310;
        fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, subMenu ? 0xFF705020 : 0xFF2C4C70);
        // Ids 3262 to 3309 show the numbers 1 to 48, counted from 1 like the actions in
        // "shortcut_menu.csv". From 3310 the count starts again at 1 on a brown ground, for the
        // sub-menus.
        CentredText(fill, row, std::to_string(subMenu ? id - 3310 + 1 : id - 3262 + 1), 0xFFF0F0F0);
    } else if (id == 3313) {
        // A burst made of three overlapping blocks. The offsets are fixed and reach 21 pixels
        // right and down, so the box must be at least 21 x 21.
        fill(row.x + 6, row.y + 6, 12, 12, 0xFFFF5030);
        fill(row.x + 9, row.y + 3, 6, 18, 0xFFFF5030);
        fill(row.x + 3, row.y + 9, 18, 6, 0xFFFF5030);
    } else {
        return false;
    }
    return true;
}

}  // namespace

// The rim lies inside the box, one pixel wide, so callers must paint the body before it.
void PaintSpriteRim(const PageFill& fill, const UiSpriteEntry& row, uint32_t argb) {
    fill(row.x, row.y, row.width, 1, argb);
    fill(row.x, row.y + row.height - 1, row.width, 1, argb);
    fill(row.x, row.y, 1, row.height, argb);
    fill(row.x + row.width - 1, row.y, 1, row.height, argb);
}

bool IsHudSprite(int32_t id) {
    // Both ends of a range are included. This list and the painters' id tests must change
    // together: an id missing here is never painted, and one listed here without a painter ends up
    // as a cleared, empty box.
    constexpr struct {
        int32_t first, last;
    } kRanges[] = {{113, 119},   {125, 125},   {518, 537},   {627, 627},   {769, 856},   {979, 986},
                   {1248, 1272}, {2649, 2657}, {2661, 2673}, {2678, 2685}, {2696, 2729}, {3235, 3313}};
    for (const auto& r : kRanges) {
        if (id >= r.first && id <= r.last) return true;
    }
    return false;
}

bool PaintHudSprite(const UiSpriteEntry& row, const PageFill& fill) {
    if (!IsHudSprite(row.id)) return false;
    // Clear (not keyed) first: the parts a picture leaves unpainted are transparent.
    fill(row.x, row.y, row.width, row.height, 0x00000000);
    // The painters accept separate id ranges, so their order doesn't affect the picture; the loop
    // merely stops at the first that returns true.
    for (auto* paint : {PaintMainWindowSprite, PaintShortcutBarSprite, PaintToolBarSprite, PaintShortcutMenuSprite}) {
        if (paint(row, fill)) break;
    }
    return true;
}

void PaintSpriteLabel(const PageFill& fill, const UiSpriteEntry& row, std::string_view text, uint32_t argb,
                      int32_t scale) {
    // Draws the letters only, so the caller paints the background first. The font has capitals,
    // digits and a few signs; other characters leave a gap.
    CentredText(fill, row, text, argb, scale);
}

}  // namespace tools
