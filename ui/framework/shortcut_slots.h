#pragma once
// The shortcut slot table: three pages of twelve entries (items, skills,
// emotions, commands) that the shortcut bar shows and the function keys
// fire, and the text form each entry is saved as ("/useitem body Potion",
// "/useskill Heal 3", or the command text). Main thread only.
#include <array>
#include <cstdint>
#include <string>

enum ShortcutType : int32_t {
    kShortcutEmpty = 0,
    kShortcutItem = 1,
    kShortcutSkill = 2,
    kShortcutEmotion = 3,
    kShortcutCommand = 4,
};

struct ShortcutEntry {
    int32_t id = 0;
    int32_t sub = 0;  // item: store kind or equipment slot; skill: level
    int32_t type = kShortcutEmpty;
    friend bool operator==(const ShortcutEntry&, const ShortcutEntry&) = default;
};

class ShortcutSlotData {
public:
    static constexpr int32_t kPages = 3;
    static constexpr int32_t kColumns = 12;
    static constexpr int32_t kSlots = kPages * kColumns;
    // Mask bits of RefreshShortcutIcons beside the twelve column bits.
    static constexpr uint32_t kRefreshItems = 1u << 12;
    static constexpr uint32_t kRefreshSkills = 1u << 13;

    static ShortcutSlotData& Instance();

    // Stores the entry at (page, index): see the rules of slot indices. An
    // equal entry elsewhere on the page is emptied.
    void Set(int32_t page, int32_t index, int32_t id, int32_t type, int32_t sub, bool explicitPage);
    bool Get(int32_t index, ShortcutEntry* out) const;
    bool GetOnPage(int32_t page, int32_t index, bool explicitPage, ShortcutEntry* out) const;
    // Indices 0..11 address the active page, 12..35 the page index / 12.
    ShortcutEntry* GetEntry(int32_t index);
    // Raw store (the macro reader); pages 3 and above are ignored.
    void SetEntry(int32_t page, int32_t column, const ShortcutEntry& entry);
    void ClearAll();
    void SetPage(int32_t page);
    // The page, or page 0 when that page is the selected one.
    void TogglePage(int32_t page) { SetPage(selectedPage == page ? 0 : page); }
    void SetHeldPage(int32_t page);
    int32_t ActivePage() const { return heldPage != 0 ? heldPage : selectedPage; }

    // Runs slot index; true when an item or skill action was started.
    bool Use(int32_t index);

    int32_t heldPage = 0;
    int32_t selectedPage = 0;

private:
    // The page and column an index addresses (false above 35).
    bool Resolve(int32_t page, int32_t index, bool explicitPage, int32_t* outPage, int32_t* outColumn) const;

    std::array<std::array<ShortcutEntry, kColumns>, kPages> entries_{};
};

bool UseShortcutByIndex(int32_t index);
// Refreshes the bar's icons (column bits 0..11, kRefreshItems, kRefreshSkills;
// -1 for everything); nothing while the bar is closed.
void RefreshShortcutIcons(uint32_t mask);

// The saved form of an entry; false (and no text) for an empty entry or one
// whose item place, item, skill, emotion or command is unknown.
bool BuildShortcutCommandText(int32_t id, int32_t sub, int32_t type, std::u16string* out);
// The entry a saved text stands for; an empty entry when the text names
// nothing known.
ShortcutEntry ParseShortcutCommandText(const std::u16string& text);
// The place word of a store kind or equipment slot ("body", "eq_head" ...),
// empty for a code without one; and back (-1 for an unknown word).
std::u16string ItemPlaceWord(int32_t code);
int32_t ItemPlaceFromWord(const std::u16string& word);
