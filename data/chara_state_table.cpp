/*
 * Expands a few compact arrays into one row per state bit and answers questions about a state by
 * its group and mask. The table is built on first use and keeps its size afterwards, so row
 * pointers stay valid. Display texts are the one part filled later: ResolveCharaStateTexts must
 * run before GetCharaStateText can return them. The effect query can also draw on the
 * transformation skill container, which has to be loaded for that case to apply.
 */
#include "data/chara_state_table.h"

#include "core/text/text_table.h"
#include "data/another_tables.h"

namespace {

constexpr int32_t kStateGroupCount = 11;
// No count may exceed 32, because each row's mask is 1u shifted by its bit number.
constexpr int32_t kRowsPerGroup[kStateGroupCount] = {24, 31, 28, 31, 31, 32, 32, 32, 32, 32, 18};
// Number of the first key of each group ("GAME_STATE_<n + bit>").
constexpr int32_t kFirstKey[kStateGroupCount] = {0, 32, 64, 96, 128, 160, 190, 217, 249, 283, 314};

constexpr int32_t kSharedMapKind = 17;
constexpr int32_t kSharedMapGroup = 4;
constexpr uint32_t kSharedMapBit = 8;
constexpr int32_t kSharedMapEffect = 6023;
constexpr int32_t kTransformGroup = 8;
constexpr uint32_t kTransformMask = 0x4000000;

// Rows whose key does not follow the group's run.
struct KeyException {
    int32_t group;
    int32_t firstBit;
    int32_t lastBit;
    // Zero or more is used for the whole bit range and runStart is then ignored.
    int32_t key;       // a fixed key number, or -1 for a run
    int32_t runStart;  // the key of firstBit when key is -1
};

// Several states share a key, such as 166 and 62, and a shared key uses up no number of the
// group's run. In group 5, bits 21 and 22 both take 62, so bit 23 goes on at 181 instead of 160 +
// 23 = 183. Ranges within a group must not overlap, since the first match is taken.
constexpr KeyException kKeyExceptions[] = {
    {0, 22, 22, 20, 0},
    {5, 6, 6, 278, 0},    {5, 7, 20, -1, 167},  {5, 21, 22, 62, 0},   {5, 23, 31, -1, 181},
    {6, 3, 3, 166, 0},    {6, 4, 4, 193, 0},    {6, 5, 5, 279, 0},    {6, 6, 7, 166, 0},
    {6, 8, 12, -1, 194},  {6, 13, 13, 62, 0},   {6, 14, 31, -1, 199},
    {8, 29, 31, -1, 280},
    {9, 6, 6, 166, 0},    {9, 7, 31, -1, 289},
};

struct EffectRow {
    int32_t group;
    int32_t bit;
    int32_t effect;
    float colour[4];
};

// A state without an entry keeps effect 0 and no tint. An entry with effect 0 gives a tint alone,
// as for group 5, bit 22.
constexpr EffectRow kEffects[] = {
    {0, 0, 6006, {0.7058f, 0, 1, 1}},      {0, 1, 6004, {0.1f, 0, 0.3f, 1}},   {0, 2, 6003, {1, 0.8823f, 0, 1}},
    {0, 3, 6005, {}},                      {0, 4, 6002, {}},                   {0, 5, 6000, {}},
    {0, 6, 6001, {}},                      {0, 7, 6026, {0, 0.8235f, 1, 1}},   {0, 8, 6003, {}},
    {0, 23, 4555, {}},                     {1, 0, 6017, {1, 0.1882f, 0, 1}},   {1, 6, 6031, {0, 0.282f, 1, 1}},
    {1, 7, 6027, {}},                      {1, 9, 6012, {}},                   {1, 10, 6007, {}},
    {1, 16, 6006, {0.7058f, 0, 1, 1}},     {5, 0, 6029, {}},                   {5, 1, 6032, {0, 1, 0.2823f, 1}},
    {5, 4, 6030, {}},                      {5, 14, 6033, {}},                  {5, 22, 0, {0, 0, 1, 1}},
    {5, 30, 6014, {}},                     {6, 3, 0, {1, 0.2882f, 0.2078f, 1}}, {7, 12, 4279, {}},
    {7, 13, 4280, {}},                     {7, 24, 4305, {}},                  {7, 25, 4280, {}},
    {7, 31, 4300, {}},                     {8, 0, 4307, {}},                   {8, 1, 4280, {}},
    {8, 10, 4364, {}},                     {8, 17, 4404, {}},                  {8, 19, 4280, {}},
    {8, 24, 7939, {}},                     {8, 25, 7040, {}},                  {9, 0, 5387, {}},
    {9, 2, 5401, {}},                      {9, 3, 6045, {1, 0, 1, 1}},         {9, 4, 4404, {}},
    {9, 5, 4280, {}},                      {9, 6, 4468, {}},                   {9, 22, 7992, {}},
    {10, 3, 5461, {}},                     {10, 5, 0, {0.7f, 0.7f, 0, 1}},     {10, 6, 0, {0, 0.4f, 0.6f, 1}},
    {10, 7, 6050, {0.7f, 0.7f, 0, 1}},     {10, 8, 6051, {0, 0.4f, 0.6f, 1}},  {10, 16, 6045, {}},
    {10, 17, 5470, {}},
};

int32_t KeyNumber(int32_t group, int32_t bit) {
    for (const KeyException& e : kKeyExceptions) {
        if (e.group != group || bit < e.firstBit || bit > e.lastBit) continue;
        // Group 5, bit 25 falls in the run from bit 23, which starts at 181, so its key is 181 + 2
        // = 183.
        return e.key >= 0 ? e.key : e.runStart + (bit - e.firstBit);
    }
    return kFirstKey[group] + bit;
}

// Rows are laid out group by group in ascending bit order, so group 1, bit 0 stands at index 24,
// right after the 24 rows of group 0. Its key is GAME_STATE_32.
std::vector<CharaStateRow> BuildTable() {
    std::vector<CharaStateRow> rows;
    for (int32_t group = 0; group < kStateGroupCount; ++group) {
        for (int32_t bit = 0; bit < kRowsPerGroup[group]; ++bit) {
            CharaStateRow row;
            row.Group = group;
            row.Mask = 1u << bit;
            row.TextKey = "GAME_STATE_" + std::to_string(KeyNumber(group, bit));
            for (const EffectRow& e : kEffects) {
                if (e.group != group || e.bit != bit) continue;
                row.EffectId = e.effect;
                for (int i = 0; i < 4; ++i) row.Colour[i] = e.colour[i];
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// Returns a mutable reference so that the texts can be written later; callers outside get the
// const view.
std::vector<CharaStateRow>& Table() {
    static std::vector<CharaStateRow> table = BuildTable();
    return table;
}

const CharaStateRow* FindRow(int32_t group, uint32_t mask) {
    for (const CharaStateRow& row : Table()) {
        // The mask is compared as a whole, so zero or a mask with two bits set finds no row.
        if (row.Group == group && row.Mask == mask) return &row;
    }
    return nullptr;
}

}  // namespace

const std::vector<CharaStateRow>& GetCharaStateTable() { return Table(); }

CharaStateColour GetCharaStateColour(int32_t group, uint32_t mask) {
    CharaStateColour colour;
    if (const CharaStateRow* row = FindRow(group, mask)) {
        for (int i = 0; i < 4; ++i) colour.rgba[i] = row->Colour[i];
    }
    return colour;
}

int32_t GetCharaStateEffect(int32_t mapKind, int32_t group, uint32_t mask, int32_t suppress, int32_t a, int32_t b) {
    // This case comes before the row search and tests the bit alone, so it also holds for a mask
    // with further bits set, and suppression does not affect it.
    if (mapKind == kSharedMapKind && group == kSharedMapGroup && (mask & kSharedMapBit) != 0) return kSharedMapEffect;
    const CharaStateRow* row = FindRow(group, mask);
    if (row == nullptr) return 0;
    // Only the mask is checked here, so suppression covers bits 0, 12 and 24 of every group.
    if ((row->Mask == 1 || row->Mask == 0x1000 || row->Mask == 0x1000000) && suppress != 0) return 0;
    if (row->Group == kTransformGroup && row->Mask == kTransformMask) {
        // When the skill is absent, control falls through to the row's own effect, which is 0
        // because kEffects has no entry for this state.
        if (const AnotherTransSkillRecord* skill = CAnotherTransSkillContainer::Instance().Find(a, b)) {
            return skill->value3;
        }
    }
    return row->EffectId;
}

int32_t GetCharaStateShowDefault(int32_t group, uint32_t mask) {
    const CharaStateRow* row = FindRow(group, mask);
    return row ? row->ShowDefault : 1;
}

int32_t GetCharaStateListValue(int32_t group, uint32_t mask) {
    const CharaStateRow* row = FindRow(group, mask);
    // Rows keep the default 0, so 1 here tells the caller that no row matched.
    return row ? row->ListValue : 1;
}

std::u16string GetCharaStateText(int32_t group, uint32_t mask) {
    const CharaStateRow* row = FindRow(group, mask);
    // A matching row still has an empty text if the texts have not been resolved.
    return row ? row->Text : LookupTextF("%s", "");
}

void ResolveCharaStateTexts() {
    // Each run overwrites the stored text, so it can be repeated after the text table changes.
    for (CharaStateRow& row : Table()) row.Text = LookupTextF("%s", row.TextKey.c_str());
}
