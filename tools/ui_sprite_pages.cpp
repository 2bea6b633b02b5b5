#include "tools/ui_sprite_pages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "core/ui/ui_sprite.h"
#include "core/ui/ui_sprite_table.h"
#include "platform/os/file_system.h"
#include "tools/card_samples.h"
#include "tools/farm_samples.h"
#include "tools/fish_samples.h"
#include "tools/garden_samples.h"
#include "tools/guide_samples.h"
#include "tools/hud_sprite_art.h"
#include "tools/improve_samples.h"
#include "tools/overhead_sprite_art.h"
#include "tools/appearance_samples.h"
#include "tools/mannequin_samples.h"
#include "tools/shop_samples.h"
#include "tools/skill_samples.h"
#include "tools/event_samples.h"
#include "tools/minigame_samples.h"
#include "tools/title_samples.h"
#include "tools/another_book_samples.h"
#include "tools/another_world_samples.h"
#include "tools/partner_protect_samples.h"
#include "tools/partner_samples.h"
#include "tools/social_samples.h"
#include "tools/sample_data.h"
#include "tools/status_samples.h"
#include "tools/texture_samples.h"
#include "tools/transform_samples.h"
#include "tools/knight_war_samples.h"
#include "tools/unit_setting_samples.h"
#include "tools/war_samples.h"

namespace tools {

namespace {

constexpr uint32_t kColorKey = 0xFFFF00FF;  // transparent on the pages

struct Image {
    int32_t width, height;
    std::vector<uint32_t> argb;

    void Fill(int32_t x0, int32_t y0, int32_t w, int32_t h, uint32_t colour) {
        for (int32_t y = std::max(y0, 0); y < std::min(y0 + h, height); ++y) {
            for (int32_t x = std::max(x0, 0); x < std::min(x0 + w, width); ++x) {
                argb[static_cast<size_t>(y * width + x)] = colour;
            }
        }
    }
};

// A picture reads as a panel: a dark translucent body with a light rim, its
// hue taken from the id so neighbouring pictures differ.
void Paint(Image& page, const UiSpriteEntry& row) {
    const uint32_t hue = static_cast<uint32_t>(row.id) * 2654435761u;
    const uint32_t body = 0xC0000000 | ((hue >> 8) & 0x3F3F3F) | 0x202040;
    const uint32_t rim = 0xFF000000 | ((hue >> 8) & 0x7F7F7F) | 0x8080A0;
    page.Fill(row.x, row.y, row.width, row.height, body);
    page.Fill(row.x, row.y, row.width, 1, rim);
    page.Fill(row.x, row.y, 1, row.height, rim);
    page.Fill(row.x, row.y + row.height - 1, row.width, 1, rim);
    page.Fill(row.x + row.width - 1, row.y, 1, row.height, rim);
}

// Caption icons come in fours (normal, hover, pressed, spare) from 129 and
// from 2483; each group carries a mark that says what it does.
enum class Mark { kNone, kCross, kBar, kBox, kDot, kSwitch };

Mark MarkOf(int32_t firstId) {
    switch (firstId) {
        case 133: case 165: return Mark::kCross;                       // close, quit
        case 149: case 173: return Mark::kSwitch;                      // icon 9: the other form, the main window's mode
        case 129: case 185: return Mark::kBar;                         // minimise
        case 145: case 169: case 2483: case 2487: return Mark::kBox;  // system options, help
        case 205: return Mark::kBox;                                   // the friend window's mail
        default: return Mark::kDot;
    }
}

void DrawMark(Image& page, const UiSpriteEntry& row, Mark mark, uint32_t colour, int32_t shift) {
    const int32_t x0 = row.x + row.width / 4 + shift;
    const int32_t y0 = row.y + row.height / 4 + shift;
    const int32_t size = row.width / 2;
    switch (mark) {
        case Mark::kCross:
            for (int32_t i = 0; i < size; ++i) {
                page.Fill(x0 + i, y0 + i, 2, 2, colour);
                page.Fill(x0 + size - 1 - i, y0 + i, 2, 2, colour);
            }
            break;
        case Mark::kBar: page.Fill(x0, y0 + size - 3, size, 3, colour); break;
        case Mark::kBox:
            page.Fill(x0, y0, size, 2, colour);
            page.Fill(x0, y0 + size - 2, size, 2, colour);
            page.Fill(x0, y0, 2, size, colour);
            page.Fill(x0 + size - 2, y0, 2, size, colour);
            break;
        case Mark::kDot: page.Fill(x0 + size / 2 - 2, y0 + size / 2 - 2, 4, 4, colour); break;
        case Mark::kSwitch: {
            // A small and a large frame, one behind the other.
            const int32_t small = size / 2 + 1;
            page.Fill(x0, y0, small, 2, colour);
            page.Fill(x0, y0, 2, small, colour);
            const int32_t at = size / 3;
            const int32_t large = size - at + 1;
            page.Fill(x0 + at, y0 + at, large, 2, colour);
            page.Fill(x0 + at, y0 + at + large - 2, large, 2, colour);
            page.Fill(x0 + at, y0 + at, 2, large, colour);
            page.Fill(x0 + at + large - 2, y0 + at, 2, large, colour);
            break;
        }
        case Mark::kNone: break;
    }
}

// The desktop's lamp strip: four lamp sockets on the left of a dark bar that
// the caption icons sit on.
void PaintLampStrip(Image& page, const UiSpriteEntry& row) {
    page.Fill(row.x, row.y, row.width, row.height, 0xE0181820);
    page.Fill(row.x, row.y + row.height - 1, row.width, 1, 0xFF8080A0);
    for (int32_t i = 0; i < 4; ++i) page.Fill(row.x + 4 + i * 7, row.y + 13, 5, 4, 0xFF505060);
}

void PaintCaptionIcon(Image& page, const UiSpriteEntry& row, int32_t firstId) {
    const int32_t state = row.id - firstId;
    page.Fill(row.x, row.y, row.width, row.height, state == 2 ? 0xFF303048 : 0xFF505070);
    page.Fill(row.x, row.y, row.width, 1, 0xFFA0A0C0);
    page.Fill(row.x, row.y, 1, row.height, 0xFFA0A0C0);
    page.Fill(row.x, row.y + row.height - 1, row.width, 1, 0xFF202030);
    page.Fill(row.x + row.width - 1, row.y, 1, row.height, 0xFF202030);
    const uint32_t colour = state == 1 ? 0xFFFFE060 : 0xFFF0F0F0;
    DrawMark(page, row, MarkOf(firstId), colour, state == 2 ? 1 : 0);
}

// A 5 x 7 capital font for the labels painted into the login dialog's pictures.
struct Glyph {
    char c;
    uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}}, {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}}, {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}}, {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
};

const Glyph* FindGlyph(char c) {
    for (const Glyph& g : kGlyphs) {
        if (g.c == c) return &g;
    }
    return nullptr;
}

// How a label's dots are drawn: each dot wide x high pixels, a bold dot one
// pixel wider than its step.
struct LabelScale {
    int32_t wide = 1, high = 1;
    bool bold = false;

    int32_t Advance() const { return 6 * wide + (bold ? 1 : 0); }
    int32_t Width(int32_t length) const { return length * Advance() - (Advance() - 5 * wide - (bold ? 1 : 0)); }
};

LabelScale PlainScale(int32_t scale) { return LabelScale{scale, scale, false}; }

// Writes text centred in the row's box at the given scale.
void DrawLabel(Image& page, const UiSpriteEntry& row, std::string_view text, uint32_t colour, int32_t shift,
               LabelScale scale) {
    const int32_t length = static_cast<int32_t>(text.size());
    const int32_t x0 = row.x + (row.width - scale.Width(length)) / 2 + shift;
    const int32_t y0 = row.y + (row.height - 7 * scale.high) / 2 + shift;
    for (int32_t i = 0; i < length; ++i) {
        const Glyph* glyph = FindGlyph(text[static_cast<size_t>(i)]);
        if (glyph == nullptr) continue;
        for (int32_t y = 0; y < 7; ++y) {
            for (int32_t x = 0; x < 5; ++x) {
                if (glyph->rows[y] & (0x10 >> x)) {
                    page.Fill(x0 + i * scale.Advance() + x * scale.wide, y0 + y * scale.high,
                              scale.wide + (scale.bold ? 1 : 0), scale.high, colour);
                }
            }
        }
    }
}

// A button's label stands two pixels a dot high once the button is 16 pixels
// high (7 x 2 rows between its rims); as wide as it fits: two pixels a dot,
// else bold, else thin.
LabelScale ButtonLabelScale(const UiSpriteEntry& row, std::string_view label) {
    const auto length = static_cast<int32_t>(label.size());
    const int32_t room = row.width - 4;
    if (row.height < 16) return PlainScale(1);
    for (LabelScale scale : {LabelScale{2, 2, false}, LabelScale{1, 2, true}}) {
        if (scale.Width(length) <= room) return scale;
    }
    return LabelScale{1, 2, false};
}

// The login dialog's pictures: labels, and buttons in five states (normal,
// hover, pressed, disabled, focus) carrying their label.
struct LoginPicture {
    int32_t firstId, count;
    std::string_view label;
    // The state (0 normal, 1 hover, 2 pressed, 3 disabled, 4 focus) of each
    // id from firstId on.
    std::array<int8_t, 5> states{0, 1, 2, 3, 4};
};
constexpr std::array<int8_t, 5> kFocusBeforeDisabled{0, 1, 2, 4, 3};
constexpr std::array<int8_t, 5> kFocusBeforePressed{0, 1, 4, 2, 3};
constexpr LoginPicture kLoginPictures[] = {
    {232, 1, "PASSWORD"}, {233, 1, "ID"},     {235, 5, "LOGIN"}, {240, 5, "EXIT"},
    {249, 5, "GUEST ID"}, {254, 5, "WEB SITE"}, {2193, 5, "KEY"},
    // The character selection dialog and the deletion window.
    {538, 1, "NAME"}, {539, 1, "RACE"}, {540, 1, "SEX"}, {541, 1, "JOB"}, {543, 1, "FACE"}, {544, 1, "HAIR"},
    {560, 1, "LEVEL"}, {655, 1, "PAIR"}, {555, 1, "LV"}, {561, 1, "MAP"}, {674, 1, "SLOT"},
    {857, 5, "OK", kFocusBeforeDisabled}, {862, 5, "BACK", kFocusBeforeDisabled},
    {897, 5, "OK", kFocusBeforeDisabled}, {902, 5, "DELETE", kFocusBeforeDisabled},
    {907, 5, "CREATE", kFocusBeforePressed}, {937, 4, "<", kFocusBeforePressed},
    {942, 4, ">", kFocusBeforePressed},
    // The talk pages' next and back buttons, and the system options tabs
    // (normal, selected, disabled).
    {867, 5, "NEXT", kFocusBeforeDisabled}, {872, 4, "BACK", kFocusBeforeDisabled},
    {1278, 3, "DISPLAY", {0, 4, 3}}, {1281, 3, "CONTROL", {0, 4, 3}}, {1284, 3, "SOUND", {0, 4, 3}},
    {1287, 3, "POSTING", {0, 4, 3}},
    {882, 5, "APPLY", kFocusBeforeDisabled}, {1897, 2, "LOW", {0, 2}}, {1899, 2, "MIDDLE", {0, 2}},
    {1901, 2, "HIGH", {0, 2}},
    // The quit window's buttons: normal, hover, pressed, focus.
    {264, 4, "LEAVE GAME", kFocusBeforeDisabled}, {268, 4, "RETURN TO GAME", kFocusBeforeDisabled},
    {272, 4, "LEAVE WITH SHOP", kFocusBeforeDisabled}, {276, 4, "LEAVE GAME", kFocusBeforeDisabled},
    {280, 4, "LEAVE WITH SHOP", kFocusBeforeDisabled}, {284, 4, "CHANGE CHANNEL", kFocusBeforeDisabled},
    {3138, 3, "MALE"}, {3141, 3, "FEMALE"},
    {3405, 4, "I", {0, 1, 4, 2, 4}}, {3409, 4, "II", {0, 1, 4, 2, 4}}, {3413, 4, "III", {0, 1, 4, 2, 4}},
    {917, 5, "LOOKS", kFocusBeforeDisabled}, {922, 5, "BACK", kFocusBeforeDisabled},
    // The synthesis window's column heads and recipe button.
    {637, 1, "COUNT"}, {638, 1, "TOOL"}, {639, 1, "MATERIALS"}, {1273, 5, "RECIPE", kFocusBeforeDisabled},
    // The armor fusion's help button.
    {3396, 4, "HELP", kFocusBeforeDisabled},
    // The trade window's trade button.
    {912, 5, "TRADE", kFocusBeforeDisabled},
    // The NPC talk window's picture frame: close, next and back (its plain
    // next and back are the talk pages' above).
    {2535, 5, "CLOSE", kFocusBeforePressed}, {2540, 5, "NEXT", kFocusBeforePressed},
    {2545, 5, "BACK", kFocusBeforePressed},
};

const LoginPicture* FindLoginPicture(int32_t id) {
    for (const LoginPicture& p : kLoginPictures) {
        if (id >= p.firstId && id < p.firstId + p.count) return &p;
    }
    return nullptr;
}

void PaintLoginPicture(Image& page, const UiSpriteEntry& row, const LoginPicture& picture) {
    if (picture.count == 1) {
        page.Fill(row.x, row.y, row.width, row.height, 0xC0584430);  // a brown plate behind the label
        DrawLabel(page, row, picture.label, 0xFFE8E8F0, 0, PlainScale(1));
        return;
    }
    const int32_t state = picture.states[static_cast<size_t>(row.id - picture.firstId)];
    const uint32_t body[5] = {0xFF3C4C78, 0xFF5068A0, 0xFF283450, 0xFF383840, 0xFF3C4C78};
    const uint32_t rim = state == 4 ? 0xFFFFE060 : state == 3 ? 0xFF606068 : 0xFFA0B0D8;
    page.Fill(row.x, row.y, row.width, row.height, body[state]);
    page.Fill(row.x, row.y, row.width, 1, rim);
    page.Fill(row.x, row.y, 1, row.height, rim);
    page.Fill(row.x, row.y + row.height - 1, row.width, 1, rim);
    page.Fill(row.x + row.width - 1, row.y, 1, row.height, rim);
    DrawLabel(page, row, picture.label, state == 3 ? 0xFFA0A0A8 : 0xFFF0F0F0, state == 2 ? 1 : 0,
              ButtonLabelScale(row, picture.label));
}

// A piece of a nine-piece frame set starting at firstId: the body with a rim
// one pixel wide only along the outer sides, so the nine pieces join up.
void PaintRimmedFramePiece(Image& page, const UiSpriteEntry& row, int32_t firstId, uint32_t body, uint32_t rim) {
    const int32_t piece = (row.id - firstId) % 9;
    page.Fill(row.x, row.y, row.width, row.height, body);
    if (piece / 3 == 0) page.Fill(row.x, row.y, row.width, 1, rim);
    if (piece / 3 == 2) page.Fill(row.x, row.y + row.height - 1, row.width, 1, rim);
    if (piece % 3 == 0) page.Fill(row.x, row.y, 1, row.height, rim);
    if (piece % 3 == 2) page.Fill(row.x + row.width - 1, row.y, 1, row.height, rim);
}

// Frame set 22-30, the framed background of edits and lists: a black well.
void PaintWellPiece(Image& page, const UiSpriteEntry& row) { PaintRimmedFramePiece(page, row, 22, 0xF0000000, 0xFF9098B8); }

// Frame set 0-8, the window frame: a parchment body (the toolkit writes its
// values and labels in dark brown on it) with a brown rim along the outer
// sides, so the nine pieces join up.
void PaintWindowPiece(Image& page, const UiSpriteEntry& row) {
    const int32_t piece = row.id;
    const uint32_t rim = 0xFF6A4A2A;
    const uint32_t band = 0xF0C8B890;
    page.Fill(row.x, row.y, row.width, row.height, 0xF0E8DEC8);
    if (piece / 3 == 0) {
        page.Fill(row.x, row.y, row.width, 3, band);
        page.Fill(row.x, row.y, row.width, 1, rim);
    }
    if (piece / 3 == 2) {
        page.Fill(row.x, row.y + row.height - 3, row.width, 3, band);
        page.Fill(row.x, row.y + row.height - 1, row.width, 1, rim);
    }
    if (piece % 3 == 0) {
        page.Fill(row.x, row.y, 3, row.height, band);
        page.Fill(row.x, row.y, 1, row.height, rim);
    }
    if (piece % 3 == 2) {
        page.Fill(row.x + row.width - 3, row.y, 3, row.height, band);
        page.Fill(row.x + row.width - 1, row.y, 1, row.height, rim);
    }
}

// Frame set 31-39, behind information lines: a dim strip with a rule along
// its bottom.
void PaintLinePiece(Image& page, const UiSpriteEntry& row) {
    const int32_t piece = row.id - 31;
    page.Fill(row.x, row.y, row.width, row.height, 0xF0D8CCB0);
    if (piece / 3 == 2) page.Fill(row.x, row.y + row.height - 1, row.width, 1, 0xFF8C7A4A);
}

// Frame sets 3-6 (40-75), the speech balloons and tooltips (set 3; the
// others for the trance balloons, set 6 also the card table's felt): a dark
// body that light text reads on, with a warm rim along the outer sides.
void PaintPanelPiece(Image& page, const UiSpriteEntry& row) {
    constexpr uint32_t kPanelBodies[4] = {0xE8242430, 0xE81C2848, 0xE8401C24, 0xE81C3C24};
    PaintRimmedFramePiece(page, row, 40, kPanelBodies[(row.id - 40) / 9], 0xFFC8B48C);
}

// The save-id box: an empty square, ticked when pressed (checked), rimmed yellow with focus.
void PaintCheckBox(Image& page, const UiSpriteEntry& row) {
    const uint32_t rim = row.id == 973 ? 0xFFFFE060 : 0xFFC0C8E0;
    page.Fill(row.x, row.y, row.width, row.height, 0xFF101018);
    page.Fill(row.x, row.y, row.width, 2, rim);
    page.Fill(row.x, row.y, 2, row.height, rim);
    page.Fill(row.x, row.y + row.height - 2, row.width, 2, rim);
    page.Fill(row.x + row.width - 2, row.y, 2, row.height, rim);
    if (row.id == 972) page.Fill(row.x + 4, row.y + 4, row.width - 8, row.height - 8, 0xFFF0F0F0);
}

void PaintPicture(Image& page, const UiSpriteEntry& row) {
    const PageFill fill = [&page](int32_t x, int32_t y, int32_t w, int32_t h, uint32_t c) { page.Fill(x, y, w, h, c); };
    if (PaintHudSprite(row, fill) || PaintOverheadSprite(row, fill) || PaintStatusSprite(row, fill) ||
        PaintSocialSprite(row, fill) || PaintGuideSprite(row, fill) || PaintMapSprite(row, fill) ||
        PaintShopSprite(row, fill) || PaintSkillSprite(row, fill) || PaintMinigameSprite(row, fill) || PaintEventSprite(row, fill) ||
        PaintTitleSprite(row, fill) || PaintAppearanceSprite(row, fill) || PaintMannequinSprite(row, fill) || PaintPartnerSprite(row, fill) ||
        PaintPartnerProtectSprite(row, fill) || PaintAnotherBookSprite(row, fill) || PaintAnotherWorldSprite(row, fill) || PaintCardSprite(row, fill) ||
        PaintWarSprite(row, fill) || PaintKnightWarSprite(row, fill) || PaintGardenSprite(row, fill) || PaintFarmSprite(row, fill) || PaintFishSprite(row, fill) || PaintSetExpansionSprite(row, fill) ||
        PaintTransformSprite(row, fill) || PaintUnitSettingSprite(row, fill)) {
        return;
    }
    if (const LoginPicture* login = FindLoginPicture(row.id)) {
        PaintLoginPicture(page, row, *login);
    } else if (row.id >= 0 && row.id <= 8) {
        PaintWindowPiece(page, row);
    } else if (row.id >= 22 && row.id <= 30) {
        PaintWellPiece(page, row);
    } else if (row.id >= 31 && row.id <= 39) {
        PaintLinePiece(page, row);
    } else if (row.id >= 40 && row.id <= 75) {
        PaintPanelPiece(page, row);
    } else if (row.id >= 971 && row.id <= 973) {
        PaintCheckBox(page, row);
    } else if (row.id == 217) {
        PaintLampStrip(page, row);
    } else if (row.id >= 218 && row.id <= 226) {
        page.Fill(row.x, row.y, row.width, row.height, 0xFF304058);  // the screen border
    } else if (row.id >= 129 && row.id <= 188) {
        PaintCaptionIcon(page, row, 129 + (row.id - 129) / 4 * 4);
    } else if (row.id >= 2483 && row.id <= 2490) {
        PaintCaptionIcon(page, row, 2483 + (row.id - 2483) / 4 * 4);
    } else if (row.id >= 201 && row.id <= 208) {
        PaintCaptionIcon(page, row, row.id < 205 ? 201 : 205);
    } else {
        Paint(page, row);
        if (row.id == 230 || row.id == 231) DrawMark(page, row, Mark::kBox, row.id == 231 ? 0xFFFFE060 : 0xFFF0F0F0, 0);
    }
}

std::string Png(const Image& image) {
    const std::vector<uint8_t> bytes =
        EncodePng(static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height), image.argb);
    return std::string(bytes.begin(), bytes.end());
}

std::string Bmp(const Image& image) {
    const std::vector<uint8_t> bytes =
        EncodeBmp24(static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height), image.argb);
    return std::string(bytes.begin(), bytes.end());
}

int32_t RoundUpToPowerOfTwo(int32_t n) {
    int32_t size = 64;
    while (size < n) size *= 2;
    return size;
}

bool WriteFile(const std::string& path, const std::string& bytes, std::string* error) {
    if (!bytes.empty() && platform::WriteFileAtomically(path, bytes)) return true;
    if (error) *error = "cannot write " + path;
    return false;
}

}  // namespace

bool WriteUiSpritePages(const std::string& root, std::string* error) {
    std::map<int32_t, std::vector<UiSpriteEntry>> byPage;
    for (const UiSpriteEntry& row : UiSpriteTableRows()) byPage[row.page].push_back(row);
    const std::string ui = root + "/data/sprite/interface/UI";
    const std::string plain = root + "/data/sprite/interface";
    if (!MakeDirectories(ui)) {
        if (error) *error = "cannot create " + ui;
        return false;
    }
    for (const auto& [index, rows] : byPage) {
        const UiSpritePage* page = GetUiSpritePage(index);
        if (!page) continue;
        int32_t width = 0, height = 0;
        for (const UiSpriteEntry& row : rows) {
            width = std::max(width, row.x + row.width);
            height = std::max(height, row.y + row.height);
        }
        Image image{RoundUpToPowerOfTwo(width), RoundUpToPowerOfTwo(height), {}};
        image.argb.assign(static_cast<size_t>(image.width * image.height), kColorKey);
        for (const UiSpriteEntry& row : rows) PaintPicture(image, row);
        // A page keeps the format its file name gives (the talk frame is a BMP).
        const std::string bytes = std::string_view(page->fileName).ends_with(".bmp") ? Bmp(image) : Png(image);
        if (!WriteFile(ui + "/" + page->fileName, bytes, error)) return false;
        if (!WriteFile(plain + "/" + page->fileName, bytes, error)) return false;
    }
    // The dialogs' corner ornament: a 128 x 128 quarter ring in the bottom-right.
    Image ornament{128, 128, std::vector<uint32_t>(128 * 128, 0)};
    for (int32_t y = 0; y < 128; ++y) {
        for (int32_t x = 0; x < 128; ++x) {
            const int32_t r2 = (128 - x) * (128 - x) + (128 - y) * (128 - y);
            if (r2 > 90 * 90 && r2 < 100 * 100) ornament.argb[static_cast<size_t>(y * 128 + x)] = 0x80FFFFFF;
        }
    }
    return WriteFile(ui + "/tiny.png", Png(ornament), error);
}

}  // namespace tools
