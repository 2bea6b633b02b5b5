#pragma once
// Numbers drawn from digit sprites: counts, levels, prices and timers on icons
// and in game windows. One global set of 132 image records, loaded once;
// digits are placed right to left with a fixed advance.
#include <array>
#include <cstdint>

#include "ui/toolkit/ui_state.h"

class UINumberImage {
public:
    static constexpr int32_t kRecordCount = 132;
    // Flag of the Draw*Number calls: the number starts at the field's first
    // position instead of ending at its last.
    static constexpr uint32_t kLeftAligned = 2;

    // Looks a UI sprite up into an image record; false when it does not exist.
    using SpriteLoader = bool (*)(int32_t spriteId, vanta::ImageRecord* out);

    // Looks up all 132 sprites (through the UI sprite table unless a loader is
    // given); a missing sprite leaves its record empty.
    static void Load(SpriteLoader loader = nullptr);
    static void Clear();
    static const vanta::ImageRecord& Record(int32_t index);

    // Plain digit set, 8-pixel advance, white. Returns the field width used.
    static int32_t DrawNumber(int32_t x, int32_t y, int32_t value, int32_t width, uint32_t flags);
    // Glyph set and colour by style (0-6), 6-pixel advance, optional thousands
    // separators. Returns the field width used, or the style when above 6.
    static int32_t DrawNumberEx(int32_t x, int32_t y, int64_t value, int32_t width, int32_t style, uint32_t flags,
                                bool separators);
    // Small digit set, 6-pixel advance; styles 7 and above draw nothing.
    static int32_t DrawSmallNumber(int32_t x, int32_t y, int64_t value, int32_t width, int32_t style,
                                   uint32_t flags);
    // Kinds 0-2: special glyphs 0-2; any other kind k: glyph k of the set.
    static void DrawGlyph(int32_t x, int32_t y, int32_t kind, int32_t glyphSet);
    // Kinds 0 and 1: small special glyphs 0 and 1; any other: small special glyph 2.
    static void DrawSmallGlyph(int32_t x, int32_t y, int32_t kind);
};
