#pragma once
// The character state table: every known state bit of the eleven state
// words with its text key, display text, effect and tint colour.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CharaStateRow {
    int32_t Group = 0;     // state word 0..10
    uint32_t Mask = 0;     // the state's single bit
    int32_t EffectId = 0;  // 0 none
    float Colour[4] = {};  // red, green, blue, alpha; all 0 for no tint
    std::string TextKey;
    int32_t ShowDefault = 1;
    int32_t ListValue = 0;
    std::u16string Text;   // empty until ResolveCharaStateTexts
};

struct CharaStateColour {
    float rgba[4] = {};
};

// The 323 rows in table order.
const std::vector<CharaStateRow>& GetCharaStateTable();

CharaStateColour GetCharaStateColour(int32_t group, uint32_t mask);
// The effect for a state: 6023 for group 4 with bit 3 on maps of kind 17;
// none for the masks 1, 0x1000 and 0x1000000 while suppressed; for group 8,
// mask 0x4000000 the another-world transformation skill (a, b) when the
// table has it; else the row's effect (0 when no row matches). The caller
// passes the kind of the current map.
int32_t GetCharaStateEffect(int32_t mapKind, int32_t group, uint32_t mask, int32_t suppress, int32_t a, int32_t b);
int32_t GetCharaStateShowDefault(int32_t group, uint32_t mask);
int32_t GetCharaStateListValue(int32_t group, uint32_t mask);
// The row's text; the text table's text of an empty key when no row matches.
std::u16string GetCharaStateText(int32_t group, uint32_t mask);
// Looks every row's key up in the text table (once the table is loaded).
void ResolveCharaStateTexts();
