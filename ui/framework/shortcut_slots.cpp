/*
 * Addresses, changes and converts shortcut entries. Resolve turns a page and an index into a table
 * cell, and Set, GetOnPage, Get and GetEntry go through it, so they agree on which page an index
 * means. Set, SetPage and SetHeldPage request an icon refresh after a change; SetEntry and
 * ClearAll only write the table. The two command text functions translate between entries and
 * saved text by looking names up in the skill, item, emotion and command tables.
 */
#include "ui/framework/shortcut_slots.h"

#include <cstdlib>
#include <string>

#include "data/command_table.h"
#include "data/item_container.h"
#include "effect/skill_records.h"
#include "game/emotion_manager.h"

namespace {

// Place words by code 2..18.
constexpr const char16_t* kPlaceWords[] = {
    u"body",    u"right",     u"left",      u"back",    u"eq_head",  u"eq_head_acce",
    u"eq_face", u"eq_face_acce", u"eq_chest", u"eq_tops", u"eq_bottoms", u"eq_back",
    u"eq_right", u"eq_left",  u"eq_shoes",  u"eq_legs", u"eq_pet",
};
constexpr int32_t kFirstPlaceCode = 2;

// A non-ASCII character becomes '?', where strtoll stops; text that starts with no number gives 0.
// Values beyond 32 bits are clamped, so 3000000000 gives 2147483647.
int32_t WideNumber(const std::u16string& text) {
    std::string narrow;
    for (char16_t c : text) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    const long long value = std::strtoll(narrow.c_str(), nullptr, 10);
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

// The last space separates the level, so the name may hold spaces: "Fire Ball 3" gives the name
// "Fire Ball" and level 3. Text without a space is looked up whole at level 1.
ShortcutEntry ParseSkillText(const std::u16string& rest) {
    std::u16string name = rest;
    int32_t level = 1;
    if (const size_t last = rest.rfind(u' '); last != std::u16string::npos) {
        name = rest.substr(0, last);
        level = WideNumber(rest.substr(last + 1));
    }
    const SkillEffectRecord* record = FindSkillByName(name, level);
    if (!record) return {};
    return ShortcutEntry{record->skillId, level, kShortcutSkill};
}

// The first space ends the place word, because place words hold no spaces while item names may.
ShortcutEntry ParseItemText(const std::u16string& rest) {
    const size_t space = rest.find(u' ');
    if (space == std::u16string::npos) return {};
    const int32_t place = ItemPlaceFromWord(rest.substr(0, space));
    const ItemMasterRecord* master = CItemContainer::Instance().FindByName(rest.substr(space + 1));
    if (!master || master->id <= 0) return {};
    return ShortcutEntry{master->id, place, kShortcutItem};
}

}  // namespace

std::u16string ItemPlaceWord(int32_t code) {
    const int32_t i = code - kFirstPlaceCode;
    if (i < 0 || i >= static_cast<int32_t>(std::size(kPlaceWords))) return {};
    return kPlaceWords[i];
}

int32_t ItemPlaceFromWord(const std::u16string& word) {
    for (size_t i = 0; i < std::size(kPlaceWords); ++i) {
        if (word == kPlaceWords[i]) return static_cast<int32_t>(i) + kFirstPlaceCode;
    }
    return -1;
}

ShortcutSlotData& ShortcutSlotData::Instance() {
    static ShortcutSlotData data;
    return data;
}

// With explicitPage the page is taken as given and the index only picks the column. Otherwise an
// index from 12 up names its own page: 27 gives page 2, column 3. For 0 to 11 the selected page
// replaces the argument, except while a page is held, when the argument stands; Get and GetEntry
// pass ActivePage, so they reach the held page.
bool ShortcutSlotData::Resolve(int32_t page, int32_t index, bool explicitPage, int32_t* outPage,
                               int32_t* outColumn) const {
    if (index < 0 || index >= kSlots) return false;
    if (!explicitPage) {
        if (index >= kColumns) {
            page = index / kColumns;
        } else if (heldPage == 0) {
            page = ActivePage();
        }
    }
    if (page < 0 || page >= kPages) return false;
    *outPage = page;
    *outColumn = index % kColumns;
    return true;
}

void ShortcutSlotData::Set(int32_t page, int32_t index, int32_t id, int32_t type, int32_t sub, bool explicitPage) {
    int32_t p = 0, column = 0;
    if (!Resolve(page, index, explicitPage, &p, &column)) return;
    const ShortcutEntry entry{id, sub, type};
    auto& row = entries_[static_cast<size_t>(p)];
    if (row[static_cast<size_t>(column)] == entry) return;
    // One bit per column to redraw: storing into column 2 an entry that column 5 already held
    // gives 0x24. Equality covers id, sub and type, so the same skill at another level stays.
    uint32_t changed = 1u << column;
    for (int32_t c = 0; c < kColumns; ++c) {
        ShortcutEntry& other = row[static_cast<size_t>(c)];
        if (c == column || other.type == kShortcutEmpty || !(other == entry)) continue;
        other = ShortcutEntry{};
        changed |= 1u << c;
    }
    row[static_cast<size_t>(column)] = entry;
    RefreshShortcutIcons(changed);
}

// An empty slot still answers true; false means only that the address is invalid. A null out just
// tests the address.
bool ShortcutSlotData::GetOnPage(int32_t page, int32_t index, bool explicitPage, ShortcutEntry* out) const {
    int32_t p = 0, column = 0;
    if (!Resolve(page, index, explicitPage, &p, &column)) return false;
    if (out) *out = entries_[static_cast<size_t>(p)][static_cast<size_t>(column)];
    return true;
}

bool ShortcutSlotData::Get(int32_t index, ShortcutEntry* out) const {
    return GetOnPage(ActivePage(), index, false, out);
}

// Points into the table itself, so writes through it skip the duplicate removal and the icon
// refresh of Set.
ShortcutEntry* ShortcutSlotData::GetEntry(int32_t index) {
    int32_t p = 0, column = 0;
    if (!Resolve(ActivePage(), index, false, &p, &column)) return nullptr;
    return &entries_[static_cast<size_t>(p)][static_cast<size_t>(column)];
}

void ShortcutSlotData::SetEntry(int32_t page, int32_t column, const ShortcutEntry& entry) {
    if (page < 0 || page >= kPages || column < 0 || column >= kColumns) return;
    entries_[static_cast<size_t>(page)][static_cast<size_t>(column)] = entry;
}

void ShortcutSlotData::ClearAll() {
    for (auto& row : entries_) row.fill(ShortcutEntry{});
}

void ShortcutSlotData::SetPage(int32_t page) {
    if (page == selectedPage) return;
    // The double remainder wraps negatives too: -1 gives page 2, and 3 gives page 0.
    selectedPage = ((page % kPages) + kPages) % kPages;
    RefreshShortcutIcons(UINT32_MAX);
}

// 0 means that no page is held, so ActivePage falls back to the selected page.
void ShortcutSlotData::SetHeldPage(int32_t page) {
    if (page == heldPage) return;
    heldPage = page;
    RefreshShortcutIcons(UINT32_MAX);
}

bool BuildShortcutCommandText(int32_t id, int32_t sub, int32_t type, std::u16string* out) {
    std::u16string text;
    switch (type) {
        case kShortcutItem: {
            const std::u16string place = ItemPlaceWord(sub);
            const ItemMasterRecord* master = CItemContainer::Instance().Find(id);
            if (place.empty() || !master) return false;
            text = u"/useitem " + place + u" " + master->name;
            break;
        }
        case kShortcutSkill: {
            const SkillEffectRecord* record =
                FindSkillEffectRecord(static_cast<int16_t>(id), static_cast<uint8_t>(sub > 0 ? sub : 1));
            if (!record) return false;
            text = u"/useskill " + record->name;
            if (sub > 0) {
                const std::string level = std::to_string(sub);
                text += u" " + std::u16string(level.begin(), level.end());
            }
            break;
        }
        case kShortcutEmotion: {
            const EmotionEntry* entry = CEmotionManager::Instance().Find(id);
            if (!entry) return false;
            text = entry->command;
            break;
        }
        case kShortcutCommand: {
            const CommandRecord* row = CCommandContainer::Instance().Find(id);
            if (!row) return false;
            text = row->commandText;
            break;
        }
        default: return false;
    }
    if (text.empty()) return false;
    if (out) *out = std::move(text);
    return true;
}

// Both prefixes are cut with their trailing space. Other text must match a whole emotion or
// command text; emotions are tried first, so they win where both tables share a text.
ShortcutEntry ParseShortcutCommandText(const std::u16string& text) {
    if (text.rfind(u"/useskill ", 0) == 0) return ParseSkillText(text.substr(10));
    if (text.rfind(u"/useitem ", 0) == 0) return ParseItemText(text.substr(9));
    if (text.empty() || text[0] != u'/') return {};
    for (const EmotionEntry& e : CEmotionManager::Instance().Entries()) {
        if (e.command == text) return ShortcutEntry{e.id, 0, kShortcutEmotion};
    }
    if (const CommandRecord* row = CCommandContainer::Instance().FindByCommandText(text)) {
        return ShortcutEntry{row->id, 0, kShortcutCommand};
    }
    return {};
}
