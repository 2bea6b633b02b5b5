#pragma once
// The shortcut menu table ("shortcut_menu.csv"): one entry list per top-level
// row (row r drives list button r) and numbered sub-menus; entries are
// actions 0..47 or sub-menu references. Actions carry marks that blink on
// their row's button. Loaded once by the table loader; main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

struct ShortcutMenuEntry {
    int32_t isSub = 0;  // 1: id is a sub-menu index
    int32_t id = 0;     // action 0..47 or sub-menu index (the file's number minus 1)
    friend bool operator==(const ShortcutMenuEntry&, const ShortcutMenuEntry&) = default;
};

// Where an action first occurs: its row and, inside a sub-menu, the sub-menu index.
struct ShortcutMenuLocation {
    int32_t action = 0;
    int32_t row = 0;
    int32_t subMenu = -1;
};

class ShortcutMenuData {
public:
    static constexpr int32_t kActionCount = 48;
    static constexpr int32_t kEntryModeAction = 46;
    static constexpr int32_t kMaxColumns = 256;
    static constexpr int32_t kMarkSprite = 3313;
    static constexpr uint32_t kBlinkStepMs = 50;

    static ShortcutMenuData& Instance();

    // Empties the table, the locations and the marks, and resets the blink.
    void Reset();
    // Reads the text; false when it has no row or a row cannot be split (the
    // rows read so far stay). Sub-menu references that name no sub-menu, or
    // that lead back to the sub-menu holding them, are dropped with a log line.
    bool Load(const char* text, size_t length);

    // Mark state s of an action (-1 unmarked, 0 marked); keeps the row mask.
    void SetMark(int32_t action, int32_t state);
    int32_t GetMark(int32_t action) const;
    // Action 46 is marked while the entry-mode flag and value are both 0;
    // starts the blink clock when anything is marked.
    void RefreshEntryMark();
    // One blink step every 50 ms while rows and actions are marked.
    void UpdateBlink(uint32_t now);
    // A sub-menu is marked when any of its actions is.
    bool IsSubMenuMarked(int32_t subMenu) const;
    bool IsEntryMarked(const ShortcutMenuEntry& entry) const;

    const std::vector<std::vector<ShortcutMenuEntry>>& Rows() const { return rows_; }
    // The entries of a sub-menu, null for an index without one.
    const std::vector<ShortcutMenuEntry>* SubMenu(int32_t index) const;
    const ShortcutMenuLocation* FindLocation(int32_t action) const;

    uint32_t rowMask = 0;
    uint64_t actionMask = 0;
    float blinkOpacity = 1.0f;
    bool blinkFalling = true;
    uint32_t blinkClock = 0;

private:
    void IndexAction(int32_t action);
    void DropBadReferences();
    bool Reaches(int32_t from, int32_t target, std::vector<int32_t>& seen) const;
    void StartBlinkIfMarked();

    std::vector<std::vector<ShortcutMenuEntry>> rows_;
    std::map<int32_t, std::vector<ShortcutMenuEntry>> subMenus_;
    std::vector<std::vector<ShortcutMenuLocation>> locations_;  // per row
    std::map<int32_t, int32_t> marks_;
};
