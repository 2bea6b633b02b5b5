/*
 * Draws numbers from sprites held in one shared array of image records. Load fills the array in
 * the order SpriteIds gives, and the draw calls address it by the fixed record indices at the top,
 * so that list and those constants must change together. The number calls pick a digit set, colour
 * and advance and leave the layout to PlaceDigits; the glyph calls draw a single record. Load has
 * to run before drawing, and again after Clear, which empties the records.
 */
#include "ui/framework/number_image.h"

#include <algorithm>

#include "ui/toolkit/frame.h"

namespace {

constexpr int32_t kGlyphSets = 7;
constexpr int32_t kGlyphsPerSet = 14;
constexpr int32_t kFirstSetSprite = 769;
constexpr int32_t kPlainDigits = 98;       // records 98-107, then special glyph 2 at 108
constexpr int32_t kSpecialGlyph0 = 109;
constexpr int32_t kSpecialGlyph1 = 110;
constexpr int32_t kSpecialGlyph2 = 108;
constexpr int32_t kFirstSeparator = 112;   // one per glyph set
constexpr int32_t kSmallDigits = 119;      // records 119-128, then small special glyph 2 at 129
constexpr int32_t kSmallSpecial0 = 130;
constexpr int32_t kSmallSpecial1 = 131;
constexpr int32_t kSmallSpecial2 = 129;
constexpr uint32_t kNumberImageWhite = 0xFFFFFFFF;
constexpr float kGlyphFactor = 0.9f;

using Records = std::array<vanta::ImageRecord, UINumberImage::kRecordCount>;

Records& GetRecords() {
    static Records records;
    return records;
}

// The sprite id of every record, in record order.
std::array<int32_t, UINumberImage::kRecordCount> SpriteIds() {
    // The position in this list is the record index: 98 set glyphs, then 11, 3, 7 and 13 more fill
    // all 132 places exactly, and one more would write past the array.
    std::array<int32_t, UINumberImage::kRecordCount> ids{};
    size_t n = 0;
    for (int32_t i = 0; i < kGlyphSets * kGlyphsPerSet; ++i) ids[n++] = kFirstSetSprite + i;
    for (int32_t i = 0; i <= 10; ++i) ids[n++] = 846 + i;
    ids[n++] = 839;
    ids[n++] = 840;
    ids[n++] = 627;
    for (int32_t i = 0; i < kGlyphSets; ++i) ids[n++] = 841 + i;
    for (int32_t i = 0; i <= 12; ++i) ids[n++] = 2661 + i;
    return ids;
}

bool LookUpSprite(int32_t spriteId, vanta::ImageRecord* out) {
    return vanta::LookupUiSpriteImage(spriteId, out) != 0;
}

void Draw(int32_t record, int32_t x, int32_t y, float factor, uint32_t colour) {
    vanta::DrawImageAt(GetRecords()[static_cast<size_t>(record)], x, y, factor, colour);
}

struct Placement {
    int32_t advance;
    int32_t firstDigit;      // record of digit 0
    int32_t separator = -1;  // record of the separator, -1 for none
    uint32_t colour = kNumberImageWhite;
};

// Places the digits right to left; returns the field width used.
int32_t PlaceDigits(int32_t x, int32_t y, int64_t value, int32_t width, uint32_t flags, const Placement& p) {
    // A negative value is drawn as 0; the do-while below gives zero its one digit.
    uint64_t rest = value < 0 ? 0 : static_cast<uint64_t>(value);
    int32_t digits[20];
    int32_t count = 0;
    do {
        digits[count++] = static_cast<int32_t>(rest % 10);
        rest /= 10;
    } while (rest != 0);
    const int32_t field = width > 0 ? width : count;
    // digits holds the lowest digit first, so a number longer than its field loses its high
    // digits: 12345 in width 3 shows 345.
    const int32_t shown = std::min(field, count);
    const int32_t skip = (flags & UINumberImage::kLeftAligned) ? field - shown : 0;
    const int32_t separatorWidth = p.separator >= 0 ? GetRecords()[static_cast<size_t>(p.separator)].width : 0;
    // Separators widen the number, so its right end moves to keep the leading digit in place. For
    // 1234567 with advance 6, separator width 3 and width 0, the last digit goes to x + 48 and the
    // first to x + 6.
    const int32_t shift = ((shown - 1) / 3) * separatorWidth;
    const int64_t right = int64_t{x} + int64_t{p.advance} * (field - skip) + shift;
    for (int32_t i = 0; i < shown; ++i) {
        const auto px = static_cast<int32_t>(right - int64_t{p.advance} * i - int64_t{separatorWidth} * (i / 3));
        const vanta::ImageRecord& digit = GetRecords()[static_cast<size_t>(p.firstDigit + digits[i])];
        Draw(p.firstDigit + digits[i], px, y, 1.0f, p.colour);
        // No separator goes before the leading digit: 123 gets none, 1234 gets one. It is lined up
        // with the lower edge of the digit beside it.
        if (p.separator >= 0 && i % 3 == 2 && i + 1 < shown) {
            const int32_t sy = y + digit.height - GetRecords()[static_cast<size_t>(p.separator)].height;
            Draw(p.separator, px - separatorWidth, sy, 1.0f, p.colour);
        }
    }
    return field;
}

}  // namespace

void UINumberImage::Load(SpriteLoader loader) {
    if (!loader) loader = LookUpSprite;
    const auto ids = SpriteIds();
    Records& records = GetRecords();
    for (size_t i = 0; i < records.size(); ++i) {
        records[i] = vanta::ImageRecord{};
        // Cleared again because a loader may have written part of the record before failing.
        if (!loader(ids[i], &records[i])) records[i] = vanta::ImageRecord{};
    }
}

void UINumberImage::Clear() { GetRecords().fill(vanta::ImageRecord{}); }

const vanta::ImageRecord& UINumberImage::Record(int32_t index) {
    static const vanta::ImageRecord kEmpty{};
    return index >= 0 && index < kRecordCount ? GetRecords()[static_cast<size_t>(index)] : kEmpty;
}

int32_t UINumberImage::DrawNumber(int32_t x, int32_t y, int32_t value, int32_t width, uint32_t flags) {
    return PlaceDigits(x, y, value, width, flags, Placement{8, kPlainDigits});
}

int32_t UINumberImage::DrawNumberEx(int32_t x, int32_t y, int64_t value, int32_t width, int32_t style,
                                    uint32_t flags, bool separators) {
    if (style < 0 || style > 6) return style;
    int32_t set = 0;
    uint32_t colour = kNumberImageWhite;
    // Styles 3, 5 and 6 recolour set 0; the others use their own set in white, so style 4 takes
    // its digits from record 56 on and separator 116.
    switch (style) {
    case 3: colour = 0xFFC0C0C0; break;
    case 5: colour = 0xFF00FF00; break;
    case 6: colour = 0xFFFF00FF; break;
    default: set = style; break;
    }
    const Placement p{6, set * kGlyphsPerSet, separators ? kFirstSeparator + set : -1, colour};
    return PlaceDigits(x, y, value, width, flags, p);
}

int32_t UINumberImage::DrawSmallNumber(int32_t x, int32_t y, int64_t value, int32_t width, int32_t style,
                                       uint32_t flags) {
    if (style < 0 || style > 6) return style;
    const uint32_t colour = style == 5 ? 0xFF00FF00 : style == 6 ? 0xFFFF00FF : kNumberImageWhite;
    return PlaceDigits(x, y, value, width, flags, Placement{6, kSmallDigits, -1, colour});
}

void UINumberImage::DrawGlyph(int32_t x, int32_t y, int32_t kind, int32_t glyphSet) {
    int32_t record = -1;
    if (kind == 0) record = kSpecialGlyph0;
    else if (kind == 1) record = kSpecialGlyph1;
    else if (kind == 2) record = kSpecialGlyph2;
    else if (kind > 2 && kind < kGlyphsPerSet && glyphSet >= 0 && glyphSet < kGlyphSets) {
        // Kinds 3 to 13 need a glyph set from 0 to 6, so kind 10 of set 2 is record 38; a kind or
        // set out of range leaves -1 and draws nothing.
        record = glyphSet * kGlyphsPerSet + kind;
    }
    if (record >= 0) Draw(record, x, y, kGlyphFactor, kNumberImageWhite);
}

void UINumberImage::DrawSmallGlyph(int32_t x, int32_t y, int32_t kind) {
    const int32_t record = kind == 0 ? kSmallSpecial0 : kind == 1 ? kSmallSpecial1 : kSmallSpecial2;
    Draw(record, x, y, kGlyphFactor, kNumberImageWhite);
}
